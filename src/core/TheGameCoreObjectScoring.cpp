// The game core's score, multipliers, goals and eco-points.
#include <algorithm>

#include "core/CurrentGameSettings.h"
#include "core/TheGameCoreObject.h"
#include "objects/BonusItem.h"
#include "objects/SubLevelObject.h"
#include "platform/Numbers.h"
#include "platform/RuntimeException.h"

void TheGameCoreObject::IncrementScore(double amount, int32_t bonus, int32_t x, int32_t y,
                                       const std::string& caption, bool showGain) {
    CurrentGameSettings& game = platform::NotNil(CurrentGame, "no running day");
    const SubLevelObject& day = platform::NotNil(game.CurrentLevel, "no day being played");
    int64_t value = platform::toInt(amount * day.itemPrice);
    if (game.CurrentBonus && game.CurrentBonus->Type == BonusTypeMultiplier) {
        value *= game.CurrentBonus->MultiplierValue;
    }
    value += bonus;
    game.Score += double(value);
    if (game.Score < 0) {
        game.Score = 0;
    }
    game.BonusPoints += bonus;
}

namespace {
// Every tenth satisfied customer wins an eco-point; the meter holds five.
constexpr int32_t kCustomersPerEcoPoint = 10;
constexpr int32_t kMostEcoPoints = 5;
}  // namespace

void TheGameCoreObject::IncrementEcoPoints(int32_t x, int32_t y) {
    // For now the day's counts only; the flying cell comes with the meter.
    CurrentGameSettings& game = platform::NotNil(CurrentGame, "no running day");
    game.ecoPointBreak += 1;
    if (game.ecoPointBreak == kCustomersPerEcoPoint) {
        game.ecoPoints = std::min(game.ecoPoints + 1, kMostEcoPoints);
        game.ecoPointBreak = 0;
    }
}

void TheGameCoreObject::decrementEcoPoints(int32_t x, int32_t y) {
    platform::NotNil(CurrentGame, "no running day").ecoPoints -= 1;
}
