#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Encodes sound as MP3 with LAME, for the tools that make the game's tunes
// at build time; the game itself only plays MP3s, so this folder stays out
// of its platform library.
//
// The file starts with LAME's info frame, which tells a decoder how many
// samples of encoder delay and padding to cut: the song decodes to exactly
// the samples it was made from, so a tune that loops stays seamless.
class Mp3Encoder {
public:
    // `left` and `right` hold samples in -1..1 at `sampleRate`; an empty
    // `right` makes a mono file. Returns the file's bytes, or nothing with
    // the reason in `error`.
    static std::optional<std::string> Encode(const std::vector<double>& left,
                                             const std::vector<double>& right, int sampleRate,
                                             int kilobitsPerSecond, std::string* error);
};

}  // namespace platform
