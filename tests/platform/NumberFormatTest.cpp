/*
 * Checks the number formatting and rounding helpers: each pattern in the table ("0", "+0", "-0",
 * "0.0") must give the expected text with halves rounded away from zero, an unknown pattern must
 * throw invalid_argument, and Round and Floor are checked on halves and negatives.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/base/NumberFormat.h"

namespace {
struct PatternCase {
    double value;
    const char* pattern;
    const char* text;
};

// A value that rounds to zero shows no minus: -0.4 with "0" gives "0", and -0.2 with "+0" gives
// "+0".
const PatternCase kPatternCases[] = {
    {12, "0", "12"},   {-3, "0", "-3"},           {2.5, "0", "3"},       {-2.5, "0", "-3"},
    {-0.4, "0", "0"},  {1234567, "0", "1234567"}, {12, "+0", "+12"},     {0, "+0", "+0"},
    {-8, "+0", "-8"},  {-0.2, "+0", "+0"},        {12, "-0", "12"},      {-12, "-0", "-12"},
    {1, "0.0", "1.0"}, {2.25, "0.0", "2.3"},      {-0.04, "0.0", "0.0"}, {2000, "0.0", "2000.0"},
};
}  // namespace

TEST(NumberFormat, WritesEachPatternRoundedHalvesAwayFromZero) {
    for (const PatternCase& c : kPatternCases) {
        EXPECT_EQ(platform::Format(c.value, c.pattern), c.text)
            << c.value << " with \"" << c.pattern << "\"";
    }
}

TEST(NumberFormat, RefusesAPatternItDoesNotKnow) {
    EXPECT_THROW(platform::Format(1, "#,##0"), std::invalid_argument);
}

TEST(NumberFormat, RoundGoesHalvesAwayFromZeroAndFloorDown) {
    EXPECT_EQ(platform::Round(29.5), 30);
    EXPECT_EQ(platform::Round(-29.5), -30);
    EXPECT_EQ(platform::Round(0.49), 0);
    EXPECT_EQ(platform::Floor(5.99), 5);
    // Floor goes down rather than towards zero, so -0.5 gives -1.
    EXPECT_EQ(platform::Floor(-0.5), -1);
}
