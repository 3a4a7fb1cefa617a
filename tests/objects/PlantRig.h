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
#include "core/TheGameCoreObject.h"
#include "dialogs/widgets/DialogButton.h"
#include "objects/CurrentGameSettings.h"
#include "objects/LevelObject.h"
#include "objects/SubLevelObject.h"
#include "objects/TrashItem.h"
#include "objects/TrashProcessor.h"
#include "platform/AudioTestFiles.h"
#include "platform/Clock.h"
#include "platform/FolderItem.h"
#include "platform/Graphics.h"
#include "platform/RecordingAudioBackend.h"
#include "screens/ScreenHost.h"
#include "services/SharedGameFunctions.h"
#include "text/bitMapTextEnginev2.h"

// A preferences folder of the test's own ($XDG_CONFIG_HOME) for as long
// as it lives: what the game saves never reaches the player's folder.
class ScratchConfigHome {
public:
    ScratchConfigHome() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sorto-plant-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
            old_ = old;
        }
        ::setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
    }
    ~ScratchConfigHome() {
        if (old_) {
            ::setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchConfigHome(const ScratchConfigHome&) = delete;
    ScratchConfigHome& operator=(const ScratchConfigHome&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    std::optional<std::string> old_;
};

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

// One call a plant object made back into the game core: the call written out
// with its arguments, and the picture or object it was handed, if any.
struct CoreCall {
    std::string text;
    const void* object = nullptr;
};

// The game core's shell that writes down every call the plant objects make
// back into it, in order, and then does what the shell does. CreateGarbage
// and UpdateDropLocations answer from their scripts while these hold
// something.
class RecordingGameCore : public TheGameCoreObject {
public:
    std::vector<CoreCall> calls;
    std::deque<std::shared_ptr<TrashableItem>> scriptedGarbage;
    std::deque<int32_t> scriptedDropCounts;

    // The texts of the calls that begin with prefix, in order.
    std::vector<std::string> Calls(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const CoreCall& call : calls) {
            if (call.text.rfind(prefix, 0) == 0) {
                found.push_back(call.text);
            }
        }
        return found;
    }
    // The objects handed over with the calls that begin with prefix.
    std::vector<const void*> Objects(const std::string& prefix) const {
        std::vector<const void*> found;
        for (const CoreCall& call : calls) {
            if (call.text.rfind(prefix, 0) == 0) {
                found.push_back(call.object);
            }
        }
        return found;
    }

    void DrawToBackground(const platform::PicturePtr& pic, int x, int y,
                          bool restoreFirst) override {
        note("DrawToBackground(" + std::to_string(x) + ", " + std::to_string(y) + ", " +
                 flag(restoreFirst) + ")",
             pic.get());
        TheGameCoreObject::DrawToBackground(pic, x, y, restoreFirst);
    }
    void RefreshBackgroundRect(int x, int y, int w, int h) override {
        note("RefreshBackgroundRect(" + numbers({x, y, w, h}) + ")");
        TheGameCoreObject::RefreshBackgroundRect(x, y, w, h);
    }
    std::shared_ptr<TrashableItem> CreateGarbage() override {
        note("CreateGarbage()");
        if (scriptedGarbage.empty()) {
            return TheGameCoreObject::CreateGarbage();
        }
        std::shared_ptr<TrashableItem> item = scriptedGarbage.front();
        scriptedGarbage.pop_front();
        return item;
    }
    void IncrementScore(double amount, int32_t bonus, int32_t x, int32_t y,
                        const std::string& caption, bool showGain) override {
        char written[32];
        std::snprintf(written, sizeof written, "%g", amount);
        note("IncrementScore(" + std::string(written) + ", " + numbers({bonus, x, y}) + ", \"" +
             caption + "\", " + flag(showGain) + ")");
        TheGameCoreObject::IncrementScore(amount, bonus, x, y, caption, showGain);
    }
    int32_t UpdateDropLocations(const std::shared_ptr<InGameItem>& item) override {
        note(item ? "UpdateDropLocations(item)" : "UpdateDropLocations(nil)", item.get());
        const int32_t count = TheGameCoreObject::UpdateDropLocations(item);
        if (scriptedDropCounts.empty()) {
            return count;
        }
        const int32_t scripted = scriptedDropCounts.front();
        scriptedDropCounts.pop_front();
        return scripted;
    }
    void EndGame(bool immediate) override {
        note("EndGame(" + flag(immediate) + ")");
        TheGameCoreObject::EndGame(immediate);
    }
    std::string GarbageTypeAsString(int32_t type) override {
        note("GarbageTypeAsString(" + std::to_string(type) + ")");
        return TheGameCoreObject::GarbageTypeAsString(type);
    }
    void IncrementEcoPoints(int32_t x, int32_t y) override {
        note("IncrementEcoPoints(" + numbers({x, y}) + ")");
        TheGameCoreObject::IncrementEcoPoints(x, y);
    }
    void Remove(const InGameItem* obj) override {
        note("Remove()", obj);
        TheGameCoreObject::Remove(obj);
    }
    void drawEcoMeter() override {
        note("drawEcoMeter()");
        TheGameCoreObject::drawEcoMeter();
    }
    void DrawClockHand() override {
        note("DrawClockHand()");
        TheGameCoreObject::DrawClockHand();
    }
    void DrawTimeGauge(platform::Graphics& g, int32_t x, int32_t y, int32_t w, int32_t h,
                       int32_t elapsed, int32_t total, int32_t style) override {
        note("DrawTimeGauge(" + numbers({x, y, w, h, elapsed, total, style}) + ")");
        TheGameCoreObject::DrawTimeGauge(g, x, y, w, h, elapsed, total, style);
    }
    void DisplayToolTip(const std::string& text, int32_t x, int32_t y) override {
        note("DisplayToolTip(\"" + text + "\", " + numbers({x, y}) + ")");
        TheGameCoreObject::DisplayToolTip(text, x, y);
    }
    std::string GarbageColorAsString(int32_t type) override {
        note("GarbageColorAsString(" + std::to_string(type) + ")");
        return TheGameCoreObject::GarbageColorAsString(type);
    }
    void AppendUpdateableObject(const NonTrashablePtr& obj) override {
        note("AppendUpdateableObject()", obj.get());
        TheGameCoreObject::AppendUpdateableObject(obj);
    }
    void decrementEcoPoints(int32_t x, int32_t y) override {
        note("decrementEcoPoints(" + numbers({x, y}) + ")");
        TheGameCoreObject::decrementEcoPoints(x, y);
    }

private:
    void note(std::string text, const void* object = nullptr) {
        calls.push_back({std::move(text), object});
    }
    static std::string flag(bool value) { return value ? "true" : "false"; }
    static std::string numbers(std::initializer_list<int32_t> values) {
        std::string text;
        for (int32_t value : values) {
            text += (text.empty() ? "" : ", ") + std::to_string(value);
        }
        return text;
    }
};

// Pictures the tests make: a flat colour, with a mask of one level.
inline platform::PicturePtr FlatPicture(int width, int height, uint32_t colour, int mask = -1) {
    platform::PicturePtr picture = platform::NewPicture(width, height);
    platform::Graphics g = picture->GetGraphics();
    g.ForeColor = colour;
    g.FillRect(0, 0, width, height);
    if (mask >= 0) {
        platform::Graphics m = picture->MaskGraphics();
        m.ForeColor = platform::RGB(mask, mask, mask);
        m.FillRect(0, 0, width, height);
    }
    return picture;
}

// What a picture of colour src drawn through mask level m over dst gives.
inline uint32_t Blend(uint32_t src, uint32_t dst, int m) {
    auto channel = [m](int s, int d) { return int((s * (255 - m) + d * m) / 255.0 + 0.5); };
    return platform::RGB(channel(platform::RedOf(src), platform::RedOf(dst)),
                         channel(platform::GreenOf(src), platform::GreenOf(dst)),
                         channel(platform::BlueOf(src), platform::BlueOf(dst)));
}

// Two colours that differ by at most tolerance in every channel.
inline ::testing::AssertionResult ColourNear(uint32_t actual, uint32_t expected,
                                             int tolerance = 2) {
    const int diffs[] = {platform::RedOf(actual) - platform::RedOf(expected),
                         platform::GreenOf(actual) - platform::GreenOf(expected),
                         platform::BlueOf(actual) - platform::BlueOf(expected)};
    for (int diff : diffs) {
        if (diff > tolerance || -diff > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "%06X is not near %06X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

// The fonts the build makes, beside the test's folder as beside the game's.
inline platform::FolderItem GeneratedFont(const std::string& name) {
    return platform::FolderItem::ExecutableFile()
        .Parent()
        .Parent()
        .Child("Resources")
        .Child("fonts")
        .Child(name);
}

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

    static platform::BackendChoice RigBackends(std::shared_ptr<platform::AudioBackend> mixer) {
        platform::BackendChoice choice = TestBackendsWith(std::move(mixer));
        choice.clockStart = 10'000'000;
        return choice;
    }

    ScratchConfigHome configHome;
    std::shared_ptr<platform::RecordingAudioBackend> mixer =
        std::make_shared<platform::RecordingAudioBackend>();
    FreshProgram program{RigBackends(mixer)};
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
        for (const auto& listed : core->UpdateAbleObjects) {
            if (listed.get() == object) {
                return true;
            }
        }
        return false;
    }

    // A washer or compactor as the plant lays them out.
    std::shared_ptr<TrashProcessor> Machine(int32_t type, int32_t left, int32_t top) {
        auto machine = std::make_shared<TrashProcessor>();
        machine->MachineType = type;
        machine->Left = left;
        machine->Top = top;
        machine->Width = type == MachineTypeWasher ? 90 : 100;
        machine->Height = type == MachineTypeWasher ? 180 : 200;
        machine->ProcessingTime = type == MachineTypeWasher ? 8000.0 : 3000.0;
        machine->Name = type == MachineTypeWasher ? "Trash Washer" : "Trash Compactor";
        return Add(machine);
    }
    std::shared_ptr<TrashProcessor> Washer() { return Machine(MachineTypeWasher, 209, 74); }
    std::shared_ptr<TrashProcessor> Compactor() { return Machine(MachineTypeCompactor, 204, 285); }

    // A day at a location of the given bonus scale and item price.
    void PlayDay(double bonusValue, double itemPrice = 5.0) {
        location = std::make_shared<LevelObject>();
        location->BonusValue = bonusValue;
        auto day = std::make_shared<SubLevelObject>();
        day->Level = location;
        day->itemPrice = itemPrice;
        day->Time = 240000.0;  // a career day's length: closing time is far
        location->SubLevels.push_back(day);
        core->CurrentGame->CurrentLevel = day;
    }
    std::shared_ptr<LevelObject> location;

    // A fixture sound that plays into the recording mixer.
    SoundEffectPtr Sound(const std::string& name) {
        return OpenAsSoundEffect(sounds.Wav(name, 40));
    }
    std::vector<std::string> Played() const { return mixer->CallsStartingWith("channel"); }
    // The names of the sounds started, in order.
    std::vector<std::string> SoundsPlayed() const {
        std::vector<std::string> played;
        for (const std::string& line : Played()) {
            if (line.find(" play ") != std::string::npos) {
                played.push_back(line.substr(line.find(" play ") + 6));
            }
        }
        return played;
    }
};

// Garbage of a material and a lot, with pictures of the given size.
inline std::shared_ptr<TrashItem> Garbage(int32_t type, int width = 40, int height = 40) {
    auto item = std::make_shared<TrashItem>();
    item->Type = type;
    item->Image = FlatPicture(width, height, 0x808080);
    item->Width = width;
    item->Height = height;
    return item;
}

inline std::shared_ptr<ProcessedTrashObject> Lot(int32_t type, bool compacted, int32_t weight = 1,
                                                 int width = 60, int height = 40) {
    auto lot = std::make_shared<ProcessedTrashObject>();
    lot->Type = type;
    lot->isCompacted = compacted;
    lot->Weight = weight;
    lot->Image = FlatPicture(width, height, 0x40C040);
    lot->Width = width;
    lot->Height = height;
    return lot;
}
