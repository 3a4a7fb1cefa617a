#pragma once

#include "platform/Picture.h"

// A dialog edit field. For now only the track picture every edit field shares.
class DialogEditField {
public:
    static inline platform::PicturePtr editfieldtrack;
};
