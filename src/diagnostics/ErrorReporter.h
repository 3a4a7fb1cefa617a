#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/CustomRuntimeException.h"
#include "platform/data/Variant.h"
#include "platform/system/FolderItem.h"

class ReportSender;

// Error reporting and diagnostics: the suite's settings, the debug stack of
// named points that every crash report lists, the program's log, the raising
// of the program's own errors, and the crash report.
namespace ErrorReporter {

// Settings; the application sets them at start-up.
// While True, LogItem writes nothing. Switched on as the first step of start-up.
extern bool LoggingDisabled;
// Kept for the settings' sake: the log file lives in the private temporary
// folder either way.
extern bool HideLog;
// The log stamp without the object and memory counts.
extern bool HideObjectAndMemoryCount;
extern std::string AppName;
extern std::string AppPublisher;
extern std::string eMailAddress;
// The support mail server, "host:port".
extern std::string MailServer;
// The mail server's login: empty, no login ships with the game. Handed to
// the report sender only; never logged, shown or saved.
extern std::string MailUserName;
extern std::string MailPassword;
// Text added to every crash report.
extern std::string AdditionalInformation;

// The application's version facts, as the crash report's "Version: " line
// shows them. StageCode: 0 development, 1 alpha, 2 beta, 3 final.
struct VersionFacts {
    std::string ShortVersion;
    int32_t MajorVersion = 0;
    int32_t MinorVersion = 0;
    int32_t BugVersion = 0;
    int32_t NonReleaseVersion = 0;
    int32_t StageCode = 0;
};
extern VersionFacts AppVersion;

// The debug stack: the keys ("object.function") of the points pushed, from
// the bottom (0) to the top, and each point's value by key. Keys compare
// without regard to case. The values are made by the first Add.
extern std::vector<std::string> ErrorStackObjectAndFunction;
extern platform::DictionaryPtr ErrorStackDebugPoints;

// Pushes the debug point object.function with a value ("[none set]" when
// empty), or gives a point already pushed a new value (an empty one changes
// nothing). Each push and change is logged, indented by the point's depth.
void Add(const std::string& obj, const std::string& func, const std::string& value);
// Pops the debug point object.function from wherever it stands; an unknown
// one changes and logs nothing.
void Remove(const std::string& obj, const std::string& func);
// The position of a key in the debug stack, searched from the top; 0 when
// it is not there.
int32_t Loc(const std::string& key);
// n blanks; "" for n of 0 or less.
std::string Space(int32_t n);

// One line to the program's log: "YY-MM-DD HH:MM:SS.ttt (objects=bytes) text"
// appended to "<executable>.log" in the private temporary folder, or, with
// toSystemLog or when that file cannot be opened, the stamp, the
// executable's name and the text to the system's debug log.
void LogItem(const std::string& text, bool toSystemLog);
// LogItem without toSystemLog.
inline void Log(const std::string& text) {
    LogItem(text, false);
}
// Tests: while set, each line LogItem would write (its text alone) is added
// here instead of the log.
extern std::vector<std::string>* RecordedLogItems;

// Puts the settings, the debug stack and the test recorder back as at
// start, and closes the report sender windows that are open.
void ResetState();

// Raises the program's own error, a CustomRuntimeException; never returns.
[[noreturn]] void CreateError(const std::string& kind, const std::string& message, int code);

// The crash report. The header: date and time, system, report version,
// command, version, architecture.
std::string ReportHeader();
// The footer: the machine, the program's memory and objects, language and
// time zone.
std::string ReportFooter();
// A byte count as "1023 Byte", "1 KB", "1 MB", "1.0 GB", "1.0 TB".
std::string MyFileSize(double bytes);
// What the report says of an error: its kind, then " (number)" unless the
// number is 0 and " {message}" unless the message is empty
// ("22 NilObjectException {Graphics Class is void}").
std::string DescribeException(const std::exception_ptr& error);
// The whole crash report of an error, every line ended by "\n".
std::string CrashReport(const std::exception_ptr& error);
// How many crash reports are kept as files.
constexpr size_t kKeptCrashReports = 10;
// Where the crash reports are kept: "sortomatica" in the state folder
// ($XDG_STATE_HOME, or ~/.local/state).
platform::FolderItem CrashReportsFolder();
// Keeps a crash report as a new file of that folder, made this user's alone
// (0600) in a folder that is too (0700), named by a number one past the
// newest kept and the local date and time
// ("crash-000012-20250131-142305.txt"); the oldest files go until ten are
// left. The debug log says where it is kept, or why it could not be. The
// file, or nothing when it could not be kept.
platform::FolderItem KeepReport(const std::string& report);
// The number of a kept report by its file's name ("crash-000012-20250131-
// 142305.txt" is number 12); nothing for every other name, which is never a
// report of ours and is left alone.
std::optional<uint64_t> ReportNumber(const std::string& name);
// Every error that no code handled ends here: the report is made, logged
// and kept as a file (KeepReport), and the crash dialog offers to send it (a report sender window),
// to close the dialog, or to quit (exit code 0). Returns once the answer is
// carried out; a report sender window lives on until it is closed.
void HandleExceptionError(std::exception_ptr error);
// Copies the support settings into a new, hidden report sender: True when it
// may be shown. Without a mail server or support address the player is told
// so and offered an e-mail to us instead.
bool SafeToSendReport(ReportSender& window);
// The report sender windows open now, oldest first.
const std::vector<std::shared_ptr<ReportSender>>& OpenReportSenders();
// Closes every report sender window.
void CloseReportSenders();

// The crash dialog's texts: the localised text of "ErrorReporter.<name>",
// or the English default. The placeholders are filled by the dialog.
std::string SendReport();
std::string CloseDialog();
std::string QuitCaption();
std::string DisplayMessage();

}  // namespace ErrorReporter
