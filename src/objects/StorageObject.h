#pragma once

#include <memory>

#include "objects/NonTrashable.h"
#include "objects/ProcessedTrashObject.h"
#include "platform/graphics/Picture.h"

// A storage shelf: the player parks one washed or compacted lot on it and
// takes it up again later. A shelf that cannot take a drop says in a hint
// where the load should go instead. It draws itself entirely into the game
// core's layers: the empty shelf into the static background, the drop
// highlight and the stored lot into the background cache.
class StorageObject : public NonTrashable {
public:
    // The lot on the shelf; nothing while the shelf is free.
    ProcessedTrashPtr Holding;

    // The empty shelf ("storage.png") and the shelf as a drop target.
    static inline platform::PicturePtr emptyStorage;
    static inline platform::PicturePtr HighLightedStorage;
    // Forgets the shared pictures (part of the program-wide reset).
    static void ResetShared();

    // Redraws the shelf into the background cache: the highlight over the
    // cache, or the shelf's rectangle restored, then the stored lot.
    void UpdateImage();

protected:
    // A lot, clean or compacted, while the shelf is free.
    bool handleAcceptItem(const std::shared_ptr<InGameItem>& item) override;
    // Stores the lot centred on the shelf, or refuses with a hint.
    bool handleAction(const HeldItems& items) override;
    void drawDropRingChanged() override;
    void handleCreateBackground(platform::Graphics& g) override;
    void handleDrawbackground(platform::Graphics& g) override;
};

using StorageObjectPtr = std::shared_ptr<StorageObject>;
