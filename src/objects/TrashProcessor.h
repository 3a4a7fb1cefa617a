#pragma once

#include <cstdint>
#include <memory>

#include "audio/SoundEffectObject.h"
#include "objects/NonTrashable.h"
#include "objects/ProcessedTrashObject.h"
#include "platform/graphics/Picture.h"

// The two kinds of machine.
constexpr int32_t MachineTypeWasher = 0;
constexpr int32_t MachineTypeCompactor = 1;

// A machine's states.
constexpr int32_t MachineStatusReady = 0;
constexpr int32_t MachineStatusBusy = 1;
constexpr int32_t MachineStatusJammed = 2;

// A washer or a compactor. A washer turns a handful of dirty garbage into a
// clean lot, a compactor a clean lot into a compacted one. The lot inside
// (Processing) comes out into the output slot (Holding) when the machine is
// done; a machine that finishes while its slot is still taken jams, puffs
// steam every two seconds and delivers as soon as the slot is emptied. The
// machine and its waiting lot live in the background cache; each frame draws
// only the time gauge of a busy machine and the waiting lot's hover ring.
class TrashProcessor : public NonTrashable {
public:
    // The output slot: the finished lot waiting to be picked up.
    ProcessedTrashPtr Holding;
    // The lot inside while the machine works or is jammed.
    ProcessedTrashPtr Processing;
    // Milliseconds the current lot has been processed.
    double Time = 0;
    int32_t MachineType = MachineTypeWasher;
    // Milliseconds a lot takes.
    double ProcessingTime = 0;
    // Storage of Status.
    int32_t IntStatus = MachineStatusReady;
    // Tick count of the last steam puff; 0 when the machine jams.
    double lastJammedAnimation = 0;

    // The machines' pictures and sounds, loaded with each location.
    static inline platform::PicturePtr washerReadyImage;
    static inline platform::PicturePtr washerBusyImage;
    static inline platform::PicturePtr washerHighlight;
    static inline platform::PicturePtr compactingReady;
    static inline platform::PicturePtr compactingBusy;
    static inline platform::PicturePtr compactingHighlight;
    static inline platform::PicturePtr compactedGlass;
    static inline platform::PicturePtr compactedPaper;
    static inline platform::PicturePtr compactedPlastic;
    static inline platform::PicturePtr compactedMetal;
    static inline platform::PicturePtr cleanGlass;
    static inline platform::PicturePtr cleanMetal;
    static inline platform::PicturePtr cleanPaper;
    static inline platform::PicturePtr cleanPlastic;
    static inline platform::PicturePtr steam;
    static inline SoundEffectPtr compactorSound;
    static inline SoundEffectPtr washerSound;
    // Forgets the shared pictures and sounds (part of the program-wide reset).
    static void ResetShared();
    // The clean or compacted picture of a material (metal to paper), or
    // nothing for any other value.
    static platform::PicturePtr lotPicture(int32_t type, bool compacted);

    int32_t Status() const { return IntStatus; }
    // A new state redraws the machine; the same state does nothing.
    void Status(int32_t value);

    // Empty and ready, for a new day.
    void reset();
    // Redraws the machine and its waiting lot into the background cache.
    void UpdateImage();

protected:
    // The state machine.
    void handleTimerUpdate(double ms) override;
    // Only a ready machine takes anything: a washer raw garbage other than
    // food, a compactor a clean lot.
    bool handleAcceptItem(const std::shared_ptr<InGameItem>& item) override;
    // A drop on the machine, by the loading rules.
    bool handleAction(const HeldItems& items) override;
    // The time gauge of a busy machine and the waiting lot's hover ring.
    void handleDrawforeground(platform::Graphics& g) override;
    void handleDrawbackground(platform::Graphics& g) override;
    void drawDropRingChanged() override;

private:
    // The finished lot moves into the empty output slot.
    void deliver();
    // A steam puff rising from the top of a jammed machine.
    void puffSteam();
    // The lot stands on the machine's bottom edge, centred.
    void seat(ProcessedTrashObject& lot) const;
    // The lot goes in and the machine starts, busy from Time 0: the reload
    // bonus when the output slot is taken, the tutorial's event, the sound.
    bool load(ProcessedTrashPtr lot, int32_t tutorialEvent, const SoundEffectPtr& sound);
    // A lot put straight into the empty output slot.
    bool store(ProcessedTrashPtr lot);
    // The score bonus for loading a machine whose output slot is taken.
    void payReloadBonus();
    // The machine's picture for its type, drop ring and state.
    platform::PicturePtr picture() const;
};

using TrashProcessorPtr = std::shared_ptr<TrashProcessor>;
