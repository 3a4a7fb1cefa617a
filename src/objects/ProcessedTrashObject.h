#pragma once

#include <cstdint>
#include <memory>

#include "objects/InGameItem.h"
#include "platform/graphics/Picture.h"

// A lot: what a washer makes of a handful of garbage (clean) and what a
// compactor makes of a clean lot (compacted). The player carries it to its
// next stop; its holder (a machine, a shelf, the picture at the pointer)
// draws its picture.
class ProcessedTrashObject : public InGameItem {
public:
    // False: clean, for a compactor; True: compacted, for a truck.
    bool isCompacted = false;
    // The lot's material (metal to paper; food never becomes a lot).
    int32_t Type = 0;
    // How many garbage items went into it.
    int32_t Weight = 0;
    // The clean or compacted picture of its material.
    platform::PicturePtr Image;

protected:
    // Only the hover ring; the picture is its holder's to draw.
    void handleDrawforeground(platform::Graphics& g) override;
};

using ProcessedTrashPtr = std::shared_ptr<ProcessedTrashObject>;
