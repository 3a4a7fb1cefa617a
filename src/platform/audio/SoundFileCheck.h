#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The largest sound or song file the mixer is handed, and the longest sound
// effect it decodes whole (the game's own last a second or two).
constexpr size_t kMostSoundFileBytes = size_t(64) << 20;
constexpr double kMostEffectSeconds = 60.0;

// What a sound or song file's bytes say of themselves, checked before the
// mixer decodes any of them: a WAV's chunks (every one within the file, one
// format chunk of plain or floating-point samples at a rate and with a
// channel count the mixer converts safely, the samples themselves), or the
// start of an MP3 (its tag or its first frame).
struct SoundFileCheck {
    enum class Kind { None, Wav, Mp3 };

    Kind kind = Kind::None;
    // How long a WAV sounds; 0 for an MP3, whose length shows only when it
    // is decoded.
    double seconds = 0;
    // Why the file is refused; empty when the mixer may decode it.
    std::string problem;

    bool Passed() const { return problem.empty(); }

    static SoundFileCheck Of(std::string_view bytes);
};

}  // namespace platform
