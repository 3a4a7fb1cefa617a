#include "platform/audio/SoundFileCheck.h"

#include <cstdint>

namespace platform {

namespace {

// Sample rates the mixer converts to its own 44.1 kHz without trouble.
constexpr uint32_t kLowestRate = 8000;
constexpr uint32_t kHighestRate = 192000;
constexpr uint32_t kMostChannels = 8;

// WAV sample formats: plain samples, floating point, and either of them
// described by the extensible format chunk.
constexpr uint32_t kPcm = 1;
constexpr uint32_t kFloat = 3;
constexpr uint32_t kExtensible = 0xFFFE;

uint32_t LittleEndian(std::string_view bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | uint8_t(bytes[at + size_t(i)]);
    }
    return value;
}

// The problem with a WAV's format chunk, or nothing; `blockAlign` and
// `rate` are taken from it.
std::string FormatProblem(std::string_view format, uint32_t& blockAlign, uint32_t& rate) {
    if (format.size() < 16) {
        return "its format chunk has " + std::to_string(format.size()) + " bytes";
    }
    uint32_t tag = LittleEndian(format, 0, 2);
    const uint32_t channels = LittleEndian(format, 2, 2);
    rate = LittleEndian(format, 4, 4);
    blockAlign = LittleEndian(format, 12, 2);
    const uint32_t bits = LittleEndian(format, 14, 2);
    if (tag == kExtensible) {
        if (format.size() < 40) {
            return "its extensible format chunk has " + std::to_string(format.size()) + " bytes";
        }
        tag = LittleEndian(format, 24, 2);
    }
    if (tag != kPcm && tag != kFloat) {
        return "its samples are of format " + std::to_string(tag) +
               ", neither plain nor floating-point";
    }
    if (channels < 1 || channels > kMostChannels) {
        return "it has " + std::to_string(channels) + " channels";
    }
    if (rate < kLowestRate || rate > kHighestRate) {
        return "its sample rate is " + std::to_string(rate) + " Hz, outside " +
               std::to_string(kLowestRate) + " to " + std::to_string(kHighestRate);
    }
    const bool bitsFit =
        tag == kFloat ? bits == 32 : bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (!bitsFit || blockAlign != channels * bits / 8) {
        return "its samples of " + std::to_string(bits) + " bits do not fit blocks of " +
               std::to_string(blockAlign) + " bytes";
    }
    return {};
}

// Walks every chunk of the WAV, to the end of the file: exactly one format
// chunk, before the one chunk of samples. The mixer's readers take each
// chunk they meet, so that a second one anywhere would change what the
// first said.
void CheckWav(std::string_view bytes, SoundFileCheck& check) {
    check.kind = SoundFileCheck::Kind::Wav;
    size_t at = 12;
    uint32_t blockAlign = 0;
    uint32_t rate = 0;
    bool format = false;
    bool samples = false;
    // Fewer than a chunk's header of bytes at the end is padding.
    while (bytes.size() - at >= 8) {
        const std::string_view id = bytes.substr(at, 4);
        const uint32_t length = LittleEndian(bytes, at + 4, 4);
        if (length > bytes.size() - at - 8) {
            check.problem = "the chunk at byte " + std::to_string(at) + " declares " +
                            std::to_string(length) + " bytes, past the end";
            return;
        }
        const std::string_view body = bytes.substr(at + 8, length);
        if (id == "fmt ") {
            if (format) {
                check.problem = "a second format chunk at byte " + std::to_string(at);
                return;
            }
            format = true;
            check.problem = FormatProblem(body, blockAlign, rate);
            if (!check.Passed()) {
                return;
            }
        } else if (id == "data") {
            if (!format) {
                check.problem = "its samples come before its format chunk";
                return;
            }
            if (samples) {
                check.problem = "a second chunk of samples at byte " + std::to_string(at);
                return;
            }
            samples = true;
            if (length < blockAlign) {
                check.problem = "it has no samples";
                return;
            }
            check.seconds = double(length / blockAlign) / rate;
        }
        // Chunks are padded to an even length; the last one's pad may be missing.
        at += 8 + size_t(length) + (length & 1);
        if (at > bytes.size()) {
            at = bytes.size();
        }
    }
    if (!format) {
        check.problem = "it has no format chunk";
    } else if (!samples) {
        check.problem = "it has no samples";
    }
}

// An ID3 tag, or the sync word of an MPEG audio frame.
bool StartsLikeMp3(std::string_view bytes) {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "ID3") {
        return true;
    }
    return bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && (uint8_t(bytes[1]) & 0xE0) == 0xE0;
}

}  // namespace

SoundFileCheck SoundFileCheck::Of(std::string_view bytes) {
    SoundFileCheck check;
    if (bytes.size() > kMostSoundFileBytes) {
        check.problem = "it has " + std::to_string(bytes.size()) + " bytes, more than " +
                        std::to_string(kMostSoundFileBytes);
    } else if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE") {
        CheckWav(bytes, check);
    } else if (StartsLikeMp3(bytes)) {
        check.kind = Kind::Mp3;
    } else {
        check.problem = "it is neither a WAV nor an MP3";
    }
    return check;
}

}  // namespace platform
