/*
 * Three scaled copies from the picture: the left cap, the middle stretched to the gap, and the
 * right cap.
 */
#include "dialogs/widgets/ThreeSlices.h"

namespace {
constexpr int32_t kCap = 20;
}  // namespace

void DrawThreeSlices(platform::Graphics& g, const platform::Picture& pic, int32_t x, int32_t y,
                     int32_t width, int32_t middleWidth) {
    const int32_t h = pic.Height();
    g.DrawPicture(pic, x, y, kCap, h, 0, 0, kCap, h);
    g.DrawPicture(pic, x + kCap, y, width - 2 * kCap, h, kCap, 0, middleWidth, h);
    // The right cap comes from the picture's last 20 columns: a face 100 wide at x 0 puts it at
    // 80.
    g.DrawPicture(pic, x + width - kCap, y, kCap, h, pic.Width() - kCap, 0, kCap, h);
}
