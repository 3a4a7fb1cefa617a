#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "objects/PlantHost.h"
#include "platform/base/CountedObject.h"

class NonTrashable;
class TheGameCoreObject;
class staticPicture;

// The stage after the last: the customer leaves and the day closes.
constexpr int32_t TutorialStageFinished = 9238760;

// The pick rules besides a material: anything may be picked, or nothing.
constexpr int32_t PickAnyType = -1;
constexpr int32_t PickNothing = -2;

// The tutorial day's guide: moves from stage to stage on the events the plant
// reports, and on every change applies the new stage: the panel's lines, the
// arrow, what may be picked and where it may be dropped, and the customer
// truck's script.
class TutorialObject : public platform::CountedObject {
public:
    virtual ~TutorialObject() = default;

    // The current stage; written only by run and nextStage.
    int32_t Stage = 0;
    // While False (nothing sets it), the day's and parked trucks' clocks
    // stand still.
    bool canUseClocks = false;
    // The game core it drives; not owned.
    TheGameCoreObject* gameCore = nullptr;
    // Set by the game core when it makes the tutorial; nothing reads them.
    int32_t left = 0;
    int32_t top = 0;
    // The information panel.
    std::shared_ptr<staticPicture> myDisplay;
    // Which conveyer items may be picked: a garbage type, PickAnyType or
    // PickNothing.
    int32_t pickRestriction = 0;
    // The one plant object that takes a drop (trucks go by their own rule),
    // and whose drop ring is lit; nothing: none does.
    std::shared_ptr<NonTrashable> onlyDropHere;
    // Nothing writes or reads it.
    int32_t truckTypeRestriction = 0;
    // The pointing arrow.
    std::shared_ptr<staticPicture> myArrow;
    // The arrow direction applied last (0 hidden, 1 to 3 quarter turns
    // clockwise, 4 as loaded, pointing left).
    int32_t lastArrowDirection = 0;
    // Items the hand must hold before a further pick reports
    // TutorialEventItemsPicked; -1: any number.
    int32_t pickMinCount = 0;
    // Set while the player is told to take a batch out of the washer or the
    // compactor; nothing reads them.
    bool canPickCleanTrash = false;
    bool canPickCompactedTrash = false;
    // While the tutorial's rules apply, a lot may be taken off a shelf.
    bool canPickFromStorage = false;

    // Puts the arrow and the panel on the plant and applies the first stage.
    virtual void run();
    // Takes the arrow and the panel off the plant.
    virtual void kill();
    // Something happened on the plant (one of the TutorialEvent codes): moves
    // to the next stage when the current one waits for it.
    virtual void nextStage(int32_t event);

    // The stage that follows stage on event; stage itself when it does not
    // move on.
    static int32_t NextStageAfter(int32_t stage, int32_t event);

protected:
    // Applies the current stage.
    virtual void update();
    // Brings the arrow to direction d.
    virtual void turnArrow(int32_t d);
    // Redraws the panel with text (lines joined by CR) and the stage's
    // samples; an empty text hides it.
    void drawPanel(const std::string& text);
};
