#pragma once

#include <string>
#include <vector>

namespace platform {

// Opens web addresses in the user's browser or mail program. Tests switch
// to a recording back end.
class Launcher {
public:
    // Starts xdg-open with the address as its one argument (never through a
    // shell); False when it could not be started.
    static bool OpenURL(const std::string& url);

    static void UseRecording();
    static void UseReal();
    static const std::vector<std::string>& Opened();
};

}  // namespace platform
