#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/widgets/DialogClickable.h"
#include "platform/graphics/Picture.h"

// A push button whose whole face is a picture of its own (a location on the
// world map, an award thumbnail, a buy button of the shop). It clicks like
// the push button but has no caption, no Default or Cancel and no keys. The
// face stands 2 pixels up and left of the rectangle that takes the clicks.
class DialogPictureButton : public DialogClickable {
public:
    // The faces belong to the button (the shop paints on its own).
    platform::PicturePtr normalImage;
    platform::PicturePtr pressedImage;
    platform::PicturePtr disabledImage;
    // Kept for the screens; the button draws no pointer-over face.
    platform::PicturePtr mouseOverImage;

    // A width or height of -1 takes the picture's, when there is a picture.
    DialogPictureButton(const std::string& name, platform::PicturePtr pic, int32_t left,
                        int32_t top, int32_t width, int32_t height, int32_t buttonID);

protected:
    void handleDrawforeground(platform::Graphics* g) override;
};

using DialogPictureButtonPtr = std::shared_ptr<DialogPictureButton>;
