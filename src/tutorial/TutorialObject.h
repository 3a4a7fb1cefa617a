#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/CountedObject.h"

class NonTrashable;
class TheGameCoreObject;

// The tutorial's events, as the plant objects and the game core report them.
constexpr int32_t TutorialEventStep = 0;
constexpr int32_t TutorialEventWasherLoaded = 8734659;
constexpr int32_t TutorialEventChuteUsed = 35462;
constexpr int32_t TutorialEventItemsPicked = 3984567;

// The pick rules besides a material: anything may be picked, or nothing.
constexpr int32_t PickAnyType = -1;
constexpr int32_t PickNothing = -2;

// The tutorial day's stage machine. For now a stand-in with the members the
// plant objects and the day set-up use: it keeps the events it is told and
// moves no stage.
class TutorialObject : public platform::CountedObject {
public:
    // The game core it drives; not owned.
    TheGameCoreObject* gameCore = nullptr;
    // Where its information panel stands.
    int32_t left = 0;
    int32_t top = 0;
    // While False (it is never set), a parked truck's clocks stand still.
    bool canUseClocks = false;
    // The material the tutorial's truck asks for.
    int32_t pickRestriction = 0;
    // Items the hand must hold before a further pick tells the tutorial
    // TutorialEventItemsPicked; -1: any number.
    int32_t pickMinCount = 0;
    // While the tutorial's rules apply, the one plant object that takes a
    // drop (trucks go by their own rule); nothing: none does.
    std::shared_ptr<NonTrashable> onlyDropHere;
    // While the tutorial's rules apply, a lot may be taken off a shelf.
    bool canPickFromStorage = false;
    // Every event nextStage was told, in order.
    std::vector<int32_t> receivedEvents;
    // Between run and kill.
    bool running = false;

    // Puts up the tutorial's arrow and panel and starts at its first stage.
    void run();
    // Takes the arrow and the panel off the plant.
    void kill();
    // Something happened on the plant (one of the TutorialEvent codes).
    void nextStage(int32_t event);
};
