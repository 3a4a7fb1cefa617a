// The game played as a player plays it: from the main menu through the day
// intro, the working day, the end-of-day form and Continue, and an endless
// day, with the profile's totals checked against the player's own count of
// what it loaded into trucks and the saved preferences file read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "ScriptedPlayer.h"
#include "dialogs/MenuScreensFixture.h"
#include "services/HighScores.h"
#include "services/Preferences.h"

namespace {

using namespace menu_test;
using scenario::ScriptedPlayer;
namespace fs = std::filesystem;

class CareerScenarioTest : public MenuScreensTest {
protected:
    void SetUp() override {
        MenuScreensTest::SetUp();
        player.emplace(*window);
    }
    void TearDown() override {
        player.reset();
        MenuScreensTest::TearDown();
    }

    std::shared_ptr<TheGameCoreObject> Core() const {
        return std::dynamic_pointer_cast<TheGameCoreObject>(window->Game);
    }
    bool OnPlant() const { return window->Currenthandler == window->Game; }

    // Runs frames, playing the plant every few frames and pressing the
    // default button of any other screen after a short look, until done()
    // holds or the game time runs out. Pounds loaded on days the profile
    // counted are added to won.
    bool PlayUntil(const std::function<bool()>& done, double gameMinutes) {
        const int limit = int(gameMinutes * 60.0 * 60.0);
        std::map<int32_t, int32_t> dayStart = player->delivered;
        int32_t counted = Counted();
        bool wasOnPlant = false;
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) {
                return true;
            }
            player->Frame();
            const bool onPlant = OnPlant();
            if (onPlant && !wasOnPlant && Core()->CurrentGame->Time < 100.0) {
                dayStart = player->delivered;
            }
            wasOnPlant = onPlant;
            if (onPlant) {
                if (!idle && frame % scenario::kLookEvery == 0) {
                    player->PlayPlant(*Core());
                }
            } else if (frame % 30 == 0) {
                player->PressDefaultButton();
            }
            if (Counted() != counted) {
                counted = Counted();
                for (const auto& [type, pounds] : player->delivered) {
                    won[type] += pounds - dayStart[type];
                }
                dayStart = player->delivered;
            }
        }
        return done();
    }
    // What the profile has counted as sorted, in pounds.
    static int32_t Counted() {
        const auto& p = SharedGameFunctions::CurrentProfile;
        return p ? p->sortedMetal + p->sortedPlastic + p->sortedGlass + p->sortedPaper : 0;
    }

    void ExpectSavedFileSound() {
        ASSERT_TRUE(fs::exists(PrefsFile()));
        EXPECT_FALSE(fs::exists(BadFile()));
        const std::string lint = "xmllint --noout '" + PrefsFile().string() + "' 2>&1";
        EXPECT_EQ(std::system(lint.c_str()), 0) << lint;
    }

    std::optional<ScriptedPlayer> player;
    std::map<int32_t, int32_t> won;
    // The player has walked away from the plant (it still answers dialogs).
    bool idle = false;
};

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
    SharedGameFunctions::UserProfiles.clear();
    SharedGameFunctions::CurrentProfile = nullptr;
    SharedGameFunctions::LoadPrefs();
    ASSERT_TRUE(SharedGameFunctions::CurrentProfile);
    EXPECT_EQ(SharedGameFunctions::CurrentProfile->ID, id);
    EXPECT_EQ(SharedGameFunctions::CurrentProfile->subLevel, 2);
    EXPECT_EQ(SharedGameFunctions::CurrentProfile->sortedMetal, metal);
    EXPECT_DOUBLE_EQ(SharedGameFunctions::CurrentProfile->Score, score);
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
