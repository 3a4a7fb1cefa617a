#pragma once

#include "platform/CountedObject.h"
#include "platform/Picture.h"

// A dialog check box. For now only the two box pictures every check box shares.
class DialogCheckBox : public platform::CountedObject {
public:
    static inline platform::PicturePtr valueFalseImage;
    static inline platform::PicturePtr valueTrueImage;
};
