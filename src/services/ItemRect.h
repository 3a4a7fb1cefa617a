#pragma once

#include <cstdint>

// A rectangle on the screen in whole pixels: its top-left corner and size.
// Every plant object is one; the outline ring of a plant object reads it.
struct ItemRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};
