#pragma once

#include <string>
#include <vector>

namespace platform {

// The developer's debug log. Write puts one line on standard error, whatever
// the game's own log switch says: what a player who started the game from a
// terminal may want to read. Note keeps one line out of the terminal, in the
// debug log file alone. Tests keep the lines of both in memory instead, to
// look at them (see Backends).
class DebugLog {
public:
    static void Write(const std::string& text);
    // One line appended to the debug log file (see AppendToFile) and never
    // shown on standard error: for what only a developer looking for it
    // wants to know. Dropped when the file cannot be written.
    static void Note(const std::string& text);
    // Appends the line to the debug log file, "<program>.log" in the
    // program's private temporary folder; false when it cannot be written.
    static bool AppendToFile(const std::string& line);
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
