// A press that puts the hand down: the truck rule with its hints, the
// tutorial's one drop place, and everything else taking or refusing.
#include <gtest/gtest.h>

#include <functional>

#include "PlantInputRig.h"
#include "objects/NonRecyclableChuteObject.h"
#include "objects/toolTipObject.h"

namespace {

// A plant object that takes any hand.
class TakesAnything : public NonTrashable {
protected:
    // Accepts any hand, so when it refuses, only the tutorial's drop-place rule can be the cause.
    bool handleAction(const HeldItems&) override { return true; }
};

// Three shelves as the core's storage areas and three waiting trucks, one per type; the pointer
// sits at 640, 222, where the hint bubble is expected.
class DropAndHintTest : public PlantInputRig {
public:
    // Open to the table of truck cases.
    std::vector<std::shared_ptr<StorageObject>> shelves;
    // Public so TruckCase can name a truck by pointer to member.
    std::shared_ptr<TruckObject> metalTruck, plasticTruck, glassTruck;

    void SetUp() override {
        PlantInputRig::SetUp();
        shelves = {Shelf(427), Shelf(360), Shelf(293)};
        core->StorageAreas = shelves;
        // The three bays: rows 60-310, 208-458 and 359-609.
        metalTruck = Truck(60, GarbageTypeMetal, TruckStatusWaiting);
        plasticTruck = Truck(208, GarbageTypePlastic, TruckStatusWaiting);
        glassTruck = Truck(359, GarbageTypeGlass, TruckStatusWaiting);
        // The bubble's bottom edge is checked against this pointer row.
        window.pointerX = 640;
        window.pointerY = 222;
    }
    // Gives every shelf a compacted paper lot so the hints that depend on full storage are chosen.
    void FillShelves() {
        for (const auto& shelf : shelves) {
            shelf->Holding = Lot(GarbageTypePaper, true);
        }
    }
};

// One press on a truck: what the hand holds, where the press lands, how
// the plant stands, and the hint or the truck that takes the lot.
struct TruckCase {
    const char* name;
    // A factory, so each run builds its own held item.
    std::function<std::shared_ptr<InGameItem>()> first;
    int32_t x, y;
    // Optional; runs after SetUp and before the hand is filled, changing truck status or shelves.
    std::function<void(DropAndHintTest&)> setup;
    // Empty when no hint is expected.
    std::string hint;
    // The truck expected to take the lot, held as a pointer to a rig member because the trucks
    // exist only after SetUp while the case table is built at instantiation; null means the press
    // is refused.
    std::shared_ptr<TruckObject> DropAndHintTest::*taker;
};

// Lets gtest print a case by its name.
void PrintTo(const TruckCase& c, std::ostream* os) {
    *os << c.name;
}

class TruckRuleTest : public DropAndHintTest, public ::testing::WithParamInterface<TruckCase> {};

TEST_P(TruckRuleTest, ATruckTakesItsOwnCompactedLotOrThePressedTruckSaysWhy) {
    const TruckCase& c = GetParam();
    if (c.setup) {
        c.setup(*this);
    }
    const std::shared_ptr<InGameItem> first = c.first();
    Hold({first});
    // Rings are lit on every object first so a take can be seen to clear them all and a refusal to
    // leave them.
    for (const auto& object : core->UpdateAbleObjects) {
        object->drawDropIndicator(true);
    }

    EXPECT_FALSE(Press(c.x, c.y));

    if (c.hint.empty()) {
        EXPECT_TRUE(Hints().empty());
    } else {
        // The pressed truck's centre is passed; the bubble stands at the pointer.
        EXPECT_EQ(Hints(), std::vector<std::string>{"DisplayToolTip(\"" + c.hint + "\", " +
                                                    (c.y < 310 ? "689, 185" : "689, 333") + ")"});
        const auto bubbles = Listed<toolTipObject>();
        ASSERT_EQ(bubbles.size(), 1u);
        // 222 is the pointer row set in SetUp, so the bubble's bottom edge sits on the pointer.
        EXPECT_EQ(bubbles[0]->Top + bubbles[0]->Height, 222);
    }
    // A take empties the hand, adds one load to that truck, plays no refusal, clears every ring
    // and restores the plain cursor with nothing attached.
    if (c.taker) {
        EXPECT_TRUE(Hand().empty());
        EXPECT_EQ((this->*c.taker)->CurrentLoad, 1);
        EXPECT_EQ(Count(SoundsPlayed(), "cantClick.wav once"), 0);
        for (const auto& object : core->UpdateAbleObjects) {
            EXPECT_FALSE(object->drawDropIndicator()) << object->Name;
        }
        EXPECT_EQ(core->Cursor, window.cursorPointer);
        EXPECT_EQ(core->MouseAttachment, nullptr);
    } else {
        // A refusal keeps the hand, plays the refusal sound once, keeps the rings, loads no truck
        // and keeps the holding cursor.
        EXPECT_EQ(Hand(), HeldItems{first});
        EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"cantClick.wav once"});
        EXPECT_TRUE(shelves[0]->drawDropIndicator()) << "a refusal leaves the rings";
        EXPECT_EQ(metalTruck->CurrentLoad + plasticTruck->CurrentLoad + glassTruck->CurrentLoad, 0);
        EXPECT_EQ(core->Cursor, window.cursorIsHolding);
    }
}

// Both return lambdas so each run's first() makes a new item: Loose a single garbage, Batch a lot,
// compacted or not.
std::function<std::shared_ptr<InGameItem>()> Loose(int32_t type) {
    return [type] { return Garbage(type); };
}
std::function<std::shared_ptr<InGameItem>()> Batch(int32_t type, bool compacted) {
    return [type, compacted] { return Lot(type, compacted); };
}

// The last argument names each generated test after its case.
INSTANTIATE_TEST_SUITE_P(
    Hand, TruckRuleTest,
    ::testing::Values(
        TruckCase{"food", Loose(GarbageTypeFood), 700, 150, nullptr, "Food items go to the Waste.",
                  nullptr},
        TruckCase{"loose_garbage", Loose(GarbageTypeMetal), 700, 150, nullptr,
                  "Drop garbage on a washer, it needs to be cleaned.", nullptr},
        TruckCase{"clean_lot", Batch(GarbageTypeMetal, false), 700, 150, nullptr,
                  "Drop garbage on a compactor, it needs to be compacted.", nullptr},
        TruckCase{"right_truck", Batch(GarbageTypeMetal, true), 700, 150, nullptr, "",
                  &DropAndHintTest::metalTruck},
        // The press lands on the plastic truck where the glass truck lies over it.
        TruckCase{"glass_on_the_overlap", Batch(GarbageTypeGlass, true), 700, 400, nullptr, "",
                  &DropAndHintTest::glassTruck},
        TruckCase{"right_truck_arriving", Batch(GarbageTypeMetal, true), 700, 150,
                  [](DropAndHintTest& t) { t.metalTruck->Status = TruckStatusArriving; }, "",
                  nullptr},
        TruckCase{"right_truck_leaving", Batch(GarbageTypeMetal, true), 700, 150,
                  [](DropAndHintTest& t) { t.metalTruck->Status = TruckStatusLeaving; },
                  "Drop Garbage on Storage, Truck is leaving.", nullptr},
        TruckCase{"right_truck_leaving_shelves_full", Batch(GarbageTypeMetal, true), 700, 150,
                  [](DropAndHintTest& t) {
                      // A leaving truck together with full shelves chooses the waste-chute hint
                      // over the storage one.
                      t.metalTruck->Status = TruckStatusLeaving;
                      t.FillShelves();
                  },
                  "Drop Garbage on Waste Chute, Truck leaving and Storage is Full.", nullptr},
        TruckCase{"metal_on_the_plastic_truck", Batch(GarbageTypeMetal, true), 700, 330, nullptr,
                  "Drop Metal on Red Truck", nullptr},
        TruckCase{"metal_customer_still_arriving", Batch(GarbageTypeMetal, true), 700, 330,
                  [](DropAndHintTest& t) { t.metalTruck->Status = TruckStatusArriving; },
                  "Drop Metal on Red Truck", nullptr},
        TruckCase{"no_paper_truck", Batch(GarbageTypePaper, true), 700, 150, nullptr,
                  "Drop Garbage on Storage, This is the Wrong Truck.", nullptr},
        TruckCase{"no_paper_truck_shelves_hidden_or_full", Batch(GarbageTypePaper, true), 700, 150,
                  [](DropAndHintTest& t) {
                      // Two shelves are full and the third is empty but hidden, so storage still
                      // reads as full.
                      t.FillShelves();
                      t.shelves[1]->Holding = nullptr;
                      t.shelves[1]->isHidden = true;
                  },
                  "Drop Garbage on Waste Chute, This is the Wrong Truck and Storage is Full.",
                  nullptr},
        TruckCase{"metal_customers_leaving_or_hidden", Batch(GarbageTypeMetal, true), 700, 330,
                  [](DropAndHintTest& t) {
                      // The glass truck accepts metal but is hidden, and the metal truck is
                      // leaving, so no visible truck takes metal and the hint falls back to
                      // storage.
                      t.metalTruck->Status = TruckStatusLeaving;
                      t.glassTruck->AcceptedType = GarbageTypeMetal;
                      t.glassTruck->isHidden = true;
                  },
                  "Drop Garbage on Storage, This is the Wrong Truck.", nullptr}),
    [](const ::testing::TestParamInfo<TruckCase>& info) { return std::string(info.param.name); });

// An empty hand on a truck: refusal sound, no hint, plain cursor.
TEST_F(DropAndHintTest, ATruckPressedWithAnEmptyHandIsRefused) {
    Press(700, 150);
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"cantClick.wav once"});
    EXPECT_TRUE(Hints().empty());
    EXPECT_EQ(core->Cursor, window.cursorPointer);
}

TEST_F(DropAndHintTest, OtherObjectsTakeTheHandByTheirOwnRuleAndBeltsNever) {
    const auto belt = Belt();
    const auto washer = Washer();
    // The chute spans x 0-192 and y 537-600, so the press at 100, 560 lands on it.
    const auto chute = Add(std::make_shared<NonRecyclableChuteObject>());
    chute->Left = 0;
    chute->Top = 537;
    chute->Width = 192;
    chute->Height = 63;

    Hold(Carried(GarbageTypeMetal, 3));
    // The belt refuses all three items and plays the refusal sound.
    Press(30, 300);
    EXPECT_EQ(Hand().size(), 3u) << "a belt takes nothing";
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"cantClick.wav once"});

    // Rings are lit on the washer and a shelf so the take can be seen to clear both.
    washer->drawDropIndicator(true);
    shelves[0]->drawDropIndicator(true);
    Press(250, 150);
    EXPECT_TRUE(Hand().empty());
    // The three carried items go in together as a processing load of weight 3.
    EXPECT_EQ(washer->Processing->Weight, 3);
    EXPECT_FALSE(washer->drawDropIndicator());
    EXPECT_FALSE(shelves[0]->drawDropIndicator());
    EXPECT_EQ(core->Cursor, window.cursorPointer);
    EXPECT_EQ(core->MouseAttachment, nullptr);

    Hold(Carried(GarbageTypeFood, 2));
    Press(100, 560);
    EXPECT_TRUE(Hand().empty()) << "food into the chute";
}

TEST_F(DropAndHintTest, UnderTheTutorialOnlyItsDropPlaceTakesTheHand) {
    const auto first = Washer();
    const auto second = Machine(MachineTypeWasher, 319, 74);
    // The metal tutorial allows only the first washer as a drop place.
    Tutor(GarbageTypeMetal)->onlyDropHere = first;

    Hold(Carried(GarbageTypeMetal, 3));
    // The press lands on the second washer, which refuses the hand and stays ready.
    Press(330, 150);
    EXPECT_EQ(Hand().size(), 3u);
    EXPECT_EQ(second->Status(), MachineStatusReady);
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"cantClick.wav once"});

    // A truck still goes by the truck rule.
    Press(700, 150);
    EXPECT_EQ(Hints().size(), 1u);

    // The press on the first washer takes the hand and starts it.
    Press(250, 150);
    EXPECT_TRUE(Hand().empty());
    EXPECT_EQ(first->Status(), MachineStatusBusy);

    // Nothing but a machine, a shelf or the chute is a drop place.
    auto anything = Add(std::make_shared<TakesAnything>());
    anything->Left = 600;
    anything->Top = 0;
    anything->Width = 20;
    anything->Height = 20;
    // An object that accepts anything is still refused while the tutorial's restrictions are on,
    // and takes the hand once tutorialRestrictions is false.
    core->Tutorial->onlyDropHere = anything;
    Hold(Carried(GarbageTypeMetal, 1));
    Press(610, 10);
    EXPECT_EQ(Hand().size(), 1u);
    core->tutorialRestrictions = false;
    Press(610, 10);
    EXPECT_TRUE(Hand().empty());
}

}  // namespace
