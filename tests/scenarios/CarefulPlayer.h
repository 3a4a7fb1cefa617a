#pragma once

// The scripted player as a careful player plays a long career: it keeps the
// line moving. A lot leaves a washer only when a compactor or a shelf can
// take it, garbage of a material no truck wants goes in only while there is
// room further down the line, a handful is as large as the trucks' minimum
// load asks (up to ten), and when a truck waits for a material that nothing
// on the line holds while the line is stuck, a lot no truck wants goes to the
// waste chute (a fifth of an eco-point) rather than the truck leaving short
// (a whole one). It looks at what is drawn and acts only by presses, through
// the player's Click, and counts what it saw the trucks take in the
// player's book (`delivered`, `loads`).
#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "ScriptedPlayer.h"
#include "core/TheGameCoreObject.h"
#include "objects/BonusItem.h"
#include "objects/CurrentGameSettings.h"
#include "objects/NonRecyclableChuteObject.h"
#include "objects/ProcessedTrashObject.h"
#include "objects/StorageObject.h"
#include "objects/TrashItem.h"
#include "objects/TrashProcessor.h"
#include "objects/TruckObject.h"

namespace scenario {

namespace careful_detail {

// What the player sees of the line at one look.
struct Line {
    std::vector<TruckObjectPtr> trucks;  // parked, in view
    std::vector<std::shared_ptr<TrashProcessor>> washers;
    std::vector<std::shared_ptr<TrashProcessor>> compactors;
    std::vector<std::shared_ptr<StorageObject>> shelves;
    // Materials some parked or arriving truck takes, and those of them
    // still short of the minimum load.
    std::set<int32_t> wanted;
    std::set<int32_t> needed;
    // Materials of the compacted lots ready in compactors and on shelves.
    std::set<int32_t> compacted;

    explicit Line(const TheGameCoreObject& core) {
        for (const auto& truck : core.Trucks) {
            // A truck backing in shows on its shield what it will want.
            const bool coming = truck && !truck->isHidden &&
                                (Parked(*truck) || truck->Status == TruckStatusArriving);
            if (coming) {
                if (Parked(*truck)) {
                    trucks.push_back(truck);
                }
                wanted.insert(truck->AcceptedType);
                if (truck->CurrentLoad < TruckObject::minLoad) {
                    needed.insert(truck->AcceptedType);
                }
            }
        }
        for (const auto& m : core.Machines) {
            if (!m || m->isHidden) {
                continue;
            }
            (m->MachineType == MachineTypeWasher ? washers : compactors).push_back(m);
            if (m->Holding && m->Holding->isCompacted) {
                compacted.insert(m->Holding->Type);
            }
        }
        for (const auto& shelf : core.StorageAreas) {
            if (shelf && !shelf->isHidden) {
                shelves.push_back(shelf);
                if (shelf->Holding && shelf->Holding->isCompacted) {
                    compacted.insert(shelf->Holding->Type);
                }
            }
        }
    }

    int32_t FreeWashers() const {
        return int32_t(
            std::count_if(washers.begin(), washers.end(), [](const auto& m) { return Free(*m); }));
    }
    int32_t FreeCompactors() const {
        return int32_t(std::count_if(compactors.begin(), compactors.end(),
                                     [](const auto& m) { return Free(*m); }));
    }
    int32_t FreeShelves() const {
        return int32_t(std::count_if(shelves.begin(), shelves.end(),
                                     [](const auto& s) { return !s->Holding; }));
    }
    // Washed lots waiting in or going through the washers: each needs a
    // compactor or a shelf next.
    int32_t WasherLots() const {
        int32_t n = 0;
        for (const auto& m : washers) {
            n += (m->Holding ? 1 : 0) + (m->Processing ? 1 : 0);
        }
        return n;
    }
    // Room down the line for one more washed lot that no truck wants yet,
    // with a place kept free for the next truck's material.
    bool Room() const { return FreeCompactors() + FreeShelves() > WasherLots() + 1; }
};

inline void Press(ScriptedPlayer& player, const InGameItem& item) {
    player.Click(item.CenterX(), item.CenterY());
}

// Presses the lot of the first machine or shelf whose lot passes the test;
// false when none does.
template <class Holders, class Test>
bool PressLot(ScriptedPlayer& player, const Holders& holders, Test test) {
    for (const auto& holder : holders) {
        if (holder->Holding && test(*holder->Holding)) {
            Press(player, *holder->Holding);
            return true;
        }
    }
    return false;
}

// With an empty hand.
inline void Take(ScriptedPlayer& player, const TheGameCoreObject& core, const Line& line) {
    const auto any = [](const ProcessedTrashObject&) { return true; };
    const auto wanted = [&](const ProcessedTrashObject& lot) {
        return lot.isCompacted && line.wanted.count(lot.Type) > 0;
    };
    const auto unwanted = [&](const ProcessedTrashObject& lot) {
        return line.wanted.count(lot.Type) == 0;
    };
    // A compacted lot a parked truck takes.
    if (PressLot(player, line.compactors, wanted) || PressLot(player, line.shelves, wanted)) {
        return;
    }
    // A washed lot, when a compactor is free for it (from the shelf too).
    if (line.FreeCompactors() > 0 &&
        (PressLot(player, line.washers, any) ||
         PressLot(player, line.shelves,
                  [](const ProcessedTrashObject& lot) { return !lot.isCompacted; }))) {
        return;
    }
    // A finished lot that blocks its machine, onto a free shelf.
    if (line.FreeShelves() > 0 &&
        (PressLot(player, line.compactors, any) || PressLot(player, line.washers, any))) {
        return;
    }
    const std::vector<TrashableItemPtr> belt = ScriptedPlayer::BeltItems(core);
    for (const TrashableItemPtr& item : belt) {
        if (std::dynamic_pointer_cast<BonusItem>(item)) {
            return Press(player, *item);
        }
    }
    // Garbage for a washer: what a truck still needs, then what a truck
    // takes, then anything while the line has room.
    if (line.FreeWashers() > 0) {
        const std::set<int32_t>* none = nullptr;
        for (const std::set<int32_t>* kinds : {&line.needed, &line.wanted, none}) {
            if (!kinds && !line.Room()) {
                break;
            }
            for (const TrashableItemPtr& item : belt) {
                if (std::dynamic_pointer_cast<TrashItem>(item) && item->Type != GarbageTypeFood &&
                    (!kinds || kinds->count(item->Type))) {
                    return Press(player, *item);
                }
            }
        }
    }
    // A stuck line while a truck waits for a lot it cannot get (nothing of
    // its material compacted, no compactor or shelf free for one): a lot no
    // truck takes makes way, into the chute.
    bool starving = false;
    for (const int32_t type : line.needed) {
        starving = starving || !line.compacted.count(type);
    }
    if (starving && line.FreeCompactors() == 0 && line.FreeShelves() == 0 &&
        (PressLot(player, line.compactors, unwanted) || PressLot(player, line.shelves, unwanted))) {
        return;
    }
    // Food off the belt, into the chute.
    for (const TrashableItemPtr& item : belt) {
        if (std::dynamic_pointer_cast<TrashItem>(item) && item->Type == GarbageTypeFood) {
            return Press(player, *item);
        }
    }
}

// With a full hand.
inline void Place(ScriptedPlayer& player, TheGameCoreObject& core, const Line& line) {
    CurrentGameSettings& game = *core.CurrentGame;
    const std::shared_ptr<InGameItem> first = game.CurrentlyHolding[0];
    const auto garbage = std::dynamic_pointer_cast<TrashItem>(first);
    if (garbage && garbage->Type != GarbageTypeFood) {
        // A handful as large as a truck's minimum load, up to ten.
        const int32_t handful = std::clamp(TruckObject::minLoad, 4, 10);
        if (game.HoldingCount() + 1 < handful) {
            for (const TrashableItemPtr& item : ScriptedPlayer::BeltItems(core)) {
                if (std::dynamic_pointer_cast<TrashItem>(item) && item->Type == garbage->Type) {
                    return Press(player, *item);
                }
            }
        }
        for (const auto& m : line.washers) {
            if (m->drawDropIndicator()) {
                return Press(player, *m);
            }
        }
    }
    const auto lot = std::dynamic_pointer_cast<ProcessedTrashObject>(first);
    if (lot && lot->isCompacted) {
        for (const auto& truck : line.trucks) {
            if (truck->AcceptedType == lot->Type && truck->drawDropIndicator()) {
                const int32_t before = truck->CurrentLoad;
                Press(player, *truck);
                if (game.HoldingCount() == -1 && truck->CurrentLoad > before) {
                    player.delivered[lot->Type] += truck->CurrentLoad - before;
                    ++player.loads;
                }
                return;
            }
        }
    }
    if (lot) {
        for (const auto& m : line.compactors) {
            if (m->drawDropIndicator()) {
                return Press(player, *m);
            }
        }
        for (const auto& shelf : line.shelves) {
            if (shelf->drawDropIndicator()) {
                return Press(player, *shelf);
            }
        }
    }
    if (core.WasteChute) {
        Press(player, *core.WasteChute);
    }
}

}  // namespace careful_detail

// One look at the plant and at most one press.
inline void PlayPlantCarefully(ScriptedPlayer& player, TheGameCoreObject& core) {
    const careful_detail::Line line(core);
    if (core.CurrentGame->HoldingCount() == -1) {
        careful_detail::Take(player, core, line);
    } else {
        careful_detail::Place(player, core, line);
    }
}

}  // namespace scenario
