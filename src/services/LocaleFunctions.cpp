// The locale, the user's name and identifiers.
#include <cstdio>

#include "platform/base/Numbers.h"
#include "platform/base/Random.h"
#include "platform/base/Text.h"
#include "platform/system/SystemInfo.h"
#include "services/SharedGameFunctions.h"

namespace SharedGameFunctions {

// 0 not asked yet, 1 not metric, 2 metric.
int32_t IntMetric = 0;
// The currency symbol once known; empty while unknown.
std::string IntCurrencyCode;

namespace {

platform::Random& IdentifierRandom() {
    static platform::Random random;
    return random;
}

// The hexadecimal digits of a random product, kept at a fixed width.
std::string HexGroup(double range, int width) {
    const double product = IdentifierRandom().Number() * range;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*llX", width,
                  static_cast<unsigned long long>(platform::toInt64(product)));
    std::string text = buffer;
    return text.substr(text.size() - static_cast<size_t>(width));
}

}  // namespace

std::string CreateGUID() {
    std::string id = HexGroup(4294967295.0, 8) + "-";
    id += HexGroup(65535.0, 4) + "-";
    id += HexGroup(65535.0, 4) + "-";
    for (int pass = 0; pass < 4; ++pass) {
        id += HexGroup(255.0, 2);
        id += HexGroup(255.0, 2);
        if (pass == 0) {
            id += "-";
        }
    }
    return id;
}

bool isMetric() {
    if (IntMetric == 0) {
        const std::string system = platform::SystemInfo::MeasurementSystem();
        IntMetric = platform::EqualsIgnoreCase(system, "metric") ? 2 : 1;
    }
    return IntMetric == 2;
}

// A symbol once known is kept for the run. While there is none the platform
// is asked at every call, and it asks the locale itself only when the
// environment names another locale than the last time.
std::string CurrencySymbol() {
    if (IntCurrencyCode.empty()) {
        const std::vector<char32_t> symbol =
            platform::CodePoints(platform::Lowercase(platform::SystemInfo::CurrencySymbol()));
        if (!symbol.empty()) {
            IntCurrencyCode = platform::ToUtf8(symbol.front());
        }
    }
    return IntCurrencyCode;
}

std::string SystemUserName(bool shortName) {
    return shortName ? platform::SystemInfo::UserShortName() : platform::SystemInfo::UserFullName();
}

}  // namespace SharedGameFunctions
