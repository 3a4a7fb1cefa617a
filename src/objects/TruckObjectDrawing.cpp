// How a truck draws itself: parked in the background cache with its info
// shield, moving into the frame, with the repair of the strips it shares
// with the trucks above and below.
#include <algorithm>
#include <optional>
#include <string>

#include "objects/CurrentGameSettings.h"
#include "objects/PlantHost.h"
#include "objects/SubLevelObject.h"
#include "objects/TrashProcessor.h"
#include "objects/TruckObject.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Numbers.h"
#include "services/SharedGameFunctions.h"
#include "text/bitMapTextEnginev2.h"

namespace {
// The truck's shadow hangs from 50 rows above its bottom edge; the wheel
// frame of the moving truck sits at (81, 198) of its picture.
constexpr int32_t kShadowRise = 50;
constexpr int32_t kWheelX = 81;
constexpr int32_t kWheelY = 198;
// The info shield and its glows, at (48, 32) of the truck.
constexpr int32_t kShieldX = 48;
constexpr int32_t kShieldY = 32;
constexpr int32_t kShieldWidth = 205;
constexpr int32_t kShieldHeight = 80;
constexpr int32_t kShieldCorner = 16;
constexpr uint32_t kShieldMask = 0x404040;
constexpr uint32_t kTruckWhite = 0xFFFFFF;
constexpr uint32_t kOrangeGlow = 0xFF8000;
constexpr uint32_t kRedGlow = 0xFF0000;
// The shield's columns: the time gauge, the material icon, the load figure.
constexpr int32_t kGaugeColumn = 8;
constexpr int32_t kTruckGaugeSize = 48;
constexpr int32_t kTypeColumn = 64;
constexpr int32_t kTypeColumnWidth = 77;
constexpr int32_t kIconTop = 12;
constexpr int32_t kLoadColumn = 149;
constexpr int32_t kLoadColumnWidth = 48;
constexpr int32_t kLoadBaseline = 46;
constexpr int32_t kTickTop = 36;
constexpr int32_t kLabelTop = 56;
// The lowest truck reaches into the head-up display left of x 594 and
// below y 486; it gives that area back on career and tutorial days.
constexpr int32_t kLowestTruck = 2;
constexpr int32_t kDisplayRight = 594;
constexpr int32_t kTruckDisplayTop = 486;

// A text of the font centred in a column, its baseline at y; nothing
// without the font.
void drawCentred(platform::Graphics& g, const std::shared_ptr<bitMapTextEnginev2>& font,
                 const std::string& text, int32_t columnX, int32_t columnWidth, int32_t y) {
    if (!font) {
        return;
    }
    const int32_t w = font->StringWidth(g, text);
    font->DrawString(g, text, platform::toInt(columnX + (columnWidth - w) / 2.0), y, NoWrap, 0);
}

// The margin round the shield on the picture it is composed on.
constexpr int32_t kShieldMargin = 64;

// Whether a picture drawn at its own size covers the rectangle [x, x+w) x
// [y, y+h) of itself wholly, whatever lies under it.
bool opaqueUnder(const platform::Picture& pic, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (x < 0 || y < 0 || x + w > pic.Width() || y + h > pic.Height()) {
        return false;
    }
    for (int32_t row = y; row < y + h; ++row) {
        const size_t at = size_t(row) * size_t(pic.Width()) + size_t(x);
        if (pic.HasMask()) {
            const uint8_t* mask = pic.MaskPixels() + at;
            if (std::any_of(mask, mask + w, [](uint8_t m) { return m != 0; })) {
                return false;
            }
        } else if (pic.Transparent == 1) {
            const uint32_t* colour = pic.Pixels() + at;
            if (std::any_of(colour, colour + w,
                            [](uint32_t c) { return (c & 0xFFFFFFu) == 0xFFFFFFu; })) {
                return false;
            }
        }
    }
    return true;
}

// A picture of the shield's size in one colour, wholly transparent.
platform::PicturePtr clearPanel(uint32_t colour) {
    platform::PicturePtr picture = platform::NewPicture(kShieldWidth, kShieldHeight);
    platform::Graphics g = picture->GetGraphics();
    g.ForeColor = colour;
    g.FillRect(0, 0, kShieldWidth, kShieldHeight);
    platform::Graphics mask = picture->MaskGraphics();
    mask.ForeColor = kTruckWhite;
    mask.FillRect(0, 0, kShieldWidth, kShieldHeight);
    return picture;
}

// A glow: the colour over the whole shield, its mask opaque at the rounded
// rim and lighter ring by ring inwards. The innermost ring computes to 256
// and is held at 255, fully transparent.
platform::PicturePtr glow(uint32_t colour) {
    platform::PicturePtr picture = clearPanel(colour);
    platform::Graphics mask = picture->MaskGraphics();
    const int32_t steps = platform::toInt(picture->Height() / 6.0);
    const double inc = 256.0 / steps;
    for (int32_t i = 0; i <= steps; ++i) {
        const int32_t c = std::min(platform::toInt(i * inc), 255);
        mask.ForeColor = platform::RGB(c, c, c);
        mask.FillRoundRect(i, i, picture->Width() - 2 * i, picture->Height() - 2 * i, kShieldCorner,
                           kShieldCorner);
    }
    return picture;
}
}  // namespace

void TruckObject::handleDrawforeground(platform::Graphics& g) {
    if (Status == TruckStatusArriving || Status == TruckStatusLeaving) {
        UpdateImage(&g, false, false);
        return;
    }
    if (!isParked()) {
        return;
    }
    const int32_t style = Status == TruckStatusWaiting ? 0 : Status == TruckStatusReminder ? 1 : 2;
    Plant().DrawTimeGauge(g, Left + kShieldX + kGaugeColumn, Top + kShieldY + kGaugeColumn,
                          kTruckGaugeSize, kTruckGaugeSize, platform::toInt(TotalTruckVisibleTime),
                          TotalTruckTime, style);
    if (flashOn && Status != TruckStatusWaiting) {
        drawPicture(g, Status == TruckStatusReminder ? orangeHighlight : redHighlight,
                    Left + kShieldX, Top + kShieldY);
    }
}

void TruckObject::handleDrawbackground(platform::Graphics& g) {
    UpdateImage(nullptr, true, false);
}

void TruckObject::drawDropRingChanged() {
    UpdateImage(nullptr, true, false);
}

void TruckObject::UpdateImage(platform::Graphics* g, bool toBackground, bool eraseOnly) {
    if (isHidden) {
        return;
    }
    PlantHost& plant = Plant();
    std::optional<platform::Graphics> cache;
    if (toBackground) {
        if (!plant.hasBackgroundCache()) {
            return;
        }
        cache.emplace(plant.backgroundCacheGraphics());
        g = &*cache;
        plant.RefreshBackgroundRect(Left, Top, Width, Height);
    }
    if (g == nullptr) {
        return;
    }

    // The truck above: its shadow reaches into this rectangle, and its
    // bottom strip lies under this truck.
    if (const TruckObjectPtr above = neighbour(-1); above && above->standsStill()) {
        if (toBackground) {
            drawPicture(*g, Shadow, above->Left, above->Top + above->Height - kShadowRise);
        }
        if (above->readyImage) {
            g->DrawPicture(*above->readyImage, above->Left, above->Top + above->overlapBottomY,
                           above->Width, above->OverLapBottom, 0, above->overlapBottomY,
                           above->Width, above->OverLapBottom);
        }
    }

    if (!toBackground) {
        drawPicture(*g, Shadow, Left, Top + Height - kShadowRise);
        drawPicture(*g, movingImage, Left, Top);
        drawPicture(*g, wheelAnimation[size_t(std::clamp(currentWheelFrame, 0, 2))], Left + kWheelX,
                    Top + kWheelY);
    } else if (!eraseOnly) {
        drawPicture(*g, Shadow, Left, Top + Height - kShadowRise);
        drawPicture(*g, readyImage, Left, Top);
        if (drawDropIndicator()) {
            drawPicture(*g, highlightedImage, Left, Top);
        }
        UpdateInfoPanel(nullptr);
    }

    // The truck below lies over this one: its top strip and its shield. The
    // lowest truck gives the head-up display back instead.
    if (ID == kLowestTruck) {
        const CurrentGameSettings* game = plant.runningDay();
        const SubLevelObjectPtr day = game ? game->CurrentLevel : nullptr;
        const bool endless = day && day->isFreePlay;
        if (Left < kDisplayRight && !endless) {
            plant.RefreshBackgroundRect(Left, kTruckDisplayTop, kDisplayRight - Left, Height);
            plant.DrawClockHand();
        }
    } else if (const TruckObjectPtr below = neighbour(1); below && below->standsStill()) {
        if (below->readyImage) {
            g->DrawPicture(*below->readyImage, below->Left, below->Top, below->Width,
                           below->OverLapTop, 0, 0, below->Width, below->OverLapTop);
        }
        below->UpdateInfoPanel(g);
    }
}

void TruckObject::UpdateInfoPanel(platform::Graphics* g) {
    PlantHost& plant = Plant();
    std::optional<platform::Graphics> cache;
    if (g == nullptr) {
        if (!plant.hasBackgroundCache()) {
            return;
        }
        cache.emplace(plant.backgroundCacheGraphics());
        g = &*cache;
    }
    const int32_t sx = Left + kShieldX;
    const int32_t sy = Top + kShieldY;
    if (const platform::PicturePtr shield = composedShield()) {
        g->DrawPicture(*shield, sx, sy);
        return;
    }
    drawShieldParts(*g, sx, sy);
}

platform::PicturePtr TruckObject::composedShield() {
    if (!readyImage || !infoShield) {
        return nullptr;
    }
    const int32_t d = CurrentLoad - minLoad;
    const ShieldState state{readyImage.get(),
                            infoShield.get(),
                            TrashProcessor::lotPicture(AcceptedType, true).get(),
                            d >= 0 ? satisfiedTick.get() : nullptr,
                            SharedGameFunctions::mainTextLarge.get(),
                            d};
    if (shieldChecked_ && state == shieldState_) {
        return shieldPicture_;
    }
    shieldChecked_ = true;
    shieldState_ = state;
    shieldPicture_.reset();
    const int32_t w = infoShield->Width();
    const int32_t h = infoShield->Height();
    if (!opaqueUnder(*readyImage, kShieldX, kShieldY, w, h)) {
        return nullptr;
    }
    // The parts drawn on a larger picture, which tells whether any of them
    // reaches past the shield; then the shield's own rectangle kept.
    platform::Picture canvas(w + 2 * kShieldMargin, h + 2 * kShieldMargin);
    canvas.TrackDamage(this);
    platform::Graphics g = canvas.GetGraphics();
    drawShieldParts(g, kShieldMargin, kShieldMargin);
    for (const platform::DamageList::Rect& r : *canvas.Damage()) {
        if (r.x0 < kShieldMargin || r.y0 < kShieldMargin || r.x1 > kShieldMargin + w ||
            r.y1 > kShieldMargin + h) {
            return nullptr;
        }
    }
    if (canvas.Damage()->Whole()) {
        return nullptr;
    }
    shieldPicture_ = platform::NewPicture(w, h);
    platform::Graphics out = shieldPicture_->GetGraphics();
    out.DrawPicture(canvas, 0, 0, w, h, kShieldMargin, kShieldMargin, w, h);
    return shieldPicture_;
}

void TruckObject::drawShieldParts(platform::Graphics& g, int32_t sx, int32_t sy) const {
    // The truck's own pixels under the shield first, so that repeated
    // updates never pile up.
    if (readyImage && infoShield) {
        g.DrawPicture(*readyImage, sx, sy, infoShield->Width(), infoShield->Height(), kShieldX,
                      kShieldY, infoShield->Width(), infoShield->Height());
    }
    drawPicture(g, infoShield, sx, sy);
    drawPicture(g, TrashProcessor::lotPicture(AcceptedType, true), sx + kTypeColumn, sy + kIconTop);
    const int32_t d = CurrentLoad - minLoad;
    if (d >= 0) {
        drawPicture(g, satisfiedTick, sx + kLoadColumn, sy + kTickTop);
    }
    drawCentred(g, SharedGameFunctions::mainTextLarge, platform::Format(d, "+0"), sx + kLoadColumn,
                kLoadColumnWidth, sy + kLoadBaseline);
}

void TruckObject::constructInfoShield() {
    if (infoShield) {
        return;
    }
    // A white, mostly opaque panel with rounded corners.
    platform::PicturePtr shield = clearPanel(kTruckWhite);
    platform::Graphics g = shield->GetGraphics();
    g.ForeColor = kTruckWhite;
    platform::Graphics mask = shield->MaskGraphics();
    mask.ForeColor = kShieldMask;
    mask.FillRoundRect(0, 0, kShieldWidth, kShieldHeight, kShieldCorner, kShieldCorner);
    g.DrawOval(kGaugeColumn, kGaugeColumn, kTruckGaugeSize, kTruckGaugeSize);

    const std::shared_ptr<bitMapTextEnginev2>& small = SharedGameFunctions::mainTextSmall;
    const int32_t baseline = kLabelTop + (small ? small->TextAscent() : 0);
    drawCentred(g, small, "Time", kGaugeColumn, kTruckGaugeSize, baseline);
    drawCentred(g, small, "Type", kTypeColumn, kTypeColumnWidth, baseline);
    drawCentred(g, small, "REQ", kLoadColumn, kLoadColumnWidth, baseline);

    infoShield = shield;
    orangeHighlight = glow(kOrangeGlow);
    redHighlight = glow(kRedGlow);
}
