// A press on the plant: the screen buttons, bonus items, picking garbage and
// lots up, the Upgrade button, and the pointer and picture after a press.
#include <gtest/gtest.h>

#include "PlantInputRig.h"
#include "dialogs/host/DialogHandler.h"
#include "dialogs/screens/DialogCodes.h"
#include "dialogs/widgets/DialogButton.h"
#include "objects/Exploder.h"
#include "objects/FlyingExplodingObject.h"
#include "objects/bouncerObject.h"
#include "objects/upgradeButtonObject.h"
#include "platform/base/Numbers.h"

namespace {

// Tests what a press on the plant does, through the core's MouseDown. SetUp lays three garbage
// items (glass, glass, paper) on the first-lane belt and makes a washer the core's only machine.
// Each test then presses and checks the hand, the cursor, the sounds the mixer started and the
// calls the recording core noted. Refill stacks new items on the first item's spot, so repeated
// presses at that spot keep reaching fresh garbage.
class PressAndPickTest : public PlantInputRig {
protected:
    // Items on a belt in the first lane, and where to press each.
    std::vector<std::shared_ptr<TrashItem>> items;
    std::shared_ptr<ConveyerObject> belt;
    std::shared_ptr<TrashProcessor> washer;

    void SetUp() override {
        PlantInputRig::SetUp();
        // Belt sets these at left 8 and tops 100, 160 and 220, in this order.
        for (int32_t type : {GarbageTypeGlass, GarbageTypeGlass, GarbageTypePaper}) {
            items.push_back(Garbage(type));
        }
        belt = Belt({items.begin(), items.end()});
        washer = Washer();
        // Add only puts the washer in the object list; the rig emptied Machines, so it goes there
        // too, making it a place that takes glass and paper, whose drop indicator the tests read.
        core->Machines = {washer};
    }
    // Presses two pixels inside the item's top-left corner: the first item, at (8, 100), is
    // pressed at (10, 102), the place the tenth-item bonus later reports.
    bool PressOn(const InGameItem& item) { return Press(item.Left + 2, item.Top + 2); }
    // Puts a new item of the type where the belt's first item lies, on top.
    std::shared_ptr<TrashItem> Refill(int32_t type) {
        auto item = Garbage(type);
        item->Left = 8;
        item->Top = 100;
        belt->items.push_back(item);
        return item;
    }
};

TEST_F(PressAndPickTest, TheScreenButtonsAnswerForThemselvesAndNothingElseHappens) {
    Hold(Carried(GarbageTypeGlass, 2));
    core->UpdateMouseAttachment();
    const platform::PicturePtr plate = core->MouseAttachment;
    core->Cursor = nullptr;

    // (620, 560) lies on the pause button, which answers true and shows as down.
    EXPECT_TRUE(Press(620, 560));
    EXPECT_TRUE(core->pauseButton->Down);
    core->pauseButton->Enabled = false;
    // A disabled button still takes the press, so the cursor, the picture on the pointer and the
    // hand below stay as they were.
    EXPECT_FALSE(Press(620, 560)) << "the button's own answer";
    EXPECT_EQ(core->Cursor, nullptr);
    EXPECT_EQ(core->MouseAttachment, plate);
    EXPECT_EQ(Hand().size(), 2u);
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"click.wav once", "cantClick.wav once"}));

    // Without a tutorial the skip button is not there: the press is the plant's.
    EXPECT_FALSE(Press(700, 510));
    // Holding two items, the plant's own press sets the holding cursor.
    EXPECT_EQ(core->Cursor, window.cursorIsHolding);
    EXPECT_FALSE(core->skipButton->Down);
    // A tutorial brings the skip button into play at the same place.
    Tutor(GarbageTypeGlass);
    core->Cursor = nullptr;
    EXPECT_TRUE(Press(700, 510));
    EXPECT_TRUE(core->skipButton->Down);
    EXPECT_EQ(core->Cursor, nullptr);
}

TEST_F(PressAndPickTest, UpToTenItemsOfOneMaterialAreCarriedAndTheTenthPaysABonus) {
    PressOn(*items[0]);
    ASSERT_EQ(Hand().size(), 1u);
    EXPECT_EQ(Hand()[0], items[0]);
    EXPECT_EQ(belt->iTemCount(), 1);
    EXPECT_TRUE(washer->drawDropIndicator());
    EXPECT_EQ(core->Cursor, window.cursorIsHolding);

    PressOn(*items[2]);  // paper into a glass hand
    EXPECT_EQ(Hand().size(), 1u);
    PressOn(*items[1]);
    EXPECT_EQ(Hand().size(), 2u);
    // Items three to ten, each refilled at the first item's spot and pressed there.
    for (int n = 3; n <= 10; ++n) {
        PressOn(*Refill(GarbageTypeGlass));
    }
    EXPECT_EQ(Hand().size(), 10u);
    EXPECT_EQ(core->Calls("IncrementScore"),
              std::vector<std::string>{"IncrementScore(0, 15, 10, 102, \"\", true)"})
        << "the tenth item: Int(10 x 1.5) at the press";
    // An eleventh glass item is refused and stays last on the belt.
    const auto eleventh = Refill(GarbageTypeGlass);
    PressOn(*eleventh);
    EXPECT_EQ(Hand().size(), 10u);
    EXPECT_EQ(belt->items.back(), eleventh);

    // One click per item picked (ten), one refusal for the paper, then the bonus sound on the
    // tenth pick and a refusal for the eleventh.
    std::vector<std::string> expected = {"click.wav once", "cantClick.wav once"};
    expected.insert(expected.end(), 9, "click.wav once");
    expected.push_back("multiplier.wav once");  // the bonus's gain
    expected.push_back("cantClick.wav once");
    EXPECT_EQ(SoundsPlayed(), expected);
    EXPECT_EQ(core->Cursor, window.cursorIsHolding);
}

TEST_F(PressAndPickTest, AFirstItemNothingTakesIsRefused) {
    // The scripted count makes UpdateDropLocations report that nothing would take the item, so the
    // first pick is refused and the plain pointer returns.
    core->scriptedDropCounts = {0};
    PressOn(*items[0]);
    EXPECT_TRUE(Hand().empty());
    EXPECT_EQ(belt->iTemCount(), 2);
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"cantClick.wav once"});
    EXPECT_EQ(core->Cursor, window.cursorPointer);
    EXPECT_EQ(core->MouseAttachment, nullptr);
}

TEST_F(PressAndPickTest, TheTutorialPicksByItsRulesAndHearsOfEnoughItems) {
    // Only paper may be picked, and the tutorial hears once three or more are held.
    const auto tutor = Tutor(GarbageTypePaper, 3);
    PressOn(*items[0]);  // glass: ignored without a sound
    EXPECT_TRUE(Hand().empty());
    EXPECT_TRUE(SoundsPlayed().empty());

    PressOn(*items[2]);
    ASSERT_EQ(Hand().size(), 1u);
    EXPECT_TRUE(core->Calls("UpdateDropLocations").empty()) << "no rings for the first item";
    EXPECT_TRUE(tutor->receivedEvents.empty());

    PressOn(*Refill(GarbageTypePaper));
    EXPECT_TRUE(tutor->receivedEvents.empty()) << "two items are not yet three";
    // The third and fourth paper items each send one ItemsPicked event; clearing the calls first
    // makes each count cover that press alone.
    for (int third = 0; third < 2; ++third) {
        core->calls.clear();
        PressOn(*Refill(GarbageTypePaper));
        EXPECT_EQ(tutor->receivedEvents.size(), size_t(third + 1));
        EXPECT_EQ(core->Calls("UpdateDropLocations(item)").size(), 1u);
    }
    EXPECT_EQ(tutor->receivedEvents,
              (std::vector<int32_t>{TutorialEventItemsPicked, TutorialEventItemsPicked}));

    // PickAnyType lets glass in; PickNothing refuses even a press into an empty hand.
    tutor->pickRestriction = PickAnyType;
    Hold({});
    PressOn(*items[0]);
    EXPECT_EQ(Hand().size(), 1u) << "any material";
    tutor->pickRestriction = PickNothing;
    Hold({});
    PressOn(*items[1]);
    EXPECT_TRUE(Hand().empty());
}

TEST_F(PressAndPickTest, ACashBonusGoesStraightIntoTheScoreWithAGrowingPicture) {
    SharedGameFunctions::scoreText =
        std::make_shared<bitMapTextEnginev2>(GeneratedFont("scoreText.pwff"));
    const auto cash = Cash(150.0);
    cash->Left = 8;
    cash->Top = 400;
    // The cash bonus rides on the belt at (8, 400), below the three items.
    belt->items.push_back(cash);

    Hold({Garbage(GarbageTypeGlass)});
    PressOn(*cash);
    EXPECT_EQ(belt->items.back(), cash) << "refused while carrying";
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"cantClick.wav once"});

    Hold({});
    // The burst is centred on the pointer as the window reports it, not on the press.
    PointerAt(300, 200);  // the pointer has moved on since the press
    PressOn(*cash);
    EXPECT_EQ(belt->iTemCount(), 2);
    EXPECT_TRUE(Hand().empty());
    // The whole value goes to the score with no position and no gain shown.
    EXPECT_EQ(core->Calls("IncrementScore"),
              std::vector<std::string>{"IncrementScore(0, 150, -1, -1, \"\", false)"});
    EXPECT_EQ(SoundsPlayed().back(), "multiplier.wav once");
    const auto bursts = Listed<Exploder>();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->Host, core.get());
    // Twice the picture's size (the item over its caption), about its centre.
    const platform::PicturePtr caption = SharedGameFunctions::scoreText->asPicture(
        SharedGameFunctions::CurrencySymbol() + " +150", NoWrap);
    ASSERT_NE(caption, nullptr);
    // For a caption of 60 x 20 this gives w 60 and h 50, so the burst starts at (270, 175), grows
    // to 120 x 100, and targetX is 270 + 30 - 60 = 240.
    const int32_t w = std::max(30, caption->Width());
    const int32_t h = 30 + caption->Height();
    EXPECT_EQ(bursts[0]->Left, platform::toInt(300 - w / 2.0));
    EXPECT_EQ(bursts[0]->Top, platform::toInt(200 - h / 2.0));
    EXPECT_EQ(bursts[0]->targetW, 2 * w);
    EXPECT_EQ(bursts[0]->targetH, 2 * h);
    EXPECT_EQ(bursts[0]->targetX, bursts[0]->Left + w / 2 - w);
    EXPECT_EQ(cash->Image->MaskValue(0, 0), 0) << "the item's own picture is untouched";
}

TEST_F(PressAndPickTest, AMultiplierReplacesTheOneInForceAndFliesToTheDisplay) {
    SharedGameFunctions::scoreText =
        std::make_shared<bitMapTextEnginev2>(GeneratedFont("scoreText.pwff"));
    const auto doubled = Multiplier("Double Points", 2, 30000);
    const auto tripled = Multiplier("Triple Points", 3, 30000);
    doubled->Left = tripled->Left = 8;
    doubled->Top = tripled->Top = 400;
    belt->items.push_back(doubled);

    core->CurrentGame->Time = 1000;
    PressOn(*doubled);
    EXPECT_EQ(core->CurrentGame->CurrentBonus, doubled);
    // The end time is the game time plus the bonus's period: 1000 + 30000.
    EXPECT_EQ(core->CurrentGame->CurrentBonusEndTime, 31000);

    // The caption went into the cache at x 372, nothing left of it.
    const platform::Picture& cache = *core->BackgroundCache;
    bool captionDrawn = false;
    // The rows 519 to 544 are the caption's band: column 371 keeps the plant colour while
    // something is drawn in 372 to 399.
    for (int32_t y = 519; y < 545; ++y) {
        EXPECT_EQ(cache.Pixel(371, y), kPlantColour);
        for (int32_t x = 372; x < 400; ++x) {
            captionDrawn = captionDrawn || cache.Pixel(x, y) != kPlantColour;
        }
    }
    EXPECT_TRUE(captionDrawn);

    belt->items.push_back(tripled);
    // At 20000 the triple replaces the double outright: its end is 20000 + 30000, not an extension
    // of 31000.
    core->CurrentGame->Time = 20000;
    PressOn(*tripled);
    EXPECT_EQ(core->CurrentGame->CurrentBonus, tripled);
    EXPECT_EQ(core->CurrentGame->CurrentBonusEndTime, 50000);
    // Each multiplier leaves one flyer; the second belongs to the triple.
    const auto flyers = Listed<FlyingExplodingObject>();
    ASSERT_EQ(flyers.size(), 2u);
    const platform::Picture& pic = *flyers[1]->backgroundImage;
    EXPECT_EQ(flyers[1]->Left, 0 - pic.Width() / 2) << "starts about the pointer";
    // The flight ends with the picture's centre on (435, 525), in 2 s, and
    // bursts to twice its size over 3 s.
    Frame(2000);
    EXPECT_EQ(flyers[1]->Left, platform::toInt(435.0 - pic.Width() / 2.0));
    EXPECT_EQ(flyers[1]->Top, platform::toInt(525.0 - pic.Height() / 2.0));
    EXPECT_EQ(flyers[1]->explodingScale, 2.0);
    EXPECT_EQ(flyers[1]->explodingTime, 3000.0);
    // Both multipliers played their sound, and neither touched the score.
    EXPECT_EQ(Count(SoundsPlayed(), "multiplier.wav once"), 2);
    EXPECT_TRUE(core->Calls("IncrementScore").empty());
}

TEST_F(PressAndPickTest, ALotIsTakenOnlyWhenSomethingWouldTakeItInTurn) {
    const auto lot = Lot(GarbageTypeMetal, false);
    // The lot, 60 x 40, sits in the washer, so (225, 205) lands on it.
    lot->Left = 220;
    lot->Top = 200;
    lot->isHighLighted = true;
    washer->Holding = lot;
    Press(225, 205);
    EXPECT_EQ(washer->Holding, lot) << "no compactor, shelf or chute";
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"cantClick.wav once"});

    // The fixture's own Shelf adds a shelf at top 427 to the plant, giving the lot a taker.
    const auto shelf = Shelf(427);
    Press(225, 205);
    EXPECT_EQ(washer->Holding, nullptr);
    EXPECT_EQ(Hand(), HeldItems{lot});
    // Taking the lot clears its highlight and plays the processed-garbage sound, not a click.
    EXPECT_FALSE(lot->isHighLighted);
    EXPECT_TRUE(shelf->drawDropIndicator());
    EXPECT_EQ(SoundsPlayed().back(), "processedGarbage.wav once");
    EXPECT_EQ(core->Cursor, window.cursorIsHolding);
    ASSERT_NE(core->MouseAttachment, nullptr);
}

TEST_F(PressAndPickTest, TheUpgradeButtonOpensTheShopAndTheHandStaysFull) {
    // The button covers (505, 519) to (565, 579), so the press at (530, 540) is on it.
    auto button = std::make_shared<upgradeButtonObject>();
    button->Left = 505;
    button->Top = 519;
    button->Width = 60;
    button->Height = 60;
    core->UpgradeButton = Add(button);
    const auto shelves = std::vector{Shelf(427), Shelf(360), Shelf(293)};
    core->StorageAreas = shelves;
    auto arrow = std::make_shared<bouncerObject>();
    arrow->Constructor(nullptr, 500, 400);
    core->CurrentGame->endlessArrow = arrow;
    // Arrow state 1 is moved on to 2, and the arrow leaves the object list when the shop opens.
    core->CurrentGame->endlessArrowState = 1;
    Add(arrow);
    // The shop opens through this handler, which the window switches to without hurrying.
    window.Dialogs = std::make_shared<DialogHandler>();
    window.Dialogs->Constructor(&window);

    Hold(Carried(GarbageTypeMetal, 3));
    Press(530, 540);
    EXPECT_EQ(Hand().size(), 3u);
    EXPECT_EQ(core->Cursor, window.cursorIsHolding);
    EXPECT_EQ(window.Dialogs->WhichDialog, DialogCodes::UpgradeDialog);
    EXPECT_EQ(window.Dialogs->PreviousHandler.get(), nullptr)
        << "no caller: the current controller answers";
    ASSERT_EQ(window.switches.size(), 1u);
    EXPECT_EQ(window.switches[0].to, window.Dialogs);
    EXPECT_FALSE(window.switches[0].immediate);
    EXPECT_EQ(core->CurrentGame->endlessArrowState, 2);
    EXPECT_FALSE(IsListed(arrow.get()));
    // All three shelves are in StorageAreas, and each gets its own background refresh.
    EXPECT_EQ(core->Calls("RefreshBackgroundRect").size(), 3u) << "each shelf redrawn";
}

}  // namespace
