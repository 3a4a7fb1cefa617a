/*
 * Converts a Variant's held value from one kind to another and gives Variants the key rules that
 * Dictionary relies on. Every accessor switches on GetKind: whole-number texts are parsed digit
 * for digit, most other conversions go through DoubleValue, and texts are read leniently, a
 * leading number with the rest ignored. For keys, the kinds are grouped into classes: SameKey
 * never matches across classes, and KeyHash salts each hash with the class, so that any two keys
 * SameKey calls equal hash alike. operator== is SameKey except for two Strings, which it compares
 * exactly.
 */
#include "platform/data/Variant.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "platform/base/Numbers.h"
#include "platform/base/Text.h"
#include "platform/data/Dictionary.h"
#include "platform/system/FolderItem.h"

namespace platform {

namespace {

// Reads the number at the start of a text the way the framework's Val does:
// leading blanks, a sign, digits with a point and an exponent, or "&h" hex.
// Whatever follows the number is ignored; no number at all gives 0.
double LeadingNumber(const std::string& text) {
    // Only blanks and tabs are skipped, not line ends.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    // "&h" needs at least one character after it to count as hex. from_chars stops at the first
    // character that is no hex digit: "&hFFzz" gives 255, and "&h" followed by no digit leaves v
    // at 0.
    if (i + 1 < text.size() && text[i] == '&' && (text[i + 1] == 'h' || text[i + 1] == 'H')) {
        uint64_t v = 0;
        const char* begin = text.data() + i + 2;
        std::from_chars(begin, text.data() + text.size(), v, 16);
        return double(v);
    }
    bool negative = false;
    // The sign is taken here because from_chars for double accepts a leading '-' but never a '+'.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    double v = 0;
    const char* begin = text.data() + i;
    const auto result = std::from_chars(begin, text.data() + text.size(), v);
    // Text with no number where one should start gives 0: "  -3.5kg" gives -3.5, while "kg" gives
    // 0.
    if (result.ec != std::errc() && result.ec != std::errc::result_out_of_range) {
        return 0;
    }
    return negative ? -v : v;
}

std::string ShortestDouble(double v) {
    char buffer[64];
    // to_chars without a format writes the shortest text that reads back as the same double, such
    // as "0.1"; 64 bytes hold any double.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

std::string DateText(const Date& d) {
    // floor sends a fractional second before the epoch back to the second before it, not toward
    // zero; gmtime_r splits the seconds as UTC.
    const time_t seconds = static_cast<time_t>(std::floor(d.secondsSinceEpoch));
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char buffer[96];
    // Zero seconds gives "1970-01-01 00:00:00", the same form ParseDate reads back.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return buffer;
}

// Reads "YYYY-MM-DD HH:MM:SS" (UTC), the text form of a date.
bool ParseDate(const std::string& text, Date& out) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // sscanf returns how many fields it filled, so a text with only the date part passes (n is 3)
    // and reads as midnight, the time fields staying 0.
    const int n = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour,
                              &minute, &second);
    // Each field is checked on its own; timegm carries over what is left, so day 31 of a 30-day
    // month lands on the first of the next month.
    if (n < 3 || year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60) {
        return false;
    }
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // timegm reads the fields as UTC, matching gmtime_r in DateText.
    out.secondsSinceEpoch = double(timegm(&parts));
    return true;
}

template <typename T>
size_t HashOf(const T& v) {
    return std::hash<T>{}(v);
}

}  // namespace

Currency Currency::FromDouble(double amount) {
    // Rounds to the nearest ten-thousandth: 1.23456 becomes 12345.6, which rounds to 12346, so
    // 1.2346.
    return Currency{toInt64(std::round(amount * 10000.0))};
}

Variant::Variant(FolderItemPtr v) : value_(std::move(v)) {}
// The folder item is copied into a new shared object owned by this Variant.
Variant::Variant(const platform::FolderItem& v) : value_(std::make_shared<const FolderItem>(v)) {}
Variant::Variant(DictionaryPtr v) : value_(std::move(v)) {}
Variant::Variant(CollectionPtr v) : value_(std::move(v)) {}
Variant::Variant(ObjectPtr v) : value_(std::move(v)) {}

bool Variant::IsNumeric() const {
    switch (GetKind()) {
        case Kind::Integer:
        case Kind::Int64:
        case Kind::UInt64:
        case Kind::Single:
        case Kind::Double:
        case Kind::Currency:
            return true;
        default:
            return false;
    }
}

// Boolean true gives 1.0 and false 0.0; Strings give their leading number; Nil, Bytes and the
// reference kinds give 0.
double Variant::DoubleValue() const {
    switch (GetKind()) {
        case Kind::Boolean:
            return std::get<bool>(value_) ? 1.0 : 0.0;
        case Kind::Integer:
            return std::get<int32_t>(value_);
        case Kind::Int64:
            return double(std::get<int64_t>(value_));
        case Kind::UInt64:
            return double(std::get<uint64_t>(value_));
        case Kind::Single:
            return std::get<float>(value_);
        case Kind::Double:
            return std::get<double>(value_);
        case Kind::Currency:
            return std::get<platform::Currency>(value_).AsDouble();
        case Kind::String:
            return LeadingNumber(std::get<std::string>(value_));
        case Kind::Color:
            return std::get<platform::Color>(value_).value;
        case Kind::Date:
            return std::get<platform::Date>(value_).secondsSinceEpoch;
        default:
            return 0.0;
    }
}

int64_t Variant::Int64Value() const {
    switch (GetKind()) {
        case Kind::Integer:
            return std::get<int32_t>(value_);
        case Kind::Int64:
            return std::get<int64_t>(value_);
        case Kind::UInt64:
            return static_cast<int64_t>(std::get<uint64_t>(value_));
        // from_chars keeps digits that a double would lose, so "9007199254740993" stays exact. A
        // point or exponent right after the digits sends the text through DoubleValue instead, and
        // so do digits past the 64-bit range; "12abc" still gives 12.
        case Kind::String: {
            // Whole numbers keep every digit; anything else goes through Double.
            const std::string& s = std::get<std::string>(value_);
            int64_t v = 0;
            size_t i = 0;
            while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) {
                ++i;
            }
            const char* begin = s.data() + i;
            if (i < s.size() && s[i] == '+') {
                // from_chars for integers accepts '-' but not '+', so a plus sign is stepped over
                // here.
                ++begin;
            }
            const auto r = std::from_chars(begin, s.data() + s.size(), v);
            if (r.ec == std::errc() && (r.ptr == s.data() + s.size() ||
                                        (*r.ptr != '.' && *r.ptr != 'e' && *r.ptr != 'E'))) {
                return v;
            }
            return toInt64(DoubleValue());
        }
        default:
            return toInt64(DoubleValue());
    }
}

uint64_t Variant::UInt64Value() const {
    switch (GetKind()) {
        case Kind::UInt64:
            return std::get<uint64_t>(value_);
        case Kind::String: {
            const std::string& s = std::get<std::string>(value_);
            uint64_t v = 0;
            size_t i = 0;
            // Unlike Int64Value, this loop skips any run of blanks, tabs and plus signs.
            while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '+')) {
                ++i;
            }
            const auto r = std::from_chars(s.data() + i, s.data() + s.size(), v);
            if (r.ec == std::errc() && (r.ptr == s.data() + s.size() ||
                                        (*r.ptr != '.' && *r.ptr != 'e' && *r.ptr != 'E'))) {
                return v;
            }
            // from_chars for an unsigned type rejects '-', so "-1" comes here, reads as -1 and is
            // cast to 18446744073709551615.
            return static_cast<uint64_t>(Int64Value());
        }
        default:
            return static_cast<uint64_t>(Int64Value());
    }
}

int32_t Variant::IntegerValue() const {
    switch (GetKind()) {
        case Kind::Integer:
            return std::get<int32_t>(value_);
        case Kind::Int64:
            return static_cast<int32_t>(std::get<int64_t>(value_));
        case Kind::UInt64:
            return static_cast<int32_t>(std::get<uint64_t>(value_));
        case Kind::Color:
            return static_cast<int32_t>(std::get<platform::Color>(value_).value);
        case Kind::String: {
            // Whole numbers beyond the 32-bit range stick to its ends.
            return clampToInt32(Int64Value());
        }
        default:
            return toInt(DoubleValue());
    }
}

bool Variant::BooleanValue() const {
    switch (GetKind()) {
        case Kind::Boolean:
            return std::get<bool>(value_);
        case Kind::String:
            // Only "true", in any case, is true: "1" and "yes" give false, though a numeric 1
            // gives true.
            return EqualsIgnoreCase(std::get<std::string>(value_), "true");
        case Kind::Nil:
            return false;
        default:
            // Numeric kinds are true when not zero; Color, Date, Bytes and the reference kinds are
            // never numeric here and give false.
            if (IsNumeric()) {
                return DoubleValue() != 0.0;
            }
            return false;
    }
}

platform::Currency Variant::CurrencyValue() const {
    if (GetKind() == Kind::Currency) {
        return std::get<platform::Currency>(value_);
    }
    // Integer and Int64 are scaled exactly; UInt64 and real numbers go through FromDouble and its
    // rounding.
    if (GetKind() == Kind::Integer || GetKind() == Kind::Int64) {
        return platform::Currency{Int64Value() * 10000};
    }
    return platform::Currency::FromDouble(DoubleValue());
}

std::string Variant::StringValue() const {
    switch (GetKind()) {
        case Kind::Nil:
            return "";
        case Kind::Boolean:
            return std::get<bool>(value_) ? "True" : "False";
        case Kind::Integer:
            return std::to_string(std::get<int32_t>(value_));
        case Kind::Int64:
            return std::to_string(std::get<int64_t>(value_));
        case Kind::UInt64:
            return std::to_string(std::get<uint64_t>(value_));
        case Kind::Single:
            return ShortestDouble(std::get<float>(value_));
        case Kind::Double:
            return ShortestDouble(std::get<double>(value_));
        // Built from the integer, not a double, so no rounding creeps in: -12500 gives "-1.25" and
        // 30000 gives "3". The magnitude is negated as unsigned so that the lowest int64 needs no
        // positive counterpart.
        case Kind::Currency: {
            const int64_t t = std::get<platform::Currency>(value_).tenThousandths;
            const uint64_t magnitude = t < 0 ? uint64_t(0) - uint64_t(t) : uint64_t(t);
            std::string s = t < 0 ? "-" : "";
            s += std::to_string(magnitude / 10000);
            const uint64_t fraction = magnitude % 10000;
            if (fraction != 0) {
                char buffer[8];
                // The fraction is padded to four digits before its trailing zeros go: 500 becomes
                // "0500", then "05".
                std::snprintf(buffer, sizeof buffer, "%04u", static_cast<unsigned>(fraction));
                std::string digits = buffer;
                while (!digits.empty() && digits.back() == '0') {
                    digits.pop_back();
                }
                s += "." + digits;
            }
            return s;
        }
        case Kind::String:
            return std::get<std::string>(value_);
        case Kind::Color: {
            char buffer[16];
            // Eight upper-case hex digits after "&h": 255 gives "&h000000FF", which ColorValue
            // reads back.
            std::snprintf(buffer, sizeof buffer, "&h%08X",
                          static_cast<unsigned>(std::get<platform::Color>(value_).value));
            return buffer;
        }
        case Kind::Date:
            return DateText(std::get<platform::Date>(value_));
        case Kind::Bytes:
            return std::get<platform::Bytes>(value_).data;
        case Kind::FolderItem: {
            const auto& f = std::get<FolderItemPtr>(value_);
            return f ? f->Path() : "";
        }
        default:
            return "";
    }
}

platform::Color Variant::ColorValue() const {
    switch (GetKind()) {
        case Kind::Color:
            return std::get<platform::Color>(value_);
        case Kind::String: {
            const std::string& s = std::get<std::string>(value_);
            size_t start = 0;
            // "&h" counts only with a digit after it. Without either prefix the text is read as a
            // decimal number. "#FF8000" gives 0xFF8000.
            if (s.size() > 2 && s[0] == '&' && (s[1] == 'h' || s[1] == 'H')) {
                start = 2;
            } else if (!s.empty() && s[0] == '#') {
                start = 1;
            } else {
                return platform::Color{static_cast<uint32_t>(IntegerValue())};
            }
            uint32_t v = 0;
            // Reading stops at the first character that is no hex digit; text with no hex digit
            // after the prefix gives 0.
            std::from_chars(s.data() + start, s.data() + s.size(), v, 16);
            return platform::Color{v};
        }
        default:
            return platform::Color{static_cast<uint32_t>(IntegerValue())};
    }
}

platform::Date Variant::DateValue() const {
    if (GetKind() == Kind::Date) {
        return std::get<platform::Date>(value_);
    }
    if (GetKind() == Kind::String) {
        platform::Date d;
        // Text that ParseDate rejects gives a default Date rather than the text's leading number.
        if (ParseDate(std::get<std::string>(value_), d)) {
            return d;
        }
        return platform::Date{};
    }
    // Other kinds count as seconds since the epoch, so Integer 60 is one minute past it.
    return platform::Date{DoubleValue()};
}

platform::Bytes Variant::BytesValue() const {
    if (GetKind() == Kind::Bytes) {
        return std::get<platform::Bytes>(value_);
    }
    if (GetKind() == Kind::String) {
        // The text's bytes are taken as they stand.
        return platform::Bytes{std::get<std::string>(value_)};
    }
    return platform::Bytes{};
}

FolderItemPtr Variant::FolderItemValue() const {
    if (GetKind() == Kind::FolderItem) {
        return std::get<FolderItemPtr>(value_);
    }
    return nullptr;
}

DictionaryPtr Variant::DictionaryValue() const {
    if (GetKind() == Kind::Dictionary) {
        return std::get<DictionaryPtr>(value_);
    }
    return nullptr;
}

CollectionPtr Variant::CollectionValue() const {
    if (GetKind() == Kind::Collection) {
        return std::get<CollectionPtr>(value_);
    }
    return nullptr;
}

ObjectPtr Variant::ObjectValue() const {
    if (GetKind() == Kind::Object) {
        return std::get<ObjectPtr>(value_);
    }
    return nullptr;
}

namespace {

// Classes of kinds that can equal one another as keys. Integer, Int64 and UInt64 share one, so
// Integer 5 and Int64 5 are the same key; Single and Double share another, apart from the whole
// numbers, so Integer 5 and Double 5.0 are different keys.
enum class KeyClass {
    Nil,
    Boolean,
    WholeNumber,
    RealNumber,
    Currency,
    Text,
    Color,
    Date,
    Bytes,
    Other
};

KeyClass ClassOf(Variant::Kind kind) {
    switch (kind) {
        case Variant::Kind::Nil:
            return KeyClass::Nil;
        case Variant::Kind::Boolean:
            return KeyClass::Boolean;
        case Variant::Kind::Integer:
        case Variant::Kind::Int64:
        case Variant::Kind::UInt64:
            return KeyClass::WholeNumber;
        case Variant::Kind::Single:
        case Variant::Kind::Double:
            return KeyClass::RealNumber;
        case Variant::Kind::Currency:
            return KeyClass::Currency;
        case Variant::Kind::String:
            return KeyClass::Text;
        case Variant::Kind::Color:
            return KeyClass::Color;
        case Variant::Kind::Date:
            return KeyClass::Date;
        case Variant::Kind::Bytes:
            return KeyClass::Bytes;
        default:
            return KeyClass::Other;
    }
}

// The reference kinds are told apart by the address of the object they hold; null when there is
// none.
const void* Identity(const Variant& v) {
    switch (v.GetKind()) {
        case Variant::Kind::FolderItem:
            return v.FolderItemValue().get();
        case Variant::Kind::Dictionary:
            return v.DictionaryValue().get();
        case Variant::Kind::Collection:
            return v.CollectionValue().get();
        case Variant::Kind::Object:
            return v.ObjectValue().get();
        default:
            return nullptr;
    }
}

// A whole number beyond the signed 64-bit range (an unsigned one above
// 2^63 - 1), which no signed kind can equal.
bool BeyondInt64(const Variant& v) {
    // For example, UInt64 2^63 is beyond; UInt64 2^63 - 1 is not.
    return v.GetKind() == Variant::Kind::UInt64 &&
           v.UInt64Value() > uint64_t(std::numeric_limits<int64_t>::max());
}

}  // namespace

bool Variant::SameKey(const Variant& other) const {
    const KeyClass mine = ClassOf(GetKind());
    // Different classes never match, so Integer 0 and String "0" are different keys.
    if (mine != ClassOf(other.GetKind())) {
        return false;
    }
    switch (mine) {
        case KeyClass::Nil:
            return true;
        case KeyClass::Boolean:
            return BooleanValue() == other.BooleanValue();
        case KeyClass::WholeNumber:
            // Int64Value wraps a large UInt64 into a negative number, so without this, UInt64 2^64
            // - 1 would match Int64 -1.
            if (BeyondInt64(*this) || BeyondInt64(other)) {
                return BeyondInt64(*this) && BeyondInt64(other) &&
                       UInt64Value() == other.UInt64Value();
            }
            return Int64Value() == other.Int64Value();
        case KeyClass::RealNumber:
            return DoubleValue() == other.DoubleValue();
        case KeyClass::Currency:
            return CurrencyValue() == other.CurrencyValue();
        case KeyClass::Text:
            // Case-insensitive here, as HashIgnoreCase is in KeyHash; operator== compares two
            // Strings exactly instead.
            return EqualsIgnoreCase(std::get<std::string>(value_),
                                    std::get<std::string>(other.value_));
        case KeyClass::Color:
            return ColorValue() == other.ColorValue();
        case KeyClass::Date:
            return DateValue() == other.DateValue();
        case KeyClass::Bytes:
            return BytesValue() == other.BytesValue();
        case KeyClass::Other:
            if (GetKind() != other.GetKind()) {
                return false;
            }
            if (GetKind() == Kind::FolderItem) {
                const auto a = FolderItemValue();
                const auto b = other.FolderItemValue();
                // Folder items match by path, so two separate objects for one path are one key;
                // two null items match too.
                return a == b || (a && b && a->Path() == b->Path());
            }
            // Dictionaries, collections and objects match only as the same object: two
            // dictionaries of equal content are different keys.
            return Identity(*this) == Identity(other);
    }
    return false;
}

size_t Variant::KeyHash() const {
    const KeyClass c = ClassOf(GetKind());
    // The salt differs for each class, keeping kinds that never match apart in the hash; Nil's
    // class gives a salt of 0.
    const size_t salt = static_cast<size_t>(c) * 0x9E3779B97F4A7C15ull;
    switch (c) {
        case KeyClass::Nil:
            return salt;
        case KeyClass::Boolean:
            return salt ^ HashOf(BooleanValue());
        case KeyClass::WholeNumber:
            // Splits as SameKey does, so values that SameKey equates hash alike.
            return salt ^ (BeyondInt64(*this) ? HashOf(UInt64Value()) : HashOf(Int64Value()));
        case KeyClass::RealNumber: {
            const double d = DoubleValue();
            // -0.0 and 0.0 compare equal in SameKey, so -0.0 is hashed as 0.0 to give both the
            // same hash.
            return salt ^ HashOf(d == 0.0 ? 0.0 : d);
        }
        case KeyClass::Currency:
            return salt ^ HashOf(CurrencyValue().tenThousandths);
        case KeyClass::Text:
            return salt ^ HashIgnoreCase(std::get<std::string>(value_));
        case KeyClass::Color:
            return salt ^ HashOf(ColorValue().value);
        case KeyClass::Date:
            return salt ^ HashOf(DateValue().secondsSinceEpoch);
        case KeyClass::Bytes:
            return salt ^ HashOf(std::get<platform::Bytes>(value_).data);
        case KeyClass::Other:
            if (GetKind() == Kind::FolderItem) {
                const auto f = FolderItemValue();
                // Hashes the path that SameKey compares; a null item hashes as an empty path.
                return salt ^ HashOf(f ? f->Path() : std::string());
            }
            return salt ^ HashOf(Identity(*this));
    }
    return salt;
}

// Two Strings compare with case, "A" against "a" being false though SameKey matches them; every
// other pair goes through SameKey, so Integer 1 and Double 1.0 are not equal.
bool Variant::operator==(const Variant& other) const {
    if (GetKind() == Kind::String && other.GetKind() == Kind::String) {
        return std::get<std::string>(value_) == std::get<std::string>(other.value_);
    }
    return SameKey(other);
}

}  // namespace platform
