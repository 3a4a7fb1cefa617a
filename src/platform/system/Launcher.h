#pragma once

#include <string>
#include <vector>

namespace platform {

// Opens web addresses in the user's browser or mail program. Tests and
// headless runs stand on a recording back end (see Backends).
class Launcher {
public:
    // Starts xdg-open with the address as its one argument (never through a
    // shell); False when it could not be started.
    static bool OpenURL(const std::string& url);

    static const std::vector<std::string>& Opened();

private:
    friend class Backends;
    // echo: each address also goes to standard error.
    static void UseRecording(bool echo);
    static void UseReal();
};

}  // namespace platform
