/*
 * Opens an address by spawning xdg-open with it as the only argument and reporting whether
 * xdg-open exited with status 0. While recording is on, addresses are only collected (and echoed
 * when asked) for Opened to return, and switching either way empties that list.
 */
#include "platform/system/Launcher.h"

#include <spawn.h>
#include <sys/wait.h>

#include "platform/system/DebugLog.h"

extern char** environ;

namespace platform {

namespace {
bool gRecordingUrls = false;
bool gLaunchEcho = false;
std::vector<std::string> gOpened;
}  // namespace

bool Launcher::OpenURL(const std::string& url) {
    if (gRecordingUrls) {
        if (gLaunchEcho) {
            DebugLog::Print("Would open " + url);
        }
        gOpened.push_back(url);
        return true;
    }
    std::string program = "xdg-open";
    std::string argument = url;
    // Local copies give argv the non-const char pointers posix_spawnp takes, and the list ends
    // with nullptr.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    // xdg-open hands the address on and ends quickly; don't leave a zombie.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Launcher::UseRecording(bool echo) {
    gRecordingUrls = true;
    gLaunchEcho = echo;
    gOpened.clear();
}

void Launcher::UseReal() {
    gRecordingUrls = false;
    gLaunchEcho = false;
    gOpened.clear();
}

const std::vector<std::string>& Launcher::Opened() {
    return gOpened;
}

}  // namespace platform
