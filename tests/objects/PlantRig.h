#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FreshProgram.h"
#include "PlantPieces.h"
#include "core/TheGameCoreObject.h"
#include "dialogs/widgets/DialogButton.h"
#include "objects/CurrentGameSettings.h"
#include "objects/LevelObject.h"
#include "objects/SubLevelObject.h"
#include "objects/TrashItem.h"
#include "objects/TrashProcessor.h"
#include "platform/AudioTestFiles.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/base/Clock.h"
#include "platform/graphics/Graphics.h"
#include "platform/system/FolderItem.h"
#include "screens/ScreenHost.h"
#include "services/SharedGameFunctions.h"
#include "text/bitMapTextEnginev2.h"

// A gauge sheet: eleven 48 x 48 cells a row, three rows, each cell its own
// colour.
inline uint32_t GaugeColour(int cell, int row) {
    return platform::RGB(20 * cell, 60 + 80 * row, 9);
}

// The window the plant objects run in: a seeded random generator, a
// pointer the test puts where it wants, nothing else.
class RigHost : public ScreenHost {
public:
    explicit RigHost(uint64_t seed) { rng = std::make_unique<platform::Random>(seed); }

    int32_t pointerX = 400;
    int32_t pointerY = 300;
    // The exit code asked for (-1: none), and how often the loading cover
    // was shown and the frame loop paused and resumed.
    int quitCode = -1;
    int covers = 0;
    int pauses = 0;
    int resumes = 0;

    void SwitchHandler(std::shared_ptr<GameHandlerClass>, bool) override {}
    void returnToMainMenu() override {}
    int32_t PointerX() const override { return pointerX; }
    int32_t PointerY() const override { return pointerY; }
    void Quit(int code) override { quitCode = code; }
    void pauseUpdates() override { ++pauses; }
    void showLoadingCover() override { ++covers; }
    void resumeUpdates() override { ++resumes; }
};

// The game core recording every call the plant objects make back into it.
using RecordingGameCore = RecordingPlant<TheGameCoreObject>;

// The plant on the test back ends: a recording game core with both of its
// layers in a window of its own with a seeded random generator, the clock
// virtual (and well past the machine's start, as on a player's machine),
// sounds going to a recording mixer, the small font loaded, the preferences
// folder a scratch one. Each Frame moves
// the clock, runs the core's timers and composes the frame into an
// 800 x 600 picture, as the frame loop does.
class PlantRig : public ::testing::Test {
protected:
    // The plant's static background: one colour the probes can tell.
    static constexpr uint32_t kPlantColour = 0x2060A0;
    // The face of the plant's pause and skip buttons.
    static constexpr uint32_t kButtonColour = 0x606060;

    ScratchConfigHome configHome;
    std::shared_ptr<platform::RecordingAudioBackend> mixer =
        std::make_shared<platform::RecordingAudioBackend>();
    FreshProgram program{PlantBackends(mixer)};
    RigHost host{20240611};
    std::shared_ptr<RecordingGameCore> core = std::make_shared<RecordingGameCore>();
    platform::PicturePtr frame = platform::NewPicture(800, 600);
    AudioScratchFolder sounds;

    void SetUp() override {
        SharedGameFunctions::mainTextSmall =
            std::make_shared<bitMapTextEnginev2>(GeneratedFont("mainTextSmall.pwff"));
        ASSERT_EQ(SharedGameFunctions::mainTextSmall->ErrorMessage, "");
        // The plant's own buttons draw with the shared button faces.
        DialogButton::normalImage = FlatPicture(160, 40, kButtonColour, 0);
        DialogButton::defaultImage = FlatPicture(160, 40, kButtonColour, 0);
        core->Constructor(&host);
        // Each test places the plant objects it needs itself.
        core->UpdateAbleObjects.clear();
        core->Conveyers.clear();
        core->Machines.clear();
        core->Trucks.clear();
        core->StorageAreas.clear();
        core->WasteChute.reset();
        core->UpgradeButton.reset();
        // The head-up display's clock counts as just drawn, so a test's
        // first frames redraw only what the test itself changes.
        core->lastClockUpdate = double(platform::Clock::Ticks());
        core->createBackground();
        platform::Graphics plant = core->backgroundImage->GetGraphics();
        plant.ForeColor = kPlantColour;
        plant.FillRect(0, 0, 800, 600);
        core->UpdateBackground();
        // What the set-up called is not the test's.
        core->calls.clear();
    }

    void Frame(double ms) {
        platform::Clock::AdvanceMilliseconds(ms);
        core->TimerUpdate(ms);
        platform::Graphics g = frame->GetGraphics();
        core->UpdateForeground(g);
    }

    // Lets every object paint itself into the static background, as the
    // core's background pass does.
    void PaintStatic() {
        platform::Graphics plant = core->backgroundImage->GetGraphics();
        for (const auto& object : core->UpdateAbleObjects) {
            object->CreateBackground(plant);
        }
    }

    // Appends obj to the plant through the core, as the makers do.
    template <class T>
    std::shared_ptr<T> Add(std::shared_ptr<T> obj) {
        core->AppendUpdateableObject(obj);
        return obj;
    }

    // The objects of a class in the plant's list, in list order.
    template <class T>
    std::vector<std::shared_ptr<T>> Listed() const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& object : core->UpdateAbleObjects) {
            if (auto one = std::dynamic_pointer_cast<T>(object)) {
                found.push_back(one);
            }
        }
        return found;
    }
    bool IsListed(const NonTrashable* object) const {
        return ListHolds(core->UpdateAbleObjects, object);
    }

    // A washer or compactor as the plant lays them out.
    std::shared_ptr<TrashProcessor> Machine(int32_t type, int32_t left, int32_t top) {
        return Add(MakeMachine(type, left, top));
    }
    std::shared_ptr<TrashProcessor> Washer() { return Machine(MachineTypeWasher, 209, 74); }
    std::shared_ptr<TrashProcessor> Compactor() { return Machine(MachineTypeCompactor, 204, 285); }

    // A day at a location of the given bonus scale and item price.
    void PlayDay(double bonusValue, double itemPrice = 5.0) {
        location = LocationWithOneDay(bonusValue, itemPrice);
        core->CurrentGame->CurrentLevel = location->SubLevels[0];
    }
    std::shared_ptr<LevelObject> location;

    // A fixture sound that plays into the recording mixer.
    SoundEffectPtr Sound(const std::string& name) {
        return OpenAsSoundEffect(sounds.Wav(name, 40));
    }
    std::vector<std::string> Played() const { return mixer->CallsStartingWith("channel"); }
    // The names of the sounds started, in order.
    std::vector<std::string> SoundsPlayed() const { return SoundsStarted(*mixer); }
};
