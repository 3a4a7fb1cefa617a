#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/SoundEffectObject.h"
#include "objects/NonTrashable.h"
#include "objects/PlantHost.h"
#include "platform/base/Random.h"
#include "platform/data/Dictionary.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/system/FolderItem.h"
#include "screens/GameHandlerClass.h"

class AwardObject;
class BonusItem;
class ConveyerObject;
class CurrentGameSettings;
class DialogButton;
class InGameItem;
class LevelObject;
class NonRecyclableChuteObject;
class StorageObject;
class SubLevelObject;
class TrashableItem;
class TrashItem;
class TrashProcessor;
class TruckObject;
class TutorialObject;

// A message's lines joined with carriage returns (the line break of the
// game's text), none before the first or after the last.
std::string JoinLines(std::initializer_list<const char*> lines);

// The game core: the plant screen's controller, one for the whole run, and
// the owner of everything a working day needs: the locations and their days,
// the plant objects and the effects in UpdateAbleObjects, the running day's
// state, the location's pictures and sounds, the screen buttons and the
// tutorial. It is the plant the plant objects stand in: they reach it
// through their Host, as a PlantHost, and see nothing else of it.
//
// Its definitions are spread over several files by concern, under this one
// header:
//   TheGameCoreObject.cpp          set-up and content: the constructor, the
//                                  locations and days, the plant layout,
//                                  the awards, the day set-up
//   TheGameCoreObjectFrame.cpp     the frame update, the object list and the
//                                  drawing layers, the garbage generator
//   TheGameCoreObjectDisplay.cpp   the three drawing layers and the
//                                  head-up display
//   TheGameCoreObjectInput.cpp     pointer input, drop rings, hints and keys
//   TheGameCoreObjectDrop.cpp      what a press picks up, sets off or drops
//   TheGameCoreObjectScoring.cpp   score, multipliers, goals, eco-points,
//                                  material words
//   TheGameCoreObjectEndOfDay.cpp  the end of a day and the answers of the
//                                  dialogs it opens
//   TheGameCoreObjectHost.cpp      what the plant objects ask of it as their
//                                  plant
class TheGameCoreObject : public GameHandlerClass, public PlantHost {
public:
    // The five career locations in map order.
    std::vector<std::shared_ptr<LevelObject>> AvailableLevels;
    // The running day's state, made by the constructor.
    std::shared_ptr<CurrentGameSettings> CurrentGame;
    // The location whose pictures and sounds were loaded last.
    std::string LastLoadedLevelID;
    // Every object of the plant screen in drawing order: the plant objects,
    // then the effects, the hint bubble and the tutorial's pictures. Drawn
    // and hit-tested from the first up, timed from the last down.
    std::vector<NonTrashablePtr> UpdateAbleObjects;
    std::vector<std::shared_ptr<ConveyerObject>> Conveyers;
    // Washer, compactor, washer, compactor, washer.
    std::vector<std::shared_ptr<TrashProcessor>> Machines;
    std::vector<std::shared_ptr<TruckObject>> Trucks;
    std::shared_ptr<NonRecyclableChuteObject> WasteChute;
    // The last index of UpdateAbleObjects (-1 when empty), always read from
    // the list itself.
    int32_t UpdateableObjectCount() const;
    // Declared; nothing reads or writes it.
    int32_t ScoreUpdatorCount = 0;
    // StatusPlaying while the day runs, StatusTimeUp from closing time.
    int32_t status = 0;
    std::vector<std::shared_ptr<StorageObject>> StorageAreas;
    NonTrashablePtr UpgradeButton;
    // The carried items' picture at the pointer, and its offsets.
    platform::PicturePtr MouseAttachment;
    int32_t MouseAttachmentxOffSet = 0;
    int32_t MouseAttachmentYOffSet = 0;
    std::shared_ptr<DialogButton> pauseButton;
    // Awards earned on the day that has just ended.
    std::vector<std::shared_ptr<AwardObject>> EndOfGameAwards;
    // The location's garbage and bonus pictures.
    std::vector<platform::PicturePtr> trashImagesMetal;
    std::vector<platform::PicturePtr> trashImagesGlass;
    std::vector<platform::PicturePtr> trashImagesPaper;
    std::vector<platform::PicturePtr> trashImagesPlastic;
    std::vector<platform::PicturePtr> bonusItemImages;
    std::vector<platform::PicturePtr> trashImagesFood;
    // Full and empty cells of the eco meter.
    platform::PicturePtr satisfactionMeterFull;
    platform::PicturePtr satisfactionMeterEmpty;
    // Ticks of the last redraw of the day clock.
    double lastClockUpdate = 0;
    platform::PicturePtr clockHand;
    platform::PicturePtr currentClockHand;
    // The hand turned to the angle of the moment, made again in place.
    platform::PicturePtr turnedClockHand;
    // The time gauge's sheet: eleven 48 x 48 frames in three rows of colour.
    platform::PicturePtr clocks;
    std::shared_ptr<DialogButton> skipButton;
    // The tutorial day's stage machine, else nothing.
    std::shared_ptr<TutorialObject> Tutorial;
    SoundEffectPtr soundEffectMultiplier;
    SoundEffectPtr soundEffectMadeCash;
    SoundEffectPtr soundEffectLostCash;
    SoundEffectPtr soundEffectMadeSatisfaction;
    SoundEffectPtr soundEffectLostSatisfaction;
    SoundEffectPtr soundEffectPickUpProcessedGarbage;
    SoundEffectPtr soundEffectTimesUp;
    bool soundedTimesUp = false;
    // The tutorial's pick and drop rules apply.
    bool tutorialRestrictions = false;
    // Keys typed during play, for the developer console.
    std::string cheatlogin;
    // The day has been ended at once (EndGame(True)); set by its first call
    // and cleared by the day set-up, so that two lost cells landing in one
    // pass end the day once.
    bool dayEndedAtOnce = false;

    // Builds the game core's content once: the five locations with their
    // days, the plant, the running day's state, the screen buttons and the
    // awards.
    void Constructor(ScreenHost* window) override;
    // The next picture taken of the plant is its cache layer itself, with
    // the foreground drawn over it, and the plant draws its cache anew when
    // it is next composed: asked at the start of a day, before the plant is
    // first shown, by the intro for its backdrop and by the cross-fade from
    // the day's first screen, so that neither holds a copy of the plant
    // beside the plant's own two layers.
    void HandOverCacheAtNextScreenShot() { handOverCache_ = true; }
    platform::PicturePtr ScreenShot() override;

protected:
    // The nine screen events the plant screen answers; a drag does nothing.
    void handleUpdateForeground(platform::Graphics& g) override { Event_handleUpdateForeground(g); }
    void handleMouseMove(int x, int y) override { Event_handleMouseMove(x, y); }
    bool handleMouseDown(int x, int y) override { return Event_handleMouseDown(x, y); }
    void handleTimerUpdate(double ms) override { Event_handleTimerUpdate(ms); }
    void handleDialogResponse(std::shared_ptr<DialogResponse> r) override {
        Event_handleDialogResponse(std::move(r));
    }
    bool handleKeyDown(const std::string& key) override { return Event_handleKeyDown(key); }
    void handleMouseUp(int x, int y) override { Event_handleMouseUp(x, y); }
    void handleUpdateBackground(platform::Graphics& g) override { Event_handleUpdateBackground(g); }
    void handleCreateBackground(platform::Graphics& g) override { Event_handleCreateBackground(g); }

    // Draws every shown object, first to last.
    void Event_handleUpdateForeground(platform::Graphics& g);
    void Event_handleMouseMove(int32_t x, int32_t y);
    bool Event_handleMouseDown(int32_t x, int32_t y);
    // The day's logic clock, once a frame: the day's clocks and the play
    // time, every object's step from the last entry down to the first, the
    // multiplier's end, the endless arrow and ramp, and closing time.
    void Event_handleTimerUpdate(double ms);
    void Event_handleDialogResponse(std::shared_ptr<DialogResponse> r);
    bool Event_handleKeyDown(const std::string& key);
    void Event_handleMouseUp(int32_t x, int32_t y);
    // Lets every object draw its part of the background cache.
    void Event_handleUpdateBackground(platform::Graphics& g);
    // Lets every object draw into the static background.
    void Event_handleCreateBackground(platform::Graphics& g);

public:
    // The next conveyer item, never nothing: one of the day's items that
    // nothing holds any more, made as new, or else a new one that the day
    // keeps from then on.
    std::shared_ptr<TrashableItem> CreateGarbage() override;
    // The materials the next garbage item is drawn from, each entry equally
    // likely: the tutorial's material, what the arriving and waiting trucks
    // want, food, and from the second location on a share of every material.
    // The list is kept and made again on the next call.
    const std::vector<int32_t>& GarbagePool();
    // The shown object under the point (the one lowest in the list).
    std::shared_ptr<InGameItem> FindObject(int32_t x, int32_t y, bool pick);
    void StartGame(const std::shared_ptr<SubLevelObject>& givenDay);
    // One step of the endless game's difficulty: the running day's number,
    // price and load rise, and every fourth step its location's bonus scale
    // rises and its trucks wait a second less, while the shortest wait stays
    // at 1 s or more. Nothing on any other day.
    void RaiseEndlessDifficulty();
    // Adds amount times the day's item price (times a multiplier in force)
    // plus bonus to the day's score, never below 0.
    void IncrementScore(double amount, int32_t bonus, int32_t x, int32_t y,
                        const std::string& caption, bool showGain) override;
    // Lights the drop ring of every object that would take item (no item:
    // the first carried one) and answers how many would. With no item and an
    // empty hand it changes nothing and answers 0.
    int32_t UpdateDropLocations(const std::shared_ptr<InGameItem>& item) override;
    void EndGame(bool immediate) override;
    void CreateReport();
    // The word of a material: "Metal" to "Food"; "" for any other value.
    std::string GarbageTypeAsString(int32_t type) const;
    uint32_t GarbageTypeAsColor(int32_t type) const;
    void IncrementEcoPoints(int32_t x, int32_t y) override;
    void StartQuickGame(int32_t locationIndex);
    void UpdateMouseAttachment();
    // A picture of the day's location folder, else of the first location's
    // (with a debug log line); nothing when it is in neither, or its name
    // ends in neither ".png" nor ".jpg" (the player is told).
    platform::PicturePtr loadGraphic(const std::string& fileName);
    // Takes the last occurrence of obj out of UpdateAbleObjects; nothing when
    // it is not there.
    void Remove(const InGameItem* obj) override;
    void drawEcoMeter() override;
    void DrawClockHand() override;
    // The head-up display's multiplier strip in the cache: cleared, then the
    // caption of the multiplier in force written on it (none: left clear).
    void DrawMultiplierCaption();
    // The endless game's "Time: n minutes" in the cache, over a cleared
    // place; nothing on other days.
    void DrawElapsedTime();
    // Draws one w x h cell of the gauge sheet `clocks` at (x, y): the cell of
    // the elapsed tenth, from the row of the style (0, 1 or 2).
    void DrawTimeGauge(platform::Graphics& g, int32_t x, int32_t y, int32_t w, int32_t h,
                       int32_t elapsed, int32_t total, int32_t style) override;
    // The location's plant pictures and the plant sounds, loaded when the
    // day's location differs from the last one loaded, or when forced.
    void loadGraphics(bool force);
    // Shows the hint bubble with text at the pointer: the one bubble in the
    // list, made and appended when there is none. x and y are not used.
    void DisplayToolTip(const std::string& text, int32_t x, int32_t y) override;
    // The truck colour of a material: "Red" to "Brown"; "" for any other value.
    std::string GarbageColorAsString(int32_t type) const;
    // Hands obj to the game core and appends it at the end of the list.
    void AppendUpdateableObject(const NonTrashablePtr& obj) override;
    void decrementEcoPoints(int32_t x, int32_t y) override;
    // Puts up the arrow that points at the Upgrade button on an endless day:
    // it glides in from the top-left corner and bounces over the button.
    void showEndlessArrow();
    // Takes the arrow off the plant for the rest of the day.
    void removeEndlessArrow();

    // The rest of what the plant objects may ask of their plant
    // (TheGameCoreObjectHost.cpp). The two cache drawings are the screen's
    // own, which the objects reach through the plant.
    void DrawToBackground(const platform::PicturePtr& pic, int x, int y,
                          bool restoreFirst) override;
    void RefreshBackgroundRect(int x, int y, int w, int h) override;
    int32_t dayStatus() const override;
    CurrentGameSettings* runningDay() const override;
    void playPlantSound(PlantSound sound) override;
    const std::vector<std::shared_ptr<TruckObject>>& trucks() const override;
    const std::vector<std::shared_ptr<StorageObject>>& shelves() const override;
    bool hasBackgroundCache() const override;
    platform::Graphics backgroundCacheGraphics() override;
    int32_t windowWidth() const override;
    int32_t windowHeight() const override;
    platform::Random& dice() override;
    bool tutorialRunning() const override;
    bool tutorialRulesApply() const override;
    int32_t tutorialMaterial() const override;
    bool clocksRun() const override;
    void tellTutorial(int32_t event) override;

private:
    // See HandOverCacheAtNextScreenShot.
    bool handOverCache_ = false;
    // Set by the first missing location folder: the player has been told
    // and the program is quitting, so nothing more is loaded or shown.
    bool quittingForMissingFolder = false;
    // Whether the location folder is missing; the first time, tells the
    // player and quits with a failure.
    bool locationFolderMissing(const platform::FolderItem& folder);
    // The frame update's steps after the objects': the multiplier's end and
    // the endless arrow's time on show.
    void EndMultiplierWhenOver(CurrentGameSettings& game);
    void RunEndlessArrow(CurrentGameSettings& game, double ms);
    // The generator's bonus item, and one of the bonus pictures by index.
    std::shared_ptr<BonusItem> MakeBonusItem(platform::Random& rng, const SubLevelObject& day);
    platform::PicturePtr BonusPicture(size_t index) const;
    // Puts by the day's garbage and bonus items (see CreateGarbage): as
    // many garbage items as the running belts carry at once, and a bonus
    // item; the last day's go.
    void KeepItemsForTheDay();
    // The day's garbage and bonus items, and the list GarbagePool makes:
    // kept so that a day's frames make no new objects while the belts run.
    std::vector<std::shared_ptr<TrashItem>> keptGarbage_;
    std::vector<std::shared_ptr<BonusItem>> keptBonuses_;
    std::vector<int32_t> garbagePool_;
    // A new tutorial day record.
    std::shared_ptr<SubLevelObject> MakeTutorialDay() const;
    // A new dialog host showing the kind, made current at once and
    // answering to the game core.
    void ShowOnNewDialogHost(int32_t kind, platform::DictionaryPtr data, GameHandlerPtr caller);
    // The sixteen plant objects at their places, in UpdateAbleObjects and
    // the typed lists, the running day's state and the two screen buttons.
    void BuildPlant();

    // The parts of a press on the plant (Event_handleMouseDown): a bonus
    // item, garbage, a finished lot, the Upgrade button, and a drop of the
    // hand on obj.
    void BonusClick(int32_t x, int32_t y);
    void PickGarbage(const std::shared_ptr<TrashableItem>& obj, int32_t x, int32_t y);
    void PickBatch(const std::shared_ptr<InGameItem>& obj, int32_t x, int32_t y);
    void OpenUpgradeShop();
    void DropHand(const NonTrashablePtr& obj, int32_t x, int32_t y);
    // The truck rule of a drop: the lot goes to the truck that wants it, or
    // the pressed truck explains the refusal. Whether the hand was taken.
    bool DropOnTruck(const TruckObject& pressed, int32_t x, int32_t y);
    // Why the pressed truck does not take a compacted lot of the material
    // type; "" when it is the right truck and not leaving.
    std::string truckHint(const TruckObject& pressed, int32_t type);

    // The day has been closed and its award screens or last page are up:
    // only their answers end it. Cleared by the day set-up.
    bool closingChainOpen = false;
    // The end of a day (TheGameCoreObjectEndOfDay.cpp): the last page, the
    // next award and the form; the pause screen's Quit and the score it is
    // judged by with its table.
    void showLastPage();
    void showNextAward();
    void showEndOfDayForm();
    void quitTheDay();
    std::pair<int32_t, bool> highScoreEntry() const;
    // The developer console (TheGameCoreObjectKeys.cpp): asks for a command
    // and carries it out.
    void runConsole();
    void runConsoleCommand(const std::string& command);

    // Calls fn on every object from the first entry up. Each object is held
    // while fn runs and the end is checked again before each step, so objects
    // may leave or join the list under the walk.
    template <class Fn>
    void walkUp(Fn&& fn) {
        for (size_t i = 0; i < UpdateAbleObjects.size(); ++i) {
            const NonTrashablePtr object = UpdateAbleObjects[i];
            fn(*object);
        }
    }
};
