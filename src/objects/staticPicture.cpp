#include "objects/staticPicture.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/PictureEffects.h"

namespace {

// The colour of the uncovered corners, white in both planes: transparent in
// the mask.
constexpr uint32_t kTurnFill = 0xFFFFFF;

// A grey picture of pic's mask: each mask level as a colour.
platform::PicturePtr MaskAsPicture(const platform::Picture& pic) {
    platform::PicturePtr copy = platform::NewPicture(pic.Width(), pic.Height());
    for (int y = 0; y < pic.Height(); ++y) {
        for (int x = 0; x < pic.Width(); ++x) {
            const int level = pic.MaskValue(x, y);
            copy->SetPixel(x, y, platform::RGB(level, level, level));
        }
    }
    return copy;
}

}  // namespace

void staticPicture::handleDrawforeground(platform::Graphics& g) {
    if (!isHidden) {
        drawPicture(g, backgroundImage, Left, Top);
    }
}

platform::PicturePtr TurnedWithMask(const platform::Picture& pic, double angleDegrees) {
    platform::Rotation rotation;
    const platform::PicturePtr mask = MaskAsPicture(pic);
    platform::PicturePtr turned = rotation.ApplyEffect(pic, angleDegrees, kTurnFill, 0);
    const platform::PicturePtr turnedMask = rotation.ApplyEffect(*mask, angleDegrees, kTurnFill, 0);
    turned->MaskGraphics().DrawPicture(*turnedMask, 0, 0);
    return turned;
}
