// What a truck takes: a compacted lot of its customer's material, and the
// hints for everything else.
#include "objects/CurrentGameSettings.h"
#include "objects/GarbageMaterials.h"
#include "objects/PlantHints.h"
#include "objects/PlantHost.h"
#include "objects/ProcessedTrashObject.h"
#include "objects/StorageObject.h"
#include "objects/TrashItem.h"
#include "objects/TruckObject.h"
#include "platform/base/RuntimeException.h"

// Only a parked truck answers a drop, and only the first held item decides. True means the lot was
// taken. A refusal shows its hint at the truck's centre. An item that is neither raw trash nor a
// lot is refused without a hint.
bool TruckObject::handleAction(const HeldItems& items) {
    if (!isParked() || items.empty()) {
        return false;
    }
    PlantHost& plant = Plant();
    std::string hint;
    // Raw trash is never taken: food, the wrong material and unwashed right material each get
    // their own hint.
    if (const auto* trash = dynamic_cast<const TrashItem*>(items[0].get())) {
        if (trash->Type == GarbageTypeFood) {
            hint = PlantHints::kFood;
        } else if (trash->Type != AcceptedType) {
            hint = "This truck requires " + MaterialWord(AcceptedType) + " not " +
                   MaterialWord(trash->Type);
        } else {
            hint = PlantHints::kWashFirst;
        }
    } else if (const auto* lot = dynamic_cast<const ProcessedTrashObject*>(items[0].get())) {
        if (!lot->isCompacted) {
            hint = PlantHints::kCompactFirst;
        } else if (lot->Type != AcceptedType) {
            hint = wrongLotHint(lot->Type);
        } else {
            // The lot's weight counts towards minLoad, towards the day's tally of the material and
            // towards the score.
            const int32_t w = lot->Weight;
            CurrentLoad += w;
            CurrentGameSettings& game = platform::NotNil(plant.runningDay(), "no running day");
            int32_t* const sorted[] = {&game.sortedMetal, &game.sortedPlastic, &game.sortedGlass,
                                       &game.sortedPaper};
            // Only a type in the metal-to-paper range adds to a tally, so a truck out of use (-1)
            // adds to none.
            if (AcceptedType >= GarbageTypeMetal && AcceptedType <= GarbageTypePaper) {
                *sorted[AcceptedType] += w;
            }
            // Redraws the shield in the background cache so the new figure shows at once.
            UpdateInfoPanel(nullptr);
            plant.IncrementScore(double(w), w, -1, -1, "", true);
            tellTutorial(TutorialEventStep);
            return true;
        }
    } else {
        return false;
    }
    plant.DisplayToolTip(hint, CenterX(), CenterY());
    return false;
}

// Points to the first of three places: a parked truck that wants the type, else a shown empty
// shelf, else the waste.
std::string TruckObject::wrongLotHint(int32_t type) const {
    const PlantHost& plant = Plant();
    for (const TruckObjectPtr& truck : plant.trucks()) {
        if (truck && truck->AcceptedType == type && truck->isParked()) {
            return "This truck doesn't accept " + MaterialWord(type) + ", try the " +
                   MaterialTruckColour(type) + " truck.";
        }
    }
    for (const StorageObjectPtr& shelf : plant.shelves()) {
        if (shelf && !shelf->isHidden && !shelf->Holding) {
            return "The " + MaterialTruckColour(type) + " truck isn't here at the moment, " +
                   "drop the garbage on the free storage.";
        }
    }
    return "The " + MaterialTruckColour(type) + " truck isn't here right now " +
           "and there isn't any free storage, drop the garbage in the waste.";
}
