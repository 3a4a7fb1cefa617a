/*
 * Tests the core's frame update on the plant rig. It covers which day clocks advance each frame
 * and when a tutorial holds them, and how a timed multiplier ends and clears its caption from the
 * background cache. It also covers when closing time is reached, how the endless day ramps up, the
 * endless arrow's glide and burst, and how the object list is stepped while a step changes it.
 * Stepper counts its steps and can run a callback inside one, letting tests append or remove
 * objects mid-frame. Fixture helpers set a day at bonus scale 0.5, place an Upgrade button and
 * turn the day into the endless game's first day.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PlantRig.h"
#include "RecordingTutorial.h"
#include "objects/BonusItem.h"
#include "objects/Exploder.h"
#include "objects/FlyingExplodingObject.h"
#include "objects/TruckObject.h"
#include "objects/bouncerObject.h"
#include "services/UserProfileObject.h"
#include "tutorial/TutorialObject.h"

namespace {

// A plant object that counts its steps and may run something in its step.
class Stepper : public NonTrashable {
public:
    // Counts handleTimerUpdate calls; a hidden stepper staying at 0 shows that hidden objects are
    // not stepped.
    int steps = 0;
    // Runs inside the step, so a test can change the plant's list while the core is walking it.
    std::function<void()> onStep;

protected:
    // The count goes up before onStep runs, so a callback that removes this object has still been
    // counted.
    void handleTimerUpdate(double) override {
        ++steps;
        if (onStep) {
            onStep();
        }
    }
};

// The frame update on the plant rig: a day whose clocks the tests set, and
// a player whose play time grows.
class FrameUpdateTest : public PlantRig {
protected:
    // The current sub-level, kept so tests can change the day's settings after PlayDay.
    std::shared_ptr<SubLevelObject> day;
    // Made the current profile in SetUp, so each frame's play-time growth lands on this profile.
    std::shared_ptr<UserProfileObject> player = std::make_shared<UserProfileObject>();

    void SetUp() override {
        PlantRig::SetUp();
        PlayDay(0.5);
        day = core->CurrentGame->CurrentLevel;
        SharedGameFunctions::CurrentProfile = player;
    }
    CurrentGameSettings& Game() { return *core->CurrentGame; }

    // The Upgrade button where the plant has it.
    void PlaceUpgradeButton() {
        // A 60 by 60 button at (505, 519), with its centre at x 535 and its middle line at y 549;
        // the arrow tests aim at those.
        auto button = std::make_shared<NonTrashable>();
        button->Left = 505;
        button->Top = 519;
        button->Width = 60;
        button->Height = 60;
        core->UpgradeButton = button;
    }

    // The endless game's first day at this location.
    void Endless() {
        // Time of 180000 ms is the span the endless ramp waits through, and Number 0 is the ramp's
        // first step, as the ramp test shows.
        day->isFreePlay = true;
        day->itemPrice = 4.0;
        day->Time = 180000.0;
        day->minLoad = 2;
        day->MinTruckWaitingTimeAsSeconds = 45;
        day->MaxTruckWaitingTimeAsSeconds = 60;
        day->Number = 0;
    }
};

// Time, endlessTime and TimeSinceLastAward grow by each frame's ms unless a tutorial with
// canUseClocks false is present. playTime grows in every case, by 2 × 16 = 32. A career day leaves
// endlessTime where it is.
TEST_F(FrameUpdateTest, TheDayClocksRunUnlessTheTutorialHoldsThemWhilePlayTimeAlwaysRuns) {
    Endless();
    day->Time = 1e9;  // no ramp step in the way
    const struct {
        bool tutorial;
        bool canUseClocks;
        double dayGrowth;
    } cases[] = {{false, false, 16}, {true, false, 0}, {true, true, 16}};
    for (const auto& c : cases) {
        // Each case resets the tutorial and all clocks, so growth is measured from known values.
        core->Tutorial.reset();
        if (c.tutorial) {
            core->Tutorial = std::make_shared<RecordingTutorial>();
            core->Tutorial->canUseClocks = c.canUseClocks;
        }
        Game().Time = 100;
        Game().endlessTime = 200;
        Game().TimeSinceLastAward = 300;
        player->playTime = 1000;
        Frame(16);
        Frame(16);
        SCOPED_TRACE(::testing::Message() << c.tutorial << c.canUseClocks);
        EXPECT_EQ(Game().Time, 100 + 2 * c.dayGrowth);
        EXPECT_EQ(Game().endlessTime, 200 + 2 * c.dayGrowth);
        EXPECT_EQ(Game().TimeSinceLastAward, 300 + 2 * c.dayGrowth);
        EXPECT_EQ(player->playTime, 1032);
    }

    // A career day has no endless clock.
    core->Tutorial.reset();
    day->isFreePlay = false;
    Game().endlessTime = 0;
    Frame(16);
    EXPECT_EQ(Game().endlessTime, 0);
}

// The multiplier ends at 5016. At exactly 5016 it still applies; the frame reaching 5032 clears it
// but keeps CurrentBonusEndTime. It then refreshes the caption rectangle at (372, 519), 136 wide
// and one small-text line high, in the plant colour.
TEST_F(FrameUpdateTest, AMultiplierEndsInTheFirstFramePastItsEndAndItsCaptionGoes) {
    auto multiplier = std::make_shared<BonusItem>();
    multiplier->Type = BonusTypeMultiplier;
    multiplier->MultiplierValue = 2;
    Game().CurrentBonus = multiplier;
    Game().Time = 5000;
    Game().CurrentBonusEndTime = 5016;
    // The caption the click wrote on the head-up display.
    platform::Graphics cache = core->BackgroundCache->GetGraphics();
    cache.ForeColor = 0xFF0000;
    cache.FillRect(372, 519, 136, 10);

    Frame(16);  // Time = the end: still in force
    EXPECT_EQ(Game().CurrentBonus, multiplier);
    EXPECT_TRUE(core->Calls("RefreshBackgroundRect").empty());
    EXPECT_EQ(core->BackgroundCache->Pixel(380, 522), 0xFF0000u);

    Frame(16);
    EXPECT_EQ(Game().CurrentBonus, nullptr);
    EXPECT_EQ(Game().CurrentBonusEndTime, 5016);
    // The refreshed height is the small font's text height, so the expected rectangle follows the
    // loaded font.
    const int32_t line = SharedGameFunctions::mainTextSmall->TextHeight();
    EXPECT_EQ(core->Calls("RefreshBackgroundRect"),
              std::vector<std::string>{"RefreshBackgroundRect(372, 519, 136, " +
                                       std::to_string(line) + ")"});
    EXPECT_EQ(core->BackgroundCache->Pixel(380, 522), kPlantColour);
    EXPECT_EQ(core->BackgroundCache->Pixel(507, 519 + line - 1), kPlantColour);

    // A cash bonus never ends on its own.
    auto cash = std::make_shared<BonusItem>();
    cash->Type = BonusTypeCash;
    Game().CurrentBonus = cash;
    Frame(16);
    EXPECT_EQ(Game().CurrentBonus, cash);
}

// Closing time is 240000 ms. The frame reaching it exactly still plays, and the next sets
// StatusTimeUp. The sound plays once however many frames follow, and Time runs on: 100 frames of
// 16 add 1600.
TEST_F(FrameUpdateTest, PastClosingTimeTheDayIsUpAndTheTimeUpSoundPlaysOnce) {
    core->soundEffectTimesUp = Sound("timeUp.wav");
    Game().Time = 240000 - 32;
    Frame(16);
    Frame(16);  // exactly closing time
    EXPECT_EQ(core->status, StatusPlaying);
    EXPECT_TRUE(SoundsPlayed().empty());
    for (int i = 0; i < 100; ++i) {
        Frame(16);
        ASSERT_EQ(core->status, StatusTimeUp) << i;
    }
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"timeUp.wav once"});
    EXPECT_TRUE(core->soundedTimesUp);
    EXPECT_EQ(Game().Time, 240000 + 1600);  // the clock runs on
}

// Each time Time passes the 180000 ms span, the endless day takes one step. Number rises by one.
// The item price, minimum load (copied to TruckObject::minLoad), truck waits and bonus value
// follow the table. Time goes back to 0 while endlessTime keeps counting. Reaching the span
// exactly does not step, and no step ends the day or plays the time-up sound.
TEST_F(FrameUpdateTest, TheEndlessDayGrowsHarderEveryStepAndNeverClosesByTime) {
    Endless();
    core->soundEffectTimesUp = Sound("timeUp.wav");
    Game().Time = 180000 - 10;
    Frame(10);
    EXPECT_EQ(Game().Time, 180000);
    EXPECT_EQ(day->Number, 0);

    const struct {
        int32_t number;
        double price;
        int32_t load;
        int32_t shortest, longest;
        double bonusValue;
    } steps[] = {{1, 5, 3, 45, 60, 0.5},
                 {2, 5, 4, 45, 60, 0.5},
                 {3, 6, 5, 45, 60, 0.5},
                 {4, 6, 6, 44, 59, 1.5}};
    // Read after the frame that did not step, then raised by 5 per step, since resetting Time
    // leaves endlessTime alone.
    double endless = Game().endlessTime;
    for (const auto& s : steps) {
        // Set back to the span so the 5 ms frame passes it and triggers exactly one step.
        Game().Time = 180000;
        Frame(5);
        endless += 5;
        SCOPED_TRACE(s.number);
        EXPECT_EQ(day->Number, s.number);
        EXPECT_EQ(day->itemPrice, s.price);
        EXPECT_EQ(day->minLoad, s.load);
        EXPECT_EQ(TruckObject::minLoad, s.load);
        EXPECT_EQ(day->MinTruckWaitingTimeAsSeconds, s.shortest);
        EXPECT_EQ(day->MaxTruckWaitingTimeAsSeconds, s.longest);
        EXPECT_EQ(location->BonusValue, s.bonusValue);
        EXPECT_EQ(Game().Time, 0.0);
        EXPECT_EQ(Game().endlessTime, endless);
    }
    EXPECT_EQ(core->status, StatusPlaying);
    EXPECT_TRUE(SoundsPlayed().empty());
}

// The arrow comes to rest centred over the button. After shown time reaches 7000, the next frame
// bursts it: state 2, off the list, and one Exploder hosted by the core, its target half the
// arrow's size. Shown time then stays at 7001, and the arrow's own picture and mask stay
// unchanged.
TEST_F(FrameUpdateTest, TheEndlessArrowGlidesToTheButtonAndBurstsJustPastSevenSeconds) {
    Endless();
    day->Time = 1e9;
    PlaceUpgradeButton();
    core->showEndlessArrow();
    const std::shared_ptr<bouncerObject> arrow = Game().endlessArrow;
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(arrow->backgroundImage, nullptr);
    ASSERT_TRUE(IsListed(arrow.get()));
    const platform::PicturePtr picture = arrow->backgroundImage;
    // The mask value at the centre is kept so the test can later check that the burst left the
    // arrow's picture alone.
    const uint8_t maskAtCentre = picture->MaskValue(arrow->Width / 2, arrow->Height / 2);

    // Seven 1000 ms frames bring shown time to exactly 7000, which still counts as shown.
    for (int i = 0; i < 7; ++i) {
        Frame(1000);
    }
    EXPECT_EQ(Game().endlessArrowShownTime, 7000);
    EXPECT_EQ(Game().endlessArrowState, 1);
    EXPECT_TRUE(IsListed(arrow.get()));
    EXPECT_TRUE(Listed<Exploder>().empty());
    // Resting on the button's middle line, centred over it.
    EXPECT_EQ(arrow->Left, 535 - arrow->Width / 2);
    EXPECT_EQ(arrow->Top, 549 - arrow->Height);

    Frame(1);
    EXPECT_EQ(Game().endlessArrowState, 2);
    EXPECT_FALSE(IsListed(arrow.get()));
    EXPECT_EQ(Game().endlessArrow, arrow);
    const auto bursts = Listed<Exploder>();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->Host, core.get());
    EXPECT_EQ(bursts[0]->targetW, arrow->Width / 2);
    EXPECT_EQ(bursts[0]->targetH, arrow->Height / 2);

    // The burst fades a copy; the arrow keeps its picture, and stays gone.
    for (int i = 0; i < 10; ++i) {
        Frame(100);
    }
    EXPECT_EQ(arrow->backgroundImage, picture);
    EXPECT_EQ(picture->MaskValue(arrow->Width / 2, arrow->Height / 2), maskAtCentre);
    EXPECT_EQ(Game().endlessArrowState, 2);
    EXPECT_EQ(Game().endlessArrowShownTime, 7001);
}

// showEndlessArrow replaces an earlier arrow with a new bouncer one full size outside the top
// left. It appends the bouncer straight to the list, without setting Host or calling
// AppendUpdateableObject. The bouncer bounces vertically at speed 50 and is already moving towards
// the button.
TEST_F(FrameUpdateTest, TheArrowTurnsToPointDownAndStartsOutsideTheTopLeftCorner) {
    PlaceUpgradeButton();
    auto old = std::make_shared<bouncerObject>();
    core->CurrentGame->endlessArrow = old;
    core->showEndlessArrow();

    CurrentGameSettings& game = *core->CurrentGame;
    const auto arrow = game.endlessArrow;
    ASSERT_NE(arrow, old);
    ASSERT_NE(arrow->backgroundImage, nullptr);
    EXPECT_EQ(game.endlessArrowState, 1);
    ASSERT_EQ(core->UpdateAbleObjects.back(), arrow);
    EXPECT_EQ(arrow->Host, nullptr);
    EXPECT_TRUE(core->Calls("AppendUpdateableObject").empty());
    EXPECT_EQ(arrow->Left, -arrow->Width);
    EXPECT_EQ(arrow->Top, -arrow->Height);
    EXPECT_EQ(arrow->bounceSpeed, 50);
    EXPECT_TRUE(arrow->bounceVertically);
    EXPECT_FALSE(arrow->bounceHorizontally);
    EXPECT_TRUE(arrow->isMoving);
    EXPECT_EQ(arrow->targetX, 535 - arrow->Width / 2);
    EXPECT_EQ(arrow->targetY, 549 - arrow->Height);

    // A quarter turn to the left: the source's point (x, y) lands on
    // (y, width - 1 - x), colour and mask alike.
    const platform::PicturePtr west = SharedGameFunctions::OpenAsPNG(
        SharedGameFunctions::ResourcesFolder().Child("Tutorial").Child("westFacingArrow.png"),
        false);
    ASSERT_NE(west, nullptr);
    ASSERT_TRUE(west->HasMask());
    // The arrow's picture is checked against the rotation above on a grid of every fifth column
    // and every seventh row of the source.
    const platform::Picture& turned = *arrow->backgroundImage;
    EXPECT_EQ(arrow->Width, west->Height());
    EXPECT_EQ(arrow->Height, west->Width());
    int opaque = 0;
    int clear = 0;
    for (int y = 0; y < west->Height(); y += 7) {
        for (int x = 0; x < west->Width(); x += 5) {
            const int tx = y;
            const int ty = west->Width() - 1 - x;
            ASSERT_EQ(turned.Pixel(tx, ty), west->Pixel(x, y)) << x << "," << y;
            ASSERT_EQ(turned.MaskValue(tx, ty), west->MaskValue(x, y)) << x << "," << y;
            // Mask 0 counts as opaque and 255 as clear; both must occur, so the check covers the
            // arrow's shape and not a picture of one uniform mask.
            opaque += west->MaskValue(x, y) == 0;
            clear += west->MaskValue(x, y) == 255;
        }
    }
    EXPECT_GT(opaque, 0);
    EXPECT_GT(clear, 0);

    // Taken off the plant once; a second removal only keeps the state.
    core->removeEndlessArrow();
    EXPECT_EQ(game.endlessArrowState, 2);
    EXPECT_FALSE(IsListed(arrow.get()));
    core->removeEndlessArrow();
    EXPECT_EQ(game.endlessArrowState, 2);
    EXPECT_EQ(game.endlessArrow, arrow);
}

// Steps run from the last entry to the first and skip hidden objects. A step may append or remove
// entries: the walk does not step a new entry in that frame and does not stop when entries ahead
// of it vanish.
TEST_F(FrameUpdateTest, TheListIsSteppedFromTheEndAndSurvivesChangesMadeByItsOwnSteps) {
    auto first = Add(std::make_shared<Stepper>());
    auto second = Add(std::make_shared<Stepper>());
    auto hidden = Add(std::make_shared<Stepper>());
    hidden->isHidden = true;
    std::vector<const Stepper*> order;
    first->onStep = [&] { order.push_back(first.get()); };
    second->onStep = [&] { order.push_back(second.get()); };
    Frame(16);
    EXPECT_EQ(order, (std::vector<const Stepper*>{second.get(), first.get()}));
    EXPECT_EQ(hidden->steps, 0);

    // An object appended twice is stepped twice; one appended during a
    // frame steps from the next frame on.
    auto late = std::make_shared<Stepper>();
    // The callback appends late once during a frame, and late is not stepped then. After the test
    // appends it a second time, both entries step it in the next frame, giving 2.
    second->onStep = [&] {
        if (late->steps == 0 && !IsListed(late.get())) {
            core->AppendUpdateableObject(late);
        }
    };
    Frame(16);
    EXPECT_EQ(late->steps, 0);
    core->AppendUpdateableObject(late);
    EXPECT_EQ(core->UpdateableObjectCount(), 4);
    Frame(16);
    EXPECT_EQ(late->steps, 2);

    // The last entry takes itself and the three before it out: the walk goes
    // on with what is left.
    auto remover = Add(std::make_shared<Stepper>());
    // Removing late twice takes out both of its entries; the walk still reaches first, which must
    // be stepped once.
    remover->onStep = [&] {
        core->Remove(late.get());
        core->Remove(late.get());
        core->Remove(hidden.get());
        core->Remove(remover.get());
    };
    const int firstSteps = first->steps;
    Frame(16);
    EXPECT_EQ(first->steps, firstSteps + 1);
    EXPECT_EQ(core->UpdateableObjectCount(), 1);
}

// AppendUpdateableObject adds a duplicate without checking and sets Host to the core. Remove drops
// only the last occurrence, leaving [a, b], and ignores an unlisted object or null.
TEST_F(FrameUpdateTest, RemoveTakesTheLastOccurrenceAndAppendNeverLooksFirst) {
    auto a = std::make_shared<Stepper>();
    auto b = std::make_shared<Stepper>();
    core->AppendUpdateableObject(a);
    core->AppendUpdateableObject(b);
    core->AppendUpdateableObject(a);
    EXPECT_EQ(a->Host, core.get());
    ASSERT_EQ(core->UpdateableObjectCount(), 2);

    core->Remove(a.get());
    ASSERT_EQ(core->UpdateableObjectCount(), 1);
    EXPECT_EQ(core->UpdateAbleObjects[0], a);
    EXPECT_EQ(core->UpdateAbleObjects[1], b);

    Stepper stranger;
    core->Remove(&stranger);
    core->Remove(nullptr);
    EXPECT_EQ(core->UpdateableObjectCount(), 1);
}

// Two value -1 cells land in the same 501 ms frame with eco-points already below zero. EndGame is
// called for each, the core marks the day as ended at once and both cells leave the list. The
// stepper listed earlier still gets its step, so the frame is not cut short.
TEST_F(FrameUpdateTest, TwoLostCellsLandingInOneFrameEndTheDayOnceAndTheFrameGoesOn) {
    auto before = Add(std::make_shared<Stepper>());
    Game().ecoPoints = -1;  // two losses at 1 eco-point
    for (int i = 0; i < 2; ++i) {
        auto cell = std::make_shared<FlyingExplodingObject>();
        cell->satisfactionValue = -1;
        cell->Run(FlatPicture(24, 28, 0x3DA65A), 100, 100, 370, 540, 500.0, true, 1.0, 300.0);
        Add(cell);
    }
    Frame(501);
    EXPECT_EQ(core->Calls("EndGame"), (std::vector<std::string>{"EndGame(true)", "EndGame(true)"}));
    EXPECT_TRUE(core->dayEndedAtOnce);
    EXPECT_EQ(before->steps, 1);
    EXPECT_TRUE(Listed<FlyingExplodingObject>().empty());
}

}  // namespace
