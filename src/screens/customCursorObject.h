#pragma once

#include <cstdint>

#include "platform/base/CountedObject.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"

// A software pointer: a picture and its hot spot, drawn into every frame at
// the mouse position.
class customCursorObject : public platform::CountedObject {
public:
    platform::PicturePtr cursor;
    int32_t xOffset = 0;
    int32_t yOffSet = 0;

    virtual ~customCursorObject() = default;
    virtual void Constructor(platform::PicturePtr pic, int32_t xOffset, int32_t yOffset);
    // Draws the picture with its hot spot at (x, y); nothing without a picture.
    virtual void DrawTo(platform::Graphics& g, int32_t x, int32_t y);
};
