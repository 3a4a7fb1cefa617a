#pragma once

// Hints that several plant objects give when they refuse a drop.
namespace PlantHints {
inline constexpr const char* kFood = "Food items go to the Waste.";
inline constexpr const char* kWashFirst = "Drop garbage on a washer, it needs to be cleaned.";
inline constexpr const char* kCompactFirst =
    "Drop garbage on a compactor, it needs to be compacted.";
}  // namespace PlantHints
