#pragma once

#include <string>

namespace platform {

// The number patterns the game writes its figures with, the same whatever
// the user's locale says (a point before the decimals, no separators):
//   "0"    a whole number: 12, -3
//   "+0"   a whole number whose sign is always written: +12, +0, -3
//   "-0"   a whole number with a minus sign only when negative: 12, -3
//   "0.0"  one digit after the point: 1.0, 2.5
// The number is rounded to what the pattern shows, halves away from zero; a
// rounded zero never shows a minus sign. Any other pattern is refused with
// std::invalid_argument.
std::string Format(double value, const std::string& pattern);

// The nearest whole number, halves away from zero (2.5 gives 3, -2.5 -3).
double Round(double value);
// The largest whole number not above value (-0.5 gives -1).
double Floor(double value);

}  // namespace platform
