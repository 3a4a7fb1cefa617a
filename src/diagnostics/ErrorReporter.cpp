/*
 * Holds the error reporter's settings as namespace globals, a debug stack of named points, and the
 * program's log. Add and Remove push and pop "object.function" keys, keeping the ordered key list
 * and the dictionary of values in step. Each change is logged, indented by the key's depth through
 * Space and Loc. LogItem stamps each line with the time, the last tick digits and, unless hidden,
 * the object and memory counts. It then writes the line to the log file or the system's debug log,
 * or only records it while a test recorder is set. ResetState puts all of this back as at start.
 */
#include "diagnostics/ErrorReporter.h"

#include <cstdio>

#include "diagnostics/ReportSender.h"
#include "platform/base/Clock.h"
#include "platform/base/CountedObject.h"
#include "platform/base/Text.h"
#include "platform/data/Dictionary.h"
#include "platform/system/DebugLog.h"
#include "platform/system/FolderItem.h"
#include "platform/system/SystemInfo.h"

namespace ErrorReporter {

// These start values are the ones ResetState restores, so a new setting needs a line in both
// places.
bool LoggingDisabled = false;
bool HideLog = false;
bool HideObjectAndMemoryCount = false;
std::string AppName;
std::string AppPublisher;
std::string eMailAddress;
std::string MailServer;
std::string MailUserName;
std::string MailPassword;
std::string AdditionalInformation;
VersionFacts AppVersion;

std::vector<std::string> ErrorStackObjectAndFunction;
platform::DictionaryPtr ErrorStackDebugPoints;

// Not owned: the pointer is only stored, never freed, and ResetState sets it back to null.
std::vector<std::string>* RecordedLogItems = nullptr;

void ResetState() {
    ReportSender::ReportFormURL = ReportSender::kDefaultReportFormURL;
    LoggingDisabled = false;
    HideLog = false;
    HideObjectAndMemoryCount = false;
    AppName.clear();
    AppPublisher.clear();
    eMailAddress.clear();
    MailServer.clear();
    MailUserName.clear();
    MailPassword.clear();
    AdditionalInformation.clear();
    AppVersion = VersionFacts();
    ErrorStackObjectAndFunction.clear();
    ErrorStackDebugPoints.reset();
    RecordedLogItems = nullptr;
    // Closing the senders also empties the list of open report sender windows that the dialog code
    // keeps.
    CloseReportSenders();
}

namespace {

// Stored for a point added without a value, so every key pushed has an entry in the dictionary.
const char* const kNoValue = "[none set]";

// The last n characters of a text (all of it when it is shorter).
std::string LastCharacters(const std::string& text, size_t n) {
    // For example, "1234567" with n 3 gives "567", "abcd" with n 2 gives "cd", and "7" with n 3
    // stays "7".
    return text.size() > n ? text.substr(text.size() - n) : text;
}

// "YY-MM-DD HH:MM:SS.ttt", the last three digits of the tick count at the
// end, and " (objects=bytes)" unless the counts are hidden.
std::string Stamp() {
    const platform::LocalTime now = platform::SystemInfo::LocalTimeAt(platform::Clock::Now());
    // The year is padded to at least four digits so that taking the last two works for any year:
    // year 5 becomes "0005", then "05".
    char year[16];
    std::snprintf(year, sizeof year, "%04d", now.year);
    char rest[64];
    // The trailing dot is followed by tick digits, not by milliseconds of the clock.
    std::snprintf(rest, sizeof rest, "-%02d-%02d %02d:%02d:%02d.", now.month, now.day, now.hour,
                  now.minute, now.second);
    std::string stamp = LastCharacters(year, 2) + rest +
                        LastCharacters(std::to_string(platform::Clock::Ticks()), 3);
    if (!HideObjectAndMemoryCount) {
        stamp += " (" + std::to_string(platform::CountedObject::LiveCount()) + "=" +
                 std::to_string(platform::SystemInfo::MemoryInUse()) + ")";
    }
    return stamp;
}

// Index of the topmost entry of the debug stack equal to the key; -1 when none is.
int32_t TopmostIndex(const std::string& key) {
    // The scan runs down from the last entry and compares without regard to case, so the first
    // match found is the highest position.
    for (int32_t i = int32_t(ErrorStackObjectAndFunction.size()) - 1; i >= 0; --i) {
        if (platform::EqualsIgnoreCase(ErrorStackObjectAndFunction[size_t(i)], key)) {
            return i;
        }
    }
    return -1;
}

}  // namespace

void Add(const std::string& obj, const std::string& func, const std::string& value) {
    // The dictionary is made on the first Add; Remove checks it for null before using it.
    if (!ErrorStackDebugPoints) {
        ErrorStackDebugPoints = platform::Dictionary::Create();
    }
    const std::string key = obj + "." + func;
    if (!ErrorStackDebugPoints->HasKey(key)) {
        ErrorStackObjectAndFunction.push_back(key);
        // The depth is the new key's index, so the first point logs with no indent and the third
        // with two blanks.
        const int32_t depth = int32_t(ErrorStackObjectAndFunction.size()) - 1;
        if (!value.empty()) {
            LogItem(Space(depth) + "Added " + obj + "." + func + "." + value, false);
            ErrorStackDebugPoints->SetValue(key, value);
        } else {
            LogItem(Space(depth) + "Added " + obj + "." + func, false);
            ErrorStackDebugPoints->SetValue(key, kNoValue);
        }
    } else if (!value.empty()) {
        ErrorStackDebugPoints->SetValue(key, value);
        // Loc finds the key's position for the indent.
        LogItem(Space(Loc(key)) + "Changed " + obj + "." + func + "." + value, false);
    }
}

void Remove(const std::string& obj, const std::string& func) {
    const std::string key = obj + "." + func;
    if (!ErrorStackDebugPoints || !ErrorStackDebugPoints->HasKey(key)) {
        return;
    }
    // The dictionary entry goes first, then the topmost matching list entry, so every point above
    // it moves down one place.
    ErrorStackDebugPoints->Remove(key);
    const int32_t index = TopmostIndex(key);
    if (index >= 0) {
        ErrorStackObjectAndFunction.erase(ErrorStackObjectAndFunction.begin() + index);
    }
    // The index was taken before the erase, so the indent shows the depth the point had; -1 gives
    // no indent through Space.
    LogItem(Space(index) + "Removed " + obj + "." + func, false);
}

int32_t Loc(const std::string& key) {
    const int32_t index = TopmostIndex(key);
    // A missing key maps to 0, the same as the bottom entry.
    return index < 0 ? 0 : index;
}

std::string Space(int32_t n) {
    // n of 3 gives three blanks; -1, as from a failed search, gives "".
    return n > 0 ? std::string(size_t(n), ' ') : std::string();
}

void LogItem(const std::string& text, bool toSystemLog) {
    // With logging disabled, the test recorder gets nothing either.
    if (LoggingDisabled) {
        return;
    }
    // The recorder gets the bare text, with no stamp and no executable name.
    if (RecordedLogItems) {
        RecordedLogItems->push_back(text);
        return;
    }
    const std::string stamp = Stamp();
    const std::string executable = platform::FolderItem::ExecutableFile().Name();
    // A toSystemLog line skips the file; any other line tries the file first and reaches the
    // system log only when AppendToFile reports failure.
    if (!toSystemLog && platform::DebugLog::AppendToFile(stamp + " " + text)) {
        return;
    }
    // Only this path adds the executable's name, which the file line leaves out.
    platform::DebugLog::Write(stamp + " " + executable + " " + text);
}

void CreateError(const std::string& kind, const std::string& message, int code) {
    throw CustomRuntimeException(kind, message, code);
}

}  // namespace ErrorReporter
