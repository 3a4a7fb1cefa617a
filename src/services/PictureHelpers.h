#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/CountedObject.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "services/ItemRect.h"

// A pixel position or a rectangle of whole numbers. The constructor takes
// left before top, unlike the fields.
class rectInteger : public platform::CountedObject {
public:
    int32_t top = 0;
    int32_t left = 0;
    int32_t width = 0;
    int32_t height = 0;

    rectInteger() = default;
    rectInteger(int32_t left, int32_t top, int32_t width, int32_t height) {
        Constructor(left, top, width, height);
    }
    void Constructor(int32_t l, int32_t t, int32_t w, int32_t h) {
        left = l;
        top = t;
        width = w;
        height = h;
    }
};

namespace SharedGameFunctions {

// An independent copy with the same colour pixels, mask and transparency
// mode; nullptr for nullptr.
platform::PicturePtr Clone(const platform::PicturePtr& pic);
platform::PicturePtr Clone(const platform::Picture& pic);

// A copy of pic drawn through its mask onto white, its light soft edge
// removed, in which exactly the white pixels are transparent.
platform::PicturePtr convertMaskto1Bit(const platform::Picture& pic);

// Whitens, in one pass, every pixel that is not white, touches a white pixel
// (left, right, above or below) and whose HSV value is at least threshold.
// Neighbours outside the picture do not count as white.
void RemoveEdges(platform::Picture& pic, double threshold);

// Outlines the item's rectangle (a plant object's) in the colour with a pen of the given size,
// leaving the context's colour and pen as they were; nothing for no item.
void drawObjectRing(platform::Graphics& g, const ItemRect* item, uint32_t colour, int32_t pen);

}  // namespace SharedGameFunctions
