#include "objects/GarbageMaterials.h"

#include "objects/TrashableItem.h"

namespace {

// One material's words and drawing colour.
struct MaterialRow {
    const char* word;
    const char* truckColour;
    uint32_t colour;
};

// In material order, metal to food. Plastic and paper are drawn grey and
// white although their trucks are the blue and the yellow ones.
constexpr MaterialRow kMaterials[] = {
    {"Metal", "Red", 0xFF0000},    {"Plastic", "Blue", 0x646464}, {"Glass", "Green", 0x008000},
    {"Paper", "Yellow", 0xFFFFFF}, {"Food", "Brown", 0xA35B1E},
};

// The row of a material; nothing for any other value.
const MaterialRow* materialRow(int32_t type) {
    if (type < GarbageTypeMetal || type > GarbageTypeFood) {
        return nullptr;
    }
    return &kMaterials[type];
}

}  // namespace

std::string MaterialWord(int32_t type) {
    const MaterialRow* row = materialRow(type);
    return row ? row->word : "";
}

uint32_t MaterialColour(int32_t type) {
    const MaterialRow* row = materialRow(type);
    return row ? row->colour : 0x000000;
}

std::string MaterialTruckColour(int32_t type) {
    const MaterialRow* row = materialRow(type);
    return row ? row->truckColour : "";
}
