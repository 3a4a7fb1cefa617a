#pragma once

// The scripted player on the tutorial day: it reads what the panel asks for
// (the stage on show) and presses what the arrow and the lit drop ring point
// at, one press per look. The truck pages the tutorial opens are dialogs: the
// caller answers them as any other dialog, with PressDefaultButton.
#include <memory>

#include "ScriptedPlayer.h"
#include "core/TheGameCoreObject.h"
#include "objects/CurrentGameSettings.h"
#include "objects/StorageObject.h"
#include "objects/TrashItem.h"
#include "objects/TrashProcessor.h"
#include "screens/ScreenHost.h"
#include "tutorial/TutorialObject.h"

namespace scenario {

// What the panel asks of the player at a stage.
enum class TutorialTask {
    // Wait: a machine works, the truck arrives, or a page is on show.
    Wait,
    // Pick items of the allowed material off the belt, a handful.
    PickFromBelt,
    // Take the finished lot out of the washer, the compactor or the shelf.
    TakeFromWasher,
    TakeFromCompactor,
    TakeFromShelf,
    // Drop the hand where the ring is lit.
    DropOnRing,
};

inline TutorialTask TutorialTaskAt(int32_t stage) {
    switch (stage) {
        case 0:
        case 22:
        case 300:
            return TutorialTask::PickFromBelt;
        case 1:
        case 5:
        case 8:
        case 301:
        case 32:
        case 35:
        case 38:
        case 41:
            return TutorialTask::DropOnRing;
        case 4:
        case 34:
            return TutorialTask::TakeFromWasher;
        case 7:
        case 37:
            return TutorialTask::TakeFromCompactor;
        case 40:
            return TutorialTask::TakeFromShelf;
        default:
            return TutorialTask::Wait;
    }
}

namespace tutorial_detail {

inline void Press(ScriptedPlayer& player, const InGameItem& item) {
    player.Click(item.CenterX(), item.CenterY());
}

// A handful of the allowed material: the first item in sight, then more of
// the kind already held, until the panel moves on.
inline void PickFromBelt(ScriptedPlayer& player, const TheGameCoreObject& core) {
    const CurrentGameSettings& game = *core.CurrentGame;
    int32_t wanted = core.Tutorial->pickRestriction;
    if (game.HoldingCount() >= 0) {
        const auto held = std::dynamic_pointer_cast<TrashItem>(game.CurrentlyHolding[0]);
        if (!held) {
            return;
        }
        wanted = held->Type;
    }
    for (const TrashableItemPtr& item : ScriptedPlayer::BeltItems(core)) {
        if (std::dynamic_pointer_cast<TrashItem>(item) &&
            (item->Type == wanted || wanted == PickAnyType)) {
            Press(player, *item);
            return;
        }
    }
}

template <class Holder>
void TakeLot(ScriptedPlayer& player, const TheGameCoreObject& core,
             const std::shared_ptr<Holder>& holder) {
    if (core.CurrentGame->HoldingCount() == -1 && holder && holder->Holding) {
        Press(player, *holder->Holding);
    }
}

}  // namespace tutorial_detail

// One look at the plant while the tutorial runs and at most one press
// (through player.Click), as a player who reads the panel and follows the
// arrow would. Does nothing when no tutorial runs.
inline void PlayTutorial(ScriptedPlayer& player, TheGameCoreObject& core) {
    const std::shared_ptr<TutorialObject> tutorial = core.Tutorial;
    if (!tutorial || !core.CurrentGame) {
        return;
    }
    // The plant must be the screen on show: a page over it is the caller's.
    if (!core.Parent || core.Parent->Currenthandler.get() != &core) {
        return;
    }
    using namespace tutorial_detail;
    switch (TutorialTaskAt(tutorial->Stage)) {
        case TutorialTask::PickFromBelt:
            PickFromBelt(player, core);
            break;
        case TutorialTask::TakeFromWasher:
            TakeLot(player, core, core.Machines.empty() ? nullptr : core.Machines[0]);
            break;
        case TutorialTask::TakeFromCompactor:
            TakeLot(player, core, core.Machines.size() < 2 ? nullptr : core.Machines[1]);
            break;
        case TutorialTask::TakeFromShelf:
            TakeLot(player, core, core.StorageAreas.empty() ? nullptr : core.StorageAreas[0]);
            break;
        case TutorialTask::DropOnRing:
            if (core.CurrentGame->HoldingCount() >= 0 && tutorial->onlyDropHere) {
                Press(player, *tutorial->onlyDropHere);
            }
            break;
        case TutorialTask::Wait:
            break;
    }
}

}  // namespace scenario
