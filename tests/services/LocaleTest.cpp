#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "FreshProgram.h"
#include "platform/system/SystemInfo.h"
#include "services/SharedGameFunctions.h"

namespace fs = std::filesystem;
using namespace SharedGameFunctions;

namespace {

// Runs the body with the given locale environment, restoring it afterwards.
class LocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"LC_ALL", "LANG", "LC_MONETARY", "LC_MEASUREMENT", "LOCPATH"}) {
            const char* v = getenv(name);
            saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(name);
        }
        program.emplace();
    }
    void TearDown() override {
        program.reset();
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        if (!localeDir.empty()) {
            fs::remove_all(localeDir);
        }
    }

    // Compiles a locale into a private folder (LOCPATH), so that no system
    // locale needs to be generated.
    bool MakeLocale(const std::string& source, const std::string& name) {
        if (access("/usr/bin/localedef", X_OK) != 0 ||
            !fs::exists("/usr/share/i18n/locales/" + source)) {
            return false;
        }
        localeDir = fs::temp_directory_path() / ("sorto-locale-" + std::to_string(getpid()));
        fs::create_directories(localeDir);
        const std::string out = (localeDir / name).string();
        const pid_t pid = fork();
        if (pid == 0) {
            execl("/usr/bin/localedef", "localedef", "--no-archive", "-i", source.c_str(), "-f",
                  "UTF-8", out.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!fs::exists(out)) {
            return false;
        }
        setenv("LOCPATH", localeDir.c_str(), 1);
        return true;
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    fs::path localeDir;
    std::optional<FreshProgram> program;
};

}  // namespace

TEST_F(LocaleTest, PlainUtf8LocaleIsMetricWithoutCurrency) {
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_TRUE(isMetric());
    EXPECT_EQ(CurrencySymbol(), "");
}

TEST_F(LocaleTest, EuroStaysWholeAndUsIsNotMetric) {
    if (!MakeLocale("de_DE", "de_DE.UTF-8")) {
        GTEST_SKIP() << "localedef or the locale sources are missing";
    }
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(CurrencySymbol(), "\xE2\x82\xAC");
    EXPECT_TRUE(isMetric());

    // A new start asks the locale again.
    ResetProgramState();
    ASSERT_TRUE(MakeLocale("en_US", "en_US.UTF-8"));
    setenv("LC_ALL", "en_US.UTF-8", 1);
    EXPECT_FALSE(isMetric());
    EXPECT_EQ(CurrencySymbol(), "$");
    // Asked once per run: a change of locale waits for the next start.
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_FALSE(isMetric());
}

// The head-up display asks for the money sign every frame. A locale without
// one is opened once, and again only when the environment names another
// locale for the money.
TEST_F(LocaleTest, ALocaleWithoutMoneySignIsOpenedOncePerLocale) {
    const auto openingsUnder = [](const char* variable, const char* locale) {
        setenv(variable, locale, 1);
        const int64_t before = platform::SystemInfo::LocaleOpenings();
        for (int i = 0; i < 50; ++i) {
            EXPECT_EQ(CurrencySymbol(), "") << locale;
        }
        return platform::SystemInfo::LocaleOpenings() - before;
    };
    // An earlier test may have asked under this one already.
    EXPECT_LE(openingsUnder("LC_ALL", "C.UTF-8"), 1);
    EXPECT_EQ(openingsUnder("LC_ALL", "POSIX"), 1);
    EXPECT_EQ(openingsUnder("LC_ALL", "C.UTF-8"), 1);
    unsetenv("LC_ALL");
    EXPECT_EQ(openingsUnder("LC_MONETARY", "POSIX"), 1);
    // LANG counts only where LC_MONETARY is not set.
    EXPECT_EQ(openingsUnder("LANG", "C.UTF-8"), 0);
}

TEST(UserNameTest, NamesComeFromThePasswordDatabase) {
    EXPECT_FALSE(SystemUserName(true).empty());
    EXPECT_EQ(SystemUserName(false).find(','), std::string::npos);
}
