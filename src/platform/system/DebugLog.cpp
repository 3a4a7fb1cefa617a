#include "platform/system/DebugLog.h"

#include <cstdio>

#include "platform/base/Text.h"
#include "platform/system/FolderItem.h"

namespace platform {

namespace {
bool gRecording = false;
std::vector<std::string> gLines;
}  // namespace

void DebugLog::Write(const std::string& text) {
    std::string line = EscapeControls(text);
    if (gRecording) {
        gLines.push_back(std::move(line));
        return;
    }
    line += '\n';
    std::fputs(line.c_str(), stderr);
}

void DebugLog::Print(std::string_view text) {
    std::string lines = EscapeControls(WithLineFeeds(text), true);
    lines += '\n';
    std::fputs(lines.c_str(), stderr);
}

void DebugLog::Note(const std::string& text) {
    std::string line = EscapeControls(text);
    if (gRecording) {
        gLines.push_back(std::move(line));
        return;
    }
    AppendToFile(line);
}

bool DebugLog::AppendToFile(const std::string& line) {
    // Never a fixed name in a shared folder, where another user could put a
    // link in its place: our own private folder, and no links followed.
    const FolderItem log =
        FolderItem::TemporaryFolder().Child(FolderItem::ExecutableFile().Name() + ".log");
    return log.AppendPrivately(line + "\n");
}

void DebugLog::StartRecording() {
    gRecording = true;
    gLines.clear();
}

void DebugLog::StopRecording() {
    gRecording = false;
    gLines.clear();
}

void DebugLog::ClearRecorded() {
    gLines.clear();
}

const std::vector<std::string>& DebugLog::Recorded() {
    return gLines;
}

}  // namespace platform
