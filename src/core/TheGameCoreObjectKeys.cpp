// The game core's keys, its pause and skip buttons, and the developer
// console that testers open from the keyboard.
#include <vector>

#include "audio/MusicPlayerInterface.h"
#include "audio/iTunesController.h"
#include "core/TheGameCoreObject.h"
#include "core/cheatWindow.h"
#include "diagnostics/BuildSettings.h"
#include "dialogs/host/DialogHandler.h"
#include "dialogs/widgets/DialogButton.h"
#include "objects/BonusItem.h"
#include "objects/CurrentGameSettings.h"
#include "objects/LevelObject.h"
#include "objects/SubLevelObject.h"
#include "objects/TruckObject.h"
#include "platform/base/RuntimeException.h"
#include "platform/base/Text.h"
#include "platform/data/Dictionary.h"
#include "screens/ScreenHost.h"
#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"
#include "text/bitMapTextEnginev2.h"

namespace {

const std::string kBackspace(1, char(8));
const std::string kEscape(1, char(27));

// A digit's value, anything else 0.
int32_t DigitValue(char32_t c) {
    return c >= U'0' && c <= U'9' ? int32_t(c - U'0') : 0;
}

// The console's multiplier: a bonus in force for 30 s of the day, its
// caption drawn where a picked-up multiplier's stands.
std::shared_ptr<BonusItem> ConsoleMultiplier(int32_t value) {
    auto bonus = std::make_shared<BonusItem>();
    bonus->Type = BonusTypeMultiplier;
    bonus->Name = "multiplier: x" + std::to_string(value);
    bonus->MultiplierValue = value;
    bonus->ValidTimePeriod = 30000;
    return bonus;
}

// The pause screen on the long-lived host, answering to the current
// controller (the game core), with a cross-fade.
void OpenPauseScreen(ScreenHost* window) {
    if (window && window->Dialogs) {
        window->Dialogs->ShowDialog(DialogCodes::PauseDialog, nullptr, nullptr);
        window->SwitchHandler(window->Dialogs, false);
    }
}

}  // namespace

bool TheGameCoreObject::Event_handleKeyDown(const std::string& key) {
    cheatlogin += key;
    if (key == kBackspace) {
        cheatlogin.clear();
    }
    const std::string code = BuildSettings::ConsoleCode();
    if (!code.empty() && platform::EqualsIgnoreCase(cheatlogin, code)) {
        runConsole();
        return false;
    }
    if (key == kEscape) {
        OpenPauseScreen(Parent);
        return false;
    }
    const auto& profile = SharedGameFunctions::CurrentProfile;
    if (!profile || !profile->useiTunes || !MusicPlayer || !MusicPlayer->myiTunes) {
        return false;
    }
    iTunesController& player = *MusicPlayer->myiTunes;
    if (key == ",") {
        player.prevSong();
    } else if (key == ".") {
        player.nextSong();
    } else if (key == "/") {
        player.PlayPause();
    }
    return false;
}

void TheGameCoreObject::Event_handleMouseUp(int32_t x, int32_t y) {
    if (pauseButton && pauseButton->isWithin(x, y)) {
        pauseButton->MouseUP(x, y);
        OpenPauseScreen(Parent);
        return;
    }
    if (Tutorial && skipButton && skipButton->isWithin(x, y)) {
        skipButton->MouseUP(x, y);
        // Out of use on the spot: no drive-out, no customer counted.
        for (size_t t = 0; t < 3 && t < Trucks.size(); ++t) {
            if (Trucks[t]->Status != TruckStatusGone) {
                Trucks[t]->Status = TruckStatusGone;
            }
        }
        EndGame(false);
    }
}

// Asks for a command in the console window and carries it out. The plant
// stands still while the window is open, and the next frame does not count
// that time.
void TheGameCoreObject::runConsole() {
    std::string command;
    {
        cheatWindow console;
        command = console.getCheatCode();
    }
    if (Parent) {
        Parent->RestartFrameClock();
    }
    runConsoleCommand(command);
}

void TheGameCoreObject::runConsoleCommand(const std::string& command) {
    using platform::EqualsIgnoreCase;
    CurrentGameSettings& game = platform::NotNil(CurrentGame, "no running day");
    const auto& profile = SharedGameFunctions::CurrentProfile;
    const auto day = game.CurrentLevel;

    if (EqualsIgnoreCase(command, "displayframes")) {
        if (Parent) {
            Parent->ToggleDisplayFrames();
        }
    } else if (EqualsIgnoreCase(command, "moretime")) {
        game.Time = 0.0;
    } else if (EqualsIgnoreCase(command, "notime")) {
        if (day) {
            game.Time = day->Time;
        }
    } else if (EqualsIgnoreCase(command, "trucksleave")) {
        // Only the status: each truck's own update finishes the drive-out.
        for (size_t t = 0; t < 3 && t < Trucks.size(); ++t) {
            if (Trucks[t]->Status != TruckStatusGone) {
                Trucks[t]->Status = TruckStatusLeaving;
            }
        }
    } else if (EqualsIgnoreCase(command, "m2") || EqualsIgnoreCase(command, "m4") ||
               EqualsIgnoreCase(command, "m10")) {
        const auto bonus = ConsoleMultiplier(std::stoi(command.substr(1)));
        game.CurrentBonus = bonus;
        game.CurrentBonusEndTime = game.Time + bonus->ValidTimePeriod;
        DrawMultiplierCaption();
    } else if (EqualsIgnoreCase(command, "rAwards")) {
        if (profile) {
            profile->myAwards = platform::Dictionary::Create();
        }
    } else if (EqualsIgnoreCase(command, "aSat")) {
        game.ecoPointBreak = 9;
        IncrementEcoPoints(-1, -1);
    } else if (EqualsIgnoreCase(command, "rSat")) {
        decrementEcoPoints(-1, -1);
    } else if (EqualsIgnoreCase(command, "uScore")) {
        IncrementScore(0.0, 2000, -1, -1, "", true);
    } else if (EqualsIgnoreCase(command, "rTutorial")) {
        if (!profile) {
            return;
        }
        profile->seenTutorial = false;
        EndGame(false);
        const int32_t level = profile->Level;
        const int32_t dayIndex = profile->subLevel;
        if (level >= 0 && size_t(level) < AvailableLevels.size() && dayIndex >= 0 &&
            size_t(dayIndex) < AvailableLevels[size_t(level)]->SubLevels.size()) {
            StartGame(AvailableLevels[size_t(level)]->SubLevels[size_t(dayIndex)]);
        }
    } else {
        const std::vector<char32_t> chars = platform::CodePoints(command);
        if (chars.size() < 5) {
            return;
        }
        std::string head;
        for (size_t i = 0; i < 5; ++i) {
            platform::AppendUtf8(head, chars[i]);
        }
        if (!EqualsIgnoreCase(head, "level")) {
            return;
        }
        const int32_t location = (chars.size() > 5 ? DigitValue(chars[5]) : 0) + 1;
        const int32_t dayIndex = (chars.size() > 6 ? DigitValue(chars[6]) : 0) + 1;
        // Digits past the last location or day name no day: nothing starts.
        if (size_t(location) >= AvailableLevels.size() ||
            size_t(dayIndex) >= AvailableLevels[size_t(location)]->SubLevels.size()) {
            return;
        }
        StartGame(AvailableLevels[size_t(location)]->SubLevels[size_t(dayIndex)]);
    }
}
