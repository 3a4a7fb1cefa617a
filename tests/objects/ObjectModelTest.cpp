/*
 * Tests the basic plant object model: hit areas and centres, how hiding an object cuts off its
 * events, the drop ring reporting only changes, the core's list of updateable objects, and how
 * items and lots draw themselves. Probe counts every handler call it receives, so a test can see
 * which of the public calls actually reached a handler. The list tests step whole frames and check
 * that objects leaving or joining during a frame's walk neither skip nor double-step the others.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PlantRig.h"
#include "objects/Exploder.h"
#include "objects/NonTrashable.h"
#include "objects/ProcessedTrashObject.h"
#include "objects/TrashItem.h"
#include "objects/toolTipObject.h"

namespace {
// A plant object that counts the events it gets and accepts and takes
// anything; a step may run something of the test's.
class Probe : public NonTrashable {
public:
    int foregrounds = 0;
    int createBackgrounds = 0;
    int backgrounds = 0;
    int steps = 0;
    int ringChanges = 0;
    // Runs inside the probe's own step, so a test can change the core's object list in the middle
    // of the frame's walk.
    std::function<void()> onStep;

protected:
    void handleDrawforeground(platform::Graphics&) override { ++foregrounds; }
    void handleCreateBackground(platform::Graphics&) override { ++createBackgrounds; }
    void handleDrawbackground(platform::Graphics&) override { ++backgrounds; }
    void handleTimerUpdate(double) override {
        ++steps;
        if (onStep) {
            onStep();
        }
    }
    bool handleAcceptItem(const std::shared_ptr<InGameItem>&) override { return true; }
    bool handleAction(const HeldItems&) override { return true; }
    void drawDropRingChanged() override { ++ringChanges; }
};
}  // namespace

// The hit area includes both edges: Left 10 with Width 20 takes x from 10 to 30, so 9 and 31 fall
// outside; vertically, Top 0 with Height 5 takes y 5 but not 6.
TEST(ObjectModelTest, HitAreaIncludesBothEdgesAndCentresTruncate) {
    InGameItem item;
    item.Left = 10;
    item.Width = 20;
    item.Top = 0;
    item.Height = 5;
    const struct {
        int x;
        bool within;
    } cases[] = {{9, false}, {10, true}, {30, true}, {31, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(item.isWithin(c.x, 2), c.within) << "x " << c.x;
    }
    EXPECT_TRUE(item.isWithin(20, 5));
    EXPECT_FALSE(item.isWithin(20, 6));

    item.Left = 128;
    item.Width = 64;
    EXPECT_EQ(item.CenterX(), 160);
    // Half pixels go toward zero, on both sides of it.
    item.Width = 5;
    item.Left = 0;
    // 0 plus 5 / 2 gives 2.5, which truncates to 2; from -5 it is -2.5, which truncates to -2, not
    // to the -3 that rounding down would give.
    EXPECT_EQ(item.CenterX(), 2);
    item.Left = -5;
    EXPECT_EQ(item.CenterX(), -2);
    EXPECT_EQ(item.CenterY(), 2);
}

TEST(ObjectModelTest, HiddenObjectsTakeNothingAndStandStillButStillDraw) {
    Probe probe;
    platform::PicturePtr picture = platform::NewPicture(4, 4);
    platform::Graphics g = picture->GetGraphics();
    const auto item = std::make_shared<TrashItem>();
    const HeldItems hand{item};

    // A null item is refused even while the object is visible.
    EXPECT_FALSE(probe.AcceptItem(nullptr));
    EXPECT_TRUE(probe.AcceptItem(item));
    EXPECT_TRUE(probe.Action(hand));

    probe.isHidden = true;
    EXPECT_FALSE(probe.AcceptItem(item));
    EXPECT_FALSE(probe.Action(hand));
    // A hidden object gets no step and no background drawing, but its foreground and background
    // creation handlers still run once each.
    probe.TimerUpdate(16);
    probe.DrawBackground(g);
    probe.Drawforeground(g);
    probe.CreateBackground(g);
    EXPECT_EQ(probe.steps, 0);
    EXPECT_EQ(probe.backgrounds, 0);
    EXPECT_EQ(probe.foregrounds, 1);
    EXPECT_EQ(probe.createBackgrounds, 1);

    // A class without handlers refuses and never lights up.
    NonTrashable plain;
    EXPECT_FALSE(plain.AcceptItem(item));
    EXPECT_FALSE(plain.Action(hand));
}

TEST(ObjectModelTest, TheDropRingReportsOnlyChanges) {
    Probe probe;
    // Setting true twice counts one change, and the following false counts a second, which makes
    // 2.
    probe.drawDropIndicator(true);
    probe.drawDropIndicator(true);
    probe.drawDropIndicator(false);
    EXPECT_EQ(probe.ringChanges, 2);
    EXPECT_FALSE(probe.drawDropIndicator());
}

TEST_F(PlantRig, TheListCountIsAlwaysItsLastIndex) {
    auto fresh = std::make_shared<TheGameCoreObject>();
    // An empty list reports -1, one less than its size, so the count is always the last valid
    // index.
    EXPECT_EQ(fresh->UpdateableObjectCount(), -1);

    auto a = std::make_shared<Probe>();
    auto b = std::make_shared<Probe>();
    Add(a);
    Add(b);
    Add(a);
    EXPECT_EQ(a->Host, core.get());
    EXPECT_EQ(core->UpdateableObjectCount(), 2);
    Frame(16);
    EXPECT_EQ(a->steps, 2);  // listed twice, stepped twice
    EXPECT_EQ(b->steps, 1);

    // Only one copy of a goes, the later one, so the list keeps a first and b second; removing an
    // object that was never added changes nothing.
    core->Remove(a.get());  // the last occurrence goes
    ASSERT_EQ(core->UpdateAbleObjects.size(), 2u);
    EXPECT_EQ(core->UpdateAbleObjects[0], a);
    EXPECT_EQ(core->UpdateAbleObjects[1], b);
    Probe stranger;
    core->Remove(&stranger);
    EXPECT_EQ(core->UpdateableObjectCount(), 1);
}

// Two effects that end during the walk leave the list in the middle of it, and every probe around
// them, before and after, must still step exactly once.
TEST_F(PlantRig, EffectsEndingMidWalkLeaveEveryOtherObjectSteppedOnce) {
    auto first = Add(std::make_shared<Probe>());
    auto second = Add(std::make_shared<Probe>());
    {
        // A fade and a hint that both end in the next frame; from here on
        // only the list holds them.
        auto effect = std::make_shared<Exploder>();
        effect->Explode(FlatPicture(4, 4, 0xFF0000, 0), 100, 100, 100, 100, 4, 4, 10.0);
        Add(effect);
        core->DisplayToolTip("Hello", 0, 0);
        auto bubble = std::dynamic_pointer_cast<toolTipObject>(core->UpdateAbleObjects.back());
        ASSERT_NE(bubble, nullptr);
        // Stage 2 with a count of 249 makes the bubble end during the next 16 ms frame.
        bubble->stage = 2;
        bubble->timerCount = 249;
    }
    // These probes come after both effects, so they are the ones a walk would skip if a removal
    // shifted the list beneath it.
    auto third = Add(std::make_shared<Probe>());
    auto fourth = Add(std::make_shared<Probe>());

    Frame(16);
    for (const auto& probe : {first, second, third, fourth}) {
        EXPECT_EQ(probe->steps, 1);
    }
    EXPECT_EQ(core->UpdateAbleObjects,
              (std::vector<NonTrashablePtr>{first, second, third, fourth}));
}

TEST_F(PlantRig, AnObjectJoiningDuringTheWalkStepsFromTheNextFrame) {
    auto probe = Add(std::make_shared<Probe>());
    probe->onStep = [this] { core->DisplayToolTip("Hello", 0, 0); };
    Frame(16);
    ASSERT_EQ(core->UpdateAbleObjects.size(), 2u);
    auto bubble = std::dynamic_pointer_cast<toolTipObject>(core->UpdateAbleObjects[1]);
    ASSERT_NE(bubble, nullptr);
    // The bubble added during the first frame was not stepped in it; the second frame moves its
    // count from 0 to 16.
    EXPECT_EQ(bubble->timerCount, 0);
    probe->onStep = nullptr;
    Frame(16);
    EXPECT_EQ(bubble->timerCount, 16);
}

TEST(ObjectModelTest, ItemsDrawTheirPictureAndRingAndLotsOnlyTheRing) {
    platform::PicturePtr target = FlatPicture(100, 100, 0x000000);
    platform::Graphics g = target->GetGraphics();
    g.ForeColor = 0x123456;
    g.PenWidth = 5;
    g.PenHeight = 7;

    auto item = Garbage(GarbageTypeMetal, 20, 20);
    item->Left = 10;
    item->Top = 10;
    item->Drawforeground(g);
    // The item's own grey picture fills (10, 10) until it is highlighted.
    EXPECT_EQ(target->Pixel(10, 10), 0x808080u);  // no ring while not pointed at
    item->isHighLighted = true;
    item->Drawforeground(g);
    EXPECT_EQ(target->Pixel(10, 10), 0x00FF00u);
    // The ring is two pixels thick: (10, 10) and (11, 11) are green, while (12, 12) still shows
    // the picture.
    EXPECT_EQ(target->Pixel(11, 11), 0x00FF00u);  // 2 pixels wide
    EXPECT_EQ(target->Pixel(12, 12), 0x808080u);
    // Drawing restores the caller's colour and pen width.
    EXPECT_EQ(g.ForeColor, 0x123456u);
    EXPECT_EQ(g.PenWidth, 5);
    EXPECT_EQ(g.PenHeight, 5);

    // A lot's picture is its holder's: only the ring, around the rectangle
    // its maker gave it.
    auto lot = Lot(GarbageTypePaper, true, 1, 20, 20);
    lot->Left = 50;
    lot->Top = 50;
    lot->Width = 30;
    lot->Drawforeground(g);
    EXPECT_EQ(target->Pixel(50, 50), 0x000000u);
    lot->isHighLighted = true;
    lot->Drawforeground(g);
    EXPECT_EQ(target->Pixel(50, 50), 0x00FF00u);
    // The ring follows the lot's own rectangle as changed after it was made: Left 50 with Width 30
    // puts the right edge at x 79, while the inside at (60, 60) stays black because a lot draws no
    // picture.
    EXPECT_EQ(target->Pixel(79, 60), 0x00FF00u);
    EXPECT_EQ(target->Pixel(60, 60), 0x000000u);
}
