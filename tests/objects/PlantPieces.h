#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/SoundEffectObject.h"
#include "objects/LevelObject.h"
#include "objects/NonTrashable.h"
#include "objects/PlantHost.h"
#include "objects/ProcessedTrashObject.h"
#include "objects/StorageObject.h"
#include "objects/SubLevelObject.h"
#include "objects/TrashItem.h"
#include "objects/TrashProcessor.h"
#include "objects/TruckObject.h"
#include "platform/AudioTestFiles.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/system/FolderItem.h"

// What the tests of the plant objects are made of, whatever plant the
// objects stand in: scratch folders, the recording of the calls back into
// the plant, fixture pictures, garbage, lots, machines and days.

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

// One call a plant object made back into its plant: the call written out
// with its arguments, and the picture or object it was handed, if any.
struct CoreCall {
    std::string text;
    const void* object = nullptr;
};

// A plant that writes down every call the plant objects make back into it,
// in order, and then does what the plant Base does: the game core
// (RecordingGameCore) or the small fake plant (FakePlant.h). CreateGarbage
// and UpdateDropLocations answer from their scripts while these hold
// something.
template <class Base>
class RecordingPlant : public Base {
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
        Base::DrawToBackground(pic, x, y, restoreFirst);
    }
    void RefreshBackgroundRect(int x, int y, int w, int h) override {
        note("RefreshBackgroundRect(" + numbers({x, y, w, h}) + ")");
        Base::RefreshBackgroundRect(x, y, w, h);
    }
    std::shared_ptr<TrashableItem> CreateGarbage() override {
        note("CreateGarbage()");
        if (scriptedGarbage.empty()) {
            return Base::CreateGarbage();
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
        Base::IncrementScore(amount, bonus, x, y, caption, showGain);
    }
    int32_t UpdateDropLocations(const std::shared_ptr<InGameItem>& item) override {
        note(item ? "UpdateDropLocations(item)" : "UpdateDropLocations(nil)", item.get());
        const int32_t count = Base::UpdateDropLocations(item);
        if (scriptedDropCounts.empty()) {
            return count;
        }
        const int32_t scripted = scriptedDropCounts.front();
        scriptedDropCounts.pop_front();
        return scripted;
    }
    void EndGame(bool immediate) override {
        note("EndGame(" + flag(immediate) + ")");
        Base::EndGame(immediate);
    }
    void IncrementEcoPoints(int32_t x, int32_t y) override {
        note("IncrementEcoPoints(" + numbers({x, y}) + ")");
        Base::IncrementEcoPoints(x, y);
    }
    void Remove(const InGameItem* obj) override {
        note("Remove()", obj);
        Base::Remove(obj);
    }
    void drawEcoMeter() override {
        note("drawEcoMeter()");
        Base::drawEcoMeter();
    }
    void DrawClockHand() override {
        note("DrawClockHand()");
        Base::DrawClockHand();
    }
    void DrawTimeGauge(platform::Graphics& g, int32_t x, int32_t y, int32_t w, int32_t h,
                       int32_t elapsed, int32_t total, int32_t style) override {
        note("DrawTimeGauge(" + numbers({x, y, w, h, elapsed, total, style}) + ")");
        Base::DrawTimeGauge(g, x, y, w, h, elapsed, total, style);
    }
    void DisplayToolTip(const std::string& text, int32_t x, int32_t y) override {
        note("DisplayToolTip(\"" + text + "\", " + numbers({x, y}) + ")");
        Base::DisplayToolTip(text, x, y);
    }
    void AppendUpdateableObject(const std::shared_ptr<NonTrashable>& obj) override {
        note("AppendUpdateableObject()", obj.get());
        Base::AppendUpdateableObject(obj);
    }
    void decrementEcoPoints(int32_t x, int32_t y) override {
        note("decrementEcoPoints(" + numbers({x, y}) + ")");
        Base::decrementEcoPoints(x, y);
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

// The test back ends for a plant: the mixer given, the clock virtual and
// well past the machine's start, as on a player's machine.
inline platform::BackendChoice PlantBackends(std::shared_ptr<platform::AudioBackend> mixer) {
    platform::BackendChoice choice = TestBackendsWith(std::move(mixer));
    choice.clockStart = 10'000'000;
    return choice;
}

// A washer or compactor as the plant lays them out.
inline std::shared_ptr<TrashProcessor> MakeMachine(int32_t type, int32_t left, int32_t top) {
    auto machine = std::make_shared<TrashProcessor>();
    machine->MachineType = type;
    machine->Left = left;
    machine->Top = top;
    machine->Width = type == MachineTypeWasher ? 90 : 100;
    machine->Height = type == MachineTypeWasher ? 180 : 200;
    machine->ProcessingTime = type == MachineTypeWasher ? 8000.0 : 3000.0;
    machine->Name = type == MachineTypeWasher ? "Trash Washer" : "Trash Compactor";
    return machine;
}

// A location of the given bonus scale with one day of the given item price
// and a career day's length, so that closing time is far. The location
// holds the day; the day knows its location only weakly.
inline std::shared_ptr<LevelObject> LocationWithOneDay(double bonusValue, double itemPrice) {
    auto location = std::make_shared<LevelObject>();
    location->BonusValue = bonusValue;
    auto day = std::make_shared<SubLevelObject>();
    day->Level = location;
    day->itemPrice = itemPrice;
    day->Time = 240000.0;
    location->SubLevels.push_back(day);
    return location;
}

// The names of the sounds the mixer was told to start, in order.
inline std::vector<std::string> SoundsStarted(const platform::RecordingAudioBackend& mixer) {
    std::vector<std::string> played;
    for (const std::string& line : mixer.CallsStartingWith("channel")) {
        if (line.find(" play ") != std::string::npos) {
            played.push_back(line.substr(line.find(" play ") + 6));
        }
    }
    return played;
}

// The truck of one of the plant's three loading bays (0 the top one) as the
// plant lays them out, 330 x 250, out of use; and one of its three shelves
// (0 the lowest), 120 x 58.
inline std::shared_ptr<TruckObject> BayTruck(int bay) {
    static constexpr int32_t kTops[3] = {60, 208, 359};
    static constexpr int32_t kWalls[3] = {524, 531, 542};
    static constexpr int32_t kOverlapBottom[3] = {102, 99, 0};
    auto truck = std::make_shared<TruckObject>();
    truck->Name = "Truck";
    truck->Width = 330;
    truck->Height = 250;
    truck->ID = bay;
    truck->Top = kTops[bay];
    truck->LeftHandWall = kWalls[bay];
    truck->Left = kWalls[bay] + 330;
    truck->OverLapTop = bay == 0 ? 0 : kOverlapBottom[bay - 1];
    truck->OverLapBottom = kOverlapBottom[bay];
    truck->overlapBottomY = 250 - kOverlapBottom[bay];
    truck->AcceptedType = -1;
    truck->Status = TruckStatusGone;
    return truck;
}

inline std::shared_ptr<StorageObject> Shelf(int index) {
    static constexpr int32_t kShelfTops[3] = {427, 360, 293};
    auto shelf = std::make_shared<StorageObject>();
    shelf->Name = "Storage " + std::to_string(index);
    shelf->Left = 421;
    shelf->Top = kShelfTops[index];
    shelf->Width = 120;
    shelf->Height = 58;
    return shelf;
}

// Whether the plant's object list holds object.
inline bool ListHolds(const std::vector<std::shared_ptr<NonTrashable>>& list,
                      const NonTrashable* object) {
    for (const auto& listed : list) {
        if (listed.get() == object) {
            return true;
        }
    }
    return false;
}
