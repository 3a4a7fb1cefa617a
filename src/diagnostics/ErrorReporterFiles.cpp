// The crash reports kept as files: every report the crash dialog offers is
// also written to the game's own folder of the state folder, whatever the
// player answers and whether the log is on or not, and the newest ten stay.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "diagnostics/ErrorReporter.h"
#include "platform/base/Clock.h"
#include "platform/system/DebugLog.h"
#include "platform/system/SystemInfo.h"

namespace ErrorReporter {

namespace {

const char* const kPrefix = "crash-";
const char* const kSuffix = ".txt";

// The reports kept in the folder (plain files only), oldest first.
std::vector<std::pair<uint64_t, platform::FolderItem>> KeptReports(
    const platform::FolderItem& folder) {
    std::vector<std::pair<uint64_t, platform::FolderItem>> kept;
    for (platform::FolderItem& item : folder.Children()) {
        if (const std::optional<uint64_t> number = ReportNumber(item.Name());
            number && item.IsPlainFile()) {
            kept.emplace_back(*number, std::move(item));
        }
    }
    std::sort(kept.begin(), kept.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return kept;
}

// A report's name: its number, then the local date and time it was made.
std::string ReportName(uint64_t number) {
    const platform::LocalTime now = platform::SystemInfo::LocalTimeAt(platform::Clock::Now());
    char name[96];
    std::snprintf(name, sizeof name, "%s%06llu-%04d%02d%02d-%02d%02d%02d%s", kPrefix,
                  static_cast<unsigned long long>(number), now.year % 10000, now.month, now.day,
                  now.hour, now.minute, now.second, kSuffix);
    return name;
}

}  // namespace

std::optional<uint64_t> ReportNumber(const std::string& name) {
    const size_t prefix = std::strlen(kPrefix);
    const size_t suffix = std::strlen(kSuffix);
    if (name.size() <= prefix + suffix || name.compare(0, prefix, kPrefix) != 0 ||
        name.compare(name.size() - suffix, suffix, kSuffix) != 0) {
        return std::nullopt;
    }
    uint64_t number = 0;
    size_t at = prefix;
    for (; at < name.size() && name[at] >= '0' && name[at] <= '9'; ++at) {
        if (number > (UINT64_MAX - 9) / 10) {
            return std::nullopt;
        }
        number = number * 10 + uint64_t(name[at] - '0');
    }
    if (at == prefix || name[at] != '-') {
        return std::nullopt;
    }
    return number;
}

platform::FolderItem CrashReportsFolder() {
    const platform::FolderItem state = platform::FolderItem::StateFolder();
    return state.IsValid() ? state.Child("sortomatica") : state;
}

platform::FolderItem KeepReport(const std::string& report) {
    const platform::FolderItem folder = CrashReportsFolder();
    if (!folder.CreateAsPrivateFolder()) {
        platform::DebugLog::Write("The crash report could not be kept: " +
                                  (folder.IsValid() ? folder.Path() : "the state folder") +
                                  " is no private folder of ours (" + std::strerror(errno) + ")");
        return platform::FolderItem();
    }
    auto kept = KeptReports(folder);
    uint64_t number = kept.empty() ? 1 : kept.back().first + 1;
    // Another copy of the game may take a number at the same moment.
    for (int attempt = 0; attempt < 100; ++attempt, ++number) {
        const platform::FolderItem file = folder.Child(ReportName(number));
        if (file.CreatePrivately(report)) {
            kept.emplace_back(number, file);
            for (size_t i = 0; i + kKeptCrashReports < kept.size(); ++i) {
                kept[i].second.Delete();
            }
            platform::DebugLog::Write("The crash report is kept as " + file.Path());
            return file;
        }
        if (errno != EEXIST) {
            platform::DebugLog::Write("The crash report could not be kept as " + file.Path() +
                                      ": " + std::strerror(errno));
            break;
        }
    }
    return platform::FolderItem();
}

}  // namespace ErrorReporter
