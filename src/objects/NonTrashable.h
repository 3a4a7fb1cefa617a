#pragma once

#include <memory>
#include <vector>

#include "objects/InGameItem.h"
#include "platform/graphics/Picture.h"

class PlantHost;

// The plant's hand: the items the player carries, first picked first.
using HeldItems = std::vector<std::shared_ptr<InGameItem>>;

// A plant object that stays on the plant and is never carried: conveyers,
// machines, trucks, shelves, the waste chute, the Upgrade button, the
// effects and the hint bubble. It adds the visibility switch, the drop ring
// and the drop protocol: AcceptItem judges what the player carries by its
// first item, Action takes the whole hand. A hidden object is not on today's
// plant: no background drawing, no timer, and it takes nothing.
class NonTrashable : public InGameItem {
public:
    // The object's own picture, where its class uses one.
    platform::PicturePtr backgroundImage;
    // Storage of drawDropIndicator; off at creation.
    bool intDrawDropIndicator = false;
    bool isHidden = false;
    // The plant the object stands in, set by its maker; every call back into
    // the game goes through it. Not owned: the plant outlives its objects.
    PlantHost* Host = nullptr;
    // Drawn instead of backgroundImage while the drop ring is on.
    platform::PicturePtr backgroundImageHighlighted;

    // The drop ring: on while the carried items could be dropped here.
    bool drawDropIndicator() const { return intDrawDropIndicator; }
    // Switching it raises drawDropRingChanged; setting the same value does nothing.
    void drawDropIndicator(bool value);

    // Draws the object's part of the background cache (not while hidden).
    void DrawBackground(platform::Graphics& g);
    // One frame's step with its milliseconds (not while hidden).
    void TimerUpdate(double ms);
    // Would the object take a hand whose first item is item? False for no
    // item and while hidden; changes nothing.
    bool AcceptItem(const std::shared_ptr<InGameItem>& item);
    // Drops the whole hand here: True when the object took it. False while
    // hidden; the handler may show a hint before it refuses.
    bool Action(const HeldItems& items);

protected:
    virtual void handleDrawbackground(platform::Graphics& g) {}
    virtual void handleTimerUpdate(double ms) {}
    virtual bool handleAcceptItem(const std::shared_ptr<InGameItem>& item) { return false; }
    virtual bool handleAction(const HeldItems& items) { return false; }
    virtual void drawDropRingChanged() {}

    // The plant, or a NilObjectException when the object has none.
    PlantHost& Plant() const;
    // Tells a running tutorial that something happened (a TutorialEvent
    // code); nothing without a tutorial.
    void tellTutorial(int32_t event) const;
    // The main window's size, through the plant; the game's fixed screen
    // while the object has no plant yet (an effect is prepared before its
    // maker hands it to the plant).
    int32_t WindowWidth() const;
    int32_t WindowHeight() const;
    // Draws pic at (x, y) at its own size; a picture that failed to load
    // (nothing) draws nothing.
    static void drawPicture(platform::Graphics& g, const platform::PicturePtr& pic, int32_t x,
                            int32_t y);
};

using NonTrashablePtr = std::shared_ptr<NonTrashable>;
