#pragma once

#include <cstdint>

#include "objects/TrashableItem.h"

// One piece of dirty garbage of one material (Type).
class TrashItem : public TrashableItem {
public:
    // Declared; nothing reads or writes it.
    int32_t SubType = 0;
};
