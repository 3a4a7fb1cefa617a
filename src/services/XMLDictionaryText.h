#pragma once

#include <cstdint>
#include <string>

#include "platform/data/Variant.h"

// The text forms of the values in our dictionary documents, written and read
// back: reals, colours, dates, and the leading numbers the lenient reader
// takes. Shared by the document's writer and reader.
namespace XMLDictionary::text {

// The one line break of our documents: the platform's own.
constexpr const char* kLineEnd = "\n";

// A real as "-#.0##############": no leading zero, at least one decimal, at
// most fifteen. NaN is written as 0 and the infinities as the largest reals.
std::string RealText(double value);
// "#" and the colour's hexadecimal digits without leading zeros.
std::string ColorText(platform::Color color);
// A date as "YYYY-MM-DD HH:MM:SS" (UTC), the game's own form; with
// propertyList as "YYYY-MM-DDTHH:MM:SSZ" (ISO 8601), the only form property
// list readers take.
std::string DateText(const platform::Date& date, bool propertyList);

// Whether a character is a blank, tab or line break.
bool IsBlank(char c);
// The leading decimal number of a text (blanks, a sign, digits, a point and a
// fraction); 0 when there is none. Numbers beyond the range of a real stick
// to its ends.
double ReadNumber(const std::string& text);
// The leading hexadecimal number of a text after an optional "#"; values
// beyond 32 bits stick at 0xFFFFFFFF.
uint32_t ReadHex(const std::string& text);
// A date from either text form, "YYYY-MM-DD HH:MM:SS" or
// "YYYY-MM-DDTHH:MM:SSZ" (the time may be left out); a text of another shape,
// or with a part out of its range, gives the start of 1970.
platform::Date ReadDate(const std::string& text);

}  // namespace XMLDictionary::text
