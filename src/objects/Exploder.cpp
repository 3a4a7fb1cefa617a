/*
 * Runs a timed picture effect. Explode keeps both x positions inside the window, stores
 * per-millisecond rates from the start rectangle to the target rectangle, and copies the picture's
 * mask into a grey picture. Each timer step counts the remaining time down until the effect
 * removes itself from the plant. Each draw rebuilds the rectangle and the fade from the time left.
 * sExplode derives a centred target from a scale, then calls Explode.
 */
#include "objects/Exploder.h"

#include <algorithm>

#include "objects/PlantHost.h"
#include "platform/base/Numbers.h"

namespace {
// Pictures keep this far from the window's left and right edges.
constexpr int32_t kEdge = 10;
constexpr uint32_t kExploderWhite = 0xFFFFFF;
}  // namespace

void Exploder::Explode(platform::PicturePtr pic, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                       int32_t w1, int32_t h1, double ms) {
    // The negated test also refuses a NaN duration. With no picture but positive time, the effect
    // stays for its time. It draws nothing, because backgroundImage and Mask stay unset.
    if (!pic || !(ms > 0)) {
        // Nothing to show: the effect only lasts its time. One without any
        // time is over at its first step.
        LastUpdateTime = ms > 0 ? ms : -1.0;
        return;
    }
    const int32_t right = WindowWidth() - kEdge;
    x1 = std::max(x1, kEdge);
    x0 = std::max(x0, kEdge);
    // Example: window 800 wide, so right is 790. A 100-pixel picture at x0 = 720 would end at 820,
    // so x0 becomes 690.
    if (x0 + pic->Width() > right) {
        x0 = right - pic->Width();
    }
    if (x1 + pic->Width() > right) {
        x1 = right - pic->Width();
    }
    Width = pic->Width();
    Height = pic->Height();
    Left = x0;
    Top = y0;
    // Each rate is the target minus the start, divided by the duration, so target − r·rate gives
    // the start at r = ms. Example: width 100 to 150 over 500 ms gives 0.1 per ms. At r = 500 the
    // width is 100; at r = 0 it is 150.
    wAdjuster = (w1 - pic->Width()) / ms;
    hAdjuster = (h1 - pic->Height()) / ms;
    xAdjuster = (x1 - x0) / ms;
    yAdjuster = (y1 - y0) / ms;
    targetW = w1;
    targetH = h1;
    targetX = x1;
    targetY = y1;
    // At draw time the level is 256 − r·255/ms: 1 at the start (r = ms), rising to 256 and then
    // clamped to 255 at the end.
    OpacityAdjuster = 255.0 / ms;
    backgroundImage = pic;
    // Keeps the untouched starting mask as grey pixels. Each frame rebuilds the live mask from
    // this copy, so the fades never compound.
    Mask = platform::NewPicture(pic->Width(), pic->Height());
    for (int32_t y = 0; y < pic->Height(); ++y) {
        for (int32_t x = 0; x < pic->Width(); ++x) {
            const uint8_t level = pic->MaskValue(x, y);
            Mask->SetPixel(x, y, platform::RGB(level, level, level));
        }
    }
    LastUpdateTime = ms;
}

void Exploder::sExplode(platform::PicturePtr pic, int32_t x, int32_t y, double scale, double ms) {
    // A missing picture still goes through Explode, so the no-picture timing rule applies.
    if (!pic) {
        Explode(nullptr, x, y, x, y, 0, 0, ms);
        return;
    }
    // Example: a 40×20 picture at (100, 50) with scale 2 gives 80×40 at (80, 40). The centre stays
    // at (120, 60).
    const int32_t w1 = platform::toInt(pic->Width() * scale);
    const int32_t h1 = platform::toInt(pic->Height() * scale);
    const int32_t x1 = platform::toInt(x + pic->Width() / 2.0 - w1 / 2.0);
    const int32_t y1 = platform::toInt(y + pic->Height() / 2.0 - h1 / 2.0);
    Explode(std::move(pic), x, y, x1, y1, w1, h1, ms);
}

void Exploder::handleTimerUpdate(double ms) {
    LastUpdateTime -= ms;
    // Removal waits until the time left is below zero, so a frame with exactly 0 left still draws
    // the final rectangle.
    if (LastUpdateTime < 0) {
        Plant().Remove(this);
    }
}

void Exploder::handleDrawforeground(platform::Graphics& g) {
    if (!backgroundImage || !Mask) {
        return;
    }
    const double r = LastUpdateTime;
    const int32_t x = platform::toInt(targetX - r * xAdjuster);
    const int32_t y = platform::toInt(targetY - r * yAdjuster);
    const int32_t w = platform::toInt(targetW - r * wAdjuster);
    const int32_t h = platform::toInt(targetH - r * hAdjuster);
    const int32_t level = std::clamp(platform::toInt(256 - r * OpacityAdjuster), 0, 255);

    // The starting mask, blended toward white by level / 255: every pixel
    // keeps its share of opacity while the whole picture fades.
    platform::Graphics maskOfMask = Mask->MaskGraphics();
    maskOfMask.ForeColor = platform::RGB(level, level, level);
    maskOfMask.FillRect(0, 0, Mask->Width(), Mask->Height());
    platform::Graphics mask = backgroundImage->MaskGraphics();
    // White first, then the grey copy drawn over it, so the picture's own mask is rewritten from
    // scratch every frame.
    mask.ForeColor = kExploderWhite;
    mask.FillRect(0, 0, Mask->Width(), Mask->Height());
    mask.DrawPicture(*Mask, 0, 0);

    // Draws the picture stretched to the rectangle of the moment.
    g.DrawPicture(*backgroundImage, x, y, w, h);
}
