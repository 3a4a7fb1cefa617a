#include "diagnostics/NumberPatterns.h"

#include <locale.h>

#include <cstdio>

namespace NumberPatterns {

namespace {

// snprintf of one number in the C locale, whatever locale the program runs in.
std::string InCLocale(const char* format, int decimals, double value) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    const locale_t previous = cLocale ? uselocale(cLocale) : static_cast<locale_t>(0);
    // Room for the widest double written in full.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, format, decimals, value);
    if (previous) {
        uselocale(previous);
    }
    return buffer;
}

}  // namespace

std::string Fixed(double value, int decimals) {
    return InCLocale("%.*f", decimals, value);
}

std::string SignedHours(double value) {
    return InCLocale("%+06.*f", 2, value);
}

}  // namespace NumberPatterns
