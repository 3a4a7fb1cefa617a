#pragma once

#include <cstdint>

#include "objects/NonTrashable.h"
#include "platform/graphics/Picture.h"

// The plant screen's one-shot animation: a picture moves and resizes in a
// straight line from a start rectangle to a target rectangle while it fades
// out, then the effect takes itself out of the game core's list. Steam
// puffs, bursts and growing score texts are all one. The effect rewrites the
// mask of the picture it is given, so its maker hands over a picture of its
// own. Prepare it with Explode or sExplode, set Host, append it.
class Exploder : public NonTrashable {
public:
    // The target rectangle.
    int32_t targetY = 0;
    int32_t targetX = 0;
    // Change of x and y per millisecond.
    double xAdjuster = 0;
    double yAdjuster = 0;
    // Milliseconds left; counts down from the duration.
    double LastUpdateTime = 0;
    // Mask levels gained per millisecond.
    double OpacityAdjuster = 0;
    // The animated picture's starting mask as grey colours.
    platform::PicturePtr Mask;
    int32_t targetW = 0;
    int32_t targetH = 0;
    // Change of width and height per millisecond.
    double wAdjuster = 0;
    double hAdjuster = 0;

    // Animates pic from (x0, y0) at its own size to (x1, y1) at w1 x h1 over
    // ms milliseconds, fading out; both x are kept 10 pixels inside the
    // window. No picture, or no time, gives an effect that draws nothing.
    void Explode(platform::PicturePtr pic, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                 int32_t w1, int32_t h1, double ms);
    // Animates pic, whose corner is at (x, y), from its own size to scale
    // times its size about its centre.
    void sExplode(platform::PicturePtr pic, int32_t x, int32_t y, double scale, double ms);

protected:
    // Counts the time down; the effect leaves the list once it is over.
    void handleTimerUpdate(double ms) override;
    // The picture, faded for the time left, in the rectangle of the moment.
    void handleDrawforeground(platform::Graphics& g) override;
};
