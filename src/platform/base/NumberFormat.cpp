#include "platform/base/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace platform {

double Round(double value) {
    return std::round(value);
}

double Floor(double value) {
    return std::floor(value);
}

namespace {
// A rounded number in plain digits; -0 written as 0. snprintf writes a point
// in the C locale, which the game never leaves.
std::string Digits(double rounded, int decimals) {
    if (rounded == 0) {
        rounded = 0;
    }
    // Room for the widest double written in full.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    return buffer;
}
}  // namespace

std::string Format(double value, const std::string& pattern) {
    if (pattern == "0.0") {
        return Digits(Round(value * 10) / 10, 1);
    }
    if (pattern != "0" && pattern != "+0" && pattern != "-0") {
        throw std::invalid_argument("no number pattern \"" + pattern + "\"");
    }
    const double whole = Round(value);
    const std::string digits = Digits(whole, 0);
    return pattern == "+0" && digits[0] != '-' ? "+" + digits : digits;
}

}  // namespace platform
