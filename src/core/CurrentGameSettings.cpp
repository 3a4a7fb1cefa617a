/*
 * Returns one game's running state to its start: scores, sorted and customer counts, timers, the
 * held items and the highlight go back to zero, false or empty. CurrentLevel and Locations are
 * left alone, so StartGame sets the day after calling Reset.
 */
#include "core/CurrentGameSettings.h"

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

// A stand-in until the arrow itself is made: the arrow counts as shown.
void CurrentGameSettings::showEndlessArrow(TheGameCoreObject& core) {
    endlessArrowState = 1;
}
