// The game played as a player plays it: from the main menu through the day
// intro, the working day, the end-of-day form and Continue, and an endless
// day, with the profile's totals checked against the player's own count of
// what it loaded into trucks and the saved preferences file read back.
#include <gtest/gtest.h>

#include <string>

#include "ScenarioFixture.h"

namespace {

using namespace menu_test;
using CareerScenarioTest = scenario::ScenarioTest;

TEST_F(CareerScenarioTest, TheFirstTwoDaysOfHawaiiArePlayedToTheirEndAndCountedAsDelivered) {
    const auto profile = MakeProfile("Sam");
    profile->seenTutorial = true;
    ASSERT_TRUE(SharedGameFunctions::SavePrefs());
    ShowMenu();

    // Two days won, and back on a screen between days.
    ASSERT_TRUE(PlayUntil([&] { return profile->subLevel >= 2 && !OnPlant(); }, 20.0))
        << "day " << profile->subLevel << ", score " << Core()->CurrentGame->Score;
    EXPECT_EQ(profile->Level, 0);
    EXPECT_GT(player->loads, 0);
    EXPECT_EQ(profile->sortedMetal, won[GarbageTypeMetal]);
    EXPECT_EQ(profile->sortedPlastic, won[GarbageTypePlastic]);
    EXPECT_EQ(profile->sortedGlass, won[GarbageTypeGlass]);
    EXPECT_EQ(profile->sortedPaper, won[GarbageTypePaper]);
    EXPECT_GT(profile->Score, 0.0);

    // The file the game saved on the way is whole and read back as it was.
    ExpectSavedFileSound();
    const std::string id = profile->ID;
    const int32_t metal = profile->sortedMetal;
    const double score = profile->Score;
    const auto saved = ReadBackSavedPlayer();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->ID, id);
    EXPECT_EQ(saved->subLevel, 2);
    EXPECT_EQ(saved->sortedMetal, metal);
    EXPECT_DOUBLE_EQ(saved->Score, score);
}

TEST_F(CareerScenarioTest, AnEndlessDayAtHawaiiIsPlayedFromTheWorldMap) {
    MakeProfile("Lee")->seenTutorial = true;
    ShowMenu();
    Click("endlessGame");
    ASSERT_EQ(Shows(), C::LocationMapDialog);
    Click(Core()->AvailableLevels[0]->Name);
    ASSERT_TRUE(Started());
    ASSERT_TRUE(Started()->isFreePlay);

    // Five minutes of the plant, or up to the day's form if it comes first.
    const bool ended = PlayUntil([&] { return Shows() == C::EndOfGameDialog; }, 5.0);
    EXPECT_GT(player->loads, 0);
    EXPECT_GT(Core()->CurrentGame->Score, 0.0);
    if (ended) {
        ExpectSavedFileSound();
    }
}

}  // namespace
