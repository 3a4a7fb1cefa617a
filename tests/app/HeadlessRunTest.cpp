// The program run without a display, as `sortomatica --headless` runs it:
// counted frames on the virtual clock, or until SIGTERM, with the developer
// trace telling what the screen shows.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FreshProgram.h"
#include "app/App.h"
#include "platform/system/FolderItem.h"

namespace fs = std::filesystem;

namespace {

// The program's entry with the given arguments, on a preferences folder of
// its own, with the trace switched on.
class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        config = fs::temp_directory_path() / ("sorto-headless-" + std::to_string(::getpid()));
        fs::remove_all(config);
        fs::create_directories(config);
        Keep("XDG_CONFIG_HOME", config.string());
        Keep("SORTOMATICA_TRACE", "1");
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
        fs::remove_all(config);
    }

    void Keep(const std::string& name, const std::string& value) {
        const char* old = std::getenv(name.c_str());
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }

    int Main(std::vector<std::string> arguments, const App::Installed& installed = {}) {
        arguments.insert(arguments.begin(), "sortomatica");
        std::vector<char*> argv;
        for (std::string& a : arguments) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        return App::Main(int(arguments.size()), argv.data(), installed);
    }

    // Runs the headless game until the signal, sent once its first frame is
    // out; it must end at once with 0.
    void RunUntilSignal(int signal);

    // The trace's lines among what went to standard error.
    static std::vector<std::string> TraceLines(const std::string& errors) {
        std::vector<std::string> lines;
        std::istringstream in(errors);
        for (std::string line; std::getline(in, line);) {
            const std::string prefix = "sortomatica trace: ";
            if (line.rfind(prefix, 0) == 0) {
                lines.push_back(line.substr(prefix.size()));
            }
        }
        return lines;
    }

    FreshProgram program;
    fs::path config;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

}  // namespace

TEST_F(HeadlessRunTest, CountedTicksRunTheSplashToTheMainMenuAndEndWithZero) {
    testing::internal::CaptureStderr();
    const int code = Main({"--headless", "--ticks", "400"});
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0) << errors;
    // 400 ticks are 6.7 s of the game's time: three logos' worth and the fade.
    EXPECT_EQ(TraceLines(errors), (std::vector<std::string>{
                                      "first frame presented",
                                      "screen SplashScreenController publisherLogo.jpg",
                                      "screen SplashScreenController developerLogo.jpg",
                                      "screen HandlerSwitcherObject",
                                      "screen DialogHandler MainMenuDialog",
                                  }))
        << errors;
    EXPECT_FALSE(App::Exists());
}

TEST_F(HeadlessRunTest, WithoutTicksItRunsUntilASignalAndThenEndsAtOnceWithZero) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        RunUntilSignal(signal);
    }
}

void HeadlessRunTest::RunUntilSignal(int signal) {
    using Clock = std::chrono::steady_clock;
    // Standard error goes to a file the terminator can read while the game
    // runs: it sends SIGTERM once the trace says the first frame is out, and
    // gives up after a generous while on a loaded machine.
    const fs::path errorsFile = config / "stderr.txt";
    std::fflush(stderr);
    const int savedStderr = ::dup(2);
    const int fileFd = ::open(errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fileFd, 0);
    ::dup2(fileFd, 2);
    ::close(fileFd);
    std::optional<Clock::time_point> sent;
    std::thread terminator([&] {
        const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(120);
        while (Clock::now() < giveUp) {
            std::ifstream in(errorsFile);
            const std::string text((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            if (text.find("sortomatica trace: first frame presented") != std::string::npos) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        sent = Clock::now();
        ::kill(::getpid(), signal);
    });
    const int code = Main({"--headless"});
    const Clock::time_point ended = Clock::now();
    std::fflush(stderr);
    ::dup2(savedStderr, 2);
    ::close(savedStderr);
    terminator.join();
    std::ifstream in(errorsFile);
    const std::string errors((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    EXPECT_EQ(code, 0) << errors;
    ASSERT_TRUE(sent.has_value());
    // At once: a second on a quiet machine; the bound leaves room for a
    // loaded one running the sanitizers.
    EXPECT_LT(std::chrono::duration<double>(ended - *sent).count(), 3.0);
    // It was drawing frames until then.
    const std::vector<std::string> lines = TraceLines(errors);
    ASSERT_FALSE(lines.empty()) << errors;
    EXPECT_EQ(lines.front(), "first frame presented");
}

TEST_F(HeadlessRunTest, ABadCountIsRefusedBeforeAnythingStarts) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Main({"--headless", "--ticks", "many"}), 2);
    EXPECT_EQ(Main({"--headless", "--ticks", "0"}), 2);
    EXPECT_EQ(Main({"--ticks", "10"}), 2);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("usage: sortomatica [--headless [--ticks N]]"), std::string::npos);
    EXPECT_FALSE(App::Exists());
}

TEST_F(HeadlessRunTest, ADeveloperDayStartsStraightIntoThePlantAndABadOneIsReported) {
    // The debug log file lands in the test's own folder.
    Keep("TMPDIR", config.string());
    const struct {
        const char* value;
        const char* last;  // the last screen after the splash
        bool reported;
    } cases[] = {{"1-10", "screen TheGameCoreObject", false},
                 {"E-1", "screen TheGameCoreObject", false},
                 {"2-1", "screen TheGameCoreObject", false},
                 {"6-1", "screen DialogHandler MainMenuDialog", true},
                 {"2-11", "screen DialogHandler MainMenuDialog", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Keep("SORTOMATICA_DAY", c.value);
        testing::internal::CaptureStderr();
        const int code = Main({"--headless", "--ticks", "400"});
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 0) << errors;
        const auto lines = TraceLines(errors);
        ASSERT_FALSE(lines.empty()) << errors;
        EXPECT_EQ(lines.back(), c.last) << errors;
        EXPECT_EQ(errors.find("SORTOMATICA_DAY=") != std::string::npos, c.reported) << errors;
        // New York borrows pictures from Hawaii: the debug log says so, the
        // terminal does not.
        EXPECT_EQ(errors.find("resorting to primary level graphics"), std::string::npos) << errors;
    }
    std::ifstream log(platform::FolderItem::TemporaryFolder()
                          .Child(platform::FolderItem::ExecutableFile().Name() + ".log")
                          .Path());
    const std::string logged((std::istreambuf_iterator<char>(log)),
                             std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find("/NY\" failed, resorting to primary level graphics."), std::string::npos)
        << logged;
}

namespace {

// The environment variables a player may set, as the README and the
// developers' page show them set (`NAME=value`); the settings of the build
// (-DNAME=...) are not among them.
std::vector<std::string> PlayersVariablesInTheReadme() {
    std::string text;
    for (const char* file : {README_FILE, DEVELOPING_FILE}) {
        std::ifstream in(file);
        text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> names;
    const std::string prefix = "SORTOMATICA_";
    for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
        size_t end = at + prefix.size();
        while (end < text.size() &&
               (std::isupper(static_cast<unsigned char>(text[end])) || text[end] == '_')) {
            ++end;
        }
        const bool setHere = end < text.size() && text[end] == '=';
        const bool buildSetting = at >= 2 && text.compare(at - 2, 2, "-D") == 0;
        const std::string name = text.substr(at, end - at);
        if (setHere && !buildSetting &&
            std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    return names;
}

// The README and the developers' page, one after the other.
std::string ReadmeText() {
    std::string text;
    for (const char* file : {README_FILE, DEVELOPING_FILE}) {
        std::ifstream in(file);
        text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return text;
}

// The signals the README and the developers' page say the game answers
// (SIGTERM, ...).
std::vector<std::string> SignalsInTheReadme() {
    const std::string text = ReadmeText();
    std::vector<std::string> names;
    for (size_t at = text.find("SIG"); at != std::string::npos; at = text.find("SIG", at + 1)) {
        size_t end = at + 3;
        while (end < text.size() && std::isupper(static_cast<unsigned char>(text[end]))) {
            ++end;
        }
        const std::string name = text.substr(at, end - at);
        if (end > at + 3 && std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    return names;
}

// The items under a heading of the help ("Files:"), each a term and its
// description as one line. A term stands before two spaces, or alone on its
// line with its description on the lines below.
std::vector<std::pair<std::string, std::string>> HelpItems(const std::string& help,
                                                           const std::string& heading) {
    std::vector<std::pair<std::string, std::string>> items;
    std::istringstream lines(help);
    std::string line;
    while (std::getline(lines, line) && line != heading) {
    }
    const auto trimmed = [](const std::string& text) {
        const size_t start = text.find_first_not_of(' ');
        return start == std::string::npos ? std::string() : text.substr(start);
    };
    while (std::getline(lines, line) && line.rfind("  ", 0) == 0) {
        if (line.rfind("   ", 0) == 0) {
            // A further line of the last item's description.
            if (!items.empty()) {
                std::string& description = items.back().second;
                description += (description.empty() ? "" : " ") + trimmed(line);
            }
            continue;
        }
        const size_t gap = line.find("  ", 2);
        items.emplace_back(line.substr(2, gap == std::string::npos ? gap : gap - 2),
                           gap == std::string::npos ? "" : trimmed(line.substr(gap)));
    }
    return items;
}

// The section of the README under the heading, up to the next one.
std::string ReadmeSection(const std::string& heading) {
    std::ifstream in(README_FILE);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t start = text.find("\n## " + heading + "\n");
    if (start == std::string::npos) {
        return "";
    }
    const size_t end = text.find("\n## ", start + 1);
    return text.substr(start, end == std::string::npos ? end : end - start);
}

}  // namespace

// The files the help lists (and the manual page, written from the help),
// the installed Resources and modules' folders among them as the game's
// program names them, are the ones the README's "Where files live" names,
// each way round, and every variable the help lists is explained in the
// README or the developers' page: the three cannot say different things.
TEST_F(HeadlessRunTest, TheHelpListsTheFilesAndVariablesTheReadmeExplains) {
    Keep("DISPLAY", "");
    Keep("WAYLAND_DISPLAY", "");
    App::Installed installed;
    installed.resourcesNamed = SORTOMATICA_RESOURCES_NAMED;
    installed.modulesNamed = SORTOMATICA_MODULES_NAMED;
    testing::internal::CaptureStdout();
    ASSERT_EQ(Main({"--help"}, installed), 0);
    const std::string help = testing::internal::GetCapturedStdout();

    const auto files = HelpItems(help, "Files:");
    ASSERT_GE(files.size(), 6u) << help;
    for (const char* folder : {SORTOMATICA_RESOURCES_NAMED, SORTOMATICA_MODULES_NAMED}) {
        EXPECT_TRUE(std::any_of(files.begin(), files.end(),
                                [&](const auto& item) { return item.first == folder; }))
            << folder << "\n"
            << help;
    }
    std::string filesText;
    for (const auto& [term, description] : files) {
        EXPECT_FALSE(description.empty()) << term;
        filesText += term + " " + description + "\n";
    }
    const std::string section = ReadmeSection("Where files live");
    ASSERT_FALSE(section.empty());
    for (const auto& [term, description] : files) {
        EXPECT_NE(section.find("`" + term + "`"), std::string::npos) << term;
    }
    // Every file, folder or kept copy the README names there.
    int named = 0;
    for (size_t open = section.find('`'); open != std::string::npos;
         open = section.find('`', open + 1)) {
        const size_t close = section.find('`', open + 1);
        ASSERT_NE(close, std::string::npos);
        const std::string name = section.substr(open + 1, close - open - 1);
        open = close;
        if (name.find_first_of("/.") != std::string::npos) {
            ++named;
            EXPECT_NE(filesText.find(name), std::string::npos) << name << "\n" << filesText;
        }
    }
    EXPECT_GE(named, 8);

    const auto variables = HelpItems(help, "Environment:");
    ASSERT_GE(variables.size(), 8u) << help;
    for (const auto& [term, description] : variables) {
        EXPECT_FALSE(description.empty()) << term;
        const std::string name = term.substr(0, term.find('='));
        EXPECT_NE(ReadmeText().find(name), std::string::npos) << name;
    }
}

TEST_F(HeadlessRunTest, HelpVersionAndUnknownOptionsAnswerAtOnceWithTheirExitCodes) {
    // No display, and a headless game counts one frame: a game started
    // after all ends at once.
    Keep("DISPLAY", "");
    Keep("WAYLAND_DISPLAY", "");
    const std::string version = "Sortomatica " + App::ShortVersion + " (build " +
                                std::to_string(App::NonReleaseVersion) + ")\n";
    const struct {
        std::vector<std::string> arguments;
        int code;
        bool helpOnOutput;   // the whole help on standard output
        const char* output;  // or exactly this there
        bool usageOnErrors;  // the usage line on standard error (else nothing there)
    } cases[] = {
        {{"--help"}, 0, true, nullptr, false},
        {{"--headless", "--ticks", "1", "--help"}, 0, true, nullptr, false},
        {{"--version"}, 0, false, version.c_str(), false},
        {{"--fullscreen"}, 2, false, "", true},
        {{"--headless", "--ticks", "1", "extra"}, 2, false, "", true},
        {{"--headless", "--ticks"}, 2, false, "", true},
    };
    const std::vector<std::string> readmeNames = PlayersVariablesInTheReadme();
    ASSERT_GE(readmeNames.size(), 3u) << "the README names SORTOMATICA_TRACE, _DAY, _RESOURCES";
    const std::vector<std::string> signals = SignalsInTheReadme();
    ASSERT_GE(signals.size(), 3u) << "the README names SIGTERM, SIGINT and SIGHUP";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = Main(c.arguments);
        const std::string output = testing::internal::GetCapturedStdout();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.code) << output << errors;
        EXPECT_FALSE(App::Exists());
        if (c.helpOnOutput) {
            EXPECT_EQ(output.rfind("usage: sortomatica ", 0), 0u) << output;
            for (const char* option : {"--headless", "--ticks N", "--help", "--version"}) {
                EXPECT_NE(output.find(option), std::string::npos) << option;
            }
            for (const std::string& name : readmeNames) {
                EXPECT_NE(output.find(name + "="), std::string::npos) << name;
            }
            // The other variables the game reads, each named in the README
            // or the developers' page as well, and every signal they name.
            for (const char* name :
                 {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "TMPDIR", "DBUS_SESSION_BUS_ADDRESS",
                  "XDG_RUNTIME_DIR", "CURL_CA_BUNDLE", "SSL_CERT_FILE"}) {
                EXPECT_NE(output.find(name), std::string::npos) << name;
                EXPECT_NE(ReadmeText().find(name), std::string::npos) << name;
            }
            for (const std::string& signal : signals) {
                EXPECT_NE(output.find(signal), std::string::npos) << signal;
            }
        } else {
            EXPECT_EQ(output, c.output);
        }
        if (c.usageOnErrors) {
            EXPECT_NE(errors.find("\nusage: sortomatica [--headless [--ticks N]] [--help] "
                                  "[--version]\n"),
                      std::string::npos)
                << errors;
        } else {
            EXPECT_EQ(errors, "");
        }
    }
    // An unknown option is named as the terminal cannot act on it.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Main({"--\x1b]0;owned\x07"}), 2);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.rfind("sortomatica: unknown option --\\x1b]0;owned\\x07\n", 0), 0u) << errors;
}

TEST_F(HeadlessRunTest, HelpAndVersionThatCannotBeWrittenEndWithAnError) {
    Keep("DISPLAY", "");
    Keep("WAYLAND_DISPLAY", "");
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        // Standard output on a full disk for the call.
        std::fflush(stdout);
        const int saved = ::dup(STDOUT_FILENO);
        const int full = ::open("/dev/full", O_WRONLY);
        ASSERT_GE(full, 0);
        ::dup2(full, STDOUT_FILENO);
        ::close(full);
        testing::internal::CaptureStderr();
        const int code = Main({option});
        const std::string errors = testing::internal::GetCapturedStderr();
        // What could not be written is dropped, not written later.
        __fpurge(stdout);
        std::clearerr(stdout);
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        EXPECT_EQ(code, 1);
        EXPECT_EQ(errors,
                  "sortomatica: cannot write to standard output: No space left on device\n");
    }
}
