#include <gtest/gtest.h>

// Suites with known outcomes, run only by suite_outcomes_test.sh to check
// how CTest counts a suite run in one process: whole failures fail, whole
// skips skip, a skip beside a pass is counted skipped so that the summary
// lists it, a skip beside a failure fails, and a suite of passes passes; a
// case run apart counts alone, and its suite without it.

TEST(EveryCaseFails, First) {
    ADD_FAILURE() << "meant to fail";
}
TEST(EveryCaseFails, Second) {
    ADD_FAILURE() << "meant to fail";
}

TEST(EveryCaseSkips, First) {
    GTEST_SKIP() << "meant to skip";
}
TEST(EveryCaseSkips, Second) {
    GTEST_SKIP() << "meant to skip";
}

TEST(SkipBesideAPass, Skips) {
    GTEST_SKIP() << "meant to skip";
}
TEST(SkipBesideAPass, Passes) {
    SUCCEED();
}

TEST(EveryCasePasses, First) {
    SUCCEED();
}
TEST(EveryCasePasses, Second) {
    SUCCEED();
}

TEST(SkipBesideAFailure, Skips) {
    GTEST_SKIP() << "meant to skip";
}
TEST(SkipBesideAFailure, Fails) {
    ADD_FAILURE() << "meant to fail";
}

TEST(OneCaseAlone, Fails) {
    ADD_FAILURE() << "meant to fail";
}
TEST(OneCaseAlone, Skips) {
    GTEST_SKIP() << "meant to skip";
}
TEST(OneCaseAlone, Passes) {
    SUCCEED();
}

TEST(OneCaseApart, Skips) {
    GTEST_SKIP() << "meant to skip";
}
TEST(OneCaseApart, Passes) {
    SUCCEED();
}
TEST(OneCaseApart, AlsoPasses) {
    SUCCEED();
}
