#pragma once

#include <cstdint>
#include <string>

// The words and drawing colour of the five materials (GarbageTypeMetal to
// GarbageTypeFood), as the hints, the lots' names and the truck pages use
// them.
// The word of a material: "Metal" to "Food"; "" for any other value.
std::string MaterialWord(int32_t type);
// The colour of the truck that takes a material: "Red" to "Brown"; "" for
// any other value.
std::string MaterialTruckColour(int32_t type);
// The colour a material is drawn in (0xRRGGBB); black for any other value.
uint32_t MaterialColour(int32_t type);
