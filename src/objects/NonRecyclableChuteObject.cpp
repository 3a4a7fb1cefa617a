/*
 * Decides what the waste chute takes and what a drop pays or costs. Both the accept test and the
 * action judge the hand by its first item only. Food pays through IncrementScore and counts into
 * the day's sortedWaste. A raw recyclable or a lot goes through waste, which counts drops towards
 * a lost eco-point and charges a penalty. The drop ring switches the chute's picture in the
 * background cache.
 */
#include "objects/NonRecyclableChuteObject.h"

#include "objects/CurrentGameSettings.h"
#include "objects/PlantHost.h"
#include "objects/ProcessedTrashObject.h"
#include "objects/TrashItem.h"
#include "platform/base/Numbers.h"
#include "platform/base/RuntimeException.h"

namespace {
// Every this many recyclable drops cost an eco-point.
constexpr int32_t kDropsPerEcoPoint = 5;
// A recyclable item thrown away costs twice its price.
constexpr double kPenaltyFactor = 2.0;
}  // namespace

bool NonRecyclableChuteObject::handleAcceptItem(const std::shared_ptr<InGameItem>& item) {
    // Raw garbage is taken only as food; any lot is taken.
    if (const auto* trash = dynamic_cast<const TrashItem*>(item.get())) {
        return trash->Type == GarbageTypeFood;
    }
    return dynamic_cast<const ProcessedTrashObject*>(item.get()) != nullptr;
}

bool NonRecyclableChuteObject::handleAction(const HeldItems& items) {
    if (items.empty()) {
        return false;
    }
    PlantHost& plant = Plant();
    const int32_t n = int32_t(items.size());
    if (const auto* trash = dynamic_cast<const TrashItem*>(items[0].get())) {
        if (trash->Type == GarbageTypeFood) {
            // Throws when the plant has no running day. All n carried items count as waste and are
            // paid like n delivered items.
            platform::NotNil(plant.runningDay(), "no running day").sortedWaste += n;
            plant.IncrementScore(double(n), 0, -1, -1, "", true);
            if (plant.tutorialRulesApply()) {
                tellTutorial(TutorialEventChuteUsed);
            }
        } else {
            // Example: three raw recyclables give a penalty of 6. The whole hand still counts as
            // one drop.
            waste(platform::toInt(n * kPenaltyFactor));
        }
        return true;
    }
    if (const auto* lot = dynamic_cast<const ProcessedTrashObject*>(items[0].get())) {
        // Example: a lot of weight 7 gives a penalty of 14, which IncrementScore multiplies by the
        // item price.
        waste(platform::toInt(lot->Weight * kPenaltyFactor));
        return true;
    }
    return false;
}

void NonRecyclableChuteObject::waste(int32_t penalty) {
    PlantHost& plant = Plant();
    WastedProcessed += 1;
    // The fifth drop costs an eco-point, flying from the chute's centre, and restarts the count.
    if (WastedProcessed == kDropsPerEcoPoint) {
        plant.decrementEcoPoints(CenterX(), CenterY());
        WastedProcessed = 0;
    }
    // A negative amount lowers the score, which never drops below 0.
    plant.IncrementScore(-double(penalty), 0, -1, -1, "", true);
}

void NonRecyclableChuteObject::drawDropRingChanged() {
    // Before the background cache exists, nothing may be drawn into it, so a ring change is
    // ignored.
    if (Host == nullptr || !Host->hasBackgroundCache()) {
        return;
    }
    Host->DrawToBackground(drawDropIndicator() ? backgroundImageHighlighted : backgroundImage, Left,
                           Top, false);
}

void NonRecyclableChuteObject::handleDrawbackground(platform::Graphics& g) {
    // The plain picture already lies in the static background, so only the lit one needs drawing
    // here.
    if (drawDropIndicator()) {
        drawPicture(g, backgroundImageHighlighted, Left, Top);
    }
}

void NonRecyclableChuteObject::handleCreateBackground(platform::Graphics& g) {
    drawPicture(g, backgroundImage, Left, Top);
}
