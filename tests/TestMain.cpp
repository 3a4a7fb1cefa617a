#include <gtest/gtest.h>

// The test programs' entry. As Google Test's own, except that a run in
// which a case was skipped (a tool, a locale or a right the case needs is
// missing) and none failed ends with 77, which CTest counts as skipped:
// the suite is then listed among the tests that did not run in CTest's
// summary, even where its other cases passed, and its output names the
// skipped cases. A run with any failure still ends as a failure: a suite
// whose every case fails is never taken for a skipped one.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    if (result == 0 && run.skipped_test_count() > 0) {
        return 77;
    }
    return result;
}
