/*
 * Checks how a bay truck answers an item dropped on it, in a fake plant whose three trucks and
 * three shelves the fixture builds and hands to the plant's lists. One test walks the plastic
 * truck through a table of states and held items, all refused: Action returns false, at most one
 * tooltip hint appears, and no load, sorted count or score changes. For compacted metal, the hint
 * depends on the metal truck's state and on which shelves hold a lot or are hidden. The other test
 * drops a compacted lot of four of the truck's own material in each parked state and checks the
 * load, the per-material count, one score call and one tutorial event.
 */
#include <gtest/gtest.h>

#include "FakePlant.h"
#include "objects/BonusItem.h"

namespace {
// The plant's three trucks and three shelves in a plant of the test's own,
// on a day at item price 5.0 whose trucks wait 20 to 40 seconds for 4
// items. Every truck starts out of use.
class TruckLoadingTest : public FakePlantRig {
protected:
    std::vector<TruckObjectPtr> trucks;
    std::vector<StorageObjectPtr> shelves;

    void SetUp() override {
        PlayDay(1.0, 5.0);
        plant->day.CurrentLevel->MinTruckWaitingTimeAsSeconds = 20;
        plant->day.CurrentLevel->MaxTruckWaitingTimeAsSeconds = 40;
        // minLoad is a static member shared by every truck, so each SetUp sets it again rather
        // than relying on what an earlier test left.
        TruckObject::minLoad = 4;
        for (int i = 0; i < 3; ++i) {
            trucks.push_back(Add(BayTruck(i)));
            shelves.push_back(Add(Shelf(i)));
        }
        // The plant's lists hold the same pointers as the fixture, so a change made through
        // trucks[i] or shelves[i] is what the plant's own lookups see.
        plant->truckList = trucks;
        plant->shelfList = shelves;
    }

    // Puts a truck parked in its bay, wanting material, in a state.
    static void Park(TruckObject& truck, int32_t material, int32_t status) {
        // Reconfigure runs first so that the material, position and status set after it are the
        // ones the truck keeps.
        truck.Reconfigure();
        truck.AcceptedType = material;
        truck.Left = truck.LeftHandWall;
        truck.Status = status;
    }
};

// What the player drops on the plastic truck.
enum class Hand { Nothing, Food, Metal, Plastic, WashedPlastic, CompactedMetal, Bonus };

// Metal gives two loose items, and the two lot hands give a lot of three. WashedPlastic passes
// false and CompactedMetal passes true as Lot's second argument, which is what separates the
// compactor hint from the metal-truck hints in the table.
HeldItems Holding(Hand hand) {
    switch (hand) {
        case Hand::Nothing:
            return {};
        case Hand::Food:
            return {Garbage(GarbageTypeFood)};
        case Hand::Metal:
            return {Garbage(GarbageTypeMetal), Garbage(GarbageTypeMetal)};
        case Hand::Plastic:
            return {Garbage(GarbageTypePlastic)};
        case Hand::WashedPlastic:
            return {Lot(GarbageTypePlastic, false, 3)};
        case Hand::CompactedMetal:
            return {Lot(GarbageTypeMetal, true, 3)};
        case Hand::Bonus:
            return {std::make_shared<BonusItem>()};
    }
    return {};
}

// Where a compacted metal lot could go instead: the metal truck's state,
// and which shelves hold a lot or are hidden.
struct Elsewhere {
    // The defaults mean nowhere else to go: metal truck gone, every shelf empty and shown; the
    // table's none uses them.
    int32_t metalTruck = TruckStatusGone;
    bool shelf0Full = false, shelf1Full = false, shelf2Full = false, shelf2Hidden = false;
};
}  // namespace

TEST_F(TruckLoadingTest, ARefusedDropAnswersFalseWithTheHintForWhereItBelongs) {
    struct Case {
        int32_t status;
        Hand hand;
        Elsewhere elsewhere;
        const char* hint;  // nullptr: no hint
    };
    const Elsewhere none;
    // The first five rows refuse silently: a truck not parked, an empty hand or a bonus item. The
    // three compacted-metal rows differ only in Elsewhere: a metal truck in reminder is named; an
    // arriving one with shelf 1 empty sends the lot to storage; and with only shelf 2 empty but
    // hidden, no storage counts as free, so the hint points to the waste.
    const Case cases[] = {
        {TruckStatusArriving, Hand::Food, none, nullptr},
        {TruckStatusLeaving, Hand::Food, none, nullptr},
        {TruckStatusGone, Hand::Food, none, nullptr},
        {TruckStatusWaiting, Hand::Nothing, none, nullptr},
        {TruckStatusWaiting, Hand::Bonus, none, nullptr},
        {TruckStatusWaiting, Hand::Food, none, "Food items go to the Waste."},
        {TruckStatusWarning, Hand::Metal, none, "This truck requires Plastic not Metal"},
        {TruckStatusReminder, Hand::Plastic, none,
         "Drop garbage on a washer, it needs to be cleaned."},
        {TruckStatusWaiting, Hand::WashedPlastic, none,
         "Drop garbage on a compactor, it needs to be compacted."},
        {TruckStatusWaiting,
         Hand::CompactedMetal,
         {TruckStatusReminder, true, true, true, false},
         "This truck doesn't accept Metal, try the Red truck."},
        {TruckStatusWaiting,
         Hand::CompactedMetal,
         {TruckStatusArriving, true, false, true, false},
         "The Red truck isn't here at the moment, drop the garbage on the free storage."},
        {TruckStatusWaiting,
         Hand::CompactedMetal,
         {TruckStatusArriving, true, true, false, true},
         "The Red truck isn't here right now and there isn't any free storage, drop the "
         "garbage in the waste."},
    };
    TruckObject& plastic = *trucks[2];
    TruckObject& metal = *trucks[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.status << " " << int(c.hand) << " " << (c.hint ? c.hint : "-"));
        Park(plastic, GarbageTypePlastic, c.status);
        Park(metal, GarbageTypeMetal, c.elsewhere.metalTruck);
        // The middle truck wants no material and is gone, so no hint can name it as the place for
        // the lot.
        trucks[1]->AcceptedType = -1;
        trucks[1]->Status = TruckStatusGone;
        const bool full[] = {c.elsewhere.shelf0Full, c.elsewhere.shelf1Full,
                             c.elsewhere.shelf2Full};
        // Every case sets all three shelves, glass lots for full and nullptr for empty, so no
        // shelf state carries over from the previous case.
        for (int i = 0; i < 3; ++i) {
            shelves[size_t(i)]->Holding = full[i] ? Lot(GarbageTypeGlass, false) : nullptr;
        }
        shelves[2]->isHidden = c.elsewhere.shelf2Hidden;
        // The recorded calls and the day's counters are cleared after parking, so the checks below
        // see only what the drop itself caused.
        plant->calls.clear();
        plant->day.Reset();

        EXPECT_FALSE(plastic.Action(Holding(c.hand)));
        const std::vector<std::string> hints = plant->Calls("DisplayToolTip");
        if (c.hint == nullptr) {
            EXPECT_TRUE(hints.empty());
        } else {
            // The hint names the truck's centre; the bubble stands at the pointer.
            EXPECT_EQ(hints, std::vector<std::string>{"DisplayToolTip(\"" + std::string(c.hint) +
                                                      "\", 707, 484)"});
        }
        EXPECT_EQ(plastic.CurrentLoad, 0);
        EXPECT_EQ(plant->day.sortedMetal + plant->day.sortedPlastic, 0);
        EXPECT_TRUE(plant->Calls("IncrementScore").empty());
    }
}

TEST_F(TruckLoadingTest, ALotOfTheCustomersMaterialIsTakenInAnyParkedStateAndPaid) {
    struct Counter {
        int32_t material;
        int32_t CurrentGameSettings::*sorted;
    };
    const Counter counters[] = {{GarbageTypeMetal, &CurrentGameSettings::sortedMetal},
                                {GarbageTypePlastic, &CurrentGameSettings::sortedPlastic},
                                {GarbageTypeGlass, &CurrentGameSettings::sortedGlass},
                                {GarbageTypePaper, &CurrentGameSettings::sortedPaper}};
    plant->tutorialPick = GarbageTypeMetal;
    for (const Counter& counter : counters) {
        for (int32_t status : {TruckStatusWaiting, TruckStatusReminder, TruckStatusWarning}) {
            SCOPED_TRACE(testing::Message() << counter.material << " " << status);
            plant->day.Reset();
            plant->calls.clear();
            // The tutorial is off while the truck is parked and is switched on, with its event
            // list emptied, just before the drop, so the recorded events are the drop's own.
            plant->tutorial = false;
            TruckObject& truck = *trucks[1];
            Park(truck, counter.material, status);
            // Starting at 3, a lot of four brings the load to 7, above minLoad 4, and the status
            // must still stay as parked.
            truck.CurrentLoad = 3;
            plant->tutorial = true;
            plant->tutorialEvents.clear();

            EXPECT_TRUE(truck.Action({Lot(counter.material, true, 4)}));
            EXPECT_EQ(truck.CurrentLoad, 7);
            EXPECT_EQ(truck.Status, status);
            const CurrentGameSettings& game = plant->day;
            // The member pointer picks the matching counter; the sum over all four shows that no
            // other material's count moved.
            EXPECT_EQ(game.*counter.sorted, 4);
            EXPECT_EQ(game.sortedMetal + game.sortedPlastic + game.sortedGlass + game.sortedPaper,
                      4);
            EXPECT_EQ(plant->Calls("IncrementScore"),
                      std::vector<std::string>{"IncrementScore(4, 4, -1, -1, \"\", true)"});
            EXPECT_EQ(plant->tutorialEvents, std::vector<int32_t>{TutorialEventStep});
            EXPECT_TRUE(plant->Calls("DisplayToolTip").empty());
        }
    }
}
