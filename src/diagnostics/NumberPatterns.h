#pragma once

#include <string>

// The number patterns of the crash report, written the same whatever the
// user's locale says (a point before the decimals, no thousands separator).
namespace NumberPatterns {

// The patterns "0", "0.0" and "0.00": the number with that many decimals.
std::string Fixed(double value, int decimals);
// The pattern "+00.00": always a sign, at least two digits before the point
// and two after it (5.5 gives "+05.50", -5 gives "-05.00").
std::string SignedHours(double value);

}  // namespace NumberPatterns
