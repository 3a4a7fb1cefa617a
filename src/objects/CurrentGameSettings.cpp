/*
 * Formats the day's delivered weight for the end-of-day form, tells whether the running day is the
 * last of the career, and clears the day's record. recycledGarbage adds the four material weights
 * as pounds, then writes kilograms, whole tons or pounds. isLastLevel compares the day's location
 * with the last entry of Locations.
 */
#include "objects/CurrentGameSettings.h"

#include "objects/LevelObject.h"
#include "objects/SubLevelObject.h"
#include "platform/base/Numbers.h"
#include "services/SharedGameFunctions.h"

namespace {

// Pounds in a ton, and kilograms in a pound.
constexpr double kPoundsPerTon = 2000.0;
constexpr double kKilogramsPerPound = 0.45359237;

}  // namespace

std::string CurrentGameSettings::recycledGarbage() const {
    // Uses the player's unit setting from SharedGameFunctions::isMetric.
    return recycledGarbage(SharedGameFunctions::isMetric());
}

std::string CurrentGameSettings::recycledGarbage(bool metric) const {
    const double total =
        double(sortedMetal) + double(sortedPlastic) + double(sortedPaper) + double(sortedGlass);
    int32_t n = 0;
    std::string text;
    if (metric) {
        // Converts pounds to kilograms: 100 lb gives 45.359…, so n is 45 and the text is "45 kgs".
        // Metric never switches to tons.
        n = platform::toInt(total * kKilogramsPerPound);
        text = std::to_string(n) + " kg";
    } else if (total > kPoundsPerTon) {
        // Whole tons, written with one decimal all the same.
        n = platform::toInt(total / kPoundsPerTon);
        text = std::to_string(n) + ".0 ton";
    } else {
        n = platform::toInt(total);
        text = std::to_string(n) + " lb";
    }
    // The plural follows the rounded number n, not the total: "1 kg", "1 lb" and "1.0 ton" are
    // singular, while "0 lbs" is plural.
    if (n != 1) {
        text += "s";
    }
    return text;
}

bool CurrentGameSettings::isLastLevel() const {
    // Only day number 10 can be last. A day with no record is never last.
    if (!CurrentLevel || CurrentLevel->Number != 10) {
        return false;
    }
    if (!Locations || Locations->empty()) {
        return false;
    }
    // If the location behind the weak link has expired, the lock is empty and the answer is false.
    const std::shared_ptr<LevelObject> location = CurrentLevel->Level.lock();
    return location && location == Locations->back();
}

void CurrentGameSettings::Reset() {
    reachedGoal = false;
    BonusPoints = 0;
    CurrentBonus.reset();
    endlessTime = 0;
    Score = 0;
    Time = 0;
    CurrentlyHolding.clear();
    LastHighlightedObject.reset();
    LastHighlightedTime = 0;
    TimeSinceLastAward = 0;
    LastHighlightedX = 0;
    LastHighlightedY = 0;
    itemsAvailable = 0;
    sortedMetal = 0;
    sortedGlass = 0;
    sortedPaper = 0;
    sortedPlastic = 0;
    sortedWaste = 0;
    satisfiedCustomers = 0;
    unSatisfiedCustomers = 0;
    reachedExpert = false;
    ecoPointBreak = 0;
    ecoPoints = 0;
    endlessArrowState = 0;
    endlessArrowShownTime = 0;
}
