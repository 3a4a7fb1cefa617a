/*
 * Builds a player profile from a stored dictionary and turns it back into one for saving. Each
 * number read is clamped into its range, and a missing key gets its default. recycledGarbage
 * states the sorted weight as text, in kilograms, tons or pounds.
 */
#include "services/UserProfileObject.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/base/Numbers.h"
#include "services/SharedGameFunctions.h"

using platform::Variant;

namespace {

// A stored value as a 32-bit Integer; values beyond the range stick to its ends.
int32_t IntegerOf(const Variant& v) {
    if (v.GetKind() == Variant::Kind::Integer) {
        return v.IntegerValue();
    }
    // Int64 values are clamped to the int32 ends rather than wrapped; any other kind goes through
    // DoubleValue and toInt.
    if (v.GetKind() == Variant::Kind::Int64) {
        return platform::clampToInt32(v.Int64Value());
    }
    return platform::toInt(v.DoubleValue());
}

// A stored value as a real; anything that is not a finite number is 0.
double RealOf(const Variant& v) {
    // NaN and the infinities become 0, so Score and playTime read from the file are always finite.
    const double d = v.DoubleValue();
    return std::isfinite(d) ? d : 0.0;
}

// Formats a whole or two-decimal number, independent of the locale.
std::string Fixed(double value, int decimals) {
    // The longest fixed form of a double is about 309 digits plus sign, point and two decimals, so
    // 400 chars always suffice and result.ptr marks the end of the text.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

}  // namespace

UserProfileObject::UserProfileObject(const platform::DictionaryPtr& d) {
    // With no dictionary, only ecoPoints is set, to 3; every other member keeps its initial value.
    if (!d) {
        ecoPoints = 3;
    } else {
        if (d->HasKey("myAwards")) {
            myAwards = d->Value("myAwards").DictionaryValue();
        }
        // A missing key gives `missing`, and a present one is clamped into low..high. For example,
        // a stored level of 7 becomes 4 and one of -3 becomes 0.
        const auto integer = [&](const char* key, int32_t missing, int32_t low, int32_t high) {
            return d->HasKey(key) ? std::clamp(IntegerOf(d->Value(key)), low, high) : missing;
        };
        const auto real = [&](const char* key) {
            return d->HasKey(key) ? RealOf(d->Value(key)) : 0.0;
        };
        const auto text = [&](const char* key) {
            return d->HasKey(key) ? d->Value(key).StringValue() : std::string();
        };
        const auto boolean = [&](const char* key, bool missing) {
            return d->HasKey(key) ? d->Value(key).BooleanValue() : missing;
        };
        constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
        constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

        ID = text("id");
        Level = integer("level", 0, 0, 4);
        subLevel = integer("SubLevel", 0, 0, 9);
        musicVolume = integer("musicVolume", 100, 0, 100);
        Name = text("name");
        Score = real("Score");
        ecoPoints = integer("ecoPoints", 0, 0, 5);
        // Full screen is on when the key is absent.
        fullScreen = boolean("FullScreen", true);
        effectsVolume = integer("effectsVolume", 100, 0, 100);
        // The counters take the whole int32 range, so only IntegerOf's clamping bounds them.
        expertAwards = integer("expertAwards", 0, kMin, kMax);
        satisfiedCustomers = integer("satisfiedCustomers", 0, kMin, kMax);
        sortedGlass = integer("sortedGlass", 0, kMin, kMax);
        sortedMetal = integer("sortedMetal", 0, kMin, kMax);
        sortedPaper = integer("sortedPaper", 0, kMin, kMax);
        sortedPlastic = integer("sortedPlastic", 0, kMin, kMax);
        sortedWaste = integer("sortedWaste", 0, kMin, kMax);
        seenTutorial = boolean("seenTutorial", false);
        tempECOpoints = integer("tempECOpoints", 0, 0, 9);
        useiTunes = boolean("useiTunes", false);
        playTime = real("playTime");
    }
    // myAwards is never null after construction, whether the key was absent or its value gave no
    // dictionary.
    if (!myAwards) {
        myAwards = platform::Dictionary::Create();
    }
}

platform::DictionaryPtr UserProfileObject::AsDictionary() const {
    platform::DictionaryPtr d = platform::Dictionary::Create();
    d->SetValue("myAwards", myAwards);
    d->SetValue("ID", ID);
    d->SetValue("Level", Level);
    d->SetValue("SubLevel", subLevel);
    d->SetValue("Poster", Poster);
    d->SetValue("Score", Score);
    d->SetValue("Name", Name);
    d->SetValue("musicVolume", musicVolume);
    d->SetValue("ecoPoints", ecoPoints);
    d->SetValue("FullScreen", fullScreen);
    d->SetValue("effectsVolume", effectsVolume);
    d->SetValue("expertAwards", expertAwards);
    d->SetValue("satisfiedCustomers", satisfiedCustomers);
    d->SetValue("sortedGlass", sortedGlass);
    d->SetValue("sortedMetal", sortedMetal);
    d->SetValue("sortedPaper", sortedPaper);
    d->SetValue("sortedPlastic", sortedPlastic);
    d->SetValue("sortedWaste", sortedWaste);
    d->SetValue("seenTutorial", seenTutorial);
    d->SetValue("useiTunes", useiTunes);
    d->SetValue("playTime", playTime);
    d->SetValue("tempECOpoints", tempECOpoints);
    return d;
}

std::string UserProfileObject::recycledGarbage() const {
    return recycledGarbage(SharedGameFunctions::isMetric());
}

std::string UserProfileObject::recycledGarbage(bool metric) const {
    // The sum is taken in doubles so four large counters cannot overflow int32; sortedWaste is not
    // counted.
    const double total =
        double(sortedGlass) + double(sortedMetal) + double(sortedPaper) + double(sortedPlastic);
    double value = total;
    std::string text;
    if (metric) {
        value = total * 0.45359237;
        text = Fixed(value, 0) + " kg";
    } else if (total > 2000) {
        value = total / 2000;
        text = Fixed(value, 2) + " ton";
    } else {
        text = Fixed(total, 0) + " lb";
    }
    // Only an exact value of 1 stays singular, as in a total of 1 lb giving "1 lb".
    if (value != 1) {
        text += "s";
    }
    return text;
}
