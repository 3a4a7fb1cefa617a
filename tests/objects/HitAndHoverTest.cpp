// What lies under the pointer, the hover highlight with its three pointers,
// and the drop rings.
#include <gtest/gtest.h>
#include "RecordingTutorial.h"

#include "PlantInputRig.h"

namespace {

// Fixture for the pointer tests. Box sets a NonTrashable's rectangle and returns whatever the
// rig's Add gives back. Find passes the point and the pick flag to core->FindObject; with pick
// set, the tests below expect the found item to also be taken out of its holder.
class HitAndHoverTest : public PlantInputRig {
protected:
    NonTrashablePtr Box(int32_t left, int32_t top, int32_t width, int32_t height) {
        auto box = std::make_shared<NonTrashable>();
        box->Left = left;
        box->Top = top;
        box->Width = width;
        box->Height = height;
        return Add(box);
    }
    std::shared_ptr<InGameItem> Find(int32_t x, int32_t y, bool pick = false) {
        return core->FindObject(x, y, pick);
    }
};

// The boxes are added in order, so first has a lower index than over and lies under the same
// point. first spans x 100 to 150; the case at (150, 140) hitting it shows that Left + Width and
// Top + Height count as inside.
TEST_F(HitAndHoverTest, ThePointFindsTheLowestShownObjectEdgesIncluded) {
    const NonTrashablePtr first = Box(100, 100, 50, 40);
    const NonTrashablePtr edgeNeighbour = Box(150, 100, 50, 40);
    const NonTrashablePtr over = Box(120, 110, 10, 10);
    // hidden and underHidden share one rectangle and hidden comes first, so (310, 310) could only
    // reach underHidden if hidden objects are passed over.
    const NonTrashablePtr hidden = Box(300, 300, 20, 20);
    hidden->isHidden = true;
    const NonTrashablePtr underHidden = Box(300, 300, 20, 20);

    struct Case {
        int32_t x, y;
        NonTrashablePtr found;
    } cases[] = {
        {150, 140, first},          // right and bottom edges hit
        {151, 140, edgeNeighbour},  // one pixel further is the neighbour's
        {150, 141, nullptr},        // one row below both
        {125, 115, first},          // an object over it loses to the lower index
        {310, 310, underHidden},    // a hidden object is skipped, the walk goes on
        {10, 10, nullptr},
    };
    for (const Case& c : cases) {
        // Labels each failure with the point being tried.
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_EQ(Find(c.x, c.y), c.found);
    }
}

// Over an empty stretch of belt the belt itself is found. Over an item, the newer item that lies
// on top wins. Picking takes just that item, so the older one underneath becomes the next thing
// found at the same point.
TEST_F(HitAndHoverTest, OnABeltTheTopmostItemIsFoundAndPickingTakesExactlyIt) {
    auto older = Garbage(GarbageTypeMetal);
    auto newer = Garbage(GarbageTypeGlass);
    auto apart = Garbage(GarbageTypePaper);
    const auto belt = Belt({older, newer, apart});
    // Shifting the newer item only 20 pixels lets the point at older->Top + 30 fall on both items.
    newer->Top = older->Top + 20;  // lies over the older one
    const auto empty = Belt({}, 100);

    EXPECT_EQ(Find(20, 80), belt);  // between the items
    EXPECT_EQ(Find(120, 300), empty);
    EXPECT_EQ(Find(20, older->Top + 30), newer);

    EXPECT_EQ(Find(20, older->Top + 30, true), newer);
    EXPECT_EQ(belt->iTemCount(), 1);
    // Picking keeps the remaining items in their original order.
    EXPECT_EQ(belt->items, (std::vector<TrashableItemPtr>{older, apart}));
    EXPECT_EQ(Find(20, older->Top + 30), older);
}

// Runs the same checks for the washer, the compactor and the shelf. With garbage in the hand the
// holder is found, not its lot. With an empty hand the lot is found and its holder redrawn,
// without taking it or telling the tutorial. Picking empties the slot and records one
// TutorialEventStep.
TEST_F(HitAndHoverTest, AFinishedLotIsFoundOnlyWithAnEmptyHandAndTakingItTellsTheTutorial) {
    const auto washer = Washer();
    const auto compactor = Compactor();
    const auto shelf = Shelf(427);
    // Holding a pointer to each holder's Holding slot lets one loop body fill and check it.
    const std::vector<std::pair<NonTrashablePtr, ProcessedTrashPtr*>> holders = {
        {washer, &washer->Holding}, {compactor, &compactor->Holding}, {shelf, &shelf->Holding}};
    for (const auto& [holder, slot] : holders) {
        SCOPED_TRACE(holder->Name);
        auto lot = Lot(GarbageTypeMetal, false);
        lot->Left = holder->Left + 10;
        lot->Top = holder->Top + 10;
        *slot = lot;
        const int32_t x = lot->Left + 5;
        const int32_t y = lot->Top + 5;
        // A fresh RecordingTutorial for each holder starts receivedEvents empty.
        // canPickFromStorage is set so the shelf is not held back (see the next test).
        core->Tutorial = std::make_shared<RecordingTutorial>();
        core->Tutorial->canPickFromStorage = true;

        Hold({Garbage(GarbageTypeMetal)});
        EXPECT_EQ(Find(x, y), holder);
        Hold({});

        // Clearing the recorded calls keeps RefreshBackgroundRect from earlier Finds out of the
        // check.
        core->calls.clear();
        EXPECT_EQ(Find(x, y), lot);
        EXPECT_FALSE(core->Calls("RefreshBackgroundRect").empty()) << "the holder is redrawn";
        EXPECT_TRUE(Recorded(core->Tutorial).receivedEvents.empty());
        EXPECT_EQ(*slot, lot);

        EXPECT_EQ(Find(x, y, true), lot);
        EXPECT_EQ(*slot, nullptr);
        EXPECT_EQ(Recorded(core->Tutorial).receivedEvents, std::vector<int32_t>{TutorialEventStep});
    }
}

// Under Tutor, picking at the lot returns the shelf and leaves the lot in Holding. Once
// canPickFromStorage is set, the lot itself is found.
TEST_F(HitAndHoverTest, TheTutorialKeepsShelvesClosedUntilItAllowsThem) {
    const auto shelf = Shelf(427);
    shelf->Holding = Lot(GarbageTypeMetal, true);
    shelf->Holding->Left = 440;
    shelf->Holding->Top = 430;
    Tutor(GarbageTypeMetal);
    EXPECT_EQ(Find(445, 435, true), shelf);
    EXPECT_NE(shelf->Holding, nullptr);
    core->Tutorial->canPickFromStorage = true;
    EXPECT_EQ(Find(445, 435), shelf->Holding);
}

// The pointer over things with and without something in the hand.
class HoverTest : public HitAndHoverTest {
protected:
    // These items exist before SetUp runs. The belt is built afterwards, from all four, once the
    // base rig is set up.
    std::shared_ptr<TrashItem> glass = Garbage(GarbageTypeGlass);
    std::shared_ptr<TrashItem> paper = Garbage(GarbageTypePaper);
    std::shared_ptr<TrashItem> food = Garbage(GarbageTypeFood);
    std::shared_ptr<BonusItem> bonus = Cash(150.0);
    std::shared_ptr<ConveyerObject> belt;

    void SetUp() override {
        HitAndHoverTest::SetUp();
        belt = Belt({glass, paper, food, bonus});
    }
    // Aims two pixels inside an item's top-left corner.
    int32_t X(const InGameItem& item) const { return item.Left + 2; }
    int32_t Y(const InGameItem& item) const { return item.Top + 2; }
};

// With glass in the hand, only glass shows the grab pointer and gets highlighted, and the game
// records it as the last highlight. Other materials and bonuses show the holding pointer with no
// highlight. A carried lot never grabs loose glass.
TEST_F(HoverTest, CarryingGarbageOnlyItsOwnMaterialGrabs) {
    Hold(Carried(GarbageTypeGlass, 10));
    Move(X(*glass), Y(*glass));
    EXPECT_EQ(core->Cursor, window.cursorCanGrab);
    EXPECT_TRUE(glass->isHighLighted);
    EXPECT_EQ(core->CurrentGame->LastHighlightedObject, glass);
    EXPECT_EQ(core->CurrentGame->LastHighlightedX, X(*glass));

    for (const auto& other : std::vector<std::shared_ptr<InGameItem>>{paper, bonus}) {
        Move(X(*other), Y(*other));
        EXPECT_EQ(core->Cursor, window.cursorIsHolding);
        EXPECT_FALSE(other->isHighLighted);
    }
    EXPECT_TRUE(glass->isHighLighted) << "a highlight stays until another one is set";

    Hold({Lot(GarbageTypeGlass, false)});
    Move(X(*glass), Y(*glass));
    EXPECT_EQ(core->Cursor, window.cursorIsHolding);
}

// Empty-handed, food and bonuses grab and move the highlight. For garbage, the grab pointer
// depends only on the first three machines being ready.
TEST_F(HoverTest, WithAnEmptyHandFoodAndBonusesGrabAndGarbageAsksTheFirstThreeMachines) {
    Move(X(*food), Y(*food));
    EXPECT_EQ(core->Cursor, window.cursorCanGrab) << "food grabs though nothing takes it";
    Move(X(*bonus), Y(*bonus));
    EXPECT_EQ(core->Cursor, window.cursorCanGrab);
    EXPECT_TRUE(bonus->isHighLighted);
    EXPECT_FALSE(food->isHighLighted) << "the new highlight puts the old one out";

    // Four busy machines and a ready washer last: only Machines(4) would
    // take the glass, and it is never asked.
    for (int i = 0; i < 5; ++i) {
        // Even indices become washers, so Machines[2] and Machines[4] are washers, and only index
        // 4 is ready.
        const auto machine = i % 2 == 0 ? Washer() : Compactor();
        machine->IntStatus = i < 4 ? MachineStatusBusy : MachineStatusReady;
        core->Machines.push_back(machine);
    }
    Move(X(*glass), Y(*glass));
    EXPECT_EQ(core->Cursor, window.cursorPointer);
    // Readying Machines[2], a washer, turns on the grab pointer, so the third machine is among
    // those asked.
    core->Machines[2]->IntStatus = MachineStatusReady;
    Move(X(*glass), Y(*glass));
    EXPECT_EQ(core->Cursor, window.cursorCanGrab);

    // Nothing under the pointer: the pointer follows the hand, the
    // highlight stays.
    Move(790, 590);
    EXPECT_EQ(core->Cursor, window.cursorPointer);
    EXPECT_TRUE(glass->isHighLighted);
    // With metal in the hand, empty space shows the holding pointer instead.
    Hold({Garbage(GarbageTypeMetal)});
    Move(790, 590);
    EXPECT_EQ(core->Cursor, window.cursorIsHolding);
}

TEST_F(HoverTest, UnderTheTutorialOnlyTheAllowedMaterialGrabs) {
    const auto washer = Washer();
    core->Machines = {washer};
    struct Case {
        int32_t restriction;
        std::shared_ptr<TrashItem> item;
        bool grabs;
    } cases[] = {
        {GarbageTypeGlass, glass, true}, {GarbageTypePaper, glass, false},
        {PickAnyType, glass, false},     {PickNothing, glass, false},
        {GarbageTypeFood, food, false},  // the washer does not take food
    };
    // Tutor is applied again for every case. PickAnyType and PickNothing both keep glass from
    // grabbing, even with a washer on the plant.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.restriction);
        Tutor(c.restriction);
        Move(X(*c.item), Y(*c.item));
        EXPECT_EQ(core->Cursor, c.grabs ? window.cursorCanGrab : window.cursorPointer);
    }
}

// A lot in the washer grabs only when some other holder exists. Adding a shelf turns the pointer
// to grab and highlights the lot.
TEST_F(HoverTest, AFinishedLotGrabsWhenAnythingOnThePlantTakesIt) {
    const auto washer = Washer();
    washer->Holding = Lot(GarbageTypeMetal, false);
    washer->Holding->Left = 220;
    washer->Holding->Top = 200;
    // The point (225, 205) lies 5 pixels inside the lot at (220, 200).
    Move(225, 205);
    EXPECT_EQ(core->Cursor, window.cursorPointer) << "no compactor, shelf or chute";
    Shelf(427);
    Move(225, 205);
    EXPECT_EQ(core->Cursor, window.cursorCanGrab);
    EXPECT_TRUE(washer->Holding->isHighLighted);
}

// UpdateDropLocations returns how many places it lit. Metal garbage lights the ready washer and
// the fixture's belt, and leaves the busy washer, the hidden belt and the shelf dark.
TEST_F(HoverTest, DropRingsFollowTheItemAndWithoutOneNothingChanges) {
    const auto hidden = Belt({}, 200);
    hidden->isHidden = true;
    const auto ready = Washer();
    const auto busy = Washer();
    busy->IntStatus = MachineStatusBusy;
    const auto shelf = Shelf(427);
    // The shelf's ring starts lit so the nullptr call can show that it is left untouched.
    shelf->drawDropIndicator(true);

    EXPECT_EQ(core->UpdateDropLocations(nullptr), 0);
    EXPECT_TRUE(shelf->drawDropIndicator()) << "no item, no change";

    EXPECT_EQ(core->UpdateDropLocations(Garbage(GarbageTypeMetal)), 2) << "washer and belt";
    EXPECT_TRUE(ready->drawDropIndicator());
    EXPECT_TRUE(belt->drawDropIndicator());
    EXPECT_FALSE(busy->drawDropIndicator());
    EXPECT_FALSE(hidden->drawDropIndicator());
    EXPECT_FALSE(shelf->drawDropIndicator());

    // With nullptr and a lot in the hand, the hand's first item decides: the shelf lights and the
    // washer is turned off.
    Hold({Lot(GarbageTypeMetal, true)});
    EXPECT_EQ(core->UpdateDropLocations(nullptr), 1) << "the hand's first item: the shelf";
    EXPECT_TRUE(shelf->drawDropIndicator());
    EXPECT_FALSE(ready->drawDropIndicator());
}

}  // namespace
