#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "platform/DebugLog.h"
#include "services/SharedGameFunctions.h"

namespace prefs_test {

namespace fs = std::filesystem;

using test_files::Lines;
using test_files::ReadFile;
using test_files::WriteFile;

// Empties the profiles, the current profile and both high-score tables.
inline void ClearGameState() {
    SharedGameFunctions::UserProfiles.clear();
    SharedGameFunctions::CurrentProfile.reset();
    SharedGameFunctions::highScoreCareer.clear();
    SharedGameFunctions::highScoreEndless.clear();
}

// Each test gets its own empty preferences folder ($XDG_CONFIG_HOME), empty
// game state and a recorded debug log; everything is put back afterwards.
class PrefsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sorto-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        configHome = pattern;
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
            oldConfigHome = old;
        }
        ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        ClearGameState();
        platform::DebugLog::StartRecording();
    }

    void TearDown() override {
        platform::DebugLog::StopRecording();
        ClearGameState();
        if (oldConfigHome) {
            ::setenv("XDG_CONFIG_HOME", oldConfigHome->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        std::error_code ec;
        fs::remove_all(configHome, ec);
    }

    fs::path PrefsFile() const { return configHome / "Pellworks" / "garbageGame.xml"; }
    fs::path BadFile() const { return configHome / "Pellworks" / "garbageGame.xml.bad"; }

    // The debug log so far as one text.
    static std::string LogText() {
        std::string all;
        for (const std::string& line : platform::DebugLog::Recorded()) {
            all += line + "\n";
        }
        return all;
    }

    fs::path configHome;
    std::optional<std::string> oldConfigHome;
};

}  // namespace prefs_test
