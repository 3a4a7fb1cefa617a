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

#include "FreshProgram.h"
#include "TestFiles.h"
#include "platform/system/DebugLog.h"
#include "services/HighScoreLineItem.h"
#include "services/SharedGameFunctions.h"

namespace prefs_test {

namespace fs = std::filesystem;

using test_files::Lines;
using test_files::ReadFile;
using test_files::WriteFile;

using Rows = std::vector<std::pair<std::string, int32_t>>;

// A high-score table as its rows of name and score, best first.
inline Rows RowsOf(const std::vector<std::shared_ptr<HighScoreLineItem>>& table) {
    Rows rows;
    for (const auto& row : table) {
        rows.emplace_back(row->Name, row->Score);
    }
    return rows;
}

// Each test gets its own empty preferences folder ($XDG_CONFIG_HOME), the
// program as at start and a recorded debug log; everything is put back
// afterwards.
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
        program.emplace();
    }

    void TearDown() override {
        program.reset();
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
    std::optional<FreshProgram> program;
};

}  // namespace prefs_test
