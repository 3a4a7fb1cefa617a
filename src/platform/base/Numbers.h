#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {

// The one way the game turns a Double into an Integer: truncation toward zero.
// Values beyond the 32-bit range stick to its ends and NaN gives 0, so no
// conversion is ever undefined.
inline int32_t toInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -2147483648.0) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

// A 64-bit Integer as a 32-bit one: values beyond the range stick to its ends.
inline int32_t clampToInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

// The same truncation into a 64-bit Integer.
inline int64_t toInt64(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 9223372036854775807.0) {
        return std::numeric_limits<int64_t>::max();
    }
    if (value <= -9223372036854775808.0) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(value);
}

}  // namespace platform
