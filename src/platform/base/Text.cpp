#include "platform/base/Text.h"

#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

namespace platform {

char32_t DecodeUtf8(std::string_view text, size_t& pos) {
    const size_t n = text.size();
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
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += extra + 1;
    return cp;
}

std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        out.push_back(DecodeUtf8(text, pos));
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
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
        const bool undecodable = c == 0xFFFD && bytes != "\xEF\xBF\xBD";
        const bool kept = c == '\t' || (keepLineFeeds && c == '\n');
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
        DecodeUtf8(text, pos);
        ++count;
    }
    return count;
}

namespace {

// Whether the text is plain ASCII: folded and lower-cased without GLib.
bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void appendAsciiLowercase(std::string& out, std::string_view text) {
    for (const char c : text) {
        out += (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
    }
}

// Applies GLib's `change` (case folding or lower-casing) to the text. Every
// byte that is no part of UTF-8 (and a NUL) stays as it is, so that distinct
// texts stay distinct.
template <typename Change>
std::string changeCase(std::string_view text, Change change) {
    std::string out;
    out.reserve(text.size());
    if (isAscii(text)) {
        appendAsciiLowercase(out, text);
        return out;
    }
    size_t pos = 0;
    while (pos < text.size()) {
        const gchar* start = text.data() + pos;
        const gchar* end = nullptr;
        g_utf8_validate_len(start, text.size() - pos, &end);
        const size_t valid = size_t(end - start);
        if (valid > 0) {
            gchar* changed = change(start, gssize(valid));
            out += changed;
            g_free(changed);
            pos += valid;
        }
        if (pos < text.size()) {
            out += text[pos];
            ++pos;
        }
    }
    return out;
}

// GLib's folding, lower-cased: GLib folds Cherokee's small letters to its
// capitals and the capitals to small letters, so that the two would never
// meet. Folded text holds no other capitals, and no I for a Turkish locale to
// lower-case its own way.
gchar* foldAndLower(const gchar* text, gssize length) {
    gchar* folded = g_utf8_casefold(text, length);
    gchar* lowered = g_utf8_strdown(folded, -1);
    g_free(folded);
    return lowered;
}

}  // namespace

std::string FoldCase(std::string_view text) {
    return changeCase(text, foldAndLower);
}

std::string Lowercase(std::string_view text) {
    return changeCase(text, g_utf8_strdown);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() == b.size() && a == b) {
        return true;
    }
    return FoldCase(a) == FoldCase(b);
}

size_t HashIgnoreCase(std::string_view text) {
    return std::hash<std::string>{}(FoldCase(text));
}

namespace {

// A path's pieces: each ends after a run of slashes, so that a line may end
// after one and nowhere else inside the path.
std::vector<std::string_view> PathPieces(std::string_view path) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (start < path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) {
            slash = path.size();
        }
        size_t end = path.find_first_not_of('/', slash);
        end = end == std::string_view::npos ? path.size() : end;
        pieces.push_back(path.substr(start, end - start));
        start = end;
    }
    return pieces;
}

}  // namespace

std::string WrapLines(std::string_view text, size_t maxCharacters) {
    maxCharacters = std::max<size_t>(maxCharacters, 1);
    std::string out;
    size_t lineStart = 0;
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) {
            lineEnd = text.size();
        }
        std::string line;
        size_t lineCount = 0;
        const auto breakLine = [&] {
            out += line + '\n';
            line.clear();
            lineCount = 0;
        };
        // Puts the text on the line, a blank before it where asked and the
        // line holds something.
        const auto put = [&](std::string_view piece, size_t count, bool blank) {
            if (blank && lineCount > 0) {
                line += ' ';
                lineCount += 1;
            }
            line += piece;
            lineCount += count;
        };
        size_t wordStart = lineStart;
        while (wordStart < lineEnd) {
            if (text[wordStart] == ' ') {
                ++wordStart;
                continue;
            }
            size_t wordEnd = text.find(' ', wordStart);
            wordEnd = std::min(wordEnd == std::string_view::npos ? lineEnd : wordEnd, lineEnd);
            std::string_view word = text.substr(wordStart, wordEnd - wordStart);
            size_t wordCount = CharacterCount(word);
            wordStart = wordEnd;
            if (lineCount > 0 && lineCount + 1 + wordCount <= maxCharacters) {
                put(word, wordCount, true);
                continue;
            }
            if (wordCount > maxCharacters && word.find('/') != std::string_view::npos) {
                // A path longer than a line breaks after a slash only: a
                // name cut in two would read as another file. A piece
                // longer than a line stands on a line of its own.
                bool first = true;
                for (const std::string_view piece : PathPieces(word)) {
                    const size_t count = CharacterCount(piece);
                    const size_t blank = first && lineCount > 0 ? 1 : 0;
                    if (lineCount > 0 && lineCount + blank + count > maxCharacters) {
                        breakLine();
                    }
                    put(piece, count, first);
                    first = false;
                }
                continue;
            }
            if (lineCount > 0) {
                breakLine();
            }
            // Any other word longer than a line fills whole lines of its own
            // first.
            while (wordCount > maxCharacters) {
                size_t pos = 0;
                for (size_t n = 0; n < maxCharacters; ++n) {
                    DecodeUtf8(word, pos);
                }
                out += std::string(word.substr(0, pos)) + '\n';
                word.remove_prefix(pos);
                wordCount -= maxCharacters;
            }
            put(word, wordCount, false);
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

std::u32string CompatibilityForm(std::u32string_view text) {
    std::string utf8;
    for (char32_t c : text) {
        AppendUtf8(utf8, c);
    }
    std::u32string out;
    gchar* normal = g_utf8_normalize(utf8.data(), gssize(utf8.size()), G_NORMALIZE_NFKC);
    if (!normal) {
        return std::u32string(text);
    }
    const std::string_view form(normal);
    for (size_t pos = 0; pos < form.size();) {
        out.push_back(DecodeUtf8(form, pos));
    }
    g_free(normal);
    return out;
}

bool IsLetter(char32_t c) {
    switch (g_unichar_type(gunichar(c))) {
        case G_UNICODE_LOWERCASE_LETTER:
        case G_UNICODE_MODIFIER_LETTER:
        case G_UNICODE_OTHER_LETTER:
        case G_UNICODE_TITLECASE_LETTER:
        case G_UNICODE_UPPERCASE_LETTER:
            return true;
        default:
            return false;
    }
}

bool IsMark(char32_t c) {
    return g_unichar_ismark(gunichar(c));
}

namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;
// Below this no character joins the one before it, nor the one after.
constexpr char32_t kFirstJoining = 0x0300;

// The signs that join the character after them (Unicode's Prepend).
bool JoinsNext(char32_t c) {
    return (c >= 0x0600 && c <= 0x0605) || c == 0x06DD || c == 0x070F || c == 0x0890 ||
           c == 0x0891 || c == 0x08E2 || c == 0x110BD || c == 0x110CD;
}

bool IsLeadingJamo(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0xA960 && c <= 0xA97F);
}

// An invisible sign that shaping passes over between a letter and its
// marks (a direction mark, a zero-width space): it neither joins nor ends
// a row of characters that join. The joiners, the emoji tags and the signs
// that join the next character are not among them.
bool PassedOver(char32_t c) {
    return g_unichar_type(gunichar(c)) == G_UNICODE_FORMAT && c != 0x200C &&
           c != kZeroWidthJoiner && !(c >= 0xE0020 && c <= 0xE007F) && !JoinsNext(c);
}

// Counts the characters in a row that join the one before them, one
// character at a time, among those it keeps: whether a character joins is
// told by the character kept before it, so that the text kept holds the
// same rows when it is counted again.
class JoinCounter {
public:
    // Whether the character is kept: false for one that joins past the limit.
    bool Keeps(char32_t c) {
        if ((c < kFirstJoining && previous_ < kFirstJoining) ||
            (c >= kFirstJoining && PassedOver(c))) {
            joined_ = c < kFirstJoining ? 0 : joined_;
            previous_ = c;
            return true;
        }
        // A character that the next one joins (a zero-width joiner, a sign
        // that joins the next) is kept only with room for that one: kept
        // last in a full row, it would join all that follows to it.
        const size_t joined = JoinsPrevious(previous_, c) ? joined_ + 1 : 0;
        const bool joinsNext = c == kZeroWidthJoiner || JoinsNext(c);
        if (joined + (joinsNext ? 1 : 0) > kMostJoinedInARow) {
            return false;
        }
        joined_ = joined;
        previous_ = c;
        return true;
    }

private:
    char32_t previous_ = 0;
    size_t joined_ = 0;
};

}  // namespace

bool JoinsPrevious(char32_t previous, char32_t c) {
    if (previous == kZeroWidthJoiner || JoinsNext(previous)) {
        return true;
    }
    if (c < kFirstJoining) {
        return false;
    }
    return IsMark(c) || c == 0x200C || c == kZeroWidthJoiner || (c >= 0x1F3FB && c <= 0x1F3FF) ||
           (c >= 0xE0020 && c <= 0xE007F) || c == 0xFF9E || c == 0xFF9F || c == 0x0E33 ||
           c == 0x0EB3 || (c >= 0x1160 && c <= 0x11FF) || (c >= 0xD7B0 && c <= 0xD7FF) ||
           (IsLeadingJamo(c) && IsLeadingJamo(previous));
}

std::vector<char32_t> WithinJoinLimit(std::vector<char32_t> text) {
    JoinCounter counter;
    size_t kept = 0;
    for (const char32_t c : text) {
        if (counter.Keeps(c)) {
            text[kept++] = c;
        }
    }
    text.resize(kept);
    return text;
}

std::string WithinJoinLimit(std::string_view text) {
    if (!PastJoinLimit(text)) {
        return std::string(text);
    }
    JoinCounter counter;
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        if (counter.Keeps(DecodeUtf8(text, pos))) {
            out.append(text.substr(start, pos - start));
        }
    }
    return out;
}

bool PastJoinLimit(std::string_view text) {
    JoinCounter counter;
    for (size_t pos = 0; pos < text.size();) {
        if (!counter.Keeps(DecodeUtf8(text, pos))) {
            return true;
        }
    }
    return false;
}

bool LastPastJoinLimit(std::string_view text) {
    JoinCounter counter;
    bool kept = true;
    for (size_t pos = 0; pos < text.size();) {
        kept = counter.Keeps(DecodeUtf8(text, pos));
    }
    return !kept;
}

char32_t MirroredCharacter(char32_t c) {
    gunichar mirrored = 0;
    return g_unichar_get_mirror_char(gunichar(c), &mirrored) ? char32_t(mirrored) : c;
}

bool IsDirectionControl(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

std::string Isolated(std::string_view text) {
    constexpr char32_t kFirstStrongIsolate = 0x2068;
    constexpr char32_t kPopIsolate = 0x2069;
    constexpr char32_t kPopEmbedding = 0x202C;
    // What the text has opened and not yet closed, innermost last: an
    // embedding or override (closed by U+202C) or an isolate (by U+2069).
    std::vector<char32_t> open;
    std::string out = ToUtf8(kFirstStrongIsolate);
    out.reserve(text.size() + 16);
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = pos;
        const char32_t c = DecodeUtf8(text, pos);
        if (c >= 0x202A && c <= 0x202E && c != kPopEmbedding) {
            open.push_back(kPopEmbedding);
        } else if (c == kPopEmbedding) {
            // It ends an embedding only inside the isolate that opened it.
            if (!open.empty() && open.back() == kPopEmbedding) open.pop_back();
        } else if (c >= 0x2066 && c <= 0x2068) {
            open.push_back(kPopIsolate);
        } else if (c == kPopIsolate) {
            const auto isolate = std::find(open.rbegin(), open.rend(), kPopIsolate);
            if (isolate == open.rend()) continue;  // it would close ours
            // It ends the embeddings opened inside that isolate too.
            open.erase(std::prev(isolate.base()), open.end());
        }
        out.append(text.substr(start, pos - start));
    }
    for (auto closing = open.rbegin(); closing != open.rend(); ++closing) {
        AppendUtf8(out, *closing);
    }
    AppendUtf8(out, kPopIsolate);
    return out;
}

}  // namespace platform
