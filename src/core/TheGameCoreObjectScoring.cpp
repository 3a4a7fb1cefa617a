// The game core's score, multipliers, goals and eco-points.
#include <algorithm>

#include "core/TheGameCoreObject.h"
#include "objects/BonusItem.h"
#include "objects/CurrentGameSettings.h"
#include "objects/Exploder.h"
#include "objects/FlyingExplodingObject.h"
#include "objects/GarbageMaterials.h"
#include "objects/SubLevelObject.h"
#include "objects/TruckObject.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Numbers.h"
#include "platform/base/RuntimeException.h"
#include "screens/ScreenHost.h"
#include "services/PictureHelpers.h"
#include "services/SharedGameFunctions.h"
#include "text/bitMapTextEnginev2.h"

namespace {
// The score, right-aligned at x 345, and the goal line below it, each in a
// 140-wide strip of the cache restored before it is drawn.
constexpr int32_t kScoreRight = 345;
constexpr int32_t kScoreTop = 540;
constexpr int32_t kStripLeft = 205;
constexpr int32_t kStripWidth = 140;
constexpr int32_t kGoalTop = 579;
// Gains and bursts grow to three times their size while they fade.
constexpr int32_t kGrowth = 3;
constexpr double kFadeMs = 4000.0;
// The endless game shows the arrow to the Upgrade button past this score.
constexpr double kArrowScore = 500.0;

// Lets pic, its corner at (left, top), grow about its centre and fade, as
// the last object of the plant.
void growAndFade(TheGameCoreObject& core, const platform::PicturePtr& pic, int32_t left,
                 int32_t top) {
    const int32_t w = pic->Width();
    const int32_t h = pic->Height();
    auto effect = std::make_shared<Exploder>();
    effect->Explode(pic, left, top, platform::toInt(left + w / 2.0 - (kGrowth * w) / 2.0),
                    platform::toInt(top + h / 2.0 - (kGrowth * h) / 2.0), kGrowth * w, kGrowth * h,
                    kFadeMs);
    core.AppendUpdateableObject(effect);
}

// A burst of text in the middle of the window.
void burst(TheGameCoreObject& core, const std::string& text) {
    const auto& font = SharedGameFunctions::scoreText;
    const platform::PicturePtr pic = font ? font->asPicture(text, NoWrap) : nullptr;
    if (!pic) {
        return;
    }
    const int32_t width = core.Parent ? core.Parent->Width() : ScreenHost::kScreenWidth;
    const int32_t height = core.Parent ? core.Parent->Height() : ScreenHost::kScreenHeight;
    growAndFade(core, pic, platform::toInt((width - pic->Width()) / 2.0),
                platform::toInt((height - pic->Height()) / 2.0));
}

}  // namespace

void TheGameCoreObject::IncrementScore(double amount, int32_t bonus, int32_t x, int32_t y,
                                       const std::string& caption, bool showGain) {
    CurrentGameSettings& game = platform::NotNil(CurrentGame, "no running day");
    const SubLevelObject& day = platform::NotNil(game.CurrentLevel, "no day being played");
    // Only the priced part is multiplied; the bonus is added as it is.
    int64_t total = platform::toInt(amount * day.itemPrice);
    if (game.CurrentBonus && game.CurrentBonus->Type == BonusTypeMultiplier) {
        total *= game.CurrentBonus->MultiplierValue;
    }
    total += bonus;
    game.Score += double(total);
    game.BonusPoints += bonus;

    const auto& scoreFont = SharedGameFunctions::scoreText;
    if (game.Score < 0) {
        // A loss the day cannot pay leaves nothing, quietly.
        game.Score = 0;
    } else if (total != 0 && showGain) {
        const std::string gain = (caption.empty() ? "" : caption + " ") +
                                 SharedGameFunctions::CurrencySymbol() + " " +
                                 platform::Format(double(total), "+0");
        if (const platform::PicturePtr pic =
                scoreFont ? scoreFont->asPicture(gain, NoWrap) : nullptr) {
            // (x, y) is the gain's centre; -1 stands for the pointer.
            const int32_t cx = x == -1 ? SharedGameFunctions::mouseXpostion() : x;
            const int32_t cy = y == -1 ? SharedGameFunctions::mouseYposition() : y;
            growAndFade(*this, pic, platform::toInt(cx - pic->Width() / 2.0),
                        platform::toInt(cy - pic->Height() / 2.0));
        }
        PlaySound(total > 0 ? soundEffectMultiplier : soundEffectLostCash);
    }

    if (scoreFont && BackgroundCache) {
        const std::string text = platform::Format(game.Score, "0");
        RefreshBackgroundRect(kStripLeft, kScoreTop, kStripWidth, scoreFont->TextHeight());
        platform::Graphics cache = BackgroundCache->GetGraphics();
        scoreFont->DrawString(cache, text, kScoreRight - scoreFont->StringWidth(cache, text),
                              kScoreTop + scoreFont->TextAscent(), NoWrap, 0);
    }

    if (day.isFreePlay) {
        // No goals in the endless game; once past 500 an arrow shows the
        // way to the Upgrade button.
        if (game.Score > kArrowScore && game.endlessArrowState == 0) {
            showEndlessArrow();
        }
        return;
    }

    std::string line;
    if (game.Score < day.Quota) {
        line = "Goal: " + SharedGameFunctions::CurrencySymbol() + platform::Format(day.Quota, "0");
    } else if (day.Quota > 0) {
        // Passing a goal means going over it; one burst a call.
        if (!game.reachedExpert && game.Score > day.ExpertQuota) {
            game.reachedExpert = true;
            burst(*this, "Expert Score");
        } else if (!game.reachedGoal && game.Score > day.Quota) {
            game.reachedGoal = true;
            burst(*this, "Goal Reached");
        }
        line = "Expert: " + SharedGameFunctions::CurrencySymbol() +
               platform::Format(day.ExpertQuota, "0");
    }
    const auto& lineFont = SharedGameFunctions::mainTextSmall;
    if (!line.empty() && lineFont && BackgroundCache) {
        RefreshBackgroundRect(kStripLeft, kGoalTop, kStripWidth, lineFont->TextHeight());
        platform::Graphics cache = BackgroundCache->GetGraphics();
        lineFont->DrawString(cache, line, kStripLeft, kGoalTop + lineFont->TextAscent(), NoWrap, 0);
    }
}

namespace {
// Every tenth satisfied customer wins an eco-point; the meter holds five.
constexpr int32_t kCustomersPerEcoPoint = 10;
constexpr int32_t kMostEcoPoints = 5;
// The meter's cells as the flying cells aim at them: the k-th cell's corner
// (k from 1 to 5; anything outside goes to the nearer end).
constexpr int32_t kCellTop = 542;
constexpr int32_t kFirstCellX = 370;
constexpr int32_t kCellSpacing = 25;
// A cell flies for 2 s and bursts to four times its size over 3 s.
constexpr double kFlightMs = 2000.0;
constexpr double kCellGrowth = 4.0;
constexpr double kCellBurstMs = 3000.0;
// The endless game opens its second and third truck past these counts of
// satisfied customers.
constexpr int32_t kSecondTruckAfter = 5;
constexpr int32_t kThirdTruckAfter = 10;

int32_t cellX(int32_t k) {
    return kFirstCellX + kCellSpacing * (std::clamp(k, 1, kMostEcoPoints) - 1);
}

// Makes every opaque part of the cell half transparent: the mask, as a
// picture drawn half-way through, goes back over a blank mask.
void halfTransparent(platform::Picture& cell) {
    const int w = cell.Width();
    const int h = cell.Height();
    platform::PicturePtr levels = platform::NewPicture(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int m = cell.MaskValue(x, y);
            levels->SetPixel(x, y, platform::RGB(m, m, m));
        }
    }
    platform::Graphics levelMask = levels->MaskGraphics();
    levelMask.ForeColor = platform::RGB(128, 128, 128);
    levelMask.FillRect(0, 0, w, h);
    platform::Graphics cellMask = cell.MaskGraphics();
    cellMask.ForeColor = 0xFFFFFF;
    cellMask.FillRect(0, 0, w, h);
    cellMask.DrawPicture(*levels, 0, 0);
}

// On an endless day, the second and the third truck come into use once
// enough customers were satisfied; a truck already in use is left alone.
void releaseEndlessTrucks(TheGameCoreObject& core) {
    const CurrentGameSettings& game = *core.CurrentGame;
    if (!game.CurrentLevel || !game.CurrentLevel->isFreePlay) {
        return;
    }
    std::vector<std::shared_ptr<TruckObject>>& trucks = core.Trucks;
    const int32_t thresholds[] = {kSecondTruckAfter, kThirdTruckAfter};
    for (size_t i = 0; i < 2; ++i) {
        if (trucks.size() > i + 1 && game.satisfiedCustomers > thresholds[i] &&
            trucks[i + 1]->isHidden) {
            trucks[i + 1]->isHidden = false;
            trucks[i + 1]->Reconfigure();
        }
    }
}
}  // namespace

void TheGameCoreObject::IncrementEcoPoints(int32_t x, int32_t y) {
    CurrentGameSettings& game = platform::NotNil(CurrentGame, "no running day");
    auto flyer = std::make_shared<FlyingExplodingObject>();
    game.ecoPointBreak += 1;
    const platform::PicturePtr cell = SharedGameFunctions::Clone(satisfactionMeterFull);
    bool exploding = false;
    int32_t targetX = 0;
    if (game.ecoPointBreak == kCustomersPerEcoPoint) {
        game.ecoPoints = std::min(game.ecoPoints + 1, kMostEcoPoints);
        game.ecoPointBreak = 0;
        exploding = true;
        flyer->satisfactionValue = 1;
        targetX = cellX(game.ecoPoints);
    } else {
        // A share of the next eco-point: a pale cell to the cell it will
        // fill, which only vanishes there.
        if (cell) {
            halfTransparent(*cell);
        }
        targetX = cellX(game.ecoPoints + 1);
    }
    releaseEndlessTrucks(*this);
    if (cell) {
        flyer->Run(cell, x, y, targetX, kCellTop, kFlightMs, exploding, kCellGrowth, kCellBurstMs);
        AppendUpdateableObject(flyer);
    }
}

void TheGameCoreObject::decrementEcoPoints(int32_t x, int32_t y) {
    CurrentGameSettings& game = platform::NotNil(CurrentGame, "no running day");
    auto flyer = std::make_shared<FlyingExplodingObject>();
    flyer->satisfactionValue = -1;
    // The cell being emptied.
    const int32_t targetX = cellX(game.ecoPoints);
    const platform::PicturePtr cell = SharedGameFunctions::Clone(satisfactionMeterEmpty);
    game.ecoPoints -= 1;
    releaseEndlessTrucks(*this);
    if (cell) {
        flyer->Run(cell, x, y, targetX, kCellTop, kFlightMs, true, kCellGrowth, kCellBurstMs);
        AppendUpdateableObject(flyer);
    } else if (game.ecoPoints <= 0) {
        // No cell can fly to end the day on landing: it ends now.
        EndGame(true);
    }
}

std::string TheGameCoreObject::GarbageTypeAsString(int32_t type) const {
    return MaterialWord(type);
}

uint32_t TheGameCoreObject::GarbageTypeAsColor(int32_t type) const {
    return MaterialColour(type);
}

std::string TheGameCoreObject::GarbageColorAsString(int32_t type) const {
    return MaterialTruckColour(type);
}
