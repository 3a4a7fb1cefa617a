/*
 * Write sends each line to standard error with a newline, or, while recording, appends it to an
 * in-memory list instead; starting and stopping recording both empty that list.
 */
#include "platform/DebugLog.h"

#include <cstdio>

namespace platform {

namespace {
bool gRecording = false;
std::vector<std::string> gLines;
}  // namespace

void DebugLog::Write(const std::string& text) {
    if (gRecording) {
        gLines.push_back(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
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
