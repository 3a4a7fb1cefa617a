#pragma once

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "platform/RuntimeException.h"

// The program's own runtime error, with a kind of its own (`CustomType`).
class CustomRuntimeException : public platform::RuntimeException {
public:
    CustomRuntimeException(const std::string& kind, const std::string& message, int code)
        : platform::RuntimeException(message, code), CustomType(kind) {}
    std::string TypeName() const override { return CustomType; }

    std::string CustomType;
};

// Error reporting and diagnostics: the program's log, the debug points that
// a crash report lists, and the crash report itself.
namespace ErrorReporter {

// While True, LogItem writes nothing. Switched on as the first step of start-up.
extern bool LoggingDisabled;
extern std::string AppName;
extern std::string AppPublisher;
extern std::string eMailAddress;
extern std::string MailServer;

// One line, a time stamp and the text, to the program's log (or the system's).
void LogItem(const std::string& text, bool toSystemLog);
// Tests: while set, each line LogItem would write (its text alone) is added
// here instead of the log.
extern std::vector<std::string>* RecordedLogItems;
// Pushes the debug point object.function with a value ("[none set]" when empty).
void Add(const std::string& object, const std::string& function, const std::string& value);
// Pops the debug point object.function; an unknown one changes nothing.
void Remove(const std::string& object, const std::string& function);
// The debug points still pushed, oldest first: key and value.
const std::vector<std::pair<std::string, std::string>>& DebugPoints();
// Raises a CustomRuntimeException; never returns.
[[noreturn]] void CreateError(const std::string& kind, const std::string& message, int code);
// Reports an error that no code handled. For now: the error on standard error.
void HandleExceptionError(std::exception_ptr error);

}  // namespace ErrorReporter

// The machine facts of a crash report, gathered once per run.
class MachineInformation {
public:
    void Constructor();
    static const std::string& Description();
};
