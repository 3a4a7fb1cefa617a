/*
 * Builds full crash reports from fixed inputs and compares them line by line: a fixed clock and
 * time zone, a French locale, a scripted machine tree, and an exception whose call stack the test
 * supplies. The memory-usage line changes from run to run, so it is checked against a pattern and
 * removed before comparing. Further tests cover the time-zone offset on the date line, the rule
 * that host names and serial numbers never appear, size formatting, and the path from an unhandled
 * error to the log file and the sender window.
 */
#include <sys/utsname.h>
#include <unistd.h>

#include <regex>

#include "DiagnosticsFixture.h"
#include "diagnostics/ReportSender.h"

namespace diag_test {
namespace {

#if defined(__x86_64__) || defined(__i386__)
const char* const kArchitecture = "Intel";
#else
// Null on other builds, which makes WholeReportForFixedInputs skip, since its expected text names
// an Intel architecture.
const char* const kArchitecture = nullptr;
#endif

// A picture that could not be made, raised with a call stack the test chooses.
class FixedStackError : public platform::NilObjectException {
public:
    FixedStackError(const std::string& message, int number, std::vector<std::string> stack)
        : platform::NilObjectException(message, number), stack_(std::move(stack)) {}
    // Overrides the stack so the report's Stack Trace section is exactly the lines the test passes
    // in.
    std::vector<std::string> Stack() const override { return stack_; }

private:
    std::vector<std::string> stack_;
};

std::string KernelRelease() {
    utsname names{};
    // Empty if uname fails, so the expected OS line then ends right after "Linux ".
    return uname(&names) == 0 ? names.release : "";
}

class CrashReport : public DiagnosticsTest {
protected:
    void SetUp() override {
        DiagnosticsTest::SetUp();
        // The fixed clock together with TZ set to +5:30 turns the clock's 07:05:03 UTC into
        // 12:35:03 on the date line.
        platform::Clock::SetVirtualDate(kSomeSaturday);
        SetEnv("TZ", "IST-5:30");
        SetEnv("LANG", "fr_FR.UTF-8");
        WriteMachineTree(MachineRoot());
        ErrorReporter::AppName = "Sortomatica";
        ErrorReporter::AppVersion = {"1.2.3", 1, 2, 3, 45, 2};
    }

    static std::exception_ptr PictureError(std::vector<std::string> stack) {
        return std::make_exception_ptr(
            FixedStackError("Unable to create picture", -5, std::move(stack)));
    }

    // The report's lines; the memory in use cannot be known beforehand, so
    // its line is checked for its shape and then left out.
    static std::vector<std::string> ReportLines(const std::exception_ptr& error) {
        std::vector<std::string> lines = Lines(ErrorReporter::CrashReport(error));
        // Sizes below a gigabyte are whole numbers with a unit; GB and TB have one decimal, as in
        // FileSizes.
        const std::regex usage(R"(App Usage: (\d+ (Byte|KB|MB)|\d+\.\d (GB|TB)) \(\d+ objects\))");
        auto at = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.rfind("App Usage: ", 0) == 0;
        });
        EXPECT_NE(at, lines.end());
        if (at != lines.end()) {
            EXPECT_TRUE(std::regex_match(*at, usage)) << *at;
            lines.erase(at);
        }
        return lines;
    }
};

TEST_F(CrashReport, WholeReportForFixedInputs) {
    if (!kArchitecture) {
        GTEST_SKIP() << "the expected text is that of an Intel build";
    }
    ErrorReporter::Add("App", "Open", "");
    ErrorReporter::Add("TheMainWindow", "Open", "loading fonts");
    ErrorReporter::AdditionalInformation = "Day 3 in Leipzig\n";
    // Stack lines that start with a control character are kept up to 255 characters. The
    // 256-character one is missing from the expected report, while the 300-character printable
    // line stays.
    const std::string controlled255 = "\x01" + std::string(254, 'x');
    const std::string controlled256 = "\x01" + std::string(255, 'y');
    const std::string printable300(300, 'z');

    const std::vector<std::string> expected = {
        "Date/Time:      2024-03-09 12:35:03 +05.50",
        "OS Version:     Linux " + KernelRelease(),
        "Report Version: 1.20 Sender Version: 1.06",
        "",
        "Command: Sortomatica (" + ExecutableName() + ")",
        "Version: 1.2.3 (1.2.3 build=45 Beta)",
        std::string("Architecture: ") + kArchitecture,
        "",
        "Exception: 1 nilObjectException (-5) {Unable to create picture}",
        "Stack Trace:",
        "sortomatica  TheMainWindow::Open() + 0x1c4",
        controlled255,
        printable300,
        "",
        "Debug Stack Trace:",
        "TheMainWindow.Open.loading fonts",
        "App.Open.[none set]",
        "",
        "Begin Additional Information:",
        "Day 3 in Leipzig",
        "End Additional Information:",
        "",
        "Model: LENOVO 21AH00BUGE, 2 processors, Intel(R) Core(TM) i7-10700 CPU @ 2.90GHz, "
        "2.90 GHz, 16 GB",
        "Quicktime: Not Available",
        "User Language: French",
        "User Location: IST-5:30",
        "",
        "",
    };
    const std::vector<std::string> lines =
        ReportLines(PictureError({"sortomatica  TheMainWindow::Open() + 0x1c4", controlled255,
                                  controlled256, printable300}));
    EXPECT_EQ(lines, expected);
}

TEST_F(CrashReport, WithoutDebugPointsModelFollowsTheStack) {
    // Creating this folder under the machine root adds the 55-character banner between the version
    // line and the Command line. The slice from the third line covers those seven lines.
    fs::create_directories(MachineRoot() / "Library/Frameworks/ApplicationEnhancer.framework");
    const std::vector<std::string> lines = ReportLines(PictureError({"one call"}));
    const std::vector<std::string> head(lines.begin() + 2, lines.begin() + 9);
    const std::vector<std::string> warned = {
        "Report Version: 1.20 Sender Version: 1.06",
        "",
        std::string(55, '#'),
        "## unsanity haxies are installed, removal is advised ##",
        std::string(55, '#'),
        "",
        "Command: Sortomatica (" + ExecutableName() + ")",
    };
    EXPECT_EQ(head, warned);
    // With no Add calls and no additional information, the Debug Stack Trace and Additional
    // Information sections are absent, so Model comes right after the stack's blank line.
    const auto stack = std::find(lines.begin(), lines.end(), "Stack Trace:");
    ASSERT_GE(std::distance(stack, lines.end()), 4);
    EXPECT_EQ(stack[1], "one call");
    EXPECT_EQ(stack[2], "");
    EXPECT_EQ(stack[3].rfind("Model: LENOVO 21AH00BUGE, 2 processors, ", 0), 0u) << stack[3];
}

TEST_F(CrashReport, DateLineCarriesTheOffsetInHours) {
    const struct {
        const char* tz;
        const char* line;
    } cases[] = {
        {"UTC0", "Date/Time:      2024-03-09 07:05:03 +00.00"},
        {"IST-5:30", "Date/Time:      2024-03-09 12:35:03 +05.50"},
        {"EST5", "Date/Time:      2024-03-09 02:05:03 -05.00"},
    };
    for (const auto& c : cases) {
        SetEnv("TZ", c.tz);
        EXPECT_EQ(Lines(ErrorReporter::ReportHeader())[0], c.line);
    }
}

TEST_F(CrashReport, NeverNamesTheHostOrASerialNumber) {
    const std::string report = ErrorReporter::CrashReport(PictureError({}));
    EXPECT_EQ(report.find("kitchen-laptop"), std::string::npos);
    EXPECT_EQ(report.find("PF3SECRET9"), std::string::npos);
    char host[256] = {};
    // One byte is held back so the name stays terminated even if it fills the buffer.
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    // A host name short enough to be an ordinary word proves nothing.
    if (std::string(host).size() >= 6) {
        EXPECT_EQ(report.find(host), std::string::npos) << host;
    }
}

TEST_F(CrashReport, FileSizes) {
    const struct {
        double bytes;
        const char* text;
    } cases[] = {
        {0, "0 Byte"},          {1023, "1023 Byte"},         {1024, "1 KB"},
        {1048575, "1024 KB"},   {1048576, "1 MB"},           {1073741824, "1.0 GB"},
        {1610612736, "1.5 GB"}, {1099511627776.0, "1.0 TB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorReporter::MyFileSize(c.bytes), c.text) << c.bytes;
    }
}

TEST_F(CrashReport, UnhandledErrorIsLoggedAndHandedToTheReportSender) {
    // Hides the object and memory count, so the logged report and the sender's text stay
    // comparable.
    ErrorReporter::HideObjectAndMemoryCount = true;
    ErrorReporter::MailServer = "mail.example.org:25";
    ErrorReporter::eMailAddress = "support@example.org";
    SetEnv("XDG_CONFIG_HOME", (scratch / "config").string());
    std::exception_ptr error;
    try {
        ErrorReporter::CreateError("NilObjectException", "Graphics Class is void", 0);
    } catch (...) {
        error = std::current_exception();
    }
    ErrorReporter::HandleExceptionError(error);
    ASSERT_EQ(ErrorReporter::OpenReportSenders().size(), 1u);
    const std::string report = ErrorReporter::OpenReportSenders()[0]->edtext(0).Text();
    const std::string exceptionLine =
        "\nException: 22 NilObjectException {Graphics Class is void}\n";
    EXPECT_EQ(report.rfind("Date/Time:      2024-03-09 12:35:03 +05.50\n", 0), 0u) << report;
    EXPECT_NE(report.find(exceptionLine), std::string::npos) << report;
    EXPECT_NE(report.find("ErrorReporter::CreateError("), std::string::npos) << report;
    EXPECT_TRUE(report.ends_with("\nUser Location: IST-5:30\n\n")) << report;

    const std::string log = ReadFile(LogFile());
    // The log holds one entry: a short timestamp prefix, then the report exactly as the sender
    // shows it, then a newline.
    EXPECT_EQ(log, "24-03-09 12:35:03.0 " + report + "\n");
}

}  // namespace
}  // namespace diag_test
