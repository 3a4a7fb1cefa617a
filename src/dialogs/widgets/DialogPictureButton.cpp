#include "dialogs/widgets/DialogPictureButton.h"

namespace {
// The face stands this far up and left of the button's rectangle.
constexpr int32_t kFaceOffset = 2;
}  // namespace

DialogPictureButton::DialogPictureButton(const std::string& name, platform::PicturePtr pic,
                                         int32_t left, int32_t top, int32_t width, int32_t height,
                                         int32_t buttonID)
    : DialogClickable(name, left, top, width, height, buttonID) {
    normalImage = std::move(pic);
    if (width == -1 && normalImage) {
        Width = normalImage->Width();
    }
    if (height == -1 && normalImage) {
        Height = normalImage->Height();
    }
}

void DialogPictureButton::handleDrawforeground(platform::Graphics* g) {
    if (!g) {
        return;
    }
    // Disabled without a disabled face, or enabled without a normal face:
    // nothing shows, though the rectangle stays.
    const platform::Picture* face = !Enabled               ? disabledImage.get()
                                    : Down && pressedImage ? pressedImage.get()
                                                           : normalImage.get();
    if (face) {
        g->DrawPicture(*face, Left - kFaceOffset, Top - kFaceOffset);
    }
}
