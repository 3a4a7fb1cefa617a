// The game played as a player plays it: from the main menu through the day
// intro, the working day, the end-of-day form and Continue, and an endless
// day, with the profile's totals checked against the player's own count of
// what it loaded into trucks and the saved preferences file read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ScenarioFixture.h"
#include "services/HighScores.h"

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

TEST_F(CareerScenarioTest, AnEndlessDayIsPlayedToItsFormAndItsScoreEnteredInTheEndlessTable) {
    MakeProfile("Lee")->seenTutorial = true;
    ShowMenu();
    Click("endlessGame");
    ASSERT_EQ(Shows(), C::LocationMapDialog);
    Click(Core()->AvailableLevels[0]->Name);
    ASSERT_TRUE(Started());
    ASSERT_TRUE(Started()->isFreePlay);

    // Four minutes of the plant, then the player walks away: the trucks
    // leave short until the last eco-point is gone and the form opens.
    ASSERT_FALSE(PlayUntil([&] { return Shows() == C::EndOfGameDialog; }, 4.0))
        << "the day ended while the player was still at work";
    EXPECT_GT(player->loads, 0);
    const int32_t score = platform::toInt(Core()->CurrentGame->Score);
    ASSERT_TRUE(SharedGameFunctions::isHighScore(score, true)) << "score " << score;
    idle = true;
    ASSERT_TRUE(PlayUntil([&] { return Shows() == C::EndOfGameDialog; }, 20.0))
        << Core()->CurrentGame->ecoPoints << " eco-points left";
    EXPECT_EQ(platform::toInt(Core()->CurrentGame->Score), score);
    ExpectSavedFileSound();

    // Continue asks for the name (the player's, as it stands), Done enters
    // it and shows the tables.
    ASSERT_TRUE(PlayUntil([&] { return Shows() == C::HighScoresDialog; }, 1.0))
        << "stuck on dialog " << Shows();
    ExpectSavedFileSound();
    SharedGameFunctions::initateHighScores();
    SharedGameFunctions::LoadPrefs();
    const auto& table = SharedGameFunctions::highScoreEndless;
    const auto row = std::find_if(table.begin(), table.end(), [&](const auto& line) {
        return line->Name == "Lee" && line->Score == score;
    });
    EXPECT_NE(row, table.end()) << "no row for Lee with " << score;
    for (const auto& line : SharedGameFunctions::highScoreCareer) {
        EXPECT_NE(line->Name, "Lee") << "the endless score went into the career table";
    }
}

}  // namespace
