// The tutorial day's stage machine on a real plant: its stages, the arrow
// and the panel it puts up, the truck's script and its end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

#include "DayEndRig.h"
#include "objects/NonRecyclableChuteObject.h"
#include "objects/StorageObject.h"
#include "objects/TrashProcessor.h"
#include "objects/TruckObject.h"
#include "objects/staticPicture.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageFile.h"
#include "platform/graphics/PictureEffects.h"
#include "platform/system/DebugLog.h"
#include "tutorial/TutorialObject.h"

using namespace day_end_test;

namespace {

// A tutorial whose stage a test can set and apply directly, counting the
// applications.
struct SteppedTutorial : TutorialObject {
    // Counts every run of update() from any caller, so a test resets it before measuring.
    int updates = 0;
    // Sets the stage directly, without NextStageAfter, and applies it through update(), so a test
    // can reach any stage in any order.
    void Apply(int32_t stage) {
        Stage = stage;
        update();
    }

protected:
    // Counts first, then hands over to the base, so each stage's effects are the real ones.
    void update() override {
        ++updates;
        TutorialObject::update();
    }
};

// Exact comparison: equal size, then each pixel's colour and mask value; a picture that differs
// only in its mask still counts as different.
bool SamePicture(const platform::Picture& a, const platform::Picture& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        return false;
    }
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.Pixel(x, y) != b.Pixel(x, y) || a.MaskValue(x, y) != b.MaskValue(x, y)) {
                return false;
            }
        }
    }
    return true;
}

// Reads a picture from the Tutorial folder under the resources folder; callers assert the result
// is not null before using it.
platform::PicturePtr LoadedTutorialPicture(const char* name) {
    return SharedGameFunctions::OpenAsPNG(
        SharedGameFunctions::ResourcesFolder().Child("Tutorial").Child(name), false);
}

class Tutorial : public DayEndRig {
protected:
    std::shared_ptr<SteppedTutorial> tutorial;

    void SetUp() override {
        DayEndRig::SetUp();
        // The panel's font, as the program loads it at start.
        SharedGameFunctions::mainTextLarge = std::make_shared<bitMapTextEnginev2>(
            SharedGameFunctions::myFontsFolder().Child("mainText22pt.pwff"));
    }

    // The tutorial day set up as StartGame leaves it, with a tutorial the
    // test can step.
    void StartTutorialDay() {
        // With the profile marked as not having seen the tutorial, StartGame sets up
        // core->Tutorial, which the assert then requires.
        profile->seenTutorial = false;
        core->StartGame(core->AvailableLevels[0]->SubLevels[0]);
        ASSERT_NE(core->Tutorial, nullptr);
        // The tutorial StartGame made is killed first, which takes its arrow and panel off the
        // update list, so only the stepped tutorial's pair is there after run().
        core->Tutorial->kill();
        tutorial = std::make_shared<SteppedTutorial>();
        // gameCore is set before the tutorial is installed and run, so it works on this core.
        tutorial->gameCore = core.get();
        core->Tutorial = tutorial;
        tutorial->run();
    }
    TruckObject& Truck() { return *core->Trucks[0]; }
};

}  // namespace

TEST_F(Tutorial, RunPutsTheArrowAndThePanelOverThePlantAndAppliesTheFirstStage) {
    profile->seenTutorial = false;
    core->StartGame(core->AvailableLevels[0]->SubLevels[0]);
    const auto& t = core->Tutorial;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Stage, 0);
    EXPECT_EQ(t->pickRestriction, GarbageTypeMetal);
    EXPECT_EQ(t->pickMinCount, 3);
    EXPECT_FALSE(t->canUseClocks);
    const auto& list = core->UpdateAbleObjects;
    ASSERT_GE(list.size(), 2u);
    // The arrow and then the panel are the last two entries, the panel last of all; the
    // composed-frame test below shows the panel drawn over the arrow.
    EXPECT_EQ(list[list.size() - 2], t->myArrow);
    EXPECT_EQ(list.back(), t->myDisplay);
    EXPECT_EQ(core->UpdateableObjectCount(), int32_t(list.size()) - 1);
    EXPECT_EQ(std::make_tuple(t->myArrow->Left, t->myArrow->Top, t->myArrow->isHidden),
              std::make_tuple(189, 238, false));
    EXPECT_EQ(std::make_tuple(t->myDisplay->Left, t->myDisplay->Top, t->myDisplay->isHidden),
              std::make_tuple(312, 224, false));
    const auto arrow = LoadedTutorialPicture("westFacingArrow.png");
    ASSERT_NE(arrow, nullptr);
    // Stage 0's arrow is the file's picture as loaded, pixel for pixel.
    EXPECT_TRUE(SamePicture(*t->myArrow->backgroundImage, *arrow)) << "a turn by 0 degrees";
}

TEST_F(Tutorial, TheStageMachineMovesOnlyOnTheEventsItsStagesWaitFor) {
    // A value outside the event constants; stage 2 moves on it just the same.
    const int32_t any = 12345;
    // Stage 0 leaves only on items picked and stage 1 only on the washer loaded. Stage 8 jumps to
    // 300, the finished stage stays finished, and stage 3, which the walk below never enters,
    // stays put.
    const struct {
        int32_t stage, event, next;
    } cases[] = {
        {0, TutorialEventStep, 0},
        {0, TutorialEventWasherLoaded, 0},
        {0, TutorialEventItemsPicked, 1},
        {1, TutorialEventItemsPicked, 1},
        {1, TutorialEventWasherLoaded, 2},
        {2, any, 4},
        {8, TutorialEventStep, 300},
        {300, TutorialEventItemsPicked, 301},
        {301, TutorialEventStep, 301},
        {301, TutorialEventChuteUsed, 20},
        {20, TutorialEventStep, 21},
        {22, TutorialEventStep, 32},
        {32, TutorialEventStep, 32},
        {32, TutorialEventWasherLoaded, 33},
        {41, TutorialEventStep, TutorialStageFinished},
        {TutorialStageFinished, TutorialEventStep, TutorialStageFinished},
        {3, TutorialEventStep, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TutorialObject::NextStageAfter(c.stage, c.event), c.next)
            << c.stage << " on " << c.event;
    }

    // The whole day in order, each stage left by the event play gives first.
    const std::vector<std::pair<int32_t, int32_t>> walk = {{0, TutorialEventItemsPicked},
                                                           {1, TutorialEventWasherLoaded},
                                                           {2, 0},
                                                           {4, 0},
                                                           {5, 0},
                                                           {6, 0},
                                                           {7, 0},
                                                           {8, 0},
                                                           {300, TutorialEventItemsPicked},
                                                           {301, TutorialEventChuteUsed},
                                                           {20, 0},
                                                           {21, 0},
                                                           {22, TutorialEventItemsPicked},
                                                           {32, TutorialEventWasherLoaded},
                                                           {33, 0},
                                                           {34, 0},
                                                           {35, 0},
                                                           {36, 0},
                                                           {37, 0},
                                                           {38, 0},
                                                           {39, 0},
                                                           {40, 0},
                                                           {41, 0}};
    for (size_t i = 0; i + 1 < walk.size(); ++i) {
        EXPECT_EQ(TutorialObject::NextStageAfter(walk[i].first, walk[i].second), walk[i + 1].first);
    }
}

TEST_F(Tutorial, NextStageAppliesAStageOnlyWhenItChanges) {
    StartTutorialDay();
    tutorial->updates = 0;
    // A step event at stage 0 leaves the stage unchanged, so update() must not run.
    tutorial->nextStage(TutorialEventStep);
    EXPECT_EQ(tutorial->updates, 0);
    tutorial->nextStage(TutorialEventItemsPicked);
    EXPECT_EQ(tutorial->Stage, 1);
    EXPECT_EQ(tutorial->updates, 1);
    // Stage 1 limits drops to the first machine, shows its drop indicator and lets nothing more be
    // picked.
    EXPECT_EQ(tutorial->onlyDropHere, core->Machines[0]);
    EXPECT_TRUE(core->Machines[0]->drawDropIndicator());
    EXPECT_EQ(tutorial->pickRestriction, PickNothing);

    // Setting Stage directly does not call update(), so the count stays at one before and after
    // the finished stage's step.
    tutorial->Stage = TutorialStageFinished;
    tutorial->nextStage(TutorialEventStep);
    EXPECT_EQ(tutorial->updates, 1) << "the finished tutorial applies nothing more";
}

TEST_F(Tutorial, TheArrowShowsTheLoadedPictureTurnedToEachStagesDirection) {
    StartTutorialDay();
    const auto loaded = LoadedTutorialPicture("westFacingArrow.png");
    ASSERT_NE(loaded, nullptr);
    const struct {
        int32_t stage;
        double angle;
        bool hidden;
        int32_t left, top;
    } cases[] = {
        {1, 90, false, 183, 260},  {2, 0, true, 183, 260},     {4, 90, false, 183, 260},
        {5, 270, false, 183, 61},  {7, 270, false, 183, 61},   {8, 0, false, 561, 371},
        {300, 0, false, 189, 238}, {301, 270, false, 28, 313}, {38, 180, false, 357, 92},
    };
    // Cases run in order on the same tutorial; each expected picture is the loaded file turned by
    // the case's angle with TurnedWithMask, and the match must be exact.
    for (const auto& c : cases) {
        tutorial->Apply(c.stage);
        const auto& arrow = *tutorial->myArrow;
        EXPECT_EQ(arrow.isHidden, c.hidden) << c.stage;
        EXPECT_EQ(std::make_pair(arrow.Left, arrow.Top), std::make_pair(c.left, c.top)) << c.stage;
        const auto expected = TurnedWithMask(*loaded, c.angle);
        EXPECT_TRUE(SamePicture(*arrow.backgroundImage, *expected)) << c.stage;
        EXPECT_EQ(arrow.backgroundImage->MaskValue(0, 0), 255) << "corners stay transparent";
    }
}

TEST_F(Tutorial, ThePanelKeepsItsFrameAndShowsTheLinesAndTheSamples) {
    StartTutorialDay();
    const auto file = LoadedTutorialPicture("informationPanel.png");
    ASSERT_NE(file, nullptr);
    // panel is a reference to the display's picture taken before Apply(21) and Apply(8), so the
    // later checks hold only if those stages draw into that same picture.
    const auto& panel = *tutorial->myDisplay->backgroundImage;
    EXPECT_EQ(panel.Pixel(0, 0), file->Pixel(0, 0)) << "the frame outside the text area";
    EXPECT_EQ(panel.Pixel(panel.Width() - 1, panel.Height() - 1),
              file->Pixel(file->Width() - 1, file->Height() - 1));

    // The five metal samples with their tops 63 pixels above the bottom.
    const int top = panel.Height() - 63;
    // x indexes the day's metal samples in order, while sampleX is where each sample's left edge
    // sits in the panel.
    int x = 0;
    for (int sampleX : {15, 77, 140, 203, 268}) {
        const auto& sample = *core->trashImagesMetal[size_t(x++)];
        const int cx = sample.Width() / 2;
        const int cy = sample.Height() / 2;
        // Only an opaque sample centre (mask 0) is checked, since a transparent one would show the
        // panel beneath.
        if (sample.MaskValue(cx, cy) == 0) {
            EXPECT_EQ(panel.Pixel(sampleX + cx, top + cy), sample.Pixel(cx, cy)) << sampleX;
        }
    }

    // Stage 21 clears the text area and hides the panel and the arrow.
    tutorial->Apply(21);
    EXPECT_TRUE(tutorial->myDisplay->isHidden);
    EXPECT_TRUE(tutorial->myArrow->isHidden);
    // The centre of the text area is white once cleared.
    EXPECT_EQ(panel.Pixel(panel.Width() / 2, panel.Height() / 2), 0xFFFFFFu);
    EXPECT_EQ(panel.Pixel(15 + 10, top + 10), 0xFFFFFFu) << "the samples are gone";
    EXPECT_EQ(panel.Pixel(0, 0), file->Pixel(0, 0));

    // Stage 8's five lines are drawn: something dark in every line's band.
    tutorial->Apply(8);
    EXPECT_FALSE(tutorial->myDisplay->isHidden);
    int inked = 0;
    // The scan skips a 20-pixel band at the top, bottom and right and 15 pixels on the left. It
    // asks only for more than 100 non-white pixels, so it checks that text is there, not its
    // glyphs.
    for (int y = 20; y < panel.Height() - 20; ++y) {
        for (int xx = 15; xx < panel.Width() - 20; ++xx) {
            inked += panel.Pixel(xx, y) != 0xFFFFFFu ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 100);
}

TEST_F(Tutorial, TheCustomerTruckArrivesAndItsClockMovesOnlyWithTheStages) {
    StartTutorialDay();
    dialogs->shown.clear();
    // Stage 301 and then 20, in the order play gives; stage 20 brings the metal truck in with a
    // minimum load of 5 and lifts the pick and drop restrictions.
    tutorial->Apply(301);
    tutorial->Apply(20);
    EXPECT_FALSE(Truck().isHidden);
    EXPECT_EQ(Truck().Status, TruckStatusArriving);
    EXPECT_EQ(Truck().AcceptedType, GarbageTypeMetal);
    EXPECT_EQ(core->CurrentGame->CurrentLevel->minLoad, 5);
    EXPECT_EQ(tutorial->pickRestriction, PickNothing);
    EXPECT_EQ(tutorial->onlyDropHere, nullptr);
    EXPECT_FALSE(core->WasteChute->drawDropIndicator());

    // The truck pages: page 0 at stage 21, page 3 at stage 39, each with a fade.
    for (const auto& [stage, page] : {std::pair{21, 0}, std::pair{39, 3}}) {
        // The switch list is cleared each round, so back() is this stage's switch.
        host.switches.clear();
        tutorial->Apply(stage);
        ASSERT_FALSE(dialogs->shown.empty());
        EXPECT_EQ(dialogs->shown.back().kind, C::TruckIntroDialog);
        EXPECT_EQ(dialogs->shown.back().data->Value("What").IntegerValue(), page);
        ASSERT_FALSE(host.switches.empty());
        EXPECT_EQ(host.switches.back(), (std::pair<GameHandlerPtr, bool>{dialogs, false}));
    }

    // The truck is put into waiting by hand with a 40000 waiting time; each stage below then sets
    // the gauge and status the table lists.
    Truck().Status = TruckStatusWaiting;
    Truck().WaitingTime = 40000;
    Truck().TotalTruckVisibleTime = 4000;
    const struct {
        int32_t stage;
        double gauge;
        int32_t status;
    } clock[] = {
        {32, 18000, TruckStatusWaiting},  {33, 28000, TruckStatusWaiting},
        {34, 38000, TruckStatusWaiting},  {35, 48000, TruckStatusReminder},
        {36, 48000, TruckStatusReminder}, {37, 53000, TruckStatusWarning},
    };
    // The stages run in table order on the same truck; stage 36 leaves the gauge and status as
    // stage 35 set them.
    for (const auto& c : clock) {
        tutorial->Apply(c.stage);
        EXPECT_EQ(Truck().TotalTruckVisibleTime, c.gauge) << c.stage;
        EXPECT_EQ(Truck().Status, c.status) << c.stage;
    }

    // Finishing ends the day as time up, sends the truck away and hides the panel.
    tutorial->Apply(TutorialStageFinished);
    EXPECT_EQ(core->status, StatusTimeUp);
    EXPECT_EQ(Truck().Status, TruckStatusLeaving);
    EXPECT_TRUE(tutorial->myDisplay->isHidden);
}

TEST_F(Tutorial, KillTakesBothPicturesOffAndLeavesTheRing) {
    StartTutorialDay();
    tutorial->Apply(1);
    const size_t before = core->UpdateAbleObjects.size();
    // kill takes exactly the two entries off the update list and clears both pointers, but the
    // first machine keeps the drop ring stage 1 gave it.
    tutorial->kill();
    EXPECT_EQ(core->UpdateAbleObjects.size(), before - 2);
    EXPECT_EQ(tutorial->myArrow, nullptr);
    EXPECT_EQ(tutorial->myDisplay, nullptr);
    EXPECT_TRUE(core->Machines[0]->drawDropIndicator());
    EXPECT_EQ(tutorial->onlyDropHere, core->Machines[0]);
}

TEST_F(Tutorial, MissingPicturesAreReplacedByBlankOnesAndTheDayPlaysOn) {
    StartTutorialDay();
    // The running tutorial is killed first, so the update list does not hold two arrows and two
    // panels after the second run().
    tutorial->kill();
    // The resources folder is pointed at configHome's path, where the tutorial pictures are not
    // found, and the log is cleared so that only run()'s entries are counted.
    SharedGameFunctions::UseResourcesFolder(platform::FolderItem(configHome.Path().string()));
    platform::DebugLog::ClearRecorded();
    tutorial->run();

    const auto& arrow = *tutorial->myArrow->backgroundImage;
    // A blank arrow 224 by 224, transparent at the corners and the centre; the blank panel below
    // is 360 by 220 and still shown.
    EXPECT_EQ(std::make_pair(arrow.Width(), arrow.Height()), std::make_pair(224, 224));
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{112, 112}, std::pair{223, 223}}) {
        EXPECT_EQ(arrow.MaskValue(x, y), 255) << "the arrow's stand-in is transparent";
    }
    const auto& panel = *tutorial->myDisplay->backgroundImage;
    EXPECT_EQ(std::make_pair(panel.Width(), panel.Height()), std::make_pair(360, 220));
    EXPECT_FALSE(tutorial->myDisplay->isHidden);
    EXPECT_EQ(platform::DebugLog::Recorded().size(), 2u);

    // Turning and moving the blank arrow through these stages keeps it transparent, and stage 300
    // leaves it where stage 0 put it.
    for (int32_t stage : {1, 2, 4, 5, 8, 300}) {
        tutorial->Apply(stage);
    }
    EXPECT_EQ(tutorial->myArrow->backgroundImage->MaskValue(112, 112), 255);
    EXPECT_EQ(std::make_pair(tutorial->myArrow->Left, tutorial->myArrow->Top),
              std::make_pair(189, 238));
}

TEST_F(Tutorial, TheComposedFrameShowsThePanelAndTheArrowAsTheArtHasThem) {
    StartTutorialDay();
    // The background is built before the foreground is drawn into the 800 by 600 frame.
    core->UpdateBackground();
    auto frame = platform::NewPicture(800, 600);
    platform::Graphics g = frame->GetGraphics();
    core->UpdateForeground(g);
    // When the environment variable is set, the frame is written there as a PNG to look at by eye;
    // the checks do not depend on it.
    if (const char* out = std::getenv("SORTOMATICA_TUTORIAL_FRAME")) {
        platform::ImageFile::WritePng(*frame, out);
    }

    // Every opaque pixel of the art shows where it stands: the arrow as
    // loaded at (189, 238) except where the panel covers it, the panel with
    // stage 0's text at (312, 224).
    const auto arrow = LoadedTutorialPicture("westFacingArrow.png");
    const auto& panel = *tutorial->myDisplay->backgroundImage;
    ASSERT_NE(arrow, nullptr);
    int probes = 0;
    // Every seventh arrow pixel is probed. underPanel treats everything right of and below the
    // panel's corner as covered, which skips some visible pixels but never checks a covered one.
    for (int y = 0; y < arrow->Height(); y += 7) {
        for (int x = 0; x < arrow->Width(); x += 7) {
            const int fx = 189 + x;
            const int fy = 238 + y;
            const bool underPanel = fx >= 312 && fy >= 224;
            if (arrow->MaskValue(x, y) == 0 && !underPanel) {
                EXPECT_EQ(frame->Pixel(fx, fy), arrow->Pixel(x, y)) << x << "," << y;
                ++probes;
            }
        }
    }
    // Every fifth panel pixel is probed where the panel is opaque.
    for (int y = 0; y < panel.Height(); y += 5) {
        for (int x = 0; x < panel.Width(); x += 5) {
            if (panel.MaskValue(x, y) == 0) {
                EXPECT_EQ(frame->Pixel(312 + x, 224 + y), panel.Pixel(x, y)) << x << "," << y;
                ++probes;
            }
        }
    }
    // Enough opaque pixels must have been probed for the two loops to have checked something.
    EXPECT_GT(probes, 100);
    // The arrow points left: its tip, at the middle of the left edge, is
    // drawn, its top right corner is not.
    EXPECT_EQ(arrow->MaskValue(4, arrow->Height() / 2), 0);
    EXPECT_EQ(arrow->MaskValue(arrow->Width() - 1, 0), 255);
}
