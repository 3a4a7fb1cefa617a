#pragma once

#include <cstdint>

#include "platform/graphics/Picture.h"

namespace platform {

// Turns pictures: the flying items and the rolling drums are drawn from one
// upright picture turned to the angle of the moment.
class Rotation {
public:
    // A new picture (no mask) just large enough for source's colour plane
    // turned by angleDegrees, positive angles turning clockwise on screen.
    // Quarter turns move pixels exactly; other angles sample bilinearly.
    // Corners the turned picture leaves uncovered are fillColour. `method`
    // is accepted for the game's sake; every method draws the same.
    PicturePtr ApplyEffect(const Picture& source, double angleDegrees, uint32_t fillColour,
                           int method);
    // The same turn drawn into a picture made to the turned size (see
    // Picture::Resize): turning again into the same picture allocates
    // nothing once it has held a turn as large.
    void Turn(const Picture& source, double angleDegrees, uint32_t fillColour, Picture& into);
};

// A new picture of exactly width x height (sizes below 1 become 1) showing the
// source smoothly scaled with bilinear filtering; a source mask is scaled too.
PicturePtr BilinearScale(const Picture& source, int width, int height);

}  // namespace platform
