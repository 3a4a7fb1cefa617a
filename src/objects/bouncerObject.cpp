/*
 * Shows a picture that either glides in a straight line to a target at a fixed pace or, while
 * still, bobs on a timer. The bob offset grows in shrinking steps to a peak and shrinks back in
 * growing ones, and drawing shifts the picture up, left or both by that offset. A glide pauses the
 * bob, which resumes where it stopped.
 */
#include "objects/bouncerObject.h"

#include <cmath>

#include "platform/base/Numbers.h"

namespace {
// The largest bounce step: the offset climbs 6, 5, 4, ... and falls back.
constexpr int32_t kLargestStep = 6;
}  // namespace

void bouncerObject::Constructor(platform::PicturePtr pic, int32_t x, int32_t y) {
    backgroundImage = std::move(pic);
    Left = x;
    Top = y;
    yBounceMultiplier = kLargestStep;
}

void bouncerObject::moveTo(int32_t x, int32_t y, int32_t msPerPixel) {
    targetX = x;
    targetY = y;
    const double dx = double(x) - Left;
    const double dy = double(y) - Top;
    const double distance = std::sqrt(dy * dy + dx * dx);
    // The duration is the rounded distance times msPerPixel: from (0, 0) to (30, 40) at 2 ms per
    // pixel is 50 pixels, so 100 ms, with rates of 0.3 and 0.4 pixels per ms.
    movingTime = double(int64_t(platform::toInt(distance)) * msPerPixel);
    // A glide of no time has no rates: its next step puts it on the target.
    xAdjuster = movingTime > 0 ? dx / movingTime : 0;
    yAdjuster = movingTime > 0 ? dy / movingTime : 0;
    isMoving = true;
}

void bouncerObject::handleTimerUpdate(double ms) {
    if (isMoving) {
        movingTime -= ms;
        if (movingTime < 0) {
            Left = targetX;
            Top = targetY;
            isMoving = false;
        } else {
            // Measured back from the target by the time still left, so rounding never piles up and
            // the last step lands exactly on the target.
            Left = platform::toInt(targetX - movingTime * xAdjuster);
            Top = platform::toInt(targetY - movingTime * yAdjuster);
        }
        return;
    }
    lastUpdateTime += ms;
    // A step comes only once more than bounceSpeed ms have gathered; any extra time is dropped
    // when the count resets.
    if (lastUpdateTime <= bounceSpeed) {
        return;
    }
    // From an offset of 0 the steps 6, 5, 4, 3, 2, 1, 0 lift it to 21; the multiplier then goes
    // below 0, is held at 0 and turns the bob down, and steps 0 to 6 bring it back to 0.
    if (!bounceDown) {
        yBounce += yBounceMultiplier;
        yBounceMultiplier -= 1;
    } else {
        yBounce -= yBounceMultiplier;
        yBounceMultiplier += 1;
    }
    if (yBounceMultiplier < 0) {
        yBounceMultiplier = 0;
        bounceDown = true;
    } else if (yBounceMultiplier > kLargestStep) {
        yBounceMultiplier = kLargestStep;
        bounceDown = false;
    }
    lastUpdateTime = 0;
}

void bouncerObject::handleDrawforeground(platform::Graphics& g) {
    // Horizontal alone shifts left; vertical, or neither set, shifts up; both set shifts both.
    const int32_t x = bounceHorizontally ? Left - yBounce : Left;
    const int32_t y = bounceVertically || !bounceHorizontally ? Top - yBounce : Top;
    drawPicture(g, backgroundImage, x, y);
}
