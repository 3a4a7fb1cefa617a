// The game core's frame update, its object list, the drawing layers and the
// garbage generator.
#include <algorithm>
#include <cmath>

#include "core/TheGameCoreObject.h"

#include "objects/BonusItem.h"
#include "objects/ConveyerObject.h"
#include "objects/CurrentGameSettings.h"
#include "objects/Exploder.h"
#include "objects/LevelObject.h"
#include "objects/SubLevelObject.h"
#include "objects/TrashItem.h"
#include "objects/TruckObject.h"
#include "objects/bouncerObject.h"
#include "objects/staticPicture.h"
#include "platform/base/Numbers.h"
#include "platform/base/RuntimeException.h"
#include "platform/system/DebugLog.h"
#include "screens/ScreenHost.h"
#include "services/PictureHelpers.h"
#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"
#include "text/bitMapTextEnginev2.h"
#include "tutorial/TutorialObject.h"

namespace {
// Garbage of a material without pictures yet is a blank square this big.
constexpr int32_t kBlankItemSize = 40;

// The endless arrow shows for a little over seven seconds, then shrinks to
// half its size while it fades out over three.
constexpr double kEndlessArrowShownMs = 7000.0;
constexpr double kEndlessArrowFarewellScale = 0.5;
constexpr double kEndlessArrowFarewellMs = 3000.0;
// The arrow turns from pointing left to pointing down, and bounces a step
// every 50 ms once it rests over the button.
constexpr double kArrowTurn = -90.0;
constexpr int32_t kArrowBounceSpeed = 50;
constexpr int32_t kArrowMsPerPixel = 2;

// Entries in the garbage pool: the tutorial's material four times; a truck's
// material twice at the first location and six times from the second on.
constexpr size_t kTutorialEntries = 4;
constexpr size_t kTruckEntries = 2;
constexpr size_t kWideTruckEntries = 6;

// One of the day's kept items that nothing else holds any more (the belt
// dropped it, a machine used it up), made as new; or else a new one, kept
// from now on.
template <class Item>
std::shared_ptr<Item> TakeKept(std::vector<std::shared_ptr<Item>>& kept) {
    for (const std::shared_ptr<Item>& item : kept) {
        if (item.use_count() == 1) {
            *item = Item();
            return item;
        }
    }
    kept.push_back(std::make_shared<Item>());
    return kept.back();
}

// Milliseconds a multiplier stays in force.
constexpr int32_t kMultiplierPeriodMs = 30000;

// The valuables among the cash bonuses, by the draw from 0 to 10 that
// brings them, with their index in the bonus pictures; any other draw is
// money.
struct ValuableRow {
    int64_t draw;
    const char* name;
    size_t picture;
    double value;
};
constexpr ValuableRow kValuables[] = {
    {2, "Cell Phone", 2, 40.0},
    {3, "Camera", 3, 80.0},
    {4, "Games Console", 4, 100.0},
    {5, "MP3 player", 5, 150.0},
    {6, "Jewellery", 6, 200.0},
    {7, "Quiverfall Golden Arrow Award", 7, 250.0},
    {8, "Quiverfall Champion Award", 8, 250.0},
};
}  // namespace

int32_t TheGameCoreObject::UpdateableObjectCount() const {
    return int32_t(UpdateAbleObjects.size()) - 1;
}

void TheGameCoreObject::AppendUpdateableObject(const NonTrashablePtr& obj) {
    platform::NotNil(obj, "nothing to append to the plant").Host = this;
    UpdateAbleObjects.push_back(obj);
}

void TheGameCoreObject::Remove(const InGameItem* obj) {
    for (size_t i = UpdateAbleObjects.size(); i > 0; --i) {
        if (UpdateAbleObjects[i - 1].get() == obj) {
            UpdateAbleObjects.erase(UpdateAbleObjects.begin() + std::ptrdiff_t(i - 1));
            return;
        }
    }
}

void TheGameCoreObject::Event_handleTimerUpdate(double ms) {
    CurrentGameSettings* game = CurrentGame.get();
    std::shared_ptr<SubLevelObject> day = game ? game->CurrentLevel : nullptr;

    // The day's clocks stand still while the tutorial holds them; the
    // player's play time always runs.
    if (game && clocksRun()) {
        game->Time += ms;
        if (day && day->isFreePlay) {
            game->endlessTime += ms;
        }
        game->TimeSinceLastAward += ms;
    }
    if (SharedGameFunctions::CurrentProfile) {
        SharedGameFunctions::CurrentProfile->playTime += ms;
    }

    // From the end, read once: what joins the list now steps next frame. An
    // object that leaves the list is held until its step is over.
    for (int32_t i = UpdateableObjectCount(); i >= 0; --i) {
        if (size_t(i) >= UpdateAbleObjects.size()) {
            continue;
        }
        const NonTrashablePtr object = UpdateAbleObjects[size_t(i)];
        object->TimerUpdate(ms);
    }

    if (!game) {
        return;
    }
    // The steps may have ended the day; what follows looks at it as it is now.
    day = game->CurrentLevel;
    EndMultiplierWhenOver(*game);
    if (!day) {
        return;
    }
    if (day->isFreePlay) {
        RunEndlessArrow(*game, ms);
        // One step of the endless ramp; what the clock ran past it is dropped.
        if (game->Time > day->Time) {
            RaiseEndlessDifficulty();
            game->Time = 0.0;
        }
    } else if (game->Time > day->Time) {
        status = StatusTimeUp;
        if (!soundedTimesUp) {
            if (soundEffectTimesUp) {
                soundEffectTimesUp->Play();
            }
            soundedTimesUp = true;
        }
    }
}

// A multiplier in force until the first frame past its end: then it goes,
// and so does its caption on the head-up display.
void TheGameCoreObject::EndMultiplierWhenOver(CurrentGameSettings& game) {
    if (!game.CurrentBonus || game.CurrentBonus->Type != BonusTypeMultiplier ||
        !(game.CurrentBonusEndTime < game.Time)) {
        return;
    }
    game.CurrentBonus.reset();
    DrawMultiplierCaption();
}

// The arrow over the Upgrade button shrinks away once it has been shown for
// more than seven seconds.
void TheGameCoreObject::RunEndlessArrow(CurrentGameSettings& game, double ms) {
    if (game.endlessArrowState != 1) {
        return;
    }
    game.endlessArrowShownTime += ms;
    if (!(game.endlessArrowShownTime > kEndlessArrowShownMs)) {
        return;
    }
    if (const std::shared_ptr<bouncerObject> arrow = game.endlessArrow) {
        // The burst fades its own copy: the arrow's picture stays as it is.
        auto farewell = std::make_shared<Exploder>();
        farewell->sExplode(SharedGameFunctions::Clone(arrow->backgroundImage), arrow->Left,
                           arrow->Top, kEndlessArrowFarewellScale, kEndlessArrowFarewellMs);
        AppendUpdateableObject(farewell);
    }
    removeEndlessArrow();
}

void TheGameCoreObject::showEndlessArrow() {
    CurrentGameSettings& game = platform::NotNil(CurrentGame, "no running day");
    auto arrow = std::make_shared<bouncerObject>();
    arrow->Constructor(nullptr, 0, 0);
    game.endlessArrow = arrow;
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
    game.endlessArrowState = 1;
    // Listed without a plant: the arrow never calls back.
    UpdateAbleObjects.push_back(arrow);
    if (UpgradeButton) {
        arrow->moveTo(platform::toInt(UpgradeButton->CenterX() - arrow->Width / 2.0),
                      UpgradeButton->CenterY() - arrow->Height, kArrowMsPerPixel);
    }
}

void TheGameCoreObject::removeEndlessArrow() {
    CurrentGameSettings& game = platform::NotNil(CurrentGame, "no running day");
    Remove(game.endlessArrow.get());
    game.endlessArrowState = 2;
}

const std::vector<int32_t>& TheGameCoreObject::GarbagePool() {
    const CurrentGameSettings& game = platform::NotNil(CurrentGame, "no running day");
    const SubLevelObject& day = platform::NotNil(game.CurrentLevel, "no day being played");
    const auto location = day.Level.lock();
    const bool widePool = location && location->Number > 1;
    std::vector<int32_t>& pool = garbagePool_;
    pool.clear();
    if (tutorialRestrictions && Tutorial && Tutorial->pickRestriction != PickAnyType &&
        Tutorial->pickRestriction != PickNothing) {
        pool.insert(pool.end(), kTutorialEntries, Tutorial->pickRestriction);
    }
    for (size_t i = 0; i < Trucks.size(); ++i) {
        const std::shared_ptr<TruckObject> truck = Trucks[i];
        if (truck && !truck->isHidden &&
            (truck->Status == TruckStatusArriving || truck->Status == TruckStatusWaiting)) {
            pool.insert(pool.end(), widePool ? kWideTruckEntries : kTruckEntries,
                        truck->AcceptedType);
        }
    }
    pool.push_back(GarbageTypeFood);
    if (widePool) {
        pool.insert(pool.end(), {GarbageTypeGlass, GarbageTypeMetal, GarbageTypePaper,
                                 GarbageTypePlastic, GarbageTypeFood});
    }
    return pool;
}

void TheGameCoreObject::KeepItemsForTheDay() {
    keptGarbage_.clear();
    keptBonuses_.clear();
    size_t carried = 0;
    for (const auto& belt : Conveyers) {
        if (belt && !belt->isHidden) {
            carried += size_t(belt->MostItems());
        }
    }
    keptGarbage_.reserve(2 * carried);
    while (keptGarbage_.size() < carried) {
        keptGarbage_.push_back(std::make_shared<TrashItem>());
    }
    keptBonuses_.push_back(std::make_shared<BonusItem>());
}

std::shared_ptr<TrashableItem> TheGameCoreObject::CreateGarbage() {
    CurrentGameSettings& game = platform::NotNil(CurrentGame, "no running day");
    const SubLevelObject& day = platform::NotNil(game.CurrentLevel, "no day being played");
    platform::Random& rng = dice();
    // Only past the period, not at it; the time beyond it is dropped.
    const bool bonusDue = day.BonusReleaseDelay < game.TimeSinceLastAward;
    if (bonusDue) {
        game.TimeSinceLastAward = 0.0;
    }
    game.itemsAvailable += 1;

    std::shared_ptr<TrashableItem> item;
    if (bonusDue) {
        item = MakeBonusItem(rng, day);
    } else {
        const std::vector<int32_t>& pool = GarbagePool();
        const std::shared_ptr<TrashItem> garbage = TakeKept(keptGarbage_);
        garbage->Type = pool[size_t(rng.InRange(0, int64_t(pool.size()) - 1))];
        const std::vector<platform::PicturePtr>* pictures[] = {
            &trashImagesMetal, &trashImagesPlastic, &trashImagesGlass, &trashImagesPaper,
            &trashImagesFood};
        if (garbage->Type >= GarbageTypeMetal && garbage->Type <= GarbageTypeFood) {
            const std::vector<platform::PicturePtr>& choices = *pictures[garbage->Type];
            if (!choices.empty()) {
                garbage->Image = choices[size_t(rng.InRange(0, int64_t(choices.size()) - 1))];
            }
        }
        item = garbage;
    }
    // A picture that did not load gives a blank square, never a missing item.
    if (!item->Image) {
        item->Image = platform::NewPicture(kBlankItemSize, kBlankItemSize);
    }
    item->Width = item->Image->Width();
    item->Height = item->Image->Height();
    return item;
}

// A cash or a multiplier bonus, each with chance one half: a cash bonus is
// one of the valuables or money scaled by the location's bonus value.
std::shared_ptr<BonusItem> TheGameCoreObject::MakeBonusItem(platform::Random& rng,
                                                            const SubLevelObject& day) {
    const std::shared_ptr<BonusItem> bonus = TakeKept(keptBonuses_);
    const int32_t kinds[] = {BonusTypeCash, BonusTypeMultiplier};
    bonus->Type = kinds[rng.InRange(0, 1)];
    if (bonus->Type == BonusTypeMultiplier) {
        bonus->MultiplierValue = platform::toInt(rng.Number() * 2.0 + 2.0);
        static const char* const kMultiplierNames[] = {"Double Points", "Triple Points",
                                                       "Quadruple Points"};
        bonus->Name = kMultiplierNames[std::clamp(bonus->MultiplierValue, 2, 4) - 2];
        bonus->ValidTimePeriod = kMultiplierPeriodMs;
        bonus->Image = BonusPicture(0);
        return bonus;
    }
    const int64_t n = rng.InRange(0, 10);
    for (const ValuableRow& row : kValuables) {
        if (row.draw == n) {
            bonus->Name = row.name;
            bonus->Image = BonusPicture(row.picture);
            bonus->CashValue = row.value;
            return bonus;
        }
    }
    const auto location = day.Level.lock();
    const int32_t most = platform::toInt(10.0 * (location ? location->BonusValue : 0.0));
    bonus->Name = "Money";
    bonus->Image = BonusPicture(1);
    bonus->CashValue = double(rng.InRange(1, most));
    return bonus;
}

// One of the location's bonus pictures; nothing when it did not load.
platform::PicturePtr TheGameCoreObject::BonusPicture(size_t index) const {
    return index < bonusItemImages.size() ? bonusItemImages[index] : nullptr;
}
