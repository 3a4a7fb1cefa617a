#pragma once

// Commands for the real-window test programs, one a line on standard input,
// read between the turns of the program's loop without ever waiting.
#include <fcntl.h>
#include <unistd.h>

#include <string>

// Reading standard input no longer waits for input; called once at start.
inline void ReadStandardInputWithoutWaiting() {
    ::fcntl(0, F_SETFL, ::fcntl(0, F_GETFL) | O_NONBLOCK);
}

// The next whole line that came on standard input, without its line end;
// false while none has come.
inline bool NextCommand(std::string* command) {
    static std::string pending;
    char buffer[256];
    for (ssize_t got = ::read(0, buffer, sizeof buffer); got > 0;
         got = ::read(0, buffer, sizeof buffer)) {
        pending.append(buffer, size_t(got));
    }
    const size_t end = pending.find('\n');
    if (end == std::string::npos) {
        return false;
    }
    *command = pending.substr(0, end);
    pending.erase(0, end + 1);
    return true;
}
