#pragma once

// How an input of the names fuzzer spells a player's name, shared with the
// tests that read its seeds. The input: a byte for the place's width and the
// font, a byte for how often the piece repeats (a power of two) and the
// direction of the system font's line, then the piece, token by token: a
// byte below 0x80 is that character; 0x80-0xBF picks one of the characters
// below; above that, it and the next two bytes give a code point.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/Text.h"

namespace fuzz_support {

// The characters that make names hard to lay out: marks of several kinds,
// the direction controls, joiners, emoji and their modifiers and tags,
// letters of scripts written from the right or joined, Hangul in parts,
// signs that join the next character, invisible ones, line breaks.
inline constexpr char32_t kHard[64] = {
    0x0301, 0x0308, 0x0327, 0x0345, 0x0489, 0x05B4, 0x064B, 0x0670,  //
    0x093F, 0x094D, 0x0E33, 0x0E48, 0x1AB0, 0x20DD, 0x302A, 0xFE0F,  //
    0x200E, 0x200F, 0x061C, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E,  //
    0x2066, 0x2067, 0x2068, 0x2069, 0x200D, 0x200C, 0x200B, 0x2060,  //
    0x1F468, 0x1F469, 0x1F467, 0x1F3FD, 0x1F1EF, 0x1F1F5, 0x1F3F4, 0xE0067,  //
    0xE007F, 0x2764, 0x05D0, 0x05E9, 0x0627, 0x0644, 0x0915, 0x0BB8,  //
    0x1100, 0x1161, 0x11A8, 0xAC00, 0x0600, 0x06DD, 0x00AD, 0xFEFF,  //
    0x2026, 0x0020, 0x000D, 0x000A, 0x0000, 0xFFFD, 0x65E5, 0x0416,  //
};

// Names no longer than this many bytes.
inline constexpr size_t kMostBytes = size_t(1) << 20;

// How often the piece repeats, from the input's second byte: up to 256
// times; one input in 32 up to 65,536 (a megabyte).
inline size_t RepeatsOf(uint8_t byte) {
    const unsigned twice = byte >= 0xF8 ? byte % 17 : byte % 9;
    return size_t(1) << twice;
}

// Whether the system font's line runs from the right, from the same byte.
inline bool RightToLeft(uint8_t byte) {
    return (byte & 0x80) != 0;
}

// The name the piece spells, repeated.
inline std::string NameOf(const uint8_t* data, size_t size, size_t repeats) {
    std::string piece;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t token = data[i];
        if (token < 0x80) {
            piece += char(token);
        } else if (token < 0xC0) {
            platform::AppendUtf8(piece, kHard[token - 0x80]);
        } else {
            const uint8_t high = i + 1 < size ? data[i + 1] : 0;
            const uint8_t low = i + 2 < size ? data[i + 2] : 0;
            i += 2;
            platform::AppendUtf8(piece,
                                 (char32_t(token & 0x3F) << 16 | char32_t(high) << 8 | low) %
                                     0x110000);
        }
    }
    if (piece.empty()) {
        return piece;
    }
    std::string name;
    for (size_t n = 0; n < repeats && name.size() + piece.size() <= kMostBytes; ++n) {
        name += piece;
    }
    return name;
}

}  // namespace fuzz_support
