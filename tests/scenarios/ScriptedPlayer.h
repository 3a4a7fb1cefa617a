#pragma once

// A player made of code: it looks only at what the game state says is drawn
// where (items on the belts, the machines and what they hold, the trucks and
// the material each wants, the lit drop rings, the buttons of the screen on
// show) and acts only by pointer presses and releases and keys at those
// places. Time runs on the virtual clock, one frame of 1/60 s at a time, as
// the main window runs it.
//
// Its strategy is a fair player's: pick a few items of one material, wash,
// compact, load the truck that wants the lot, park it on a shelf when no
// such truck is there, food to the waste chute; click bonus items.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/TheGameCoreObject.h"
#include "dialogs/host/DialogHandler.h"
#include "dialogs/widgets/DialogButton.h"
#include "objects/BonusItem.h"
#include "objects/ConveyerObject.h"
#include "objects/CurrentGameSettings.h"
#include "objects/NonRecyclableChuteObject.h"
#include "objects/ProcessedTrashObject.h"
#include "objects/StorageObject.h"
#include "objects/TrashItem.h"
#include "objects/TrashProcessor.h"
#include "objects/TruckObject.h"
#include "platform/base/Clock.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "screens/ScreenHost.h"

namespace scenario {

constexpr double kFrameMs = 1000.0 / 60.0;
// The player looks at the screen and may act every this many frames.
constexpr int kLookEvery = 6;

// A truck standing at its bay, ready to be loaded.
inline bool Parked(const TruckObject& truck) {
    return truck.Status == TruckStatusWaiting || truck.Status == TruckStatusWarning ||
           truck.Status == TruckStatusReminder;
}
// A machine that would take a handful or a lot now.
inline bool Free(const TrashProcessor& machine) {
    return machine.Status() == MachineStatusReady && !machine.Holding && !machine.Processing;
}

class ScriptedPlayer {
public:
    explicit ScriptedPlayer(ScreenHost& window) : window_(window) {
        screen_ = platform::NewPicture(800, 600);
    }

    // Pounds of each material the player saw a truck take, by material.
    std::map<int32_t, int32_t> delivered;
    // Lots the player loaded into trucks.
    int32_t loads = 0;

    // Every frame is drawn, for tests that look at every frame.
    bool drawEveryFrame = false;
    // The frame the screens draw into, the same picture every time.
    platform::Picture& Screen() { return *screen_; }

    // One frame of the main window: the screen's clock step, then, on every
    // frame the player looks, its drawing (drawing the rest changes nothing
    // the player acts on and only costs time).
    void Frame() {
        platform::Clock::AdvanceMilliseconds(kFrameMs);
        if (const GameHandlerPtr h = window_.Currenthandler) {
            h->TimerUpdate(kFrameMs);
        }
        if (++frames_ % kLookEvery != 0 && !drawEveryFrame) {
            return;
        }
        if (const GameHandlerPtr h = window_.Currenthandler) {
            platform::Graphics g = screen_->GetGraphics();
            h->UpdateForeground(g);
        }
    }
    // Where a press goes instead of straight to the screen on show: a
    // real-window run sends it through the window system and returns once
    // the window has taken the press and the release.
    using ClickSink = std::function<void(int32_t x, int32_t y)>;
    void SetClickSink(ClickSink sink) { clickSink_ = std::move(sink); }

    // A press and release at (x, y) on the screen on show.
    void Click(int32_t x, int32_t y) {
        if (clickSink_) {
            clickSink_(x, y);
            return;
        }
        const GameHandlerPtr h = window_.Currenthandler;
        if (!h) {
            return;
        }
        h->MouseMove(x, y);
        h->MouseDown(x, y);
        if (const GameHandlerPtr now = window_.Currenthandler) {
            now->MouseUp(x, y);
        }
    }

    // The dialog screen on show, if one is.
    DialogHandlerPtr Dialog() const {
        return std::dynamic_pointer_cast<DialogHandler>(window_.Currenthandler);
    }
    // Presses the default button of the dialog on show, as a player who
    // reads the highlighted button would; Return where none is drawn.
    void PressDefaultButton() {
        const DialogHandlerPtr dialog = Dialog();
        if (!dialog) {
            return;
        }
        for (const DialogObjectPtr& w : dialog->MyObjects) {
            const auto button = std::dynamic_pointer_cast<DialogButton>(w);
            if (button && button->Default && button->Visible) {
                Click(button->CenterX(), button->CenterY());
                return;
            }
        }
        dialog->KeyDown(std::string(1, char(13)));
    }

    // One look at the plant and at most one press; called every few frames
    // while the plant is on show.
    void PlayPlant(TheGameCoreObject& core) {
        CurrentGameSettings& game = *core.CurrentGame;
        if (game.HoldingCount() == -1) {
            TakeSomething(core);
        } else {
            PlaceHand(core);
        }
    }

private:
    static bool Shown(const InGameItem& item) {
        const auto* fixed = dynamic_cast<const NonTrashable*>(&item);
        return !(fixed && fixed->isHidden) && item.Width > 0;
    }
    static bool TruckWants(const TheGameCoreObject& core, int32_t type) {
        for (const auto& truck : core.Trucks) {
            if (truck && !truck->isHidden && Parked(*truck) && truck->AcceptedType == type) {
                return true;
            }
        }
        return false;
    }
    static bool FreeWasher(const TheGameCoreObject& core) {
        for (const auto& m : core.Machines) {
            if (m && !m->isHidden && m->MachineType == MachineTypeWasher && Free(*m)) {
                return true;
            }
        }
        return false;
    }
    void Press(const InGameItem& item) { Click(item.CenterX(), item.CenterY()); }

public:
    // The garbage items on the belts the player can see.
    static std::vector<TrashableItemPtr> BeltItems(const TheGameCoreObject& core) {
        std::vector<TrashableItemPtr> items;
        for (const auto& conveyer : core.Conveyers) {
            if (!conveyer || conveyer->isHidden) {
                continue;
            }
            for (const TrashableItemPtr& item : conveyer->items) {
                if (item && item->Left >= 0 && item->Left + item->Width <= 800) {
                    items.push_back(item);
                }
            }
        }
        return items;
    }

private:
    // With an empty hand: a finished lot, a shelved lot whose truck is in,
    // a bonus item, then garbage of a material some truck wants, food, or
    // anything while a washer is free.
    void TakeSomething(TheGameCoreObject& core) {
        for (const auto& m : core.Machines) {
            if (!m || m->isHidden || !m->Holding) {
                continue;
            }
            const ProcessedTrashObject& lot = *m->Holding;
            // A compacted lot waits for its truck unless a shelf is free.
            if (!lot.isCompacted || TruckWants(core, lot.Type) || FreeShelf(core)) {
                Press(lot);
                return;
            }
        }
        for (const auto& shelf : core.StorageAreas) {
            if (shelf && !shelf->isHidden && shelf->Holding &&
                TruckWants(core, shelf->Holding->Type)) {
                Press(*shelf->Holding);
                return;
            }
        }
        const std::vector<TrashableItemPtr> belt = BeltItems(core);
        for (const TrashableItemPtr& item : belt) {
            if (std::dynamic_pointer_cast<BonusItem>(item)) {
                Press(*item);
                return;
            }
        }
        const bool washer = FreeWasher(core);
        const TrashableItemPtr* pick = nullptr;
        for (const TrashableItemPtr& item : belt) {
            if (!std::dynamic_pointer_cast<TrashItem>(item)) {
                continue;
            }
            if (item->Type != GarbageTypeFood && washer && TruckWants(core, item->Type)) {
                pick = &item;
                break;
            }
            if (!pick && (item->Type == GarbageTypeFood || washer)) {
                pick = &item;
            }
        }
        if (pick) {
            Press(**pick);
        }
    }

    // With a full hand: more garbage of the same material (a handful), then
    // the lit drop ring the player would choose: a truck, a machine, a shelf,
    // the waste chute.
    void PlaceHand(TheGameCoreObject& core) {
        CurrentGameSettings& game = *core.CurrentGame;
        const std::shared_ptr<InGameItem> first = game.CurrentlyHolding[0];
        const auto garbage = std::dynamic_pointer_cast<TrashableItem>(first);
        if (garbage && garbage->Type != GarbageTypeFood && game.HoldingCount() < 3) {
            for (const TrashableItemPtr& item : BeltItems(core)) {
                if (std::dynamic_pointer_cast<TrashItem>(item) && item->Type == garbage->Type) {
                    Press(*item);
                    return;
                }
            }
        }
        const auto lot = std::dynamic_pointer_cast<ProcessedTrashObject>(first);
        if (lot && lot->isCompacted) {
            for (const auto& truck : core.Trucks) {
                if (truck && !truck->isHidden && Parked(*truck) &&
                    truck->AcceptedType == lot->Type) {
                    const int32_t before = truck->CurrentLoad;
                    Press(*truck);
                    if (game.HoldingCount() == -1 && truck->CurrentLoad > before) {
                        delivered[lot->Type] += truck->CurrentLoad - before;
                        ++loads;
                    }
                    return;
                }
            }
        }
        if (!garbage || garbage->Type != GarbageTypeFood) {
            for (const auto& m : core.Machines) {
                if (m && !m->isHidden && m->drawDropIndicator()) {
                    Press(*m);
                    return;
                }
            }
            for (const auto& shelf : core.StorageAreas) {
                if (shelf && !shelf->isHidden && shelf->drawDropIndicator()) {
                    Press(*shelf);
                    return;
                }
            }
        }
        if (core.WasteChute) {
            Press(*core.WasteChute);
        }
    }

    static bool FreeShelf(const TheGameCoreObject& core) {
        for (const auto& shelf : core.StorageAreas) {
            if (shelf && !shelf->isHidden && !shelf->Holding) {
                return true;
            }
        }
        return false;
    }
    ScreenHost& window_;
    int64_t frames_ = 0;
    platform::PicturePtr screen_;
    ClickSink clickSink_;
};

}  // namespace scenario
