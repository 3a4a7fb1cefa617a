#pragma once

#include <cstdint>
#include <string>

#include "objects/TrashableItem.h"
#include "platform/graphics/Picture.h"

// A bonus pickup on a conveyer (Type BonusTypeCash or BonusTypeMultiplier):
// it takes effect when clicked and is never carried. Its Name is the
// caption the head-up display shows.
class BonusItem : public TrashableItem {
public:
    // Money a cash item adds to the score; 0 otherwise.
    double CashValue = 0;
    // Declared; nothing reads or writes it.
    bool isSuperMagnet = false;
    // Declared; nothing reads or writes it.
    platform::PicturePtr Preview;
    // Declared; nothing reads or writes it (the caption shown is Name).
    std::string Caption;
    // The score multiplier while a multiplier item is in force.
    int32_t MultiplierValue = 0;
    // Declared; nothing reads or writes it.
    int32_t numberOfCorrectBalls = 0;
    // Declared; nothing reads or writes it.
    bool isTicketVoid = false;
    // Milliseconds a multiplier stays in force.
    int32_t ValidTimePeriod = 0;
};
