#pragma once

#include "services/ItemRect.h"

#include "platform/CountedObject.h"

// The root of the plant-screen objects: a rectangle on the screen. Made
// without arguments it serves as a plain rectangle (the main window keeps
// its own rectangle in one).
class InGameItem : public ItemRect, public platform::CountedObject {
public:
    virtual ~InGameItem() = default;
};
