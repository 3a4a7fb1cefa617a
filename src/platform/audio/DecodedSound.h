#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/FolderItem.h"

namespace platform {

// A sound or song file decoded whole by the mixer, as a player would hear
// it: 16-bit samples at the mixer's rate, the channels interleaved. It is for
// looking at a file's samples (the checks of the generated sounds); the game
// plays its files through Sound and MoviePlayer.
struct DecodedSound {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;

    size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    double Seconds() const { return rate > 0 ? double(Frames()) / rate : 0.0; }

    // The file decoded (WAV, MP3 or any kind the mixer knows); nothing, with
    // the reason in `error`, when no audio device opens or the file is no
    // sound.
    static std::optional<DecodedSound> Read(const FolderItem& file, std::string* error);
};

}  // namespace platform
