// The program's side of the sound module's table: its debug log and its
// reading of files.
#include <cerrno>

#include "platform/audio/SoundModule.h"
#include "platform/system/DebugLog.h"
#include "platform/system/DesktopModules.h"

namespace platform {

namespace {

std::optional<std::string> ReadFile(const std::string& path, int64_t mostBytes,
                                    FolderItem::OnEnding ending, std::string* whyNot) {
    std::optional<std::string> read = FolderItem(path).ReadAll(mostBytes, ending);
    if (!read && whyNot != nullptr) {
        *whyNot = FolderItem::WhyNotRead(errno, mostBytes);
    }
    return read;
}

constexpr SoundProgram kProgram{&DebugLog::Write, &DebugLog::Note, &ReadFile};

}  // namespace

const SoundProgram* ProgramForSound() {
    return &kProgram;
}

}  // namespace platform
