#include "diagnostics/ErrorReporter.h"

#include <sys/utsname.h>

#include <cstdio>
#include <ctime>
#include <fstream>

#include "platform/FolderItem.h"

namespace ErrorReporter {

bool LoggingDisabled = false;
std::string AppName;
std::string AppPublisher;
std::string eMailAddress;
std::string MailServer;
std::vector<std::string>* RecordedLogItems = nullptr;

namespace {
std::vector<std::pair<std::string, std::string>> gPoints;

std::string TimeStamp() {
    const time_t now = time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &parts);
    return buffer;
}
}  // namespace

void LogItem(const std::string& text, bool toSystemLog) {
    if (LoggingDisabled) {
        return;
    }
    if (RecordedLogItems) {
        RecordedLogItems->push_back(text);
        return;
    }
    const std::string line = TimeStamp() + " " + text;
    if (toSystemLog) {
        std::fprintf(stderr, "%s\n", line.c_str());
        return;
    }
    const platform::FolderItem folder = platform::FolderItem::TemporaryFolder();
    std::ofstream out(folder.Child("sortomatica.log").Path(), std::ios::app);
    out << line << "\n";
}

void Add(const std::string& object, const std::string& function, const std::string& value) {
    const std::string key = object + "." + function;
    const std::string shown = value.empty() ? "[none set]" : value;
    for (auto& point : gPoints) {
        if (point.first == key) {
            if (!value.empty()) {
                point.second = shown;
            }
            return;
        }
    }
    gPoints.emplace_back(key, shown);
}

void Remove(const std::string& object, const std::string& function) {
    const std::string key = object + "." + function;
    for (auto it = gPoints.begin(); it != gPoints.end(); ++it) {
        if (it->first == key) {
            gPoints.erase(it);
            return;
        }
    }
}

const std::vector<std::pair<std::string, std::string>>& DebugPoints() {
    return gPoints;
}

void CreateError(const std::string& kind, const std::string& message, int code) {
    throw CustomRuntimeException(kind, message, code);
}

void HandleExceptionError(std::exception_ptr error) {
    std::string type = "unknown error";
    std::string message;
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const platform::RuntimeException& e) {
        type = e.TypeName();
        message = e.Message;
    } catch (const std::exception& e) {
        type = "std::exception";
        message = e.what();
    } catch (...) {
    }
    std::fprintf(stderr, "%s: unhandled %s: %s\n", AppName.empty() ? "sortomatica" : AppName.c_str(),
                 type.c_str(), message.c_str());
}

}  // namespace ErrorReporter

namespace {
std::string gMachineDescription;
bool gMachineKnown = false;
}  // namespace

void MachineInformation::Constructor() {
    if (gMachineKnown) {
        return;
    }
    utsname names{};
    if (uname(&names) == 0) {
        gMachineDescription = std::string(names.sysname) + " " + names.release + " " + names.machine;
    }
    gMachineKnown = true;
}

const std::string& MachineInformation::Description() {
    return gMachineDescription;
}
