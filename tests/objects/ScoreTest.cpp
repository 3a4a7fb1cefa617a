/*
 * Drives the game core's IncrementScore on a day set up by the HUD rig and checks what it leaves
 * behind: the score, the floating text bursts listed as Exploder objects, the sounds played, and
 * the score and goal lines drawn into the background cache. Day gives each test a fresh career day
 * with a price and optional goal and expert goal, which IncrementScore reads for its arithmetic
 * and its bursts. The first argument is scaled by the day's price and any multiplier bonus, and
 * the second is added as it stands. The next two place the burst, with -1 meaning the pointer,
 * followed by a label and whether to show anything.
 */
#include <gtest/gtest.h>

#include "HudRig.h"
#include "objects/BonusItem.h"

namespace {
// The score strip and the goal line strip of the cache.
constexpr int32_t kStripLeft = 205;
// Both strips span kStripWidth from kStripLeft, so they end at x 205 + 140 = 345; only their tops
// differ.
constexpr int32_t kScoreTop = 540;
constexpr int32_t kGoalTop = 579;
constexpr int32_t kStripWidth = 140;
}  // namespace

class ScoreTest : public HudRig {
protected:
    // A career day of the given price and goals, over the plain plant.
    std::shared_ptr<SubLevelObject> Day(double price, int32_t quota = 0, int32_t expert = 0) {
        // The goals are written over the level PlayDay made, so they apply from the next
        // IncrementScore on.
        PlayDay(1.0, price);
        core->CurrentGame->CurrentLevel->Quota = quota;
        core->CurrentGame->CurrentLevel->ExpertQuota = expert;
        return core->CurrentGame->CurrentLevel;
    }
    std::vector<std::shared_ptr<Exploder>> Effects() const { return Listed<Exploder>(); }
    const std::string& Sign() const { return sign; }

    std::string sign = SharedGameFunctions::CurrencySymbol();
};

TEST_F(ScoreTest, ADeliveryEarnsItsPricedWeightTimesTheMultiplierPlusItsWeight) {
    struct Case {
        int32_t multiplier;  // 0: none in force
        double score;
    };
    // Price 2 makes the 4 units worth 8. With no multiplier that gives 8 + 4 = 12, and with a
    // multiplier of 3 it gives 8 × 3 + 4 = 28.
    for (const Case& c : {Case{0, 12}, Case{3, 28}}) {
        SCOPED_TRACE(c.multiplier);
        Day(2.0);
        // Zeroed so each pass is measured from zero rather than from the previous pass's result.
        core->CurrentGame->Score = 0;
        if (c.multiplier > 0) {
            auto bonus = std::make_shared<BonusItem>();
            bonus->Type = BonusTypeMultiplier;
            bonus->MultiplierValue = c.multiplier;
            core->CurrentGame->CurrentBonus = bonus;
        }
        // Counted first so only this call's burst is checked, whatever earlier passes left listed.
        const size_t before = Effects().size();
        core->IncrementScore(4, 4, -1, -1, "", true);

        EXPECT_EQ(core->CurrentGame->Score, c.score);
        ASSERT_EQ(Effects().size(), before + 1);
        EXPECT_TRUE(GrowsText(*Effects().back(), Sign() + " +" + platform::Format(c.score, "0")));
    }
    EXPECT_EQ(core->CurrentGame->BonusPoints, 8);
    EXPECT_EQ(SoundsPlayed(),
              (std::vector<std::string>{"multiplier.wav once", "multiplier.wav once"}));
}

TEST_F(ScoreTest, TheGainIsCentredOnThePointOrThePointer) {
    Day(1.0);
    // A real point centres the burst there; the -1, -1 in the next call centres it where the rig's
    // pointer stands, 300, 200.
    core->IncrementScore(0, 30, 120, 400, "", true);
    const Exploder& atClick = *Effects().back();
    EXPECT_NEAR(atClick.CenterX(), 120, 1);
    EXPECT_NEAR(atClick.CenterY(), 400, 1);

    core->IncrementScore(0, 30, -1, -1, "Bonus", true);
    const Exploder& atPointer = *Effects().back();
    EXPECT_TRUE(GrowsText(atPointer, "Bonus " + Sign() + " +30"));
    EXPECT_NEAR(atPointer.CenterX(), 300, 1);
    EXPECT_NEAR(atPointer.CenterY(), 200, 1);
}

TEST_F(ScoreTest, APenaltyTheDayCannotPayLeavesZeroQuietlyElseFloatsWithTheLossSound) {
    Day(1.0);
    core->CurrentGame->Score = 5;
    // 5 - 8 would go below zero, so the score is set to 0 with neither a burst nor a sound.
    core->IncrementScore(-8, 0, -1, -1, "", true);
    EXPECT_EQ(core->CurrentGame->Score, 0);
    EXPECT_TRUE(Effects().empty());
    EXPECT_TRUE(SoundsPlayed().empty());

    core->CurrentGame->Score = 20;
    // 20 - 8 = 12 can be paid, so the loss floats as " -8" and plays the loss sound once.
    core->IncrementScore(-8, 0, -1, -1, "", true);
    EXPECT_EQ(core->CurrentGame->Score, 12);
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_TRUE(GrowsText(*Effects().back(), Sign() + " -8"));
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"lostCash.wav once"});

    // Without showing, or with nothing gained, the score changes silently.
    core->IncrementScore(0, 25, -1, -1, "", false);
    core->IncrementScore(0, 0, -1, -1, "", true);
    // 12 + 25 from the silent call + 0 = 37; the zero gain with showing on adds no second burst.
    EXPECT_EQ(core->CurrentGame->Score, 37);
    EXPECT_EQ(Effects().size(), 1u);
    EXPECT_EQ(SoundsPlayed().size(), 1u);
}

TEST_F(ScoreTest, TheScoreIsRightAlignedAtX345WhateverItsLength) {
    Day(1.0);
    const auto& font = SharedGameFunctions::scoreText;
    platform::Graphics measure = frame->GetGraphics();
    for (double score : {7.0, 12345.0}) {
        core->CurrentGame->Score = score;
        // A zero, silent gain still redraws the score strip, which is how the new score reaches
        // the cache.
        core->IncrementScore(0, 0, -1, -1, "", false);
        const std::string text = platform::Format(score, "0");
        // For 7 and 12345 alike the text starts at 345 minus its own width, so its right edge
        // stays at 345.
        EXPECT_TRUE(ShowsText(*core->BackgroundCache, font, text,
                              345 - font->StringWidth(measure, text),
                              kScoreTop + font->TextAscent(), kPlantColour, kStripLeft, kScoreTop,
                              kStripWidth, font->TextHeight()));
    }
}

TEST_F(ScoreTest, TheGoalLineTurnsToTheExpertGoalAtTheGoalAndEachGoalBurstsOnce) {
    Day(1.0, 100, 200);
    const auto& font = SharedGameFunctions::mainTextSmall;
    const auto goalLine = [&](const std::string& text) {
        return ShowsText(*core->BackgroundCache, font, text, kStripLeft,
                         kGoalTop + font->TextAscent(), kPlantColour, kStripLeft, kGoalTop,
                         kStripWidth, font->TextHeight());
    };
    // At 99 the line still names the goal. Reaching 100 exactly switches it to the expert goal yet
    // bursts nothing, since a goal bursts only once the score is beyond it.
    core->IncrementScore(0, 99, -1, -1, "", false);
    EXPECT_TRUE(goalLine("Goal: " + Sign() + "100"));
    core->IncrementScore(0, 1, -1, -1, "", false);
    EXPECT_TRUE(goalLine("Expert: " + Sign() + "200"));
    EXPECT_TRUE(Effects().empty());

    // One call past both goals: the expert burst now, the goal's next call.
    core->IncrementScore(0, 150, -1, -1, "", false);
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_TRUE(GrowsText(*Effects().back(), "Expert Score"));
    EXPECT_NEAR(Effects().back()->CenterX(), 400, 1);
    EXPECT_NEAR(Effects().back()->CenterY(), 300, 1);
    // Any later call, even a zero one, raises the goal burst left pending; after that both flags
    // are set and further gains burst nothing.
    core->IncrementScore(0, 0, -1, -1, "", true);
    ASSERT_EQ(Effects().size(), 2u);
    EXPECT_TRUE(GrowsText(*Effects().back(), "Goal Reached"));
    core->IncrementScore(0, 10, -1, -1, "", false);
    EXPECT_EQ(Effects().size(), 2u);
    EXPECT_TRUE(core->CurrentGame->reachedGoal);
    EXPECT_TRUE(core->CurrentGame->reachedExpert);
    EXPECT_TRUE(SoundsPlayed().empty());

    // Reaching the expert goal exactly passes only the goal.
    core->UpdateAbleObjects.clear();
    core->CurrentGame->Reset();
    Day(1.0, 100, 200);
    // 200 is beyond the goal of 100 but not beyond the expert goal of 200.
    core->IncrementScore(0, 200, -1, -1, "", false);
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_TRUE(GrowsText(*Effects().back(), "Goal Reached"));
    EXPECT_FALSE(core->CurrentGame->reachedExpert);
}

TEST_F(ScoreTest, AnEndlessDayHasNoGoalLineAndShowsTheArrowPast500Once) {
    Day(1.0, 100, 200);
    // Free play drops the goal line and the goal bursts; the arrow state turns to 1 only once the
    // score is beyond 500, not at 500 itself.
    core->CurrentGame->CurrentLevel->isFreePlay = true;
    core->IncrementScore(0, 500, -1, -1, "", false);
    EXPECT_EQ(core->CurrentGame->endlessArrowState, 0);
    core->IncrementScore(0, 1, -1, -1, "", false);
    EXPECT_EQ(core->CurrentGame->endlessArrowState, 1);
    // Removed, it stays away.
    core->CurrentGame->endlessArrowState = 2;
    core->IncrementScore(0, 100, -1, -1, "", false);
    EXPECT_EQ(core->CurrentGame->endlessArrowState, 2);

    // The goal strip, 20 rows down from kGoalTop, must match a plain plant picture, so nothing was
    // drawn there.
    platform::PicturePtr plain = FlatPicture(800, 600, kPlantColour);
    EXPECT_TRUE(SameRect(*core->BackgroundCache, *plain, kStripLeft, kGoalTop, kStripWidth, 20,
                         "the goal line's strip"));
    EXPECT_TRUE(Effects().empty());
}
