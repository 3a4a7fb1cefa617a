#pragma once

#include <cstdint>

#include "objects/NonTrashable.h"
#include "platform/graphics/Picture.h"

// A picture (backgroundImage) that glides in a straight line to a target
// corner and then bounces there without end, like a ball: the endless day's
// arrow over the Upgrade button. Its maker appends it and removes it.
class bouncerObject : public NonTrashable {
public:
    // The glide's target corner.
    int32_t targetX = 0;
    int32_t targetY = 0;
    // Pixels per millisecond during the glide.
    double xAdjuster = 0;
    double yAdjuster = 0;
    // The bounce offset, 0 to 21, subtracted from the drawing position.
    int32_t yBounce = 0;
    // Milliseconds since the last bounce step.
    double lastUpdateTime = 0;
    // Size of the next bounce step, 0 to 6.
    int32_t yBounceMultiplier = 0;
    // Milliseconds of glide left.
    double movingTime = 0;
    bool isMoving = false;
    // The offset is shrinking.
    bool bounceDown = false;
    // Milliseconds between bounce steps.
    int32_t bounceSpeed = 35;
    // Which ways the offset applies.
    bool bounceHorizontally = false;
    bool bounceVertically = true;

    // Rests pic (which may come later) at (x, y), ready to bounce.
    void Constructor(platform::PicturePtr pic, int32_t x, int32_t y);
    // Glides from where it is to (x, y), msPerPixel for each whole pixel of
    // the way. A glide of no time ends on the next step, on the target.
    void moveTo(int32_t x, int32_t y, int32_t msPerPixel);

protected:
    // Glides, or bounces one step whenever bounceSpeed has passed.
    void handleTimerUpdate(double ms) override;
    // The picture lifted by the offset.
    void handleDrawforeground(platform::Graphics& g) override;
};
