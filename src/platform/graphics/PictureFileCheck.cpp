/*
 * Checks a picture file's bytes against its own structure before decoding. Of refuses empty and
 * oversized input, then picks the format by its signature and hands the bytes to CheckPng, which
 * walks the chunks, or to CheckJpeg, which walks the marker segments. Each walk fills the one
 * PictureFileCheck: kind first, then width and height from the header through SizeProblem, and
 * problem at the first failure, after which it returns at once. length is set only when the walk
 * succeeds. The pngChunks views point into the caller's bytes.
 */
#include "platform/graphics/PictureFileCheck.h"

#include <array>

namespace platform {

namespace {

// Chunks other than picture data that a PNG may carry; the game's own have
// a handful. Those the decoder never gets are only stepped over, so that
// the bound merely keeps the walk over a file of tiny chunks short.
constexpr int kMostOtherChunks = 1000;
// Scans a JPEG may have; a progressive one has about ten.
constexpr int kMostScans = 100;

// Reads count bytes from at, most significant first; callers keep at + count within bytes and
// count at most 4.
uint32_t BigEndian(std::string_view bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = (value << 8) | uint8_t(bytes[at + size_t(i)]);
    }
    return value;
}

// The CRC-32 of PNG chunks (the polynomial of zlib and ISO 3309).
constexpr std::array<uint32_t, 256> kCrcTable = [] {
    // Built at compile time with one entry per byte value, so ChunkCrc takes in a whole byte with
    // each table lookup.
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}();

// The problem with a declared size, or nothing.
std::string SizeProblem(uint32_t width, uint32_t height) {
    if (width < 1 || height < 1) {
        return "it declares " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    }
    // The product is taken in 64 bits, so it cannot wrap. A picture of 4096 x 4096 passes the side
    // test but, at 16777216 pixels, fails the total.
    if (width > kMostPicturePixelsOnASide || height > kMostPicturePixelsOnASide ||
        uint64_t(width) * height > kMostPicturePixels) {
        return "it declares " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels, more than " + std::to_string(kMostPicturePixelsOnASide) +
               " on a side or " + std::to_string(kMostPicturePixels) + " in all";
    }
    return {};
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The critical chunks of a PNG: header, palette, picture data, end.
bool IsKnownCritical(std::string_view type) {
    return type == "IHDR" || type == "PLTE" || type == "IDAT" || type == "IEND";
}

void CheckPng(std::string_view bytes, PictureFileCheck& check) {
    check.kind = PictureFileCheck::Kind::Png;
    // Starts past the 8-byte signature that Of has matched.
    size_t at = 8;
    int chunks = 0;
    int others = 0;
    bool pictureData = false;
    for (;;) {
        // Every chunk needs 12 bytes besides its data: length, type and CRC. at never passes
        // bytes.size(), because each step is bounded by the length test below, so this subtraction
        // cannot wrap.
        if (bytes.size() - at < 12) {
            check.problem = chunks == 0 ? "it ends before its header chunk"
                                        : "it ends without its end chunk (IEND)";
            return;
        }
        const uint32_t length = BigEndian(bytes, at, 4);
        const std::string_view type = bytes.substr(at + 4, 4);
        const auto where = [at] { return " at byte " + std::to_string(at); };
        if (!IsLetter(type[0]) || !IsLetter(type[1]) || !IsLetter(type[2]) || !IsLetter(type[3])) {
            check.problem = "the chunk" + where() + " has no name of four letters";
            return;
        }
        const auto name = [&] { return "the chunk " + std::string(type) + where(); };
        // Written as a subtraction so that at + 12 + length cannot overflow; the first bound is
        // the largest chunk length PNG allows.
        if (length > 0x7FFFFFFFu || length > bytes.size() - at - 12) {
            check.problem = name() + " declares " + std::to_string(length) + " bytes, past the end";
            return;
        }
        // A lower-case first letter marks a chunk a decoder may pass over.
        const bool critical = type[0] >= 'A' && type[0] <= 'Z';
        if (critical && !IsKnownCritical(type)) {
            check.problem = name() + " is critical, and of no kind the game knows";
            return;
        }
        // Only chunks that reach the decoder have their CRC checked; the rest are stepped over
        // unchecked.
        const bool decoded = critical || type == "tRNS";
        if (decoded && PictureFileCheck::ChunkCrc(bytes.substr(at + 4, 4 + size_t(length))) !=
                           BigEndian(bytes, at + 8 + length, 4)) {
            check.problem = name() + " fails its CRC";
            return;
        }
        if (decoded) {
            // The view covers length, type, data and CRC, and points into bytes, so it stays valid
            // only as long as the caller's bytes do.
            check.pngChunks.push_back(bytes.substr(at, 12 + size_t(length)));
        }
        const bool header = type == "IHDR";
        if (chunks == 0) {
            if (!header || length != 13) {
                check.problem = "its first chunk is not a header chunk (IHDR) of 13 bytes";
                return;
            }
            // Width and height are the first eight bytes of the header data, which follows the 8
            // bytes of length and type.
            check.width = BigEndian(bytes, at + 8, 4);
            check.height = BigEndian(bytes, at + 12, 4);
            check.problem = SizeProblem(check.width, check.height);
            // A refused size ends the walk, with problem already holding the reason.
            if (!check.Passed()) {
                return;
            }
        } else if (header) {
            check.problem = "a second header chunk" + where();
            return;
        }
        ++chunks;
        at += 12 + size_t(length);
        // IEND ends the walk before it is counted as another chunk; bytes after it are never
        // looked at.
        if (type == "IEND") {
            break;
        }
        if (type == "IDAT") {
            pictureData = true;
        } else if (!header && ++others > kMostOtherChunks) {
            check.problem = "it has more than " + std::to_string(kMostOtherChunks) +
                            " chunks besides its picture data";
            return;
        }
    }
    if (!pictureData) {
        check.problem = "it has no picture data (IDAT)";
        return;
    }
    // length ends just past the CRC of IEND.
    check.length = at;
}

// Markers that stand alone, without a length: TEM and the restarts.
bool StandsAlone(uint8_t marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// The start-of-frame markers: SOF0 to SOF15 but DHT, JPG and DAC.
bool IsFrame(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Where the entropy-coded data that starts at `at` ends: the first marker
// that is neither a stuffed 0xFF nor a restart. bytes.size() when none.
size_t EndOfScanData(std::string_view bytes, size_t at) {
    // Stops one byte short of the end, because a marker takes two bytes; a lone final byte leaves
    // the loop and returns bytes.size().
    while (at + 1 < bytes.size()) {
        if (uint8_t(bytes[at]) != 0xFF) {
            ++at;
            continue;
        }
        const uint8_t next = uint8_t(bytes[at + 1]);
        // FF 00 is a stuffed data byte and FF D0..D7 a restart; both belong to the scan.
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
            at += 2;
        } else if (next == 0xFF) {
            // Steps one byte only, so that the second FF can begin the marker.
            ++at;
        } else {
            // Returns the position of the marker's FF, where CheckJpeg expects one.
            return at;
        }
    }
    return bytes.size();
}

void CheckJpeg(std::string_view bytes, PictureFileCheck& check) {
    check.kind = PictureFileCheck::Kind::Jpeg;
    // Starts past the start-of-image marker that Of has matched.
    size_t at = 2;
    bool frame = false;
    int scans = 0;
    for (;;) {
        if (at >= bytes.size()) {
            check.problem = "it ends without its end marker";
            return;
        }
        const size_t start = at;
        const auto where = [start] { return " at byte " + std::to_string(start); };
        if (uint8_t(bytes[at]) != 0xFF) {
            check.problem = "no marker" + where();
            return;
        }
        // Fill bytes may stand before a marker.
        while (at < bytes.size() && uint8_t(bytes[at]) == 0xFF) {
            ++at;
        }
        if (at >= bytes.size()) {
            check.problem = "it ends without its end marker";
            return;
        }
        const uint8_t marker = uint8_t(bytes[at++]);
        // The end marker ends the walk, with at just past it.
        if (marker == 0xD9) {
            break;
        }
        if (StandsAlone(marker)) {
            continue;
        }
        // A second start-of-image, or FF 00 outside scan data, is refused.
        if (marker == 0xD8 || marker == 0x00) {
            check.problem = "a misplaced marker" + where();
            return;
        }
        if (bytes.size() - at < 2) {
            check.problem = "the segment" + where() + " ends before its length";
            return;
        }
        // The length counts its own two bytes but not the marker, so it is at least 2, and at +
        // length is where the next marker starts.
        const uint32_t length = BigEndian(bytes, at, 2);
        if (length < 2 || length > bytes.size() - at) {
            check.problem = "the segment" + where() + " declares " + std::to_string(length) +
                            " bytes, past the end";
            return;
        }
        if (IsFrame(marker)) {
            if (frame) {
                check.problem = "a second frame header" + where();
                return;
            }
            frame = true;
            // After the length come precision (1), height (2), width (2) and the component count
            // (1), then 3 bytes per component; one component makes 11 bytes.
            if (length < 8) {
                check.problem = "a frame header of " + std::to_string(length) + " bytes" + where();
                return;
            }
            // A height of 0 is refused by SizeProblem, like any other size below 1.
            check.height = BigEndian(bytes, at + 3, 2);
            check.width = BigEndian(bytes, at + 5, 2);
            check.problem = SizeProblem(check.width, check.height);
            if (!check.Passed()) {
                return;
            }
            const uint32_t components = uint8_t(bytes[at + 7]);
            if (components < 1 || components > 4 || length != 8 + 3 * components) {
                check.problem = "a frame header of " + std::to_string(components) +
                                " components in " + std::to_string(length) + " bytes" + where();
                return;
            }
        } else if (marker == 0xDA) {
            if (!frame) {
                check.problem = "picture data before the frame header" + where();
                return;
            }
            if (++scans > kMostScans) {
                check.problem = "more than " + std::to_string(kMostScans) + " scans";
                return;
            }
            // The scan header is skipped by its length, then the entropy-coded data up to the next
            // marker; where none follows, the next turn reports the missing end marker.
            at = EndOfScanData(bytes, at + length);
            continue;
        }
        at += length;
    }
    // A file needs a frame header and at least one scan.
    if (!frame || scans == 0) {
        check.problem = "it has no picture data";
        return;
    }
    check.length = at;
}

}  // namespace

uint32_t PictureFileCheck::ChunkCrc(std::string_view typeAndData) {
    // The register starts as all ones and is inverted at the end; each byte is folded in low bit
    // first through the table.
    uint32_t c = 0xFFFFFFFFu;
    for (char byte : typeAndData) {
        c = kCrcTable[(c ^ uint8_t(byte)) & 255] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

PictureFileCheck PictureFileCheck::Of(std::string_view bytes) {
    PictureFileCheck check;
    // kind stays None for every refusal made here, before the format is known.
    if (bytes.empty()) {
        check.problem = "it is empty";
    } else if (bytes.size() > kMostPictureFileBytes) {
        check.problem = "it has " + std::to_string(bytes.size()) + " bytes, more than " +
                        std::to_string(kMostPictureFileBytes);
    } else if (bytes.size() >= 8 && bytes.substr(0, 8) == "\x89PNG\r\n\x1a\n") {
        CheckPng(bytes, check);
    } else if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xD8) {
        CheckJpeg(bytes, check);
    } else {
        check.problem = "it is neither a PNG nor a JPEG";
    }
    return check;
}

}  // namespace platform
