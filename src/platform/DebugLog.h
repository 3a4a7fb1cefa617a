#pragma once

#include <string>
#include <vector>

namespace platform {

// The developer's debug log: one line per call on standard error, whatever
// the game's own log switch says. Tests can keep the lines to look at them.
class DebugLog {
public:
    static void Write(const std::string& text);
    // Keeps every later line in memory (and stops printing) until StopRecording.
    static void StartRecording();
    static void StopRecording();
    static const std::vector<std::string>& Recorded();
};

}  // namespace platform
