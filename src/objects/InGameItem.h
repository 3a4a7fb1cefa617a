#pragma once

#include <string>

#include "platform/base/CountedObject.h"
#include "platform/graphics/Graphics.h"
#include "services/ItemRect.h"

// The root of the plant-screen objects: a rectangle on the screen with a
// name. The fixed plant objects, the garbage and bonus items, the washed and
// compacted lots and the screen effects all are one. Each public operation
// raises an event that the concrete class handles; an event it does not
// handle does nothing. Made without arguments it also serves as a plain
// rectangle (the main window keeps its own rectangle in one).
class InGameItem : public ItemRect, public platform::CountedObject {
public:
    virtual ~InGameItem() = default;

    // Declared; nothing reads or writes it.
    std::string Tooltip;
    // The object's name, set by its maker ("Trash Washer", "Clean Metal").
    std::string Name;
    // The pointer hovers over it; items and lots then draw a green ring.
    bool isHighLighted = false;
    // Declared; nothing reads or writes it.
    std::string ID;

    // Draws the object into the frame. It does not look at visibility: the
    // game core only calls it for objects that are shown.
    void Drawforeground(platform::Graphics& g);
    // The point lies in the rectangle, both edges included: the hit area is
    // one pixel wider and taller than the picture.
    bool isWithin(int32_t x, int32_t y) const;
    // The middle of the rectangle, where hints and flying cells start.
    int32_t CenterX() const;
    int32_t CenterY() const;
    // Draws the object into the static background; each class decides what
    // a hidden object draws there.
    void CreateBackground(platform::Graphics& g);

protected:
    // The green ring around an item or lot while the pointer is on it.
    void drawHoverRing(platform::Graphics& g) const;

    virtual void handleDrawforeground(platform::Graphics& g) {}
    virtual void handleCreateBackground(platform::Graphics& g) {}
};
