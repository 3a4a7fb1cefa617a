#include <gtest/gtest.h>

// Suites with known outcomes, run only by suite_outcomes_test.sh to check
// how CTest counts a suite run in one process: whole failures fail, whole
// skips skip, and a skip beside a pass or a failure does not hide it.

TEST(EveryCaseFails, First) { ADD_FAILURE() << "meant to fail"; }
TEST(EveryCaseFails, Second) { ADD_FAILURE() << "meant to fail"; }

TEST(EveryCaseSkips, First) { GTEST_SKIP() << "meant to skip"; }
TEST(EveryCaseSkips, Second) { GTEST_SKIP() << "meant to skip"; }

TEST(SkipBesideAPass, Skips) { GTEST_SKIP() << "meant to skip"; }
TEST(SkipBesideAPass, Passes) { SUCCEED(); }

TEST(SkipBesideAFailure, Skips) { GTEST_SKIP() << "meant to skip"; }
TEST(SkipBesideAFailure, Fails) { ADD_FAILURE() << "meant to fail"; }

TEST(OneCaseAlone, Fails) { ADD_FAILURE() << "meant to fail"; }
TEST(OneCaseAlone, Skips) { GTEST_SKIP() << "meant to skip"; }
TEST(OneCaseAlone, Passes) { SUCCEED(); }
