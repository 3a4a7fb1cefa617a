#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The developer's debug log: Write puts one line on standard error, whatever
// the game's own log switch says: what a player who started the game from a
// terminal may want to read. Note keeps one line out of the terminal, in the
// debug log file alone. A line may carry what a file held (a font's chunk
// tag, a damaged line of the preferences), so every control character, line
// breaks included, and every byte that is no part of UTF-8 goes out as \xNN:
// no file can drive the player's terminal or make one line look like two.
// Tests keep the lines of both, escaped alike, in memory instead, to look at
// them (see Backends).
class DebugLog {
public:
    static void Write(const std::string& text);
    // Writes a text of one or more lines to standard error and ends it with a
    // line break, escaped as the log's lines are except that its line breaks
    // (LF, or the game's CR) stay line breaks. For every other text that may
    // carry a file's content to standard error: message boxes shown there, a
    // window's texts, the trace.
    static void Print(std::string_view text);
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
