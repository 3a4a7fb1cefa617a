#pragma once

#include <cstdint>

#include "platform/base/CountedObject.h"
#include "platform/data/Dictionary.h"

// A dialog's answer: the kind of the dialog that answered, the released
// button's code and the dialog's data dictionary (the very one the dialog
// was shown with, so the receiver sees and may change what the dialog wrote
// into it).
class DialogResponse : public platform::CountedObject {
public:
    int32_t DialogID = 0;
    int32_t ButtonID = 0;
    // Never null: a new empty dictionary unless the dialog had data.
    platform::DictionaryPtr Parameters = platform::Dictionary::Create();
};

using DialogResponsePtr = std::shared_ptr<DialogResponse>;
