// The game core as the plant its objects stand in: the answers to what a
// plant object may ask that are not the core's own work elsewhere.
#include "core/TheGameCoreObject.h"

#include "objects/CurrentGameSettings.h"
#include "platform/base/RuntimeException.h"
#include "screens/ScreenHost.h"
#include "tutorial/TutorialObject.h"

// Stands in for the plant that plant objects ask things of. Drawing onto the background goes
// straight to GameHandlerClass, and the other methods read the core's own state. The window size
// falls back to ScreenHost's screen constants when the core has no window. The random generator,
// the background cache graphics and the tutorial's material need their owner, and NotNil reports a
// missing one with its message. Playing a sound, telling the tutorial and asking whether clocks
// run each treat a missing effect or tutorial as a quiet case.
void TheGameCoreObject::DrawToBackground(const platform::PicturePtr& pic, int x, int y,
                                         bool restoreFirst) {
    GameHandlerClass::DrawToBackground(pic, x, y, restoreFirst);
}

void TheGameCoreObject::RefreshBackgroundRect(int x, int y, int w, int h) {
    GameHandlerClass::RefreshBackgroundRect(x, y, w, h);
}

int32_t TheGameCoreObject::dayStatus() const {
    return status;
}

CurrentGameSettings* TheGameCoreObject::runningDay() const {
    return CurrentGame.get();
}

void TheGameCoreObject::playPlantSound(PlantSound sound) {
    // Any sound other than MadeSatisfaction plays the lost-satisfaction effect, and an effect that
    // never loaded stays silent.
    const SoundEffectPtr& effect = sound == PlantSound::MadeSatisfaction
                                       ? soundEffectMadeSatisfaction
                                       : soundEffectLostSatisfaction;
    if (effect) {
        effect->Play();
    }
}

const std::vector<std::shared_ptr<TruckObject>>& TheGameCoreObject::trucks() const {
    return Trucks;
}

const std::vector<std::shared_ptr<StorageObject>>& TheGameCoreObject::shelves() const {
    return StorageAreas;
}

bool TheGameCoreObject::hasBackgroundCache() const {
    return BackgroundCache != nullptr;
}

platform::Graphics TheGameCoreObject::backgroundCacheGraphics() {
    return platform::NotNil(BackgroundCache, "the plant has no background cache").GetGraphics();
}

int32_t TheGameCoreObject::windowWidth() const {
    return Parent != nullptr ? Parent->Width() : ScreenHost::kScreenWidth;
}

int32_t TheGameCoreObject::windowHeight() const {
    return Parent != nullptr ? Parent->Height() : ScreenHost::kScreenHeight;
}

platform::Random& TheGameCoreObject::dice() {
    return platform::NotNil(platform::NotNil(Parent, "the game core has no window").rng,
                            "the window has no random generator");
}

bool TheGameCoreObject::tutorialRunning() const {
    return Tutorial != nullptr;
}

bool TheGameCoreObject::tutorialRulesApply() const {
    return tutorialRestrictions;
}

int32_t TheGameCoreObject::tutorialMaterial() const {
    return platform::NotNil(Tutorial, "no tutorial running").pickRestriction;
}

bool TheGameCoreObject::clocksRun() const {
    // Clocks run freely outside a tutorial, and inside one the tutorial's canUseClocks decides.
    return !Tutorial || Tutorial->canUseClocks;
}

void TheGameCoreObject::tellTutorial(int32_t event) {
    // The local copy keeps the tutorial alive through nextStage even if that call clears Tutorial.
    if (const std::shared_ptr<TutorialObject> tutorial = Tutorial) {
        tutorial->nextStage(event);
    }
}
