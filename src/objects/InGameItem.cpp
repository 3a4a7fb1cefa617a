/*
 * Implements the base object's public calls. The drawing entry points forward to the overridable
 * handlers, and the geometry helpers answer hit tests and centres from Left, Top, Width and
 * Height.
 */
#include "objects/InGameItem.h"

#include "platform/base/Numbers.h"
#include "services/PictureHelpers.h"

namespace {
// The hover ring: pure green, 2 pixels wide.
constexpr uint32_t kHoverRingColour = 0x00FF00;
constexpr int32_t kHoverRingPen = 2;
}  // namespace

void InGameItem::Drawforeground(platform::Graphics& g) {
    handleDrawforeground(g);
}

bool InGameItem::isWithin(int32_t x, int32_t y) const {
    // Widens to 64 bits so Left + Width cannot overflow near the int32 limit.
    return Left <= x && int64_t(x) <= int64_t(Left) + Width && Top <= y &&
           int64_t(y) <= int64_t(Top) + Height;
}

int32_t InGameItem::CenterX() const {
    return platform::toInt(Width / 2.0 + Left);
}

int32_t InGameItem::CenterY() const {
    return platform::toInt(Height / 2.0 + Top);
}

void InGameItem::CreateBackground(platform::Graphics& g) {
    handleCreateBackground(g);
}

void InGameItem::drawHoverRing(platform::Graphics& g) const {
    // The ring is drawn only while the pointer hovers.
    if (isHighLighted) {
        SharedGameFunctions::drawObjectRing(g, this, kHoverRingColour, kHoverRingPen);
    }
}
