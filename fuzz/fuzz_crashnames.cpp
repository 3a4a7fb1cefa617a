// Feeds arbitrary file names to the keeping of crash reports, as another
// program (or a player) may leave anything in the game's state folder: the
// names, one a line, are made as files there, then a report is kept. Only
// names the game reads as its reports' may count; the newest ten reports
// stay, the new one among them, and every other file is left alone. The
// line that says where the report is kept goes to the test back ends'
// memory, not to the terminal on every run.
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ScratchFile.h"
#include "diagnostics/ErrorReporter.h"
#include "platform/Backends.h"
#include "platform/system/DebugLog.h"

namespace fs = std::filesystem;

namespace {

void Must(bool promise) {
    if (!promise) {
        std::abort();
    }
}

// A name the file system takes as one file of the folder.
bool UsableName(const std::string& name) {
    return !name.empty() && name.size() < 200 && name != "." && name != ".." &&
           name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("XDG_STATE_HOME", fuzz_support::ScratchFile("state").c_str(), 1);
    platform::Backends::Install(platform::BackendChoice::Test());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::set<std::string> names;
    for (size_t start = 0; start <= text.size() && names.size() < 30;) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string name(text.substr(start, end - start));
        if (const auto number = ErrorReporter::ReportNumber(name)) {
            // A report's name: "crash-", its number's digits, "-", ..., ".txt".
            Must(name.starts_with("crash-") && name.ends_with(".txt"));
            Must(name.size() > 7 && name[6] >= '0' && name[6] <= '9');
        }
        if (UsableName(name)) {
            names.insert(name);
        }
        start = end + 1;
    }

    const fs::path folder = ErrorReporter::CrashReportsFolder().Path();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder, ignored);
    fs::permissions(folder, fs::perms::owner_all, ignored);
    for (const std::string& name : names) {
        std::ofstream(folder / name) << "left here";
    }
    platform::DebugLog::ClearRecorded();
    const platform::FolderItem kept = ErrorReporter::KeepReport("the report");
    Must(kept.IsValid());
    const std::vector<std::string>& said = platform::DebugLog::Recorded();
    Must(said.size() == 1 && said[0] == "The crash report is kept as " + kept.Path());
    size_t reports = 0;
    bool keptIsThere = false;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const bool report = ErrorReporter::ReportNumber(name).has_value();
        reports += report ? 1 : 0;
        keptIsThere = keptIsThere || name == kept.Name();
        // Whatever is no report of ours stays as it was.
        Must(report || names.count(name) == 1);
    }
    for (const std::string& name : names) {
        Must(ErrorReporter::ReportNumber(name) || fs::exists(folder / name));
    }
    Must(keptIsThere && reports <= ErrorReporter::kKeptCrashReports);
    return 0;
}
