/*
 * Keeps a pointer picture and its hot spot; DrawTo subtracts the hot spot, so (100, 50) with
 * offset (4, 2) draws at (96, 48).
 */
#include "screens/customCursorObject.h"

void customCursorObject::Constructor(platform::PicturePtr pic, int32_t x, int32_t y) {
    cursor = std::move(pic);
    xOffset = x;
    yOffSet = y;
}

void customCursorObject::DrawTo(platform::Graphics& g, int32_t x, int32_t y) {
    if (cursor) {
        g.DrawPicture(*cursor, x - xOffset, y - yOffSet);
    }
}
