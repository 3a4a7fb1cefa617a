// The plant screen's three drawing layers and its head-up display: the
// static layer with the location's floor and the display's frame and
// labels, the cache layer with the score, the clock and the eco meter, and
// the frame with the moving objects, the carried items and the buttons.
#include <algorithm>

#include "core/TheGameCoreObject.h"
#include "dialogs/widgets/DialogButton.h"
#include "objects/BonusItem.h"
#include "objects/CurrentGameSettings.h"
#include "objects/LevelObject.h"
#include "objects/SubLevelObject.h"
#include "platform/base/Clock.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Numbers.h"
#include "platform/graphics/PictureEffects.h"
#include "platform/system/DebugLog.h"
#include "services/SharedGameFunctions.h"
#include "text/bitMapTextEnginev2.h"

namespace {
// The display's frame along the bottom of the screen.
constexpr int32_t kDisplayLeft = 188;
constexpr int32_t kDisplayTop = 482;
// The labels of the static layer, their tops (the baseline lies the static
// layer's text ascent lower).
constexpr int32_t kDayLabelX = 236;
constexpr int32_t kDayLabelTop = 520;
constexpr int32_t kEcoLabelX = 374;
constexpr int32_t kEcoLabelTop = 579;
constexpr int32_t kCurrencyX = 209;
constexpr int32_t kCurrencyTop = 540;
// The eco meter: five cells in a 130 x 30 slot, the fifth one pixel
// further than the others' spacing.
constexpr int32_t kMeterLeft = 370;
constexpr int32_t kMeterTop = 542;
constexpr int32_t kMeterWidth = 130;
constexpr int32_t kMeterHeight = 30;
constexpr int32_t kMeterCellX[] = {370, 395, 420, 445, 471};
// The day clock: its hand turns from 240 degrees through 208.8 over the
// day, and the frame refreshes it every 600 ticks.
constexpr int32_t kClockLeft = 504;
constexpr int32_t kClockTop = 518;
constexpr double kClockStart = 240.0;
constexpr double kClockSweep = 208.8;
constexpr double kClockRefreshTicks = 600.0;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
// The endless game's elapsed time, where the day label would be.
constexpr int32_t kElapsedX = 215;
constexpr int32_t kElapsedTop = 520;
constexpr int32_t kElapsedWidth = 150;
// The multiplier's caption, left of the day clock's face.
constexpr int32_t kBonusCaptionX = 372;
constexpr int32_t kBonusCaptionTop = 519;
constexpr int32_t kBonusCaptionWidth = 136;
// The gauge sheet: eleven cells a row, one row per style.
constexpr int32_t kGaugeCells = 10;
constexpr int32_t kGaugeRowHeight = 48;
constexpr int32_t kGaugeStyles = 3;

// A picture of the shared folder; a missing one is written to the debug
// log and its part of the display is left out.
platform::PicturePtr displayPicture(const std::string& name) {
    platform::PicturePtr picture =
        SharedGameFunctions::OpenAsPNG(SharedGameFunctions::mySharedFolder().Child(name), false);
    if (!picture) {
        platform::DebugLog::Write("The head-up display has no \"" + name +
                                  "\"; it is drawn without it.");
    }
    return picture;
}

// A text of a shared font at x with its baseline at y, when the font is
// there.
void drawText(const std::shared_ptr<bitMapTextEnginev2>& font, platform::Graphics& g,
              const std::string& text, int32_t x, int32_t baseline) {
    if (font) {
        font->DrawString(g, text, x, baseline, NoWrap, 0);
    }
}

// "Time: n minutes" of an endless game's elapsed milliseconds: the time
// rounded to whole seconds, then the seconds to whole minutes.
std::string elapsedText(double endlessTime) {
    const int32_t seconds = platform::toInt(platform::Round(endlessTime / 1000.0));
    const int32_t minutes = platform::toInt(platform::Round(seconds / 60.0));
    return "Time: " + platform::Format(minutes, "0") + " minute" + (minutes == 1 ? "" : "s");
}
}  // namespace

void TheGameCoreObject::Event_handleCreateBackground(platform::Graphics& g) {
    const SubLevelObject* day = CurrentGame ? CurrentGame->CurrentLevel.get() : nullptr;
    if (day) {
        if (const platform::PicturePtr floor = loadGraphic("background.jpg")) {
            g.DrawPicture(*floor, 0, 0);
        }
    }
    walkUp([&g](NonTrashable& object) { object.CreateBackground(g); });

    satisfactionMeterFull = displayPicture("satisfactionMeterFull.png");
    satisfactionMeterEmpty = displayPicture("satisfactionMeterEmpty.png");
    clockHand = displayPicture("clockHand.png");
    currentClockHand.reset();
    turnedClockHand.reset();
    if (clockHand) {
        // Black all over; the turned hand goes into its mask.
        currentClockHand = platform::NewPicture(clockHand->Width(), clockHand->Height());
        platform::Graphics colour = currentClockHand->GetGraphics();
        colour.ForeColor = kBlack;
        colour.FillRect(0, 0, clockHand->Width(), clockHand->Height());
        platform::Graphics mask = currentClockHand->MaskGraphics();
        mask.ForeColor = kWhite;
        mask.FillRect(0, 0, clockHand->Width(), clockHand->Height());
        // Room for the hand turned to any angle (its bounding box is never
        // wider or taller than the hand's width and height together), so
        // that turning it allocates nothing.
        const int most = clockHand->Width() + clockHand->Height();
        turnedClockHand = platform::NewPicture(most, most);
    }
    clocks = displayPicture("clocks.png");
    if (const platform::PicturePtr frame = displayPicture("hud.png")) {
        g.DrawPicture(*frame, kDisplayLeft, kDisplayTop);
    }

    // The labels stand on the static layer's own text ascent.
    const int32_t ascent = platform::toInt(g.TextAscent());
    const auto location = day ? day->Level.lock() : nullptr;
    if (day && !day->isFreePlay && location) {
        drawText(SharedGameFunctions::mainTextSmall, g,
                 "Level: " + platform::Format(location->Number, "0") + "-" +
                     platform::Format(day->Number, "0"),
                 kDayLabelX, kDayLabelTop + ascent);
    }
    drawText(SharedGameFunctions::mainTextSmall, g, "ECO-Points", kEcoLabelX,
             kEcoLabelTop + ascent);
    if (const auto& font = SharedGameFunctions::scoreText) {
        drawText(font, g, SharedGameFunctions::CurrencySymbol(), kCurrencyX,
                 kCurrencyTop + font->TextAscent());
    }
    if (UpgradeButton) {
        UpgradeButton->CreateBackground(g);
    }
}

void TheGameCoreObject::Event_handleUpdateBackground(platform::Graphics& g) {
    walkUp([&g](NonTrashable& object) { object.DrawBackground(g); });
    const SubLevelObject* day = CurrentGame ? CurrentGame->CurrentLevel.get() : nullptr;
    if (day) {
        IncrementScore(0.0, 0, -1, -1, "", true);
        // The texts the cache held before the rebuild, as the state in
        // force has them now; the caption's strip before the clock hand,
        // whose face it reaches into.
        DrawElapsedTime();
        const std::shared_ptr<BonusItem>& bonus = CurrentGame->CurrentBonus;
        if (bonus && bonus->Type == BonusTypeMultiplier) {
            DrawMultiplierCaption();
        }
        if (!day->isFreePlay) {
            DrawClockHand();
        }
    }
    drawEcoMeter();
    if (pauseButton) {
        pauseButton->DrawBackground(&g);
    }
}

void TheGameCoreObject::Event_handleUpdateForeground(platform::Graphics& g) {
    walkUp([&g](NonTrashable& object) {
        if (!object.isHidden) {
            object.Drawforeground(g);
        }
    });

    // The clock, or the endless game's time, goes into the cache: it shows
    // from the next frame on.
    const SubLevelObject* day = CurrentGame ? CurrentGame->CurrentLevel.get() : nullptr;
    const double ticks = double(platform::Clock::Ticks());
    if (day && ticks - lastClockUpdate > kClockRefreshTicks) {
        if (day->isFreePlay) {
            DrawElapsedTime();
        } else {
            DrawClockHand();
        }
        lastClockUpdate = ticks;
    }

    if (MouseAttachment) {
        g.DrawPicture(*MouseAttachment,
                      SharedGameFunctions::mouseXpostion() - MouseAttachmentxOffSet,
                      SharedGameFunctions::mouseYposition() - MouseAttachmentYOffSet);
    }
    if (pauseButton) {
        pauseButton->Drawforeground(&g);
    }
    if (Tutorial && skipButton) {
        skipButton->Drawforeground(&g);
    }
}

void TheGameCoreObject::DrawElapsedTime() {
    const SubLevelObject* day = CurrentGame ? CurrentGame->CurrentLevel.get() : nullptr;
    const auto& font = SharedGameFunctions::mainTextSmall;
    if (!day || !day->isFreePlay || !font || !BackgroundCache) {
        return;
    }
    RefreshBackgroundRect(kElapsedX, kElapsedTop, kElapsedWidth, font->TextHeight());
    platform::Graphics cache = BackgroundCache->GetGraphics();
    drawText(font, cache, elapsedText(CurrentGame->endlessTime), kElapsedX,
             kElapsedTop + font->TextAscent());
}

void TheGameCoreObject::DrawMultiplierCaption() {
    const auto& font = SharedGameFunctions::mainTextSmall;
    if (!font || !BackgroundCache) {
        return;
    }
    RefreshBackgroundRect(kBonusCaptionX, kBonusCaptionTop, kBonusCaptionWidth, font->TextHeight());
    const std::shared_ptr<BonusItem> bonus = CurrentGame ? CurrentGame->CurrentBonus : nullptr;
    if (bonus && bonus->Type == BonusTypeMultiplier) {
        platform::Graphics cache = BackgroundCache->GetGraphics();
        drawText(font, cache, bonus->Name, kBonusCaptionX, kBonusCaptionTop + font->TextAscent());
    }
}

void TheGameCoreObject::drawEcoMeter() {
    if (!BackgroundCache) {
        return;
    }
    RefreshBackgroundRect(kMeterLeft, kMeterTop, kMeterWidth, kMeterHeight);
    const int32_t points = CurrentGame ? CurrentGame->ecoPoints : 0;
    platform::Graphics cache = BackgroundCache->GetGraphics();
    for (int32_t k = 1; k <= 5; ++k) {
        const platform::PicturePtr& cell =
            points >= k ? satisfactionMeterFull : satisfactionMeterEmpty;
        if (cell) {
            cache.DrawPicture(*cell, kMeterCellX[k - 1], kMeterTop);
        }
    }
}

void TheGameCoreObject::DrawClockHand() {
    const SubLevelObject* day = CurrentGame ? CurrentGame->CurrentLevel.get() : nullptr;
    if (!day || !clockHand || !currentClockHand || !turnedClockHand || !BackgroundCache) {
        return;
    }
    const int32_t t = platform::toInt(CurrentGame->Time);
    const int32_t length = platform::toInt(day->Time);
    if (length <= 0) {
        return;
    }
    const double angle = kClockStart + kClockSweep * std::min(t, length) / double(length);
    const platform::PicturePtr& turned = turnedClockHand;
    platform::Rotation().Turn(*clockHand, angle, kWhite, *turned);
    // The turned hand, centred, becomes the shape of the black picture.
    platform::Graphics mask = currentClockHand->MaskGraphics();
    mask.DrawPicture(*turned, platform::toInt(0 - (turned->Width() - clockHand->Width()) / 2.0),
                     platform::toInt(0 - (turned->Height() - clockHand->Height()) / 2.0));
    RefreshBackgroundRect(kClockLeft, kClockTop, currentClockHand->Width(),
                          currentClockHand->Height());
    platform::Graphics cache = BackgroundCache->GetGraphics();
    cache.DrawPicture(*currentClockHand, kClockLeft, kClockTop);
}

void TheGameCoreObject::DrawTimeGauge(platform::Graphics& g, int32_t x, int32_t y, int32_t w,
                                      int32_t h, int32_t elapsed, int32_t total, int32_t style) {
    if (!clocks || style < 0 || style >= kGaugeStyles) {
        return;
    }
    const double share = std::min(elapsed, total) / double(total);
    const int32_t cell =
        std::clamp(platform::toInt(platform::Floor(share * kGaugeCells)), 0, kGaugeCells);
    g.DrawPicture(*clocks, x, y, w, h, cell * w, style * kGaugeRowHeight, w, h);
}
