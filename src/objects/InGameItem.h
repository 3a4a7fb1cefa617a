#pragma once

#include <cstdint>

#include "platform/CountedObject.h"

// The root of the plant-screen objects. Made without arguments it serves as a
// plain rectangle (the main window keeps its own rectangle in one).
class InGameItem : public platform::CountedObject {
public:
    virtual ~InGameItem() = default;

    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};
