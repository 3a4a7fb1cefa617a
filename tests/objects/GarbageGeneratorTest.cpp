/*
 * Tests the core's garbage generator. GarbagePool builds the materials to draw from out of the
 * trucks, the location number and the tutorial's pick. CreateGarbage draws from that pool with the
 * rig's seeded generator, or makes a bonus once TimeSinceLastAward passes the day's release delay.
 * A twin generator with the same seed replays the draws, so tests can predict each material,
 * picture, bonus kind, valuable and cash amount. Every picture has its own size, so an item's
 * picture can be recognised from its width and height.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "PlantRig.h"
#include "RecordingTutorial.h"
#include "objects/BonusItem.h"
#include "objects/ConveyerObject.h"
#include "objects/TruckObject.h"
#include "platform/base/Numbers.h"
#include "tutorial/TutorialObject.h"

namespace {

constexpr uint64_t kSeed = 20240611;  // the rig's window generator

// The generator on the plant rig: three parked-out trucks, a day of its
// own, and pictures of distinct sizes for every material and bonus.
class GarbageGeneratorTest : public PlantRig {
protected:
    // The current sub-level; SetUp sets its bonus release delay.
    std::shared_ptr<SubLevelObject> day;

    void SetUp() override {
        PlantRig::SetUp();
        PlayDay(1.0);
        day = core->CurrentGame->CurrentLevel;
        // 60000 ms without an award must pass before a bonus comes; NextBonus and the release test
        // go 1 ms past it.
        day->BonusReleaseDelay = 60000.0;
        location->Number = 1;
        // Three trucks start gone with no accepted type, so by default they add nothing to the
        // pool.
        for (int i = 0; i < 3; ++i) {
            auto truck = std::make_shared<TruckObject>();
            truck->Status = TruckStatusGone;
            truck->AcceptedType = -1;
            core->Trucks.push_back(truck);
        }
        // Sizes rise by one per picture from 20 (height one more): six metal pictures, then three
        // for each other material, so all 18 differ.
        int size = 20;
        for (auto* pictures :
             {&core->trashImagesMetal, &core->trashImagesPlastic, &core->trashImagesGlass,
              &core->trashImagesPaper, &core->trashImagesFood}) {
            const int count = pictures == &core->trashImagesMetal ? 6 : 3;
            for (int i = 0; i < count; ++i) {
                pictures->push_back(FlatPicture(size, size + 1, 0x808080));
                ++size;
            }
        }
        // Nine bonus pictures, 60+i by 30+i. Per the bonus tables, index 0 is the multiplier's, 1
        // is money's and 2 to 8 are the valuables'.
        for (int i = 0; i < 9; ++i) {
            core->bonusItemImages.push_back(FlatPicture(60 + i, 30 + i, 0xE8C440));
        }
    }
    CurrentGameSettings& Game() { return *core->CurrentGame; }

    void Truck(int i, int32_t status, int32_t type, bool hidden = false) {
        core->Trucks[size_t(i)]->Status = status;
        core->Trucks[size_t(i)]->AcceptedType = type;
        core->Trucks[size_t(i)]->isHidden = hidden;
    }
    // The next item is a bonus.
    std::shared_ptr<BonusItem> NextBonus() {
        // One past the delay makes the next CreateGarbage a bonus, as the release test shows at
        // 60000 against 60001.
        Game().TimeSinceLastAward = day->BonusReleaseDelay + 1;
        return std::dynamic_pointer_cast<BonusItem>(core->CreateGarbage());
    }
    // A seed whose first draws are the bonus kind (0 cash, 1 multiplier)
    // and, for cash, the valuable n.
    static uint64_t SeedFor(int64_t kind, int64_t n = -1) {
        // Tries seeds from 1 upwards until the first InRange(0, 1) gives kind and, when n is
        // given, the next InRange(0, 10) gives n.
        for (uint64_t seed = 1;; ++seed) {
            platform::Random twin(seed);
            if (twin.InRange(0, 1) == kind && (n < 0 || twin.InRange(0, 10) == n)) {
                return seed;
            }
        }
    }
};

// Waiting or arriving trucks that are not hidden add their material twice, in truck order.
// Reminder, warning, leaving and hidden trucks add nothing. Every pool shown ends with food (4). A
// tutorial with rules on adds its pick four times; PickAnyType and PickNothing add nothing beyond
// the trucks.
TEST_F(GarbageGeneratorTest, ThePoolFollowsTheTrucksTheTutorialAndTheLocation) {
    // The run location 5 gives with no truck, and that location 2 appends after its six glass
    // entries.
    const std::vector<int32_t> wideNothing = {4, 2, 0, 3, 1, 4};
    const struct {
        const char* name;
        int32_t location;
        std::vector<int32_t> statuses;
        std::vector<int32_t> types;
        bool hidden;
        int32_t pick;  // tutorial rules when not -9
        std::vector<int32_t> pool;
    } cases[] = {
        {"no truck", 1, {}, {}, false, -9, {4}},
        {"metal waiting", 1, {TruckStatusWaiting}, {0}, false, -9, {0, 0, 4}},
        {"plastic arriving", 1, {TruckStatusArriving}, {1}, false, -9, {1, 1, 4}},
        {"reminder", 1, {TruckStatusReminder}, {0}, false, -9, {4}},
        {"warning", 1, {TruckStatusWarning}, {0}, false, -9, {4}},
        {"leaving", 1, {TruckStatusLeaving}, {0}, false, -9, {4}},
        {"hidden waiting", 1, {TruckStatusWaiting}, {0}, true, -9, {4}},
        {"two trucks in order",
         1,
         {TruckStatusArriving, TruckStatusWaiting},
         {3, 2},
         false,
         -9,
         {3, 3, 2, 2, 4}},
        {"glass waiting, second location",
         2,
         {TruckStatusWaiting},
         {2},
         false,
         -9,
         {2, 2, 2, 2, 2, 2, 4, 2, 0, 3, 1, 4}},
        {"no truck, fifth location", 5, {}, {}, false, -9, wideNothing},
        {"tutorial metal", 1, {}, {}, false, 0, {0, 0, 0, 0, 4}},
        {"tutorial food", 1, {}, {}, false, 4, {4, 4, 4, 4, 4}},
        {"tutorial any", 1, {TruckStatusWaiting}, {2}, false, PickAnyType, {2, 2, 4}},
        {"tutorial nothing", 1, {}, {}, false, PickNothing, {4}},
    };
    for (const auto& c : cases) {
        location->Number = c.location;
        for (int i = 0; i < 3; ++i) {
            const bool set = size_t(i) < c.statuses.size();
            Truck(i, set ? c.statuses[size_t(i)] : TruckStatusGone, set ? c.types[size_t(i)] : -1,
                  c.hidden);
        }
        core->Tutorial.reset();
        // Rules are on only when the case names a pick; -9 marks a case without them.
        core->tutorialRestrictions = c.pick != -9;
        if (core->tutorialRestrictions) {
            core->Tutorial = std::make_shared<RecordingTutorial>();
            core->Tutorial->pickRestriction = c.pick;
        }
        EXPECT_EQ(core->GarbagePool(), c.pool) << c.name;
    }

    // A tutorial whose rules are off adds nothing.
    location->Number = 1;
    core->tutorialRestrictions = false;
    // The tutorial left from the last case keeps pick 0, which would add metal if the rules were
    // on.
    core->Tutorial->pickRestriction = 0;
    Truck(0, TruckStatusGone, -1);
    EXPECT_EQ(core->GarbagePool(), std::vector<int32_t>{4});
}

// Each of 1000 items is predicted with the twin. One draw picks a pool index, and a second picks
// that material's picture, whose size the item takes, with an empty name. All five materials and
// all 18 pictures appear, itemsAvailable counts every item and TimeSinceLastAward stays 0.
TEST_F(GarbageGeneratorTest, GarbageIsDrawnFromThePoolWithThePictureOfItsMaterial) {
    location->Number = 2;
    Truck(1, TruckStatusWaiting, GarbageTypeGlass);
    const std::vector<int32_t> pool = core->GarbagePool();
    const std::vector<platform::PicturePtr>* pictures[] = {
        &core->trashImagesMetal, &core->trashImagesPlastic, &core->trashImagesGlass,
        &core->trashImagesPaper, &core->trashImagesFood};
    platform::Random twin(kSeed);
    std::set<int32_t> types;
    std::set<const platform::Picture*> shown;
    for (int i = 0; i < 1000; ++i) {
        const auto item = core->CreateGarbage();
        const auto* garbage = dynamic_cast<const TrashItem*>(item.get());
        ASSERT_NE(garbage, nullptr);
        const int32_t type = pool[size_t(twin.InRange(0, int64_t(pool.size()) - 1))];
        const auto& choices = *pictures[type];
        const platform::PicturePtr picture =
            choices[size_t(twin.InRange(0, int64_t(choices.size()) - 1))];
        ASSERT_EQ(item->Type, type) << i;
        ASSERT_EQ(item->Image, picture) << i;
        EXPECT_EQ(item->Width, picture->Width());
        EXPECT_EQ(item->Height, picture->Height());
        EXPECT_EQ(item->Name, "");
        types.insert(type);
        shown.insert(picture.get());
    }
    EXPECT_EQ(types, (std::set<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(shown.size(), 18u);  // six metal pictures, three of the others
    EXPECT_EQ(Game().itemsAvailable, 1000);
    EXPECT_EQ(Game().TimeSinceLastAward, 0);
}

// At exactly 60000 the item is garbage and the award clock keeps its value; at 60001 it is a bonus
// and the clock resets to 0. Both items count towards itemsAvailable.
TEST_F(GarbageGeneratorTest, ABonusComesOnlyPastThePeriodAndTheFirstBeltAskingGetsIt) {
    Game().TimeSinceLastAward = 60000;
    auto item = core->CreateGarbage();
    EXPECT_NE(dynamic_cast<TrashItem*>(item.get()), nullptr);
    EXPECT_EQ(Game().TimeSinceLastAward, 60000);
    Game().TimeSinceLastAward = 60001;
    item = core->CreateGarbage();
    EXPECT_NE(dynamic_cast<BonusItem*>(item.get()), nullptr);
    EXPECT_EQ(Game().TimeSinceLastAward, 0.0);
    EXPECT_EQ(Game().itemsAvailable, 2);

    // Two empty belts ask in one frame: the belt stepped first (the later in
    // the list) gets the bonus, the other garbage.
    std::shared_ptr<ConveyerObject> belts[2];
    for (int i = 0; i < 2; ++i) {
        belts[i] = std::make_shared<ConveyerObject>();
        // Belts sit side by side at x 128 and 64, each 64 by 474, reset and then set to 30 pixels
        // a second.
        belts[i]->Left = 128 - 64 * i;
        belts[i]->Top = 64;
        belts[i]->Width = 64;
        belts[i]->Height = 474;
        belts[i]->Reset();
        belts[i]->pixelsPerSecond(30);
        Add(belts[i]);
    }
    // 10 ms short of the delay, so the 40 ms frame takes the clock past it before either belt
    // asks.
    Game().TimeSinceLastAward = 59990;
    Frame(40);  // a belt moves a pixel every 33 ms
    ASSERT_EQ(belts[0]->items.size(), 1u);
    ASSERT_EQ(belts[1]->items.size(), 1u);
    EXPECT_NE(dynamic_cast<TrashItem*>(belts[0]->items[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<BonusItem*>(belts[1]->items[0].get()), nullptr);
    EXPECT_EQ(Game().itemsAvailable, 4);
}

// Each seed makes the bonus cash and the valuable draw n. Draws of 2 to 8 give a named valuable
// with a fixed value and picture 2 to 8. Draws of 0, 1, 9 and 10 give money with picture 1, its
// amount a third draw InRange(1, 10) at bonus value 1.0.
TEST_F(GarbageGeneratorTest, CashDrawsAValuableOrMoney) {
    const struct {
        int64_t n;
        const char* name;
        size_t picture;
        double value;  // 0: money
    } cases[] = {
        {0, "Money", 1, 0},
        {1, "Money", 1, 0},
        {2, "Cell Phone", 2, 40.0},
        {3, "Camera", 3, 80.0},
        {4, "Games Console", 4, 100.0},
        {5, "MP3 player", 5, 150.0},
        {6, "Jewellery", 6, 200.0},
        {7, "Quiverfall Golden Arrow Award", 7, 250.0},
        {8, "Quiverfall Champion Award", 8, 250.0},
        {9, "Money", 1, 0},
        {10, "Money", 1, 0},
    };
    for (const auto& c : cases) {
        const uint64_t seed = SeedFor(0, c.n);
        // Reseeds the core's generator so its next draws match the twin's.
        host.rng->Seed(seed);
        const auto bonus = NextBonus();
        ASSERT_NE(bonus, nullptr) << c.n;
        EXPECT_EQ(bonus->Type, BonusTypeCash);
        EXPECT_EQ(bonus->Name, c.name) << c.n;
        EXPECT_EQ(bonus->Image, core->bonusItemImages[c.picture]) << c.n;
        EXPECT_EQ(bonus->Width, core->bonusItemImages[c.picture]->Width());
        EXPECT_EQ(bonus->Height, core->bonusItemImages[c.picture]->Height());
        EXPECT_EQ(bonus->MultiplierValue, 0);
        EXPECT_EQ(bonus->ValidTimePeriod, 0);
        if (c.value > 0) {
            EXPECT_EQ(bonus->CashValue, c.value) << c.n;
        } else {
            // Replays the kind and valuable draws so the twin's next draw is the money amount.
            platform::Random twin(seed);
            twin.InRange(0, 1);
            twin.InRange(0, 10);
            EXPECT_EQ(bonus->CashValue, double(twin.InRange(1, 10))) << c.n;
        }
    }
}

// Money takes whole amounts from 1 up to ten times BonusValue: 0.75 gives a top of 7. 3000 bonuses
// show every amount from 1 to that top.
TEST_F(GarbageGeneratorTest, MoneyFollowsTheLocationsBonusValue) {
    const struct {
        double bonusValue;
        double most;
    } cases[] = {{0.5, 5}, {0.75, 7}, {1.0, 10}, {1.5, 15}, {2.5, 25}};
    for (const auto& c : cases) {
        location->BonusValue = c.bonusValue;
        std::set<double> seen;
        for (int i = 0; i < 3000; ++i) {
            const auto bonus = NextBonus();
            if (bonus->Name == "Money") {
                seen.insert(bonus->CashValue);
            }
        }
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(*seen.begin(), 1.0) << c.bonusValue;
        EXPECT_EQ(*seen.rbegin(), c.most) << c.bonusValue;
        EXPECT_EQ(seen.size(), size_t(c.most)) << c.bonusValue;
    }
}

// Seeds 1 to 200 whose first draw gives the multiplier are replayed. The value is toInt of the
// next Number times 2 plus 2, named Double or Triple Points. It lasts 30000 ms with picture 0 and
// no cash, and both 2 and 3 must occur.
TEST_F(GarbageGeneratorTest, AMultiplierDoublesOrTriplesForThirtySeconds) {
    std::set<int32_t> values;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        platform::Random twin(seed);
        if (twin.InRange(0, 1) != 1) {
            continue;
        }
        const int32_t expected = platform::toInt(twin.Number() * 2.0 + 2.0);
        host.rng->Seed(seed);
        const auto bonus = NextBonus();
        ASSERT_NE(bonus, nullptr);
        EXPECT_EQ(bonus->Type, BonusTypeMultiplier);
        EXPECT_EQ(bonus->MultiplierValue, expected);
        EXPECT_EQ(bonus->Name, expected == 2 ? "Double Points" : "Triple Points");
        EXPECT_EQ(bonus->ValidTimePeriod, 30000);
        EXPECT_EQ(bonus->CashValue, 0.0);
        EXPECT_EQ(bonus->Image, core->bonusItemImages[0]);
        EXPECT_EQ(bonus->Width, core->bonusItemImages[0]->Width());
        values.insert(bonus->MultiplierValue);
    }
    EXPECT_EQ(values, (std::set<int32_t>{2, 3}));
}

}  // namespace
