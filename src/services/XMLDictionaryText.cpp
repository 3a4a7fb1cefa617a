/*
 * Turns reals, colours and dates into the text the writer puts in documents, and reads numbers,
 * hexadecimal colours and dates back from what the reader finds. The reading functions never fail
 * outright: malformed input gives 0 or the default date, and reading stops at the first character
 * that does not fit. ReadDate checks each numeric part with ReadPart, which moves a shared
 * position forward only when a part is accepted.
 */
#include "services/XMLDictionaryText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace XMLDictionary::text {

namespace {

// Reads 1 to `most` digits at `i` as a number within [low, high]; moves `i`
// past them. False when there are none, too many, or the number is out of range.
bool ReadPart(const std::string& text, size_t& i, size_t most, int low, int high) {
    size_t n = 0;
    int value = 0;
    while (i + n < text.size() && text[i + n] >= '0' && text[i + n] <= '9') {
        // Counting before adding the digit makes a run longer than most fail outright instead of
        // stopping early, so a seven-digit year is rejected; it also keeps value at most 999999.
        // On any failure i is left unchanged.
        if (++n > most) {
            return false;
        }
        value = value * 10 + (text[i + n - 1] - '0');
    }
    if (n == 0 || value < low || value > high) {
        return false;
    }
    i += n;
    return true;
}

}  // namespace

std::string RealText(double value) {
    if (std::isnan(value)) {
        value = 0;
    } else if (std::isinf(value)) {
        value =
            value > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
    }
    char buffer[400];
    // Digits come from the absolute value with exactly 15 decimals, and the sign is added back at
    // the end. The 400-byte buffer holds the 309 whole digits of the largest real plus the point
    // and decimals.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::fixed, 15);
    std::string digits(buffer, result.ptr);
    const size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
    // Trailing zeros go but one decimal always stays: 0.5 becomes ".5", -3 becomes "-3.0", and
    // -0.0 becomes ".0" because it is not below 0.
    while (fraction.size() > 1 && fraction.back() == '0') {
        fraction.pop_back();
    }
    if (fraction.empty()) {
        fraction = "0";
    }
    if (whole == "0") {
        whole.clear();
    }
    return (value < 0 ? "-" : "") + whole + "." + fraction;
}

std::string ColorText(platform::Color color) {
    char buffer[16];
    // Uppercase digits with no padding: 0x00FF00 gives "#FF00".
    std::snprintf(buffer, sizeof buffer, "#%X", static_cast<unsigned>(color.value));
    return buffer;
}

std::string DateText(const platform::Date& date, bool propertyList) {
    std::string text = platform::Variant(date).StringValue();
    if (propertyList) {
        // Only the first blank becomes 'T'; 'Z' is appended whether or not a blank was found.
        const size_t blank = text.find(' ');
        if (blank != std::string::npos) {
            text[blank] = 'T';
        }
        text += 'Z';
    }
    return text;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

double ReadNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    // The sign is handled here and kept out of the span given to from_chars, which does not take a
    // leading '+'.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t start = i;
    bool wholeDigitsNotZero = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        wholeDigitsNotZero = wholeDigitsNotZero || text[i] != '0';
        ++i;
    }
    // digits counts whole and fractional digits together, so ".5" and "5." read as numbers while
    // "." or "-" alone give 0; exponents are not read, so "1e5" gives 1.
    size_t digits = i - start;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return 0;
    }
    double value = 0;
    const auto result =
        std::from_chars(text.data() + start, text.data() + i, value, std::chars_format::fixed);
    // Out of range counts as overflow when a nonzero whole digit exists, giving the largest real,
    // and as underflow otherwise, giving 0; the sign is applied afterwards.
    if (result.ec == std::errc::result_out_of_range) {
        value = wholeDigitsNotZero ? std::numeric_limits<double>::max() : 0.0;
    } else if (result.ec != std::errc()) {
        value = 0;
    }
    return negative ? -value : value;
}

uint32_t ReadHex(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    if (i < text.size() && text[i] == '#') {
        ++i;
    }
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) {
            break;
        }
        // Clamping at every step keeps the 64-bit value from overflowing however many digits
        // follow. Reading stops at the first non-hexadecimal character, so "0x1F" gives 0.
        value = std::min<uint64_t>(value * 16 + uint64_t(digit), 0xFFFFFFFFull);
    }
    return static_cast<uint32_t>(value);
}

platform::Date ReadDate(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    // start includes an optional leading '-', which stays in the date text passed on.
    const size_t start = i;
    if (i < text.size() && text[i] == '-') {
        ++i;
    }
    const auto separator = [&](char c) {
        if (i < text.size() && text[i] == c) {
            ++i;
            return true;
        }
        return false;
    };
    // Years take up to six digits, months 1 to 12, and days 1 to 31 whatever the month.
    if (!ReadPart(text, i, 6, 0, 999999) || !separator('-') || !ReadPart(text, i, 2, 1, 12) ||
        !separator('-') || !ReadPart(text, i, 2, 1, 31)) {
        return platform::Date{};
    }
    std::string date = text.substr(start, i - start);
    // timeStart assumes a one-character separator; an incomplete time is dropped so only the date
    // part is used, and anything after the seconds, such as 'Z', is ignored.
    const size_t timeStart = i + 1;
    if ((separator(' ') || separator('T')) && ReadPart(text, i, 2, 0, 23) && separator(':') &&
        ReadPart(text, i, 2, 0, 59) && separator(':') && ReadPart(text, i, 2, 0, 59)) {
        date += " " + text.substr(timeStart, i - timeStart);
    }
    return platform::Variant(date).DateValue();
}

}  // namespace XMLDictionary::text
