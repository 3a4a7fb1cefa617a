#include "objects/CurrentGameSettings.h"

#include "core/TheGameCoreObject.h"
#include "objects/LevelObject.h"
#include "objects/SubLevelObject.h"
#include "objects/bouncerObject.h"
#include "objects/staticPicture.h"
#include "platform/DebugLog.h"
#include "platform/Numbers.h"
#include "services/SharedGameFunctions.h"

namespace {

// Pounds in a ton, and kilograms in a pound.
constexpr double kPoundsPerTon = 2000.0;
constexpr double kKilogramsPerPound = 0.45359237;

// The arrow turns from pointing left to pointing down, and bounces a step
// every 50 ms once it rests over the button.
constexpr double kArrowTurn = -90.0;
constexpr int32_t kArrowBounceSpeed = 50;
constexpr int32_t kArrowMsPerPixel = 2;

}  // namespace

std::string CurrentGameSettings::recycledGarbage() const {
    return recycledGarbage(SharedGameFunctions::isMetric());
}

std::string CurrentGameSettings::recycledGarbage(bool metric) const {
    const double total =
        double(sortedMetal) + double(sortedPlastic) + double(sortedPaper) + double(sortedGlass);
    int32_t n = 0;
    std::string text;
    if (metric) {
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
    if (n != 1) {
        text += "s";
    }
    return text;
}

void CurrentGameSettings::showEndlessArrow(TheGameCoreObject& core) {
    auto arrow = std::make_shared<bouncerObject>();
    arrow->Constructor(nullptr, 0, 0);
    endlessArrow = arrow;
    const platform::PicturePtr west = SharedGameFunctions::OpenAsPNG(
        SharedGameFunctions::ResourcesFolder().Child("Tutorial").Child("westFacingArrow.png"),
        false);
    if (west) {
        arrow->backgroundImage = TurnedWithMask(*west, kArrowTurn);
        arrow->Width = arrow->backgroundImage->Width();
        arrow->Height = arrow->backgroundImage->Height();
    } else {
        // The arrow still runs its course, only unseen.
        platform::DebugLog::Write(
            "westFacingArrow.png is missing or unreadable: the Upgrade arrow is not drawn.");
    }
    arrow->Left = -arrow->Width;
    arrow->Top = -arrow->Height;
    arrow->bounceHorizontally = false;
    arrow->bounceVertically = true;
    arrow->bounceSpeed = kArrowBounceSpeed;
    endlessArrowState = 1;
    // Listed without a game core: the arrow never calls back.
    core.UpdateAbleObjects.push_back(arrow);
    if (core.UpgradeButton) {
        arrow->moveTo(platform::toInt(core.UpgradeButton->CenterX() - arrow->Width / 2.0),
                      core.UpgradeButton->CenterY() - arrow->Height, kArrowMsPerPixel);
    }
}

void CurrentGameSettings::removeEndlessArrow(TheGameCoreObject& core) {
    core.Remove(endlessArrow.get());
    endlessArrowState = 2;
}

bool CurrentGameSettings::isLastLevel() const {
    if (!CurrentLevel || CurrentLevel->Number != 10) {
        return false;
    }
    if (!GameCore || GameCore->AvailableLevels.empty()) {
        return false;
    }
    const std::shared_ptr<LevelObject> location = CurrentLevel->Level.lock();
    return location && location == GameCore->AvailableLevels.back();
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
