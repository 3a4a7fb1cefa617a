#pragma once

// What the tests of the day's end, the dialog answers, the keys and the
// console share: the game core with its content in a window that records
// the screens it is asked for, a long-lived dialog host that records the
// dialogs shown on it, a music player that counts its stops, a profile of
// the test's own and a scratch preferences folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PlantRig.h"
#include "audio/MusicPlayerInterface.h"
#include "audio/iTunesController.h"
#include "dialogs/host/DialogHandler.h"
#include "objects/LevelObject.h"
#include "objects/SubLevelObject.h"
#include "objects/TruckObject.h"
#include "services/AwardObject.h"
#include "services/HighScores.h"
#include "services/UserProfileObject.h"

namespace day_end_test {

using C = DialogCodes;

// A window that switches at once where the real one fades, and keeps every
// switch, every return to the main menu and the exit code asked for.
class DayHost : public ScreenHost {
public:
    DayHost() { rng = std::make_unique<platform::Random>(5); }

    std::vector<std::pair<GameHandlerPtr, bool>> switches;
    int menus = 0;
    int quitCode = -1;
    int frameClockRestarts = 0;
    int frameFigureToggles = 0;

    void SwitchHandler(GameHandlerPtr handler, bool immediate) override {
        switches.emplace_back(handler, immediate);
        Currenthandler = std::move(handler);
    }
    void returnToMainMenu() override { ++menus; }
    int32_t PointerX() const override { return 400; }
    int32_t PointerY() const override { return 300; }
    void Quit(int code) override { quitCode = code; }
    void RestartFrameClock() override { ++frameClockRestarts; }
    void ToggleDisplayFrames() override { ++frameFigureToggles; }
};

// The long-lived dialog host: keeps each dialog shown with its data and
// takes its previous controller as ShowDialog does, building no screen.
class RecordingDialogs : public DialogHandler {
public:
    struct Shown {
        int32_t kind;
        platform::DictionaryPtr data;
    };
    std::vector<Shown> shown;

    void ShowDialog(int32_t kind, platform::DictionaryPtr data, GameHandlerPtr caller) override {
        shown.push_back({kind, data});
        WhichDialog = kind;
        tParamaters = data;
        PreviousHandler = caller ? caller : (Parent ? Parent->Currenthandler : nullptr);
    }
    std::vector<int32_t> Kinds() const {
        std::vector<int32_t> kinds;
        for (const Shown& s : shown) {
            kinds.push_back(s.kind);
        }
        return kinds;
    }
};

class CountingPlayer : public MusicPlayerInterface {
public:
    int stops = 0;
    void Stop() override {
        ++stops;
        MusicPlayerInterface::Stop();
    }
};

// The bridge to the player's music program, writing down its commands.
class RecordingBridge : public iTunesController {
public:
    std::vector<std::string> calls;
    void prevSong() override { calls.push_back("prevSong"); }
    void nextSong() override { calls.push_back("nextSong"); }
    void PlayPause() override { calls.push_back("PlayPause"); }
};

class DayEndRig : public ::testing::Test {
protected:
    ScratchConfigHome configHome;
    FreshProgram program;
    DayHost host;
    std::shared_ptr<RecordingGameCore> core = std::make_shared<RecordingGameCore>();
    std::shared_ptr<RecordingDialogs> dialogs = std::make_shared<RecordingDialogs>();
    std::shared_ptr<CountingPlayer> music = std::make_shared<CountingPlayer>();
    std::shared_ptr<UserProfileObject> profile = std::make_shared<UserProfileObject>();

    void SetUp() override {
        SharedGameFunctions::initateHighScores();
        // The plant's pause and skip buttons draw with the shared faces.
        DialogButton::normalImage = FlatPicture(160, 40, 0x606060, 0);
        DialogButton::defaultImage = FlatPicture(160, 40, 0x606060, 0);
        core->Constructor(&host);
        dialogs->Constructor(&host);
        host.Game = core;
        host.Dialogs = dialogs;
        host.Currenthandler = core;
        core->MusicPlayer = music;
        profile->Name = "Kim";
        profile->seenTutorial = true;
        profile->myAwards = platform::Dictionary::Create();
        SharedGameFunctions::UserProfiles.push_back(profile);
        SharedGameFunctions::CurrentProfile = profile;
        Saved();
    }

    SubLevelObject& Day(int location, int number) {
        return *core->AvailableLevels.at(size_t(location - 1))->SubLevels.at(size_t(number - 1));
    }
    // The core on a day as its set-up leaves it, without putting up its
    // first screen.
    void PlayOn(const std::shared_ptr<SubLevelObject>& day) {
        core->CurrentGame->Reset();
        core->CurrentGame->CurrentLevel = day;
    }
    void PlayOn(int location, int number) {
        PlayOn(core->AvailableLevels.at(size_t(location - 1))->SubLevels.at(size_t(number - 1)));
    }
    void PlayEndless() {
        auto day = std::make_shared<SubLevelObject>();
        day->isFreePlay = true;
        day->Level = core->AvailableLevels[0];
        PlayOn(day);
    }
    void AllTrucksGone() {
        for (const auto& truck : core->Trucks) {
            truck->Status = TruckStatusGone;
        }
    }
    // Whether the preferences were saved since the last look.
    bool Saved() {
        const auto file = configHome.Path() / "Pellworks" / "garbageGame.xml";
        const bool saved = std::filesystem::exists(file);
        std::filesystem::remove(file);
        return saved;
    }
    // The answer of a dialog as its host hands it to the game core.
    void Answer(int32_t kind, int32_t button, platform::DictionaryPtr data = nullptr) {
        auto r = std::make_shared<DialogResponse>();
        r->DialogID = kind;
        r->ButtonID = button;
        if (data) {
            r->Parameters = data;
        }
        core->DialogResponded(r);
    }
    std::vector<int32_t> ShownKinds() const { return dialogs->Kinds(); }
    // The dialog host the core made current last, when it is a new one.
    std::shared_ptr<DialogHandler> CurrentNewHost() const {
        const auto current = std::dynamic_pointer_cast<DialogHandler>(host.Currenthandler);
        return current == dialogs ? nullptr : current;
    }
};

}  // namespace day_end_test
