#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "diagnostics/ErrorReporter.h"
#include "diagnostics/MachineInformation.h"
#include "platform/Backends.h"
#include "platform/base/Clock.h"
#include "platform/system/FolderItem.h"

namespace diag_test {

namespace fs = std::filesystem;

using test_files::Lines;
using test_files::ReadFile;
using test_files::WriteFile;

// 2024-03-09 07:05:03 UTC.
inline constexpr double kSomeSaturday = 1709967903;

// The machine of the fixture trees: a laptop with two processor packages,
// CPUs 0-3, 6 and 8-9 online and 16 GB. Its host name and serial number sit
// where the system keeps them, so that a test can show they never leak.
inline void WriteMachineTree(const fs::path& root, bool withFrequencyScaling = true) {
    WriteFile(root / "sys/class/dmi/id/product_family", "ThinkPad T14 Gen 3\n");
    WriteFile(root / "sys/class/dmi/id/sys_vendor", "LENOVO\n");
    WriteFile(root / "sys/class/dmi/id/product_name", "21AH00BUGE\n");
    WriteFile(root / "sys/class/dmi/id/product_serial", "PF3SECRET9\n");
    WriteFile(root / "etc/hostname", "kitchen-laptop\n");
    std::string cpuinfo;
    for (int cpu = 0; cpu < 4; ++cpu) {
        cpuinfo += "processor\t: " + std::to_string(cpu) +
                   "\nvendor_id\t: GenuineIntel\n"
                   "model name\t: Intel(R) Core(TM) i7-10700 CPU @ 2.90GHz\n"
                   "cpu MHz\t\t: 799.941\nphysical id\t: " +
                   std::to_string(cpu / 2) + "\n\n";
    }
    WriteFile(root / "proc/cpuinfo", cpuinfo);
    WriteFile(root / "proc/meminfo", "MemTotal:       16303056 kB\nMemFree:         9133212 kB\n");
    if (withFrequencyScaling) {
        WriteFile(root / "sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "2900000\n");
        WriteFile(root / "sys/devices/system/cpu/online", "0-3,6,8-9\n");
    }
}

// Each test gets a private temporary folder of its own ($TMPDIR), a state
// folder of its own for the crash reports ($XDG_STATE_HOME), a virtual
// clock, a machine tree of its own (empty until a test fills it), the
// suite's settings at their start values and an empty debug stack. The
// environment variables a test sets are put back afterwards.
class DiagnosticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sorto-diag-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
        fs::create_directories(scratch / "tmp");
        fs::create_directories(scratch / "root");
        SetEnv("TMPDIR", (scratch / "tmp").string());
        SetEnv("XDG_STATE_HOME", (scratch / "state").string());
        for (const char* name : {"TZ", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            SetEnv(name, std::nullopt);
        }
        backends.emplace();
        ResetSuite();
        MachineInformation::SystemRoot = (scratch / "root").string();
    }

    void TearDown() override {
        ResetSuite();
        backends.reset();
        for (const auto& [name, value] : savedEnv) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        std::error_code ec;
        fs::remove_all(scratch, ec);
    }

    // The test's back ends: the virtual clock from 0, a recorded debug log.
    std::optional<platform::BackendGuard> backends;

    static void ResetSuite() {
        ErrorReporter::ResetState();
        MachineInformation::ResetShared();
    }

    // Sets (or, with nothing, unsets) an environment variable for this test.
    void SetEnv(const std::string& name, const std::optional<std::string>& value) {
        if (!savedEnv.count(name)) {
            const char* old = std::getenv(name.c_str());
            savedEnv[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }

    fs::path MachineRoot() const { return scratch / "root"; }

    static std::string ExecutableName() { return platform::FolderItem::ExecutableFile().Name(); }

    // The log file: the executable's name with ".log", in the private temporary folder.
    static fs::path LogFile() {
        return platform::FolderItem::TemporaryFolder().Path() + "/" + ExecutableName() + ".log";
    }

    // The log's lines so far, each without its stamp (the stamp must not
    // carry the counts, so it holds exactly one blank).
    static std::vector<std::string> LoggedTexts() {
        std::vector<std::string> texts;
        if (!fs::exists(LogFile())) {
            return texts;
        }
        for (const std::string& line : Lines(ReadFile(LogFile()))) {
            if (line.empty()) {
                continue;
            }
            const size_t afterTime = line.find(' ', line.find(' ') + 1);
            texts.push_back(afterTime == std::string::npos ? "" : line.substr(afterTime + 1));
        }
        return texts;
    }

    fs::path scratch;
    std::map<std::string, std::optional<std::string>> savedEnv;
};

}  // namespace diag_test
