#pragma once

#include <cstdint>
#include <memory>

#include "objects/InGameItem.h"
#include "platform/graphics/Picture.h"

// Materials of garbage, lots and trucks.
constexpr int32_t GarbageTypeMetal = 0;
constexpr int32_t GarbageTypePlastic = 1;
constexpr int32_t GarbageTypeGlass = 2;
constexpr int32_t GarbageTypePaper = 3;
constexpr int32_t GarbageTypeFood = 4;

// Kinds of bonus item.
constexpr int32_t BonusTypeCash = 1;
constexpr int32_t BonusTypeMultiplier = 3;

// What rides the conveyers: a garbage item or a bonus item, made by the game
// core's garbage generator. Whatever holds it draws it.
class TrashableItem : public InGameItem {
public:
    // The item's picture, drawn at its corner; the maker sets Width and
    // Height from it.
    platform::PicturePtr Image;
    // A garbage item's material, or a bonus item's kind.
    int32_t Type = 0;

protected:
    // The picture, then the hover ring while the pointer is on it.
    void handleDrawforeground(platform::Graphics& g) override;
};

using TrashableItemPtr = std::shared_ptr<TrashableItem>;
