#pragma once

// Screens that open dialogs draw their buttons with the shared faces; tests
// that build such screens give every face one plain picture.
#include "dialogs/widgets/DialogButton.h"
#include "platform/graphics/Picture.h"

namespace test_support {

inline void GiveButtonsFace(const platform::PicturePtr& face) {
    for (platform::PicturePtr* slot :
         {&DialogButton::normalImage, &DialogButton::defaultImage, &DialogButton::pressedImage,
          &DialogButton::disabledImage, &DialogButton::mouseOverImage}) {
        *slot = face;
    }
}

}  // namespace test_support
