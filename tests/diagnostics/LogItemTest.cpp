/*
 * Checks what ErrorReporter::LogItem writes: stamped lines appended to a log file in a subfolder
 * of the test's temporary folder, or a line sent to the recorded system log. The stamp shows the
 * virtual date and seconds, the clock's ticks at sixty per second after the dot and, unless
 * HideObjectAndMemoryCount is set, the object and memory counts in parentheses.
 */
#include <sys/stat.h>

#include <regex>

#include "DiagnosticsFixture.h"
#include "objects/InGameItem.h"
#include "platform/base/CountedObject.h"
#include "platform/system/DebugLog.h"

namespace diag_test {
namespace {

class LogItem : public DiagnosticsTest {
protected:
    void SetUp() override {
        DiagnosticsTest::SetUp();
        // UTC0 makes every stamp show the virtual date in UTC, so expected stamps are fixed.
        SetEnv("TZ", "UTC0");
        platform::Clock::SetVirtualDate(kSomeSaturday);
    }
};

// LoggingDisabled silences the file, the system log and standard error alike, and leaves the
// temporary folder empty, yet Add and Remove still keep the stack.
TEST_F(LogItem, SwitchedOffWritesNothingButTheStackStillWorks) {
    ErrorReporter::LoggingDisabled = true;
    testing::internal::CaptureStderr();
    ErrorReporter::LogItem("to the file", false);
    ErrorReporter::LogItem("to the system", true);
    ErrorReporter::Add("App", "Open", "showing main window");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, "");
    EXPECT_TRUE(fs::is_empty(scratch / "tmp"));
    EXPECT_EQ(ErrorReporter::ErrorStackObjectAndFunction, std::vector<std::string>{"App.Open"});
    ErrorReporter::Remove("App", "Open");
    EXPECT_TRUE(ErrorReporter::ErrorStackObjectAndFunction.empty());
}

TEST_F(LogItem, AppendsStampedLinesToAPrivateFile) {
    // A live counted object makes the first count in the stamp at least 1, so it can be matched
    // against LiveCount.
    auto item = std::make_shared<InGameItem>();
    const int64_t objects = platform::CountedObject::LiveCount();
    ASSERT_GE(objects, 1);
    ErrorReporter::LogItem("Application Activated", false);
    // 1500 ms moves the seconds from 03 to 04 and the ticks from 0 to 1.5 × 60 = 90.
    platform::Clock::AdvanceMilliseconds(1500);
    ErrorReporter::LogItem("Application Deactivated", false);

    const fs::path log = LogFile();
    EXPECT_EQ(log.parent_path(), fs::path(platform::FolderItem::TemporaryFolder().Path()));
    EXPECT_EQ(log.parent_path().parent_path(), scratch / "tmp");
    struct stat info {};
    ASSERT_EQ(::stat(log.c_str(), &info), 0);
    // Only the owner may read and write the log.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const std::vector<std::string> lines = Lines(ReadFile(log));
    // Each entry ends in a line break, so the split gives two lines and an empty last one.
    ASSERT_EQ(lines.size(), 3u);
    const std::regex shape(R"(24-03-09 07:05:0([34])\.(\d{1,3}) \((\d+)=(\d+)\) (.*))");
    std::smatch first, second;
    ASSERT_TRUE(std::regex_match(lines[0], first, shape)) << lines[0];
    ASSERT_TRUE(std::regex_match(lines[1], second, shape)) << lines[1];
    EXPECT_EQ(first[5], "Application Activated");
    EXPECT_EQ(second[5], "Application Deactivated");
    EXPECT_EQ(first[1], "3");
    EXPECT_EQ(second[1], "4");
    EXPECT_EQ(first[2], "0");
    EXPECT_EQ(second[2], "90");
    EXPECT_EQ(std::stoll(first[3]), objects);
    EXPECT_EQ(lines[2], "");
}

TEST_F(LogItem, StampEndsWithTheLastThreeTickDigitsWhenCountsAreHidden) {
    ErrorReporter::HideObjectAndMemoryCount = true;
    // Start times in microseconds; the tick shown is the whole count of us × 60 / 1e6, and the
    // extra microsecond keeps rounding from landing just under a tick. 1005 ticks shows "005",
    // 123456 shows "456", and 5 stays unpadded.
    const struct {
        double microseconds;
        const char* ticks;
    } cases[] = {
        {0, "0"},
        {5 * 1e6 / 60 + 1, "5"},
        {42 * 1e6 / 60 + 1, "42"},
        {1005 * 1e6 / 60 + 1, "005"},
        {123456 * 1e6 / 60 + 1, "456"},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        platform::BackendChoice clockAt = platform::BackendChoice::Test();
        clockAt.clockStart = c.microseconds;
        // Each case installs back ends whose clock starts at its time, then resets the date so
        // only the ticks differ.
        platform::BackendGuard backendsAt(clockAt);
        platform::Clock::SetVirtualDate(kSomeSaturday);
        ErrorReporter::LogItem("tick", false);
        expected.push_back(std::string("24-03-09 07:05:03.") + c.ticks + " tick");
    }
    expected.push_back("");
    EXPECT_EQ(Lines(ReadFile(LogFile())), expected);
}

TEST_F(LogItem, SystemLogLeavesTheFileAloneAndNamesTheExecutable) {
    ErrorReporter::HideObjectAndMemoryCount = true;
    ErrorReporter::LogItem("to the file", false);
    const std::string before = ReadFile(LogFile());
    // With true the line skips the file and goes to the system log with the executable's name
    // between stamp and text.
    ErrorReporter::LogItem("MoviePlayerSTOPPED", true);
    EXPECT_EQ(ReadFile(LogFile()), before);
    EXPECT_EQ(platform::DebugLog::Recorded(),
              std::vector<std::string>{"24-03-09 07:05:03.0 " + ExecutableName() +
                                       " MoviePlayerSTOPPED"});
}

TEST_F(LogItem, PlantedLinkIsNotFollowed) {
    ErrorReporter::HideObjectAndMemoryCount = true;
    const fs::path target = scratch / "victim.txt";
    WriteFile(target, "precious\n");
    // With a symbolic link at the log path, LogItem leaves the link and its target untouched and
    // sends the line to the system log instead.
    fs::create_symlink(target, LogFile());
    ErrorReporter::LogItem("Screen Resizer Error; no display", false);
    EXPECT_EQ(ReadFile(target), "precious\n");
    EXPECT_TRUE(fs::is_symlink(LogFile()));
    EXPECT_EQ(platform::DebugLog::Recorded(),
              std::vector<std::string>{"24-03-09 07:05:03.0 " + ExecutableName() +
                                       " Screen Resizer Error; no display"});
}

}  // namespace
}  // namespace diag_test
