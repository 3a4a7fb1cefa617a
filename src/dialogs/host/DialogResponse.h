#pragma once

#include <cstdint>

#include "platform/CountedObject.h"
#include "platform/Dictionary.h"

// A dialog's answer: its kind, the pressed button and the dialog's data.
class DialogResponse : public platform::CountedObject {
public:
    int32_t DialogKind = 0;
    int32_t ButtonID = 0;
    platform::DictionaryPtr Data;
};
