#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The largest picture the game reads: 4096 pixels on a side and 16 million
// in all (its own largest is 800 x 600), and the largest picture file.
constexpr uint32_t kMostPicturePixelsOnASide = 4096;
constexpr uint64_t kMostPicturePixels = 16'000'000;
constexpr size_t kMostPictureFileBytes = size_t(64) << 20;

// What a PNG or JPEG file's bytes say of themselves, found by walking its
// structure before any of it reaches a decoder: a PNG's chunks (every length
// within the file, the header chunk first, no critical chunk the game does
// not know, picture data, the end chunk reached, every CRC right of the
// chunks the decoder gets) or a JPEG's markers (every segment within the
// file, one frame header before the scans, a bounded number of scans, the
// end marker reached), and the declared size against the bounds above.
struct PictureFileCheck {
    enum class Kind { None, Png, Jpeg };

    Kind kind = Kind::None;
    uint32_t width = 0;
    uint32_t height = 0;
    // The bytes the decoder gets: the file up to its end chunk or marker.
    size_t length = 0;
    // A PNG's chunks that the decoder gets, whole (length, name, data and
    // CRC), in their order: the critical ones and the transparency. The
    // others (texts, colour profiles, ...) mean nothing to the game and are
    // never decoded, not even inflated.
    std::vector<std::string_view> pngChunks;
    // Why the file is refused, as the debug log says it; empty when the
    // file may be decoded.
    std::string problem;

    bool Passed() const { return problem.empty(); }

    static PictureFileCheck Of(std::string_view bytes);
    // The CRC of a PNG chunk: over its type and its data.
    static uint32_t ChunkCrc(std::string_view typeAndData);
};

}  // namespace platform
