#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FreshProgram.h"
#include "PlantPieces.h"
#include "objects/CurrentGameSettings.h"
#include "objects/PlantHost.h"
#include "objects/StorageObject.h"
#include "objects/TruckObject.h"
#include "platform/base/Clock.h"
#include "platform/base/Random.h"

// A plant of the test's own for the plant objects to stand in, in place of
// the game core: it keeps the running day's record, the object list, the
// trucks and shelves the test gives it, a seeded random generator and what
// the tutorial's questions answer, and does nothing else. The background
// cache exists only once the test gives it one.
class FakePlant : public PlantHost {
public:
    mutable CurrentGameSettings day;
    std::vector<std::shared_ptr<NonTrashable>> objects;
    std::vector<std::shared_ptr<TruckObject>> truckList;
    std::vector<std::shared_ptr<StorageObject>> shelfList;
    int32_t status = StatusPlaying;
    platform::Random random{20240611};
    // The tutorial's answers; events told while it runs are kept.
    bool tutorial = false;
    bool tutorialRules = false;
    int32_t tutorialPick = 0;
    bool clocks = true;
    std::vector<int32_t> tutorialEvents;
    // The plant sounds asked for, in order.
    std::vector<PlantSound> sounds;

    void IncrementScore(double, int32_t, int32_t, int32_t, const std::string&, bool) override {}
    void IncrementEcoPoints(int32_t, int32_t) override {}
    void decrementEcoPoints(int32_t, int32_t) override {}
    void EndGame(bool) override {}
    int32_t dayStatus() const override { return status; }
    CurrentGameSettings* runningDay() const override { return &day; }
    void playPlantSound(PlantSound sound) override { sounds.push_back(sound); }
    void DisplayToolTip(const std::string&, int32_t, int32_t) override {}
    std::shared_ptr<TrashableItem> CreateGarbage() override { return Garbage(GarbageTypeFood); }
    void AppendUpdateableObject(const std::shared_ptr<NonTrashable>& obj) override {
        obj->Host = this;
        objects.push_back(obj);
    }
    void Remove(const InGameItem* obj) override {
        for (size_t i = objects.size(); i > 0; --i) {
            if (objects[i - 1].get() == obj) {
                objects.erase(objects.begin() + std::ptrdiff_t(i - 1));
                return;
            }
        }
    }
    int32_t UpdateDropLocations(const std::shared_ptr<InGameItem>&) override { return 0; }
    const std::vector<std::shared_ptr<TruckObject>>& trucks() const override { return truckList; }
    const std::vector<std::shared_ptr<StorageObject>>& shelves() const override {
        return shelfList;
    }
    bool hasBackgroundCache() const override { return false; }
    platform::Graphics backgroundCacheGraphics() override {
        ADD_FAILURE() << "drawn into a background cache that does not exist";
        return scratch_->GetGraphics();
    }
    void DrawToBackground(const platform::PicturePtr&, int, int, bool) override {}
    void RefreshBackgroundRect(int, int, int, int) override {}
    void DrawTimeGauge(platform::Graphics&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                       int32_t) override {}
    void drawEcoMeter() override {}
    void DrawClockHand() override {}
    int32_t windowWidth() const override { return 800; }
    int32_t windowHeight() const override { return 600; }
    platform::Random& dice() override { return random; }
    bool tutorialRunning() const override { return tutorial; }
    bool tutorialRulesApply() const override { return tutorialRules; }
    int32_t tutorialMaterial() const override { return tutorialPick; }
    bool clocksRun() const override { return clocks; }
    void tellTutorial(int32_t event) override {
        if (tutorial) {
            tutorialEvents.push_back(event);
        }
    }

private:
    platform::PicturePtr scratch_ = platform::NewPicture(1, 1);
};

// The objects of a test in a fake plant that records every call they make
// back into it, on the test back ends with the clock virtual and the sounds
// going to a recording mixer. Each Frame moves the clock, steps the plant's
// objects from the last down and draws them, first up, into an 800 x 600
// frame of the plant's colour.
class FakePlantRig : public ::testing::Test {
protected:
    static constexpr uint32_t kPlantColour = 0x2060A0;

    std::shared_ptr<platform::RecordingAudioBackend> mixer =
        std::make_shared<platform::RecordingAudioBackend>();
    FreshProgram program{PlantBackends(mixer)};
    std::shared_ptr<RecordingPlant<FakePlant>> plant =
        std::make_shared<RecordingPlant<FakePlant>>();
    AudioScratchFolder sounds;
    std::shared_ptr<LevelObject> location;
    platform::PicturePtr frame = platform::NewPicture(800, 600);

    void Frame(double ms) {
        platform::Clock::AdvanceMilliseconds(ms);
        const std::vector<std::shared_ptr<NonTrashable>> stepped = plant->objects;
        for (size_t i = stepped.size(); i > 0; --i) {
            stepped[i - 1]->TimerUpdate(ms);
        }
        platform::Graphics g = frame->GetGraphics();
        g.ForeColor = kPlantColour;
        g.FillRect(0, 0, frame->Width(), frame->Height());
        for (const std::shared_ptr<NonTrashable>& object : plant->objects) {
            object->Drawforeground(g);
        }
    }
    bool IsListed(const NonTrashable* object) const { return ListHolds(plant->objects, object); }

    // Puts obj on the plant, as the makers do.
    template <class T>
    std::shared_ptr<T> Add(std::shared_ptr<T> obj) {
        plant->AppendUpdateableObject(obj);
        return obj;
    }
    std::shared_ptr<TrashProcessor> Washer() {
        return Add(MakeMachine(MachineTypeWasher, 209, 74));
    }
    std::shared_ptr<TrashProcessor> Compactor() {
        return Add(MakeMachine(MachineTypeCompactor, 204, 285));
    }
    // A day at a location of the given bonus scale and item price.
    void PlayDay(double bonusValue, double itemPrice = 5.0) {
        location = LocationWithOneDay(bonusValue, itemPrice);
        plant->day.CurrentLevel = location->SubLevels[0];
    }
    // A fixture sound that plays into the recording mixer.
    SoundEffectPtr Sound(const std::string& name) {
        return OpenAsSoundEffect(sounds.Wav(name, 40));
    }
    std::vector<std::string> SoundsPlayed() const { return SoundsStarted(*mixer); }
};
