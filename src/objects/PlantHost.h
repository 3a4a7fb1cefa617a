#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"

class CurrentGameSettings;
class InGameItem;
class NonTrashable;
class StorageObject;
class TrashableItem;
class TruckObject;
namespace platform {
class Random;
}

// The day's status: running, or past closing time.
constexpr int32_t StatusPlaying = 0;
constexpr int32_t StatusTimeUp = 1;

// What the plant and its objects report to a running tutorial.
constexpr int32_t TutorialEventStep = 0;
constexpr int32_t TutorialEventWasherLoaded = 8734659;
constexpr int32_t TutorialEventChuteUsed = 35462;
constexpr int32_t TutorialEventItemsPicked = 3984567;

// The sounds of the plant itself that an object may ask for.
enum class PlantSound { MadeSatisfaction, LostSatisfaction };

// What a plant object may ask of the plant it stands in: score, eco-points
// and the end of the day; the plant's sounds and its hint bubble; the garbage
// generator and the object list; the trucks and shelves it may hand lots to;
// the background cache and the head-up display's gauges; the running day's
// record, the window's size and the dice; and the tutorial's rules as plain
// questions. The game core is the one plant; the objects hold it through
// their Host and never see the core itself.
class PlantHost {
public:
    virtual ~PlantHost() = default;

    // Score and the end of the day.
    // Adds amount times the day's item price (times a multiplier in force)
    // plus bonus to the day's score, never below 0.
    virtual void IncrementScore(double amount, int32_t bonus, int32_t x, int32_t y,
                                const std::string& caption, bool showGain) = 0;
    // A satisfied customer counts towards an eco-point; an unsatisfied one
    // or wasted recyclables take one, flying from (x, y) to the meter.
    virtual void IncrementEcoPoints(int32_t x, int32_t y) = 0;
    virtual void decrementEcoPoints(int32_t x, int32_t y) = 0;
    // Ends the day: at once, or once the last truck has left.
    virtual void EndGame(bool immediate) = 0;
    // StatusPlaying while the day runs, StatusTimeUp from closing time.
    virtual int32_t dayStatus() const = 0;
    // The running day's record; nothing before the plant has one.
    virtual CurrentGameSettings* runningDay() const = 0;

    // Sounds and hints.
    virtual void playPlantSound(PlantSound sound) = 0;
    // Shows the hint bubble with text at the pointer.
    virtual void DisplayToolTip(const std::string& text, int32_t x, int32_t y) = 0;

    // The objects on the plant.
    // The next conveyer item, as good as new, never nothing.
    virtual std::shared_ptr<TrashableItem> CreateGarbage() = 0;
    // Hands obj to the plant and appends it at the end of the object list.
    virtual void AppendUpdateableObject(const std::shared_ptr<NonTrashable>& obj) = 0;
    // Takes the last occurrence of obj out of the list; nothing when absent.
    virtual void Remove(const InGameItem* obj) = 0;
    // Lights the drop ring of every object that would take item (no item:
    // the first carried one) and answers how many would.
    virtual int32_t UpdateDropLocations(const std::shared_ptr<InGameItem>& item) = 0;
    // The trucks at the loading bays, top to bottom, and the shelves.
    virtual const std::vector<std::shared_ptr<TruckObject>>& trucks() const = 0;
    virtual const std::vector<std::shared_ptr<StorageObject>>& shelves() const = 0;

    // Drawing.
    // Whether the background cache exists yet; before it does, nothing may
    // be drawn into it.
    virtual bool hasBackgroundCache() const = 0;
    // Draws into the background cache; only while it exists.
    virtual platform::Graphics backgroundCacheGraphics() = 0;
    // Draws pic into the cache, first restoring its rectangle from the
    // static background when restoreFirst is set.
    virtual void DrawToBackground(const platform::PicturePtr& pic, int x, int y,
                                  bool restoreFirst) = 0;
    // Copies a rectangle of the static background onto the cache.
    virtual void RefreshBackgroundRect(int x, int y, int w, int h) = 0;
    // Draws one w x h cell of the time gauge at (x, y): the cell of the
    // elapsed tenth, from the row of the style (0, 1 or 2).
    virtual void DrawTimeGauge(platform::Graphics& g, int32_t x, int32_t y, int32_t w, int32_t h,
                               int32_t elapsed, int32_t total, int32_t style) = 0;
    // The head-up display's eco meter and day clock, drawn again.
    virtual void drawEcoMeter() = 0;
    virtual void DrawClockHand() = 0;

    // The window and the dice.
    // The window's size: the game's fixed screen while there is no window.
    virtual int32_t windowWidth() const = 0;
    virtual int32_t windowHeight() const = 0;
    // The program's one random generator.
    virtual platform::Random& dice() = 0;

    // The tutorial.
    // A tutorial day's guide is running.
    virtual bool tutorialRunning() const = 0;
    // The tutorial's pick and drop rules apply.
    virtual bool tutorialRulesApply() const = 0;
    // The material the tutorial lets be picked, which its customer wants;
    // asked only while it runs.
    virtual int32_t tutorialMaterial() const = 0;
    // The day's and the parked trucks' clocks run: always, but on a
    // tutorial day only while its guide lets them.
    virtual bool clocksRun() const = 0;
    // Tells a running tutorial that something happened (a TutorialEvent
    // code); nothing without one.
    virtual void tellTutorial(int32_t event) = 0;
};
