#pragma once

#include "platform/Picture.h"

// A dialog check box. For now only the two box pictures every check box shares.
class DialogCheckBox {
public:
    static inline platform::PicturePtr valueFalseImage;
    static inline platform::PicturePtr valueTrueImage;
};
