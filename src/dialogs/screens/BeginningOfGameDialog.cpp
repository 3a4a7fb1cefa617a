// The day intro: the location's form with the day's opening message, on a
// career day an award within reach and the day's two goals, and Continue
// (with Skip Tutorial on the tutorial day). Every press answers the game
// core, which starts the day.
#include <string>

#include "core/TheGameCoreObject.h"
#include "dialogs/host/DialogHandler.h"
#include "dialogs/screens/DialogBuilders.h"
#include "dialogs/screens/DialogLayout.h"
#include "dialogs/screens/MoneyText.h"
#include "objects/CurrentGameSettings.h"
#include "objects/SubLevelObject.h"
#include "objects/TrashableItem.h"
#include "screens/ScreenHost.h"
#include "services/AwardObject.h"
#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"

namespace {

const std::string kCR(1, char(13));

// The fixed efforts the hint promises: trucks, and items of one material.
constexpr int32_t kTruckStep = 5;
constexpr int32_t kItemStep = 30;

struct AwardHintRow {
    int32_t type;
    // The career total of the profile the award counts.
    int32_t UserProfileObject::*counter;
    int32_t step;
    const char* lines;
};

const AwardHintRow kHints[] = {
    {AwardObject::SatisfiedCustomersAwardType, &UserProfileObject::satisfiedCustomers, kTruckStep,
     "If you can satisfy 5 more\rtrucks you will win a new\raward."},
    {GarbageTypePaper, &UserProfileObject::sortedPaper, kItemStep,
     "If you Recycle at least 30\rmore paper items you will\rwin a new award."},
    {GarbageTypePlastic, &UserProfileObject::sortedPlastic, kItemStep,
     "If you Recycle at least 30\rmore plastic items you will\rwin a new award."},
    {GarbageTypeMetal, &UserProfileObject::sortedMetal, kItemStep,
     "If you Recycle at least 30\rmore metal items you will\rwin a new award."},
    {GarbageTypeGlass, &UserProfileObject::sortedGlass, kItemStep,
     "If you Recycle at least 30\rmore glass items you will\rwin a new award."},
};

// The hint of the last award in the list that the player has not won and
// that one more step of its counter would pass; "" when there is none.
std::string AwardHint(const UserProfileObject& player,
                      const std::vector<std::shared_ptr<AwardObject>>& awards) {
    for (size_t i = awards.size(); i-- > 0;) {
        const AwardObject* award = awards[i].get();
        if (!award || (player.myAwards && player.myAwards->HasKey(award->Name))) {
            continue;
        }
        for (const AwardHintRow& row : kHints) {
            // In 64 bits: a total read from a damaged file may be near the
            // top of the Integer range.
            if (row.type == award->Type &&
                int64_t(award->value) < int64_t(player.*row.counter) + row.step) {
                return row.lines;
            }
        }
    }
    return "";
}

}  // namespace

void BuildBeginningOfGameDialog(DialogHandler& host) {
    using C = DialogCodes;
    TheGameCoreObject* game = host.Parent ? host.Parent->Game.get() : nullptr;
    const std::shared_ptr<SubLevelObject> day =
        game && game->CurrentGame ? game->CurrentGame->CurrentLevel : nullptr;
    const bool tutorial = game && game->Tutorial;
    const bool careerDay = day && !day->isFreePlay && !tutorial;

    AddFullScreenPicture(host, game ? game->loadGraphic("beginingOfGameForm.png") : nullptr);
    std::string message = (day ? day->BeginingMessage : std::string()) + kCR + kCR;
    if (careerDay && SharedGameFunctions::CurrentProfile) {
        message +=
            AwardHint(*SharedGameFunctions::CurrentProfile, SharedGameFunctions::availableAwards);
    }
    const auto& large = SharedGameFunctions::mainTextLarge;
    host.Add(std::make_shared<DialogText>("message", message, 297, 147, 421, 300, large,
                                          DialogText::AlignLeft));
    if (careerDay) {
        host.Add(std::make_shared<DialogText>("Goal", "Goal:", 370, 407, 180, 49, large,
                                              DialogText::AlignRight));
        host.Add(std::make_shared<DialogText>("Goal", "Expert Goal:", 370, 437, 180, 49, large,
                                              DialogText::AlignRight));
        host.Add(std::make_shared<DialogText>("actualGoal", MoneyText(day->Quota), 562, 407, 180,
                                              49, large, DialogText::AlignLeft));
        host.Add(std::make_shared<DialogText>("actualGoal", MoneyText(day->ExpertQuota), 562, 437,
                                              180, 49, large, DialogText::AlignLeft));
    }
    if (tutorial) {
        host.Add(std::make_shared<DialogButton>("continue", "Continue", 311, 539, 150, 30,
                                                C::ButtonIDOK, true, false));
        host.Add(std::make_shared<DialogButton>("skip", "Skip Tutorial", 481, 539, -1, 30,
                                                C::ButtonIDSkipTutorial, false, false));
    } else {
        host.Add(std::make_shared<DialogButton>("continue", "Continue", 433, 539, 150, 30,
                                                C::ButtonIDOK, true, false));
    }
}
