#include "objects/ConveyerObject.h"

#include <algorithm>

#include "objects/PlantHost.h"
#include "platform/base/Numbers.h"
#include "platform/base/RuntimeException.h"

namespace {
// How far an item travels before the next one is asked for, and how far
// above the belt's end it falls off.
constexpr int32_t kItemSpacing = 48;
// Pixels of travel per pixel of drift to the left.
constexpr int32_t kDriftDistance = 33;
// The belt's picture and the items stand this far right of the belt's Left.
constexpr int32_t kBeltShift = 14;
}  // namespace

void ConveyerObject::ResetShared() {
    conveyerBackground.reset();
}

void ConveyerObject::pixelsPerSecond(int32_t value) {
    mSpeed = value;
    UpdateDelay = 1000.0 / value;
}

void ConveyerObject::UpdateItems() {}

void ConveyerObject::Reset() {
    items.clear();
    // Room for the most the belt carries: no frame of the day grows the list.
    items.reserve(size_t(MostItems()));
    LastUpdateTime = 0;
    isMoving = false;
}

void ConveyerObject::AddItem() {
    TrashableItemPtr item = Plant().CreateGarbage();
    platform::NotNil(item, "the garbage generator made no item");
    item->Left = platform::toInt((Width - item->Width) / 2.0 + Left + kBeltShift);
    item->Top = Top;
    items.push_back(std::move(item));
    cutOffPoint = Top + Height - kItemSpacing;
    addNewPoint = Top + kItemSpacing;
}

int32_t ConveyerObject::MostItems() const {
    return std::max(Height - kItemSpacing, 0) / kItemSpacing + 2;
}

void ConveyerObject::handleTimerUpdate(double ms) {
    if (!(UpdateDelay > 0)) {
        return;  // never given a speed: the belt stands still
    }
    LastUpdateTime += ms;
    if (!(LastUpdateTime > UpdateDelay)) {
        return;
    }
    if (iTemCount() == -1) {
        AddItem();
    }
    const int32_t steps = platform::toInt(LastUpdateTime / UpdateDelay);
    lastMoveLeft += steps;
    const int32_t drift = platform::toInt(lastMoveLeft / double(kDriftDistance));
    for (int32_t i = iTemCount(); i >= 0; --i) {
        const TrashableItemPtr item = items[size_t(i)];
        item->Top += steps;
        if (lastMoveLeft > kDriftDistance) {
            item->Left -= drift;
        }
        if (i == iTemCount() && item->Top > addNewPoint) {
            AddItem();
        } else if (item->Top > cutOffPoint) {
            items.erase(items.begin() + i);
        }
    }
    if (lastMoveLeft > kDriftDistance) {
        lastMoveLeft = 0;
    }
    LastUpdateTime = 0;
}

void ConveyerObject::handleDrawforeground(platform::Graphics& g) {
    if (isHidden) {
        return;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const TrashableItemPtr item = items[i];
        item->Drawforeground(g);
    }
}

bool ConveyerObject::handleAcceptItem(const std::shared_ptr<InGameItem>& item) {
    return dynamic_cast<const TrashableItem*>(item.get()) != nullptr;
}

void ConveyerObject::handleCreateBackground(platform::Graphics& g) {
    if (!isHidden && conveyerBackground) {
        g.DrawPicture(*conveyerBackground, Left - kBeltShift, 0);
    }
}
