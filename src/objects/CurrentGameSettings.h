#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/NonTrashable.h"
#include "platform/base/CountedObject.h"

class BonusItem;
class bouncerObject;
class InGameItem;
class LevelObject;
class SubLevelObject;

// Everything that belongs to the day being played: the day's record, its
// clocks, the score, the player's hand, the bonus in force, the delivered
// amounts, the customers, the eco-points, the goal flags and the endless
// game's arrow. The game core holds one for the whole run and clears it
// with Reset at the start of every day.
class CurrentGameSettings : public platform::CountedObject {
public:
    // The day being played; Reset keeps it.
    std::shared_ptr<SubLevelObject> CurrentLevel;
    // Milliseconds of the day gone.
    double Time = 0;
    // The day's cash.
    double Score = 0;
    // Milliseconds since the last bonus item came.
    double TimeSinceLastAward = 0;
    std::shared_ptr<InGameItem> LastHighlightedObject;
    // The player's hand, in the order picked.
    HeldItems CurrentlyHolding;
    int32_t LastHighlightedX = 0;
    int32_t LastHighlightedY = 0;
    double LastHighlightedTime = 0;
    // The last index of the hand (-1 when empty), always read from the hand.
    int32_t HoldingCount() const { return int32_t(CurrentlyHolding.size()) - 1; }
    // The bonus in force and the day time it ends; Reset keeps the end.
    std::shared_ptr<BonusItem> CurrentBonus;
    double CurrentBonusEndTime = 0;
    // Garbage items made today.
    int32_t itemsAvailable = 0;
    // The day's eco-points, at most 5.
    int32_t ecoPoints = 0;
    // Weight of compacted lots delivered today, per material.
    int32_t sortedMetal = 0;
    int32_t sortedPlastic = 0;
    int32_t sortedPaper = 0;
    int32_t sortedGlass = 0;
    // Trucks that left today with their minimum load.
    int32_t satisfiedCustomers = 0;
    // Food items put into the waste chute today.
    int32_t sortedWaste = 0;
    // Sum of the bonus parts of today's score changes.
    int32_t BonusPoints = 0;
    // The arrow pointing at the Upgrade button on an endless day; Reset
    // keeps it.
    std::shared_ptr<bouncerObject> endlessArrow;
    // 0 not shown today, 1 shown, 2 removed.
    int32_t endlessArrowState = 0;
    // Trucks that left today under their minimum load.
    int32_t unSatisfiedCustomers = 0;
    bool reachedExpert = false;
    // Milliseconds of the whole endless day.
    double endlessTime = 0;
    bool reachedGoal = false;
    // Satisfied trucks counted towards the next eco-point.
    int32_t ecoPointBreak = 0;
    double endlessArrowShownTime = 0;

    // The career's locations in map order, the list of the game core that
    // owns the record, set by its constructor; not owned.
    const std::vector<std::shared_ptr<LevelObject>>* Locations = nullptr;

    // The day's delivered weight with its unit, as the end-of-day form shows
    // it: "0 lbs", "1 lb", "2000 lbs", "1.0 ton", "45 kgs".
    std::string recycledGarbage() const;
    // The same in metric units or in pounds and tons, as asked.
    std::string recycledGarbage(bool metric) const;
    // Whether the day is the tenth of the last location.
    bool isLastLevel() const;

    // Clears the day: everything but CurrentLevel, CurrentBonusEndTime and
    // endlessArrow goes back to its start, the hand is emptied.
    void Reset();
};
