#include <gtest/gtest.h>

// The test programs' entry. As Google Test's own, except that a run in
// which no case passed and some were skipped (a tool or locale the cases
// need is missing) ends with 77, which CTest counts as skipped. A run with
// any failure still ends as a failure: a suite whose every case fails is
// never taken for a skipped one.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    if (result == 0 && run.successful_test_count() == 0 && run.skipped_test_count() > 0) {
        return 77;
    }
    return result;
}
