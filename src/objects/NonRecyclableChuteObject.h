#pragma once

#include <cstdint>

#include "objects/NonTrashable.h"

// The waste chute along the bottom edge of the plant: food goes in and is
// paid like a delivery; recyclable garbage, raw or in lots, goes in at a
// price, and every fifth such drop costs an eco-point. It paints itself into
// the static background and lights up in the background cache while it is a
// drop target. Its pictures are backgroundImage and
// backgroundImageHighlighted; either may be missing and then draws nothing.
class NonRecyclableChuteObject : public NonTrashable {
public:
    // Recyclable drops since the chute last cost an eco-point, 0 to 4.
    int32_t WastedProcessed = 0;

protected:
    // Food garbage and every lot.
    bool handleAcceptItem(const std::shared_ptr<InGameItem>& item) override;
    // Takes food, raw recyclables and lots; nothing else.
    bool handleAction(const HeldItems& items) override;
    void drawDropRingChanged() override;
    // A rebuilt cache shows the chute lit while the hand holds what it takes.
    void handleDrawbackground(platform::Graphics& g) override;
    void handleCreateBackground(platform::Graphics& g) override;

private:
    // A recyclable drop: every fifth costs an eco-point, then the penalty.
    void waste(int32_t penalty);
};
