#pragma once

#include <cstdint>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"

// Draws a skinned face `width` wide at (x, y) from a three-slice picture: the
// first 20 columns as the left cap, `middleWidth` columns from x 20 stretched
// or squeezed to fill the middle, the last 20 columns as the right cap. The
// slices keep the picture's own height.
void DrawThreeSlices(platform::Graphics& g, const platform::Picture& pic, int32_t x, int32_t y,
                     int32_t width, int32_t middleWidth);
