// The tutorial day as a new player meets it: played through by following
// the panel and the arrow, or skipped by either "Skip Tutorial" button; and
// the rules the live tutorial holds the plant to.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "ScenarioFixture.h"
#include "objects/BonusItem.h"
#include "objects/ConveyerObject.h"
#include "objects/TruckObject.h"
#include "tutorial/TutorialObject.h"

namespace {

using namespace menu_test;

// The stages in the order play reaches them.
const std::vector<int32_t> kTutorialPath = {0,   1,   2,  4,  5,  6,  7,  8,
                                            300, 301, 20, 21, 22, 32, 33, 34,
                                            35,  36,  37, 38, 39, 40, 41, TutorialStageFinished};

// Fixture for the tutorial scenarios: each test starts with a new profile at the main menu, and
// `stages` collects the tutorial stages in the order they were seen.
class TutorialScenarioTest : public scenario::ScenarioTest {
protected:
    // A player new to the game, at the main menu, whose stages are recorded.
    void SetUp() override {
        ScenarioTest::SetUp();
        newPlayer = MakeProfile("Kim");
        ShowMenu();
        // Appends a stage only when it differs from the last one appended, so staying on a stage
        // for many frames adds a single entry; nothing is appended while no tutorial exists.
        watch = [this] {
            const auto& tutorial = Core()->Tutorial;
            if (tutorial && (stages.empty() || stages.back() != tutorial->Stage)) {
                stages.push_back(tutorial->Stage);
            }
        };
    }

    // Returns -1 while no tutorial object exists, for example after it ends or is skipped.
    int32_t Stage() const { return Core()->Tutorial ? Core()->Tutorial->Stage : -1; }
    // Stops as soon as the given stage is current, and returns false if PlayUntil reaches its
    // limit first.
    bool PlayToStage(int32_t stage) {
        return PlayUntil([&] { return Stage() == stage; }, 5.0);
    }
    // Looks at every belt, hidden ones included, and at items off screen, unlike
    // ScriptedPlayer::BeltItems.
    bool BonusOnTheBelts() const {
        for (const auto& belt : Core()->Conveyers) {
            for (const TrashableItemPtr& item : belt->items) {
                if (std::dynamic_pointer_cast<BonusItem>(item)) {
                    return true;
                }
            }
        }
        return false;
    }

    std::shared_ptr<UserProfileObject> newPlayer;
    std::vector<int32_t> stages;
};

TEST_F(TutorialScenarioTest, ANewPlayerFollowsTheTutorialToItsEndAndTheNextDayHasNone) {
    EXPECT_FALSE(newPlayer->seenTutorial);
    ASSERT_TRUE(
        PlayUntil([&] { return !stages.empty() && stages.back() == TutorialStageFinished; }, 10.0))
        << "stuck at stage " << Stage();
    // Compares the whole recorded sequence, so a stage that was skipped, added or reached out of
    // order fails here.
    EXPECT_EQ(stages, kTutorialPath);
    const TruckObject& customer = *Core()->Trucks[0];
    EXPECT_EQ(customer.Status, TruckStatusLeaving);
    // The customer left loaded with at least the day's minimum.
    EXPECT_GE(customer.CurrentLoad, Core()->CurrentGame->CurrentLevel->minLoad);

    // The truck drives out and the day closes with its form.
    ASSERT_TRUE(PlayUntil([&] { return Shows() == C::EndOfGameDialog; }, 1.0));
    EXPECT_EQ(customer.Status, TruckStatusGone);
    // The tutorial object and its restrictions are gone once the form is on show.
    EXPECT_EQ(Core()->Tutorial, nullptr);
    EXPECT_FALSE(Core()->tutorialRestrictions);
    EXPECT_EQ(Core()->CurrentGame->satisfiedCustomers, 1);
    ExpectSavedFileSound();
    const auto saved = ReadBackSavedPlayer();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->seenTutorial);
    // The tutorial day does not advance the career; the saved player still stands at the first
    // day.
    EXPECT_EQ(std::make_pair(saved->Level, saved->subLevel), std::make_pair(0, 0));

    // Continue: the first career day, without a tutorial.
    ASSERT_TRUE(PlayUntil([&] { return OnPlant() && Core()->CurrentGame->Time > 0; }, 1.0));
    EXPECT_EQ(Core()->Tutorial, nullptr);
    EXPECT_EQ(Started(), Core()->AvailableLevels[0]->SubLevels[0]);
}

TEST_F(TutorialScenarioTest, ThePlantsSkipButtonEndsTheTutorialForGood) {
    ASSERT_TRUE(PlayUntil([&] { return OnPlant() && Core()->Tutorial; }, 1.0));
    const auto& skip = *Core()->skipButton;
    // The click goes straight to the screen on show, so the checks that follow see its immediate
    // effect without any extra frames.
    player->Click(skip.CenterX(), skip.CenterY());
    EXPECT_EQ(Core()->Tutorial, nullptr);
    EXPECT_FALSE(OnPlant()) << "the day closes";
    EXPECT_TRUE(newPlayer->seenTutorial);
    const auto saved = ReadBackSavedPlayer();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->seenTutorial);
}

TEST_F(TutorialScenarioTest, TheDayIntrosSkipButtonStartsTheFirstCareerDay) {
    ASSERT_TRUE(PlayUntil([&] { return Shows() == C::BeginningOfGameDialog; }, 1.0));
    ASSERT_TRUE(Core()->Tutorial);
    Click("skip");
    EXPECT_TRUE(OnPlant());
    EXPECT_EQ(Core()->Tutorial, nullptr);
    EXPECT_EQ(Started(), Core()->AvailableLevels[0]->SubLevels[0]);
    const auto saved = ReadBackSavedPlayer();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->seenTutorial);
}

TEST_F(TutorialScenarioTest, ThePickRuleDecidesWhichBeltItemsAClickTakes) {
    // The first stage, and a belt with more than metal on it; the player
    // only looks.
    ASSERT_TRUE(PlayUntil([&] { return OnPlant() && Core()->Tutorial; }, 1.0));
    // True once at least four items are in sight and at least one of them is not metal, so the
    // pick rule has items it should refuse.
    const auto mixedBelt = [&] {
        const auto items = scenario::ScriptedPlayer::BeltItems(*Core());
        return items.size() >= 4 && std::any_of(items.begin(), items.end(), [](const auto& item) {
                   return item->Type != GarbageTypeMetal;
               });
    };
    // At most 3600 frames, one minute at 60 frames a second; Frame only advances and draws, so
    // nothing is pressed.
    for (int frame = 0; frame < 60 * 60 && !mixedBelt(); ++frame) {
        player->Frame();
    }
    ASSERT_TRUE(mixedBelt());
    TutorialObject& tutorial = *Core()->Tutorial;
    CurrentGameSettings& game = *Core()->CurrentGame;

    ASSERT_EQ(tutorial.Stage, 0);
    // An empty hand makes every click below a first pick.
    game.CurrentlyHolding.clear();
    // With PickNothing, every visible item must be refused and the hand must stay empty.
    tutorial.pickRestriction = PickNothing;
    for (const TrashableItemPtr& item : scenario::ScriptedPlayer::BeltItems(*Core())) {
        player->Click(item->CenterX(), item->CenterY());
        EXPECT_EQ(game.HoldingCount(), -1) << "type " << item->Type;
    }

    tutorial.pickRestriction = PickAnyType;
    for (const TrashableItemPtr& item : scenario::ScriptedPlayer::BeltItems(*Core())) {
        // The hand is cleared before each click, so a held count of 0 (one item) must be exactly
        // the item that was clicked.
        game.CurrentlyHolding.clear();
        player->Click(item->CenterX(), item->CenterY());
        ASSERT_EQ(game.HoldingCount(), 0) << "type " << item->Type;
        EXPECT_EQ(game.CurrentlyHolding[0], item);
    }
    EXPECT_EQ(tutorial.Stage, 0) << "a first pick is no handful";
}

TEST_F(TutorialScenarioTest, TheTruckPagesDoneGoesBackToAPlantWhoseClocksStandStill) {
    ASSERT_TRUE(PlayToStage(21));
    ASSERT_EQ(Shows(), C::TruckIntroDialog);
    // Cleared so that back() below is the switch caused by this press.
    window->switches.clear();
    player->PressDefaultButton();
    EXPECT_EQ(Stage(), 22);
    ASSERT_FALSE(window->switches.empty());
    // The last switch goes to the plant handler with the flag false.
    EXPECT_EQ(window->switches.back(), (std::pair<GameHandlerPtr, bool>{window->Game, false}));
    EXPECT_TRUE(OnPlant());

    // A minute of the plant without a press: the clocks stand still, no
    // bonus item comes and the parked customer waits as it was.
    const TruckObject& customer = *Core()->Trucks[0];
    ASSERT_EQ(customer.Status, TruckStatusWaiting);
    // Taken now and compared after the minute, so any change to the truck's visible time fails the
    // test.
    const double gauge = customer.TotalTruckVisibleTime;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        player->Frame();
        // ASSERT inside the loop stops at the first frame that breaks the rule and reports that
        // frame.
        ASSERT_EQ(Core()->CurrentGame->Time, 0.0) << "frame " << frame;
        ASSERT_FALSE(BonusOnTheBelts()) << "frame " << frame;
    }
    EXPECT_EQ(customer.Status, TruckStatusWaiting);
    EXPECT_EQ(customer.TotalTruckVisibleTime, gauge);
    EXPECT_EQ(Stage(), 22);
}

}  // namespace
