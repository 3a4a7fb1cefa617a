#pragma once

// What the scenario tests share: the menu's window with its game core, a
// scripted player on it, and the loop that plays frames until a condition
// holds, as a player who plays the plant (or follows the tutorial where one
// runs) and answers every other screen with its highlighted button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ScriptedPlayer.h"
#include "TutorialPlayer.h"
#include "dialogs/MenuScreensFixture.h"
#include "services/Preferences.h"

namespace scenario {

class ScenarioTest : public menu_test::MenuScreensTest {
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
    // counted are added to won. While idle the plant is left alone. watch,
    // when set, is called after every frame and every press.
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
            Watch();
            const bool onPlant = OnPlant();
            if (onPlant && !wasOnPlant && Core()->CurrentGame->Time < 100.0) {
                dayStart = player->delivered;
            }
            wasOnPlant = onPlant;
            if (onPlant) {
                if (!idle && frame % kLookEvery == 0) {
                    if (Core()->Tutorial) {
                        PlayTutorial(*player, *Core());
                    } else {
                        player->PlayPlant(*Core());
                    }
                    Watch();
                }
            } else if (frame % 30 == 0) {
                player->PressDefaultButton();
                Watch();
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
        namespace fs = std::filesystem;
        ASSERT_TRUE(fs::exists(PrefsFile()));
        EXPECT_FALSE(fs::exists(BadFile()));
        const std::string lint = "xmllint --noout '" + PrefsFile().string() + "' 2>&1";
        EXPECT_EQ(std::system(lint.c_str()), 0) << lint;
    }

    // The preferences file read back as the program reads it at start; the
    // current player as the file has it.
    static std::shared_ptr<UserProfileObject> ReadBackSavedPlayer() {
        SharedGameFunctions::UserProfiles.clear();
        SharedGameFunctions::CurrentProfile = nullptr;
        SharedGameFunctions::LoadPrefs();
        return SharedGameFunctions::CurrentProfile;
    }

    std::optional<ScriptedPlayer> player;
    std::map<int32_t, int32_t> won;
    std::function<void()> watch;
    // The player has walked away from the plant (it still answers dialogs).
    bool idle = false;

private:
    void Watch() {
        if (watch) {
            watch();
        }
    }
};

}  // namespace scenario
