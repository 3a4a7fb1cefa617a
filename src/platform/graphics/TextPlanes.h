#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/graphics/FontModule.h"
#include "platform/graphics/Picture.h"

namespace platform {

// Blends the colour (or, in the mask plane, its grey level) into one pixel
// by coverage 0-255.
inline void BlendTextPixel(const TextPlane& target, int x, int y, uint32_t colour, uint8_t grey,
                           unsigned coverage) {
    if (coverage == 0) return;
    const size_t at = size_t(y) * size_t(target.width) + size_t(x);
    auto mix = [coverage](int under, int over) {
        return int(under + ((over - under) * int(coverage) + (over >= under ? 127 : -127)) / 255);
    };
    if (target.mask != nullptr) {
        uint8_t* m = target.mask + at;
        *m = uint8_t(mix(*m, grey));
    } else {
        uint32_t* p = target.colour + at;
        *p = RGB(mix(RedOf(*p), RedOf(colour)), mix(GreenOf(*p), GreenOf(colour)),
                 mix(BlueOf(*p), BlueOf(colour)));
    }
}

// Blends the planes in where they lie inside [x0, x1) x [y0, y1) of the
// target: the coverage as coverage of the colour, then the colour runs in
// their own colours (into the mask plane by their coverage alone).
inline void BlendGlyphPlanes(const TextPlane& target, const GlyphPlanes& planes, uint32_t colour,
                             int x0, int y0, int x1, int y1) {
    x0 = std::max({x0, 0, planes.left});
    y0 = std::max({y0, 0, planes.top});
    x1 = std::min({x1, target.width, planes.left + planes.width});
    y1 = std::min({y1, target.height, planes.top + planes.height});
    const uint8_t grey = GreyOf(colour);
    const size_t width = size_t(planes.width);
    if (!planes.coverage.empty()) {
        for (int y = y0; y < y1; y++) {
            const uint8_t* row = planes.coverage.data() + size_t(y - planes.top) * width;
            for (int x = x0; x < x1; x++)
                BlendTextPixel(target, x, y, colour, grey, row[x - planes.left]);
        }
    }
    if (!planes.colours.empty()) {
        for (int y = y0; y < y1; y++) {
            const uint32_t* row = planes.colours.data() + size_t(y - planes.top) * width;
            for (int x = x0; x < x1; x++) {
                const uint32_t argb = row[x - planes.left];
                const unsigned alpha = argb >> 24;
                if (alpha == 0) continue;
                // Premultiplied: each channel back to its own strength.
                const auto channel = [&](int shift) {
                    return int(std::min(255u, (((argb >> shift) & 255) * 255 + alpha / 2) / alpha));
                };
                BlendTextPixel(target, x, y, RGB(channel(16), channel(8), channel(0)), grey, alpha);
            }
        }
    }
}

}  // namespace platform
