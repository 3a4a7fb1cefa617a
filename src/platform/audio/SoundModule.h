#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/system/FolderItem.h"

namespace platform {

class AudioBackend;

// The mixer on the sound card (see OpenSdlMixerBackend in AudioDevice.h).
struct SoundModule {
    std::shared_ptr<AudioBackend> (*openMixer)(std::string* error);
};

// What the sound module asks of the program that loads it (see
// SoundProgram.cpp, whose functions these are).
struct SoundProgram {
    // The debug log's Write and Note.
    void (*writeLog)(const std::string& line);
    void (*noteLog)(const std::string& line);
    // The file read as FolderItem::ReadAll(mostBytes, ending) reads it;
    // nothing, with the reason in words in `whyNot`, when it cannot be.
    std::optional<std::string> (*readFile)(const std::string& path, int64_t mostBytes,
                                           FolderItem::OnEnding ending, std::string* whyNot);
};

namespace sound_module {
// The program that loaded the sound module: its debug log and its reading
// of files are reached through here, never by name.
const SoundProgram& Program();
}  // namespace sound_module

}  // namespace platform
