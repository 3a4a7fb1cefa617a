/*
 * Lets a shelf hold one lot and keeps its look in the background cache. When a lot is dropped on a
 * free shelf, handleAction stores it centred and redraws. Otherwise it chooses a hint: raw garbage
 * gets the food or wash-first hint. A lot dropped on an occupied shelf is pointed to another free
 * visible shelf, then to a truck that can take its material, then to the waste. UpdateImage is the
 * one drawing path, reached on drop-ring changes and background redraws; the empty shelf itself
 * goes only into the static background.
 */
#include "objects/StorageObject.h"

#include "objects/GarbageMaterials.h"
#include "objects/PlantHints.h"
#include "objects/PlantHost.h"
#include "objects/TrashItem.h"
#include "objects/TruckObject.h"
#include "platform/base/Numbers.h"

namespace {
// Switching the highlight off restores the shelf and the rows of its shadow
// below it.
constexpr int32_t kShadowRows = 5;
}  // namespace

void StorageObject::ResetShared() {
    emptyStorage.reset();
    HighLightedStorage.reset();
}

bool StorageObject::handleAcceptItem(const std::shared_ptr<InGameItem>& item) {
    return !Holding && dynamic_cast<const ProcessedTrashObject*>(item.get()) != nullptr;
}

bool StorageObject::handleAction(const HeldItems& items) {
    if (items.empty()) {
        return false;
    }
    PlantHost& plant = Plant();
    std::string hint;
    if (const auto* trash = dynamic_cast<const TrashItem*>(items[0].get())) {
        hint = trash->Type == GarbageTypeFood ? PlantHints::kFood : PlantHints::kWashFirst;
    } else if (const ProcessedTrashPtr lot =
                   std::dynamic_pointer_cast<ProcessedTrashObject>(items[0])) {
        if (!Holding) {
            Holding = lot;
            // Centring rounds half the size difference: a 60-wide shelf at Left 100 holding a
            // 40-wide lot puts the lot at Left 110.
            lot->Left = platform::toInt((Width - lot->Width) / 2.0 + Left);
            lot->Top = platform::toInt((Height - lot->Height) / 2.0 + Top);
            UpdateImage();
            if (plant.tutorialRulesApply()) {
                tellTutorial(TutorialEventStep);
            }
            return true;
        }
        bool freeShelf = false;
        for (const StorageObjectPtr& shelf : plant.shelves()) {
            // This shelf never counts itself, since it is holding a lot.
            freeShelf = freeShelf || (shelf && !shelf->isHidden && !shelf->Holding);
        }
        bool truckWaits = false;
        for (const TruckObjectPtr& truck : plant.trucks()) {
            truckWaits = truckWaits || (truck && truck->canTakeGarbage(lot->Type));
        }
        if (freeShelf) {
            hint = "Try empty shelf, this shelf contains an item.";
        } else if (truckWaits) {
            hint = "Drop garbage on " + MaterialTruckColour(lot->Type) +
                   " truck, storage shelves are full";
        } else {
            hint = "Drop garbage in waste, storage shelves are full.";
        }
    } else {
        return false;
    }
    // Every hint path ends by returning false, so the drop is not taken.
    plant.DisplayToolTip(hint, CenterX(), CenterY());
    return false;
}

void StorageObject::UpdateImage() {
    // Nothing to draw into before the plant has its cache.
    if (isHidden || Host == nullptr || !Host->hasBackgroundCache()) {
        return;
    }
    // The highlight is painted over the cache; otherwise the shelf rectangle plus its shadow rows
    // is restored, which also wipes out an earlier highlight.
    if (drawDropIndicator()) {
        Host->DrawToBackground(HighLightedStorage, Left, Top, false);
    } else {
        Host->RefreshBackgroundRect(Left, Top, Width, Height + kShadowRows);
    }
    // The lot is drawn last so it stays on top of the shelf or its highlight.
    if (const ProcessedTrashPtr lot = Holding) {
        Host->DrawToBackground(lot->Image, lot->Left, lot->Top, false);
    }
}

void StorageObject::drawDropRingChanged() {
    UpdateImage();
}

void StorageObject::handleCreateBackground(platform::Graphics& g) {
    if (!isHidden) {
        drawPicture(g, emptyStorage, Left, Top);
    }
}

void StorageObject::handleDrawbackground(platform::Graphics& g) {
    UpdateImage();
}
