// What a machine accepts and takes: the loading rules of washers and
// compactors and their hints.
#include "objects/CurrentGameSettings.h"
#include "objects/GarbageMaterials.h"
#include "objects/LevelObject.h"
#include "objects/PlantHints.h"
#include "objects/PlantHost.h"
#include "objects/SubLevelObject.h"
#include "objects/TrashItem.h"
#include "objects/TrashProcessor.h"
#include "platform/base/Numbers.h"
#include "platform/base/RuntimeException.h"

namespace {
const char* const kHintFull =
    "This machine is full, you need to empty it before you can put more into it.";
const char* const kHintBusy =
    "This machine is busy, you need to wait until it has finished before putting more in.";

// The reload bonus is this many points at a location of BonusValue 1.
constexpr double kReloadBonus = 10.0;

// A lot gets its picture and takes the picture's size.
void setPicture(ProcessedTrashObject& lot, platform::PicturePtr picture) {
    // With no picture the lot is 0 by 0, so seat puts its top on the machine's bottom edge.
    lot.Width = picture ? picture->Width() : 0;
    lot.Height = picture ? picture->Height() : 0;
    lot.Image = std::move(picture);
}
}  // namespace

platform::PicturePtr TrashProcessor::lotPicture(int32_t type, bool compacted) {
    // Food (4) and any other value outside metal 0 to paper 3 have no lot picture.
    if (type < GarbageTypeMetal || type > GarbageTypePaper) {
        return nullptr;
    }
    const platform::PicturePtr* clean[] = {&cleanMetal, &cleanPlastic, &cleanGlass, &cleanPaper};
    const platform::PicturePtr* pressed[] = {&compactedMetal, &compactedPlastic, &compactedGlass,
                                             &compactedPaper};
    // Both tables follow the material order from metal 0 to paper 3, so the type indexes them
    // directly: glass (2) compacted gives compactedGlass.
    return *(compacted ? pressed : clean)[type];
}

bool TrashProcessor::handleAcceptItem(const std::shared_ptr<InGameItem>& item) {
    // A busy or jammed machine accepts nothing.
    if (Status() != MachineStatusReady) {
        return false;
    }
    if (MachineType == MachineTypeWasher) {
        const auto* trash = dynamic_cast<const TrashItem*>(item.get());
        return trash != nullptr && trash->Type != GarbageTypeFood;
    }
    const auto* lot = dynamic_cast<const ProcessedTrashObject*>(item.get());
    // Every machine that is not a washer reaches this line, but only a compactor takes a lot, and
    // only one not yet compacted.
    return MachineType == MachineTypeCompactor && lot != nullptr && !lot->isCompacted;
}

bool TrashProcessor::handleAction(const HeldItems& items) {
    if (items.empty()) {
        return false;
    }
    PlantHost& plant = Plant();
    const auto* trash = dynamic_cast<const TrashItem*>(items[0].get());
    const ProcessedTrashPtr lot = std::dynamic_pointer_cast<ProcessedTrashObject>(items[0]);
    const char* hint = nullptr;
    // Hints are checked in order, so food wins over every state. A busy machine with a taken slot
    // says full, and a busy one offered raw garbage says busy. A jammed one says full, and a ready
    // compactor offered raw garbage says wash first.
    if (trash != nullptr && trash->Type == GarbageTypeFood) {
        hint = PlantHints::kFood;
    } else if (Status() == MachineStatusBusy && Holding) {
        hint = kHintFull;
    } else if (Status() == MachineStatusBusy && trash != nullptr) {
        hint = kHintBusy;
    } else if (Status() == MachineStatusJammed) {
        hint = kHintFull;
    } else if (MachineType == MachineTypeCompactor && trash != nullptr) {
        hint = PlantHints::kWashFirst;
    }
    if (hint != nullptr) {
        plant.DisplayToolTip(hint, CenterX(), CenterY());
        return false;
    }
    // A busy machine offered a lot while its slot is free ends here without a hint.
    if (Status() != MachineStatusReady) {
        return false;
    }

    if (MachineType == MachineTypeWasher && trash != nullptr) {
        auto washed = std::make_shared<ProcessedTrashObject>();
        washed->Type = trash->Type;
        // Weight counts every held item, while the material comes from the first item alone.
        washed->Weight = int32_t(items.size());
        washed->Name = "Clean " + MaterialWord(washed->Type);
        setPicture(*washed, lotPicture(washed->Type, false));
        return load(washed, TutorialEventWasherLoaded, washerSound);
    }
    if (MachineType == MachineTypeCompactor && lot) {
        if (lot->isCompacted) {
            // An already compacted lot skips processing and only goes into a free output slot.
            return !Holding && store(lot);
        }
        // The dropped lot itself is changed in place and becomes the one being processed.
        lot->isCompacted = true;
        lot->isHighLighted = false;
        lot->Name = "Compacted " + MaterialWord(lot->Type);
        setPicture(*lot, lotPicture(lot->Type, true));
        return load(lot, TutorialEventStep, compactorSound);
    }
    // Only a washer reaches this line with a lot, and it parks the lot unprocessed in its free
    // output slot.
    if (lot && !Holding) {
        return store(lot);
    }
    return false;
}

void TrashProcessor::seat(ProcessedTrashObject& lot) const {
    // Example: a machine at Top 200 with Height 80 and a lot of Height 30 gives the lot Top 250.
    lot.Top = Top + Height - lot.Height;
    lot.Left = platform::toInt((Width - lot.Width) / 2.0 + Left);
}

bool TrashProcessor::load(ProcessedTrashPtr lot, int32_t tutorialEvent,
                          const SoundEffectPtr& sound) {
    Processing = std::move(lot);
    // Loading while the output slot is taken earns the bonus; if the slot is still taken when the
    // timer runs out, the machine jams.
    if (Holding) {
        payReloadBonus();
    }
    tellTutorial(tutorialEvent);
    if (sound) {
        sound->Play();
    }
    // Processing is seated before the state change, and UpdateImage draws only Holding and the
    // machine picture, so the lot inside stays out of sight.
    seat(*Processing);
    Time = 0;
    Status(MachineStatusBusy);
    UpdateImage();
    return true;
}

bool TrashProcessor::store(ProcessedTrashPtr lot) {
    Holding = std::move(lot);
    seat(*Holding);
    UpdateImage();
    return true;
}

void TrashProcessor::payReloadBonus() {
    PlantHost& plant = Plant();
    const CurrentGameSettings& game = platform::NotNil(plant.runningDay(), "no running day");
    const SubLevelObject& day = platform::NotNil(game.CurrentLevel, "no day being played");
    const LevelObjectPtr location = day.Level.lock();
    // The bonus scales with the location: a BonusValue of 1.5 gives toInt(15.0) = 15 points.
    const int32_t bonus = platform::toInt(
        kReloadBonus * platform::NotNil(location, "a day without a location").BonusValue);
    plant.IncrementScore(0.0, bonus, -1, -1, "", true);
}
