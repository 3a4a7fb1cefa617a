#pragma once

#include "platform/CountedObject.h"
#include "platform/Picture.h"

// A dialog edit field. For now only the track picture every edit field shares.
class DialogEditField : public platform::CountedObject {
public:
    static inline platform::PicturePtr editfieldtrack;
};
