#pragma once

#include <string>
#include <vector>

namespace platform {

// The developer's debug log: one line per call on standard error, whatever
// the game's own log switch says. Tests keep the lines in memory instead, to
// look at them (see Backends).
class DebugLog {
public:
    static void Write(const std::string& text);
    // The lines kept since recording began or was last cleared.
    static const std::vector<std::string>& Recorded();
    static void ClearRecorded();

private:
    friend class Backends;
    // Keeps every later line in memory (and stops printing), or prints again.
    static void StartRecording();
    static void StopRecording();
};

}  // namespace platform
