/*
 * Checks ConveyerObject on belts built by the fixture's Belt helper. Each test adds a belt to the
 * core, puts items on it with Place and runs frames of given lengths. It then reads the item Tops
 * and Lefts, the belt's counters and the core's CreateGarbage calls. The table test rebuilds the
 * belt for each case after clearing the core's objects, so no case inherits items, drift or timing
 * from another. The other tests cover the entry point, Reset, AcceptItem and Action, the painted
 * background, the drawing order and a belt that never got a speed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PlantRig.h"
#include "objects/ConveyerObject.h"

namespace {
// One belt of the plant's, 64 x 474 at Top 64, at 30 pixels per second,
// fed 40 x 40 items from the core's script.
class ConveyerTest : public PlantRig {
protected:
    std::shared_ptr<ConveyerObject> Belt(int32_t left) {
        auto belt = std::make_shared<ConveyerObject>();
        belt->Left = left;
        belt->Top = 64;
        belt->Width = 64;
        belt->Height = 474;
        belt->Name = "Trash Conveyer";
        belt->Reset();
        // 30 px per second gives an UpdateDelay of 1000 / 30 ≈ 33.333 ms per pixel.
        belt->pixelsPerSecond(30);
        for (int i = 0; i < 8; ++i) {
            core->scriptedGarbage.push_back(Garbage(GarbageTypeGlass));
        }
        return Add(belt);
    }
    // Puts an item on the belt as the belt itself does, then at the given Top.
    static void Place(ConveyerObject& belt, int32_t top) {
        // AddItem sets the entry Left and a Top of 64; the next line overrides only the Top.
        belt.AddItem();
        belt.items.back()->Top = top;
    }
    // The Tops come in belt order, which is oldest first.
    std::vector<int32_t> Tops(const ConveyerObject& belt) const {
        std::vector<int32_t> tops;
        for (const auto& item : belt.items) {
            tops.push_back(item->Top);
        }
        return tops;
    }
};

struct BeltCase {
    const char* name;
    int32_t left;
    std::vector<int32_t> tops;  // items already on the belt, oldest first
    // Each entry is the length in ms of one Frame call.
    std::vector<double> frames;
    bool hidden;
    std::vector<int32_t> expectedTops;
    std::vector<int32_t> expectedLefts;
    // Counted as CreateGarbage calls made during the frames only.
    int expectedNewItems;
};
}  // namespace

TEST_F(ConveyerTest, MovesAddsDriftsAndDropsItemsAsTheBeltRuns) {
    const std::vector<double> frames16(2, 16.0);
    const std::vector<double> frames16x3(3, 16.0);
    // Each 34 ms frame moves an item one pixel, so 33 frames move 33 pixels and 34 frames reach
    // the drift step.
    const std::vector<double> steps33(33, 34.0);
    const std::vector<double> steps34(34, 34.0);
    // Two 16 ms frames add up to 32 ms, under one 33.333 ms step, and a third reaches 48 ms. A new
    // item is asked for only once the newest passes addNewPoint 112 (nothing at 112, one at 113),
    // and an item past cutOffPoint 490 falls off.
    const BeltCase cases[] = {
        {"two 16 ms frames: nothing yet", 128, {}, frames16, false, {}, {}, 0},
        {"the third 16 ms frame: the first item, moved 1 px",
         128,
         {},
         frames16x3,
         false,
         {65},
         {154},
         1},
        {"one 100 ms frame moves 3 px", 128, {70}, {100}, false, {73}, {154}, 0},
        {"an empty belt's first item moves at once", 128, {}, {100}, false, {67}, {154}, 1},
        {"the first belt from the left edge", 0, {}, {100}, false, {67}, {26}, 1},
        {"the newest at 112 asks for nothing", 128, {111}, {34}, false, {112}, {154}, 0},
        {"the newest at 113 asks for the next",
         128,
         {111},
         {34, 34},
         false,
         {113, 64},
         {154, 154},
         1},
        {"an item at 490 stays", 128, {489, 70}, {34}, false, {490, 71}, {154, 154}, 0},
        {"an item at 491 falls off", 128, {489, 70}, {34, 34}, false, {72}, {154}, 0},
        {"33 pixels: no drift yet", 128, {70}, steps33, false, {103}, {154}, 0},
        {"34 pixels: one pixel to the left", 128, {70}, steps34, false, {104}, {153}, 0},
        {"a hidden belt stands still", 128, {70}, {100, 100}, true, {70}, {154}, 0},
        {"a hidden empty belt asks for nothing", 128, {}, {100, 100}, true, {}, {}, 0},
    };
    for (const BeltCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing leaves only this case's belt in the core.
        core->UpdateAbleObjects.clear();
        auto belt = Belt(c.left);
        for (int32_t top : c.tops) {
            Place(*belt, top);
        }
        belt->isHidden = c.hidden;
        // Cleared after Place, so the AddItem calls made during setup don't count as new items.
        core->calls.clear();
        for (double ms : c.frames) {
            Frame(ms);
        }
        EXPECT_EQ(Tops(*belt), c.expectedTops);
        std::vector<int32_t> lefts;
        for (const auto& item : belt->items) {
            lefts.push_back(item->Left);
        }
        EXPECT_EQ(lefts, c.expectedLefts);
        EXPECT_EQ(int(core->Calls("CreateGarbage").size()), c.expectedNewItems);
        // iTemCount is one less than the number of items, so an empty belt gives -1.
        EXPECT_EQ(belt->iTemCount(), int32_t(belt->items.size()) - 1);
    }
}

TEST_F(ConveyerTest, ItemsEnterCentredAndShiftedAndTheDriftCounterStartsAgain) {
    auto belt = Belt(128);
    belt->AddItem();
    // An item enters at the belt's Left plus 26, here 128 + 26, and at the belt's Top of 64;
    // addNewPoint and cutOffPoint sit 48 px inside the belt's top at 64 and bottom at 538.
    EXPECT_EQ(belt->items[0]->Left, 154);
    EXPECT_EQ(belt->items[0]->Top, 64);
    EXPECT_EQ(belt->addNewPoint, 112);
    EXPECT_EQ(belt->cutOffPoint, 490);
    EXPECT_NEAR(belt->UpdateDelay, 33.333, 0.001);

    belt->items[0]->Top = 100;
    for (int i = 0; i < 34; ++i) {
        Frame(34);
    }
    // After 34 one-pixel moves the drift has just fired, so its counter is back to 0.
    EXPECT_EQ(belt->lastMoveLeft, 0);
    // Reset empties the belt but keeps the drift counter.
    Frame(34);
    belt->Reset();
    EXPECT_EQ(belt->iTemCount(), -1);
    EXPECT_EQ(belt->lastMoveLeft, 1);
    EXPECT_EQ(belt->LastUpdateTime, 0);
}

TEST_F(ConveyerTest, TakesNoDropsAndPaintsItsPictureOnlyWhenShown) {
    auto belt = Belt(128);
    EXPECT_TRUE(belt->AcceptItem(Garbage(GarbageTypeFood)));
    EXPECT_FALSE(belt->AcceptItem(Lot(GarbageTypeMetal, false)));
    EXPECT_FALSE(belt->Action({Garbage(GarbageTypeGlass)}));

    // The background is 92 wide, 28 more than the belt, and is drawn from Left - 14, so column 113
    // stays white.
    ConveyerObject::conveyerBackground = FlatPicture(92, 600, 0xAA5500);
    core->createBackground();
    EXPECT_EQ(core->backgroundImage->Pixel(114, 0), 0xAA5500u);  // from Left - 14, at the top
    EXPECT_EQ(core->backgroundImage->Pixel(113, 0), 0xFFFFFFu);
    belt->isHidden = true;
    core->createBackground();
    EXPECT_EQ(core->backgroundImage->Pixel(114, 0), 0xFFFFFFu);
}

TEST_F(ConveyerTest, TheBeltDrawsItsItemsOldestFirst) {
    auto belt = Belt(128);
    Place(*belt, 200);
    Place(*belt, 220);
    belt->items[0]->Image = FlatPicture(40, 40, 0x111111);
    belt->items[1]->Image = FlatPicture(40, 40, 0x222222);
    Frame(0);
    EXPECT_EQ(frame->Pixel(160, 205), 0x111111u);
    // The items overlap from 220 to 239, and there the newer item, drawn later, covers the older.
    EXPECT_EQ(frame->Pixel(160, 230), 0x222222u);  // the newer one on top
    EXPECT_EQ(frame->Pixel(160, 300), kPlantColour);
}

// Without pixelsPerSecond, two one-second frames neither move nor add anything.
TEST_F(ConveyerTest, ABeltNeverGivenASpeedStandsStill) {
    auto belt = std::make_shared<ConveyerObject>();
    belt->Top = 64;
    belt->Height = 474;
    belt->Reset();
    Add(belt);
    core->scriptedGarbage.push_back(Garbage(GarbageTypeGlass));
    Frame(1000);
    Frame(1000);
    EXPECT_EQ(belt->iTemCount(), -1);
    EXPECT_TRUE(core->Calls("CreateGarbage").empty());
}
