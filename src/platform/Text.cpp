/*
 * UTF-8 helpers for the game's text: decoding and encoding code points, counting, escaping
 * controls, normalising line ends, a simple case fold for Latin, Greek and Cyrillic, and greedy
 * word wrapping. Every decoder here goes through DecodeUtf8, which turns each malformed byte into
 * one U+FFFD and moves on a single byte, so counts, folds and wraps agree on where characters
 * begin.
 */
#include "platform/Text.h"

#include <algorithm>

#include <cstdio>

namespace platform {

char32_t DecodeUtf8(std::string_view text, size_t& pos) {
    const size_t n = text.size();
    // At the end, returns 0 without moving pos.
    if (pos >= n) {
        return 0;
    }
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // The lead byte gives the count of continuation bytes and the smallest code point that length
    // may hold; C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // pos + extra is the index of the last byte the sequence needs, so it must be below n.
    if (pos + static_cast<size_t>(extra) >= n) {
        // Not enough bytes left for the sequence.
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below 0x80), values past U+10FFFF and
    // surrogates; each failure skips only the lead byte.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += extra + 1;
    return cp;
}

std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> out;
    // Each code point takes at least one byte, so the byte count bounds the result.
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        out.push_back(DecodeUtf8(text, pos));
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Values no UTF-8 sequence may hold are written as U+FFFD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = 0xFFFD;
    }
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string ToUtf8(char32_t cp) {
    std::string s;
    AppendUtf8(s, cp);
    return s;
}

std::string Trimmed(std::string_view text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return "";
    }
    // Only space, tab, CR and LF are trimmed; a text of nothing else gives "".
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

std::string EscapeControls(std::string_view text, bool keepLineFeeds) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = pos;
        const char32_t c = DecodeUtf8(text, pos);
        const std::string_view bytes = text.substr(start, pos - start);
        // A properly encoded U+FFFD in the text stays; only bytes that failed to decode are
        // escaped.
        const bool undecodable = c == 0xFFFD && bytes != "\xEF\xBF\xBD";
        const bool kept = c == '\t' || (keepLineFeeds && c == '\n');
        // C0 controls other than tab (and LF when kept), DEL and C1 controls are written byte by
        // byte, so byte 0x1B becomes \x1b.
        if ((c < 0x20 && !kept) || (c >= 0x7F && c <= 0x9F) || undecodable) {
            for (const char byte : bytes) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(byte));
                out += escaped;
            }
        } else {
            out += bytes;
        }
    }
    return out;
}

std::string WithLineFeeds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR alone and a CR LF pair each become one LF.
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += text[i];
        }
    }
    return out;
}

size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        // Each malformed byte counts as one character, as DecodeUtf8 yields one U+FFFD for it.
        DecodeUtf8(text, pos);
        ++count;
    }
    return count;
}

char32_t FoldCase(char32_t c) {
    if (c < 0x80) {
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    }
    // Latin-1: À-Þ except ×.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
        return c + 32;
    }
    // Latin Extended-A: pairs of upper and lower case.
    if (c >= 0x100 && c <= 0x137) {
        // In these ranges capitals sit on even code points, so 0x100 | 1 gives 0x101.
        return c | 1;
    }
    if (c >= 0x139 && c <= 0x148) {
        // Here capitals are odd: 0x139 becomes 0x13A.
        return (c & 1) ? c + 1 : c;
    }
    if (c >= 0x14A && c <= 0x177) {
        return c | 1;
    }
    if (c == 0x178) {
        return 0xFF;
    }
    if (c >= 0x179 && c <= 0x17E) {
        return (c & 1) ? c + 1 : c;
    }
    // Greek capitals.
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) {
        return c + 32;
    }
    // Cyrillic capitals.
    if (c >= 0x410 && c <= 0x42F) {
        return c + 32;
    }
    if (c >= 0x400 && c <= 0x40F) {
        // 0x400-0x40F fold to 0x450-0x45F.
        return c + 80;
    }
    return c;
}

std::string FoldCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[pos]);
        if (b < 0x80) {
            out += static_cast<char>((b >= 'A' && b <= 'Z') ? b + 32 : b);
            ++pos;
            continue;
        }
        const size_t start = pos;
        const char32_t cp = DecodeUtf8(text, pos);
        // Every malformed sequence advances just one byte, so this catches each failure while a
        // literal U+FFFD (three bytes) is re-encoded as usual.
        if (cp == 0xFFFD && pos == start + 1) {
            // Keep invalid bytes as they are so that distinct texts stay distinct.
            out += text[start];
        } else {
            AppendUtf8(out, FoldCase(cp));
        }
    }
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() == b.size() && a == b) {
        return true;
    }
    // HashIgnoreCase folds the same way, so texts equal here hash alike.
    return FoldCase(a) == FoldCase(b);
}

size_t HashIgnoreCase(std::string_view text) {
    return std::hash<std::string>{}(FoldCase(text));
}

std::string WrapLines(std::string_view text, size_t maxCharacters) {
    maxCharacters = std::max<size_t>(maxCharacters, 1);
    std::string out;
    size_t lineStart = 0;
    // The <= lets a text ending in LF keep that LF, as an empty last line is appended after it.
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) {
            lineEnd = text.size();
        }
        std::string line;
        size_t lineCount = 0;
        size_t wordStart = lineStart;
        // Runs of spaces collapse: words are joined by one space and leading spaces are dropped.
        while (wordStart < lineEnd) {
            if (text[wordStart] == ' ') {
                ++wordStart;
                continue;
            }
            size_t wordEnd = text.find(' ', wordStart);
            wordEnd = std::min(wordEnd == std::string_view::npos ? lineEnd : wordEnd, lineEnd);
            std::string_view word = text.substr(wordStart, wordEnd - wordStart);
            size_t wordCount = CharacterCount(word);
            if (lineCount > 0 && lineCount + 1 + wordCount <= maxCharacters) {
                line += ' ';
                lineCount += 1;
            } else if (lineCount > 0) {
                out += line + '\n';
                line.clear();
                lineCount = 0;
            }
            // A word longer than a line fills whole lines of its own first.
            while (wordCount > maxCharacters) {
                size_t pos = 0;
                for (size_t n = 0; n < maxCharacters; ++n) {
                    DecodeUtf8(word, pos);
                }
                out += std::string(word.substr(0, pos)) + '\n';
                word.remove_prefix(pos);
                wordCount -= maxCharacters;
            }
            line += word;
            lineCount += wordCount;
            wordStart = wordEnd;
        }
        out += line;
        if (lineEnd == text.size()) {
            break;
        }
        out += '\n';
        lineStart = lineEnd + 1;
    }
    return out;
}

}  // namespace platform
