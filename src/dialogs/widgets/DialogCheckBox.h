#pragma once

#include "dialogs/widgets/DialogObject.h"
#include "platform/Picture.h"

// A dialog check box. For now the widget without a look or a value, and the
// two box pictures every check box shares; the dialog host already knows a
// released box from any other widget.
class DialogCheckBox : public DialogObject {
public:
    static inline platform::PicturePtr valueFalseImage;
    static inline platform::PicturePtr valueTrueImage;
};
