/*
 * Checks that the virtual clock moves only when advanced and gives way to the real one when its
 * guard ends, that the real clock never runs backwards, and that Random stays in range and repeats
 * itself for a repeated seed.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/Backends.h"
#include "platform/base/Clock.h"
#include "platform/base/Random.h"

using namespace platform;

TEST(ClockTest, VirtualClockMovesOnlyWhenAdvanced) {
    {
        BackendChoice choice = BackendChoice::Test();
        choice.clockStart = 1000000;
        BackendGuard backends(choice);
        EXPECT_DOUBLE_EQ(Clock::Microseconds(), 1000000.0);
        // Ticks are sixtieths of a second: 1,000,000 microseconds is one second, giving 60, and
        // after 500 ms more, 1.5 seconds gives 90.
        EXPECT_EQ(Clock::Ticks(), 60);
        Clock::AdvanceMilliseconds(500);
        EXPECT_DOUBLE_EQ(Clock::Microseconds(), 1500000.0);
        EXPECT_EQ(Clock::Ticks(), 90);
    }
    EXPECT_FALSE(Clock::IsVirtual());
}

TEST(ClockTest, RealClockIsMonotonic) {
    BackendGuard backends(BackendChoice::Real());
    const double a = Clock::Microseconds();
    const double b = Clock::Microseconds();
    EXPECT_GT(a, 0.0);
    EXPECT_GE(b, a);
}

TEST(RandomTest, NumberStaysInUnitInterval) {
    Random rng(42);
    double lowest = 1, highest = 0;
    for (int i = 0; i < 10000; ++i) {
        const double v = rng.Number();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // Over 10000 draws the extremes should fall within 0.01 of each end, so the whole interval is
    // used.
    EXPECT_LT(lowest, 0.01);
    EXPECT_GT(highest, 0.99);
}

TEST(RandomTest, InRangeIncludesBothBoundsInEitherOrder) {
    Random rng(7);
    std::set<int64_t> seen;
    for (int i = 0; i < 2000; ++i) {
        // The bounds are given high first, and the draw must still land in 2 to 5.
        const int64_t v = rng.InRange(5, 2);
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 5);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int64_t>{2, 3, 4, 5}));
    EXPECT_EQ(rng.InRange(3, 3), 3);
}

TEST(RandomTest, SameSeedSameSequence) {
    Random a(123), b(123);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(a.InRange(0, 1000000), b.InRange(0, 1000000));
    }
}
