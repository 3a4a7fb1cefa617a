// Feeds arbitrary bytes to what the game reads before it starts: the first
// byte says what the rest is. 0: the command line, its arguments parted by
// NUL bytes. 1: SORTOMATICA_DAY. 2: SORTOMATICA_RESOURCES, then after a NUL
// the program's own folder. 3: DBUS_SESSION_BUS_ADDRESS. 4: XDG_RUNTIME_DIR
// without that. Each answer must keep the promises its reader makes.
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/App.h"
#include "app/SplashScreenController.h"
#include "platform/audio/MprisPlayer.h"
#include "services/SharedGameFunctions.h"

namespace {

void Must(bool promise) {
    if (!promise) {
        std::abort();
    }
}

std::vector<std::string> Parts(std::string_view text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\0', start);
        parts.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

void CommandLine(std::string_view text) {
    const App::CommandLine line = App::ReadCommandLine(Parts(text));
    using Action = App::CommandLine::Action;
    Must(line.action == Action::Refuse ? !line.problem.empty() : line.problem.empty());
    if (line.action == Action::Run) {
        Must(line.options.ticks >= 0);
        Must(line.options.ticks == 0 || line.headless);
    }
}

void DeveloperDay(std::string_view text) {
    if (const auto day = SplashScreenController::ReadDeveloperDay(text)) {
        Must(day->location >= 1 && day->location <= 5);
        Must(day->endless ? day->day == 0 : day->day >= 1 && day->day <= 10);
    }
}

// Every candidate is an absolute path without "." or ".." parts and without
// a closing slash.
void Resources(std::string_view text) {
    const std::vector<std::string> parts = Parts(text);
    const std::string program = parts.size() > 1 ? parts[1] : "";
    for (const platform::FolderItem& candidate :
         SharedGameFunctions::ResourcesCandidates(parts[0].c_str(), program)) {
        const std::string& path = candidate.Path();
        Must(!path.empty() && path[0] == '/');
        Must(path == "/" || path.back() != '/');
        Must(path.find("/./") == std::string::npos && path.find("/../") == std::string::npos);
        Must(!path.ends_with("/.") && !path.ends_with("/.."));
    }
}

// Only entries that reach a bus that runs already are kept.
void BusAddress(std::string_view text, bool runtimeFolder) {
    const std::string value(text.substr(0, text.find('\0')));
    if (runtimeFolder) {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ::setenv("XDG_RUNTIME_DIR", value.c_str(), 1);
    } else {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", value.c_str(), 1);
    }
    const std::string address = platform::MprisPlayer::SessionBusAddress();
    size_t start = 0;
    while (start < address.size()) {
        const size_t end = std::min(address.find(';', start), address.size());
        const std::string_view entry = std::string_view(address).substr(start, end - start);
        Must(entry.starts_with("unix:") || entry.starts_with("tcp:") ||
             entry.starts_with("nonce-tcp:"));
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
        case 0:
            CommandLine(text);
            break;
        case 1:
            DeveloperDay(text);
            break;
        case 2:
            Resources(text);
            break;
        default:
            BusAddress(text, data[0] % 5 == 4);
            break;
    }
    return 0;
}
