// The debug log and the other texts the game prints on standard error: what
// a file put in them reaches the player's terminal escaped, one log line as
// one line.
#include "platform/system/DebugLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Backends.h"

using platform::BackendChoice;
using platform::BackendGuard;
using platform::DebugLog;

namespace {

// A chunk tag of a damaged font file: a terminal title, a bell, a byte that
// is no UTF-8 and line breaks that would forge a second line.
const std::string kFromAFile =
    "failure reading x.pwff in \x1b]0;owned\x07 \xff\nsortomatica trace: forged\r \xC3\xA9\tok";
const std::string kEscaped =
    "failure reading x.pwff in \\x1b]0;owned\\x07 \\xff\\x0asortomatica trace: forged\\x0d "
    "\xC3\xA9\tok";

BackendChoice Printing() {
    BackendChoice choice = BackendChoice::Test();
    choice.recordedDebugLog = false;
    return choice;
}

}  // namespace

TEST(DebugLogTest, ALineIsEscapedWhetherItIsKeptOrPrinted) {
    {
        BackendGuard recording;
        DebugLog::Write(kFromAFile);
        EXPECT_EQ(DebugLog::Recorded(), std::vector<std::string>{kEscaped});
    }
    BackendGuard printing(Printing());
    testing::internal::CaptureStderr();
    DebugLog::Write(kFromAFile);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), kEscaped + "\n");
}

TEST(DebugLogTest, PrintedTextsKeepTheirLinesAndLoseTheirControls) {
    BackendGuard printing(Printing());
    testing::internal::CaptureStderr();
    DebugLog::Print("Unknown File Type for file \x1b[2Jx.pwff\rsecond line\nthird \xff");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Unknown File Type for file \\x1b[2Jx.pwff\nsecond line\nthird \\xff\n");
}
