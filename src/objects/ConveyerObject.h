#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "objects/NonTrashable.h"
#include "objects/TrashableItem.h"
#include "platform/graphics/Picture.h"

// One of the vertical belts at the left of the plant. It carries the day's
// garbage and bonus items down at pixelsPerSecond, asks the game core for
// the next item whenever it is empty or its newest item has travelled 48
// pixels, lets the items creep to the left, and forgets an item that passes
// its end. The player takes items off it; nothing can be dropped on it.
class ConveyerObject : public NonTrashable {
public:
    // The items on the belt, oldest (lowest) first.
    std::vector<TrashableItemPtr> items;
    // Milliseconds gathered since the last movement step.
    double LastUpdateTime = 0;
    // Set to False by Reset; nothing reads it.
    bool isMoving = false;
    // Not used.
    std::vector<platform::PicturePtr> lightImages;
    // Not used.
    bool isOkay = false;
    // Storage of pixelsPerSecond.
    int32_t mSpeed = 0;
    // The last index of items (-1 when empty), always read from the list.
    int32_t iTemCount() const { return int32_t(items.size()) - 1; }
    // Milliseconds per pixel of travel.
    double UpdateDelay = 0;
    // An item whose Top passes this falls off.
    int32_t cutOffPoint = 0;
    // The next item is asked for once the newest item's Top passes this.
    int32_t addNewPoint = 0;
    // Pixels travelled since the items last drifted left.
    int32_t lastMoveLeft = 0;

    // The picture of a belt, from the location's folder.
    static inline platform::PicturePtr conveyerBackground;
    // Forgets the shared picture (part of the program-wide reset).
    static void ResetShared();

    int32_t pixelsPerSecond() const { return mSpeed; }
    void pixelsPerSecond(int32_t value);

    // Does nothing; nothing calls it.
    void UpdateItems();
    // Empties the belt for a new day, with room in its list for the most
    // items it carries.
    void Reset();
    // Puts the game core's next item at the top of the belt, centred and
    // shifted 14 pixels to the right.
    void AddItem();
    // The most items the belt carries at once: one every 48 pixels from its
    // top to where they fall off, and the next one, asked for just before
    // the lowest falls.
    int32_t MostItems() const;

protected:
    // The items, oldest first.
    void handleDrawforeground(platform::Graphics& g) override;
    // The movement step.
    void handleTimerUpdate(double ms) override;
    // A garbage or bonus item, never a lot.
    bool handleAcceptItem(const std::shared_ptr<InGameItem>& item) override;
    // The belt's picture, from the top of the screen.
    void handleCreateBackground(platform::Graphics& g) override;
};
