#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// UTF-8 helpers. The game's texts are UTF-8; "one character" is one code point.

// Decodes the code point at byte offset `pos`, moving `pos` past it. Invalid
// or truncated sequences give U+FFFD and advance by one byte.
char32_t DecodeUtf8(std::string_view text, size_t& pos);
// All code points of a text.
std::vector<char32_t> CodePoints(std::string_view text);
// Appends the UTF-8 bytes of a code point (invalid ones become U+FFFD).
void AppendUtf8(std::string& out, char32_t codePoint);
std::string ToUtf8(char32_t codePoint);
// Number of code points.
size_t CharacterCount(std::string_view text);
// The text without the blanks, tabs and line ends around it.
std::string Trimmed(std::string_view text);
// The text safe to print on one line of a terminal: every control character
// (C0 but the tab, DEL and C1) and every byte that is no part of UTF-8 written
// out as \xNN, byte by byte (ESC becomes \x1b); everything else as it stands.
// With keepLineFeeds, line feeds stay as they are (lines of a terminal).
std::string EscapeControls(std::string_view text, bool keepLineFeeds = false);
// The text broken into lines of at most `maxCharacters` characters: at
// blanks where it can, inside a word only where the word alone is longer.
// A path (a word with a "/") longer than a line breaks only after a slash,
// and a piece of it between two slashes that is longer than a line stands
// whole on a line of its own. Line breaks of the text stay; blanks where a
// line breaks go.
std::string WrapLines(std::string_view text, size_t maxCharacters);
// The text with the game's CR line breaks (and CR LF pairs) as LF, as the
// desktop's toolkits and the console break lines.
std::string WithLineFeeds(std::string_view text);

// Unicode's full case folding (GLib's), the rule the game uses wherever texts
// are compared without regard to case: "STRASSE" and "straße" fold alike, as
// do "ΣΟΦΟΣ" and "σοφος", whatever the locale. Bytes that are no part of
// UTF-8 stay as they are.
std::string FoldCase(std::string_view text);
// The text in lower case, by Unicode's rules (GLib's), for where a text is
// shown or kept in lower case rather than compared.
std::string Lowercase(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Hash consistent with EqualsIgnoreCase.
size_t HashIgnoreCase(std::string_view text);

// The characters in their compatibility form (Unicode's NFKC, GLib's): "￥"
// becomes "¥", "ﬁ" becomes "fi" and "e" with a combining acute "é".
std::u32string CompatibilityForm(std::u32string_view text);
// Whether the character is a letter of any script (Unicode's categories L).
bool IsLetter(char32_t c);
// Whether the character is a combining mark (Unicode's categories Mn, Mc
// and Me), which belongs with the character before it.
bool IsMark(char32_t c);
// At most this many characters in a row join the one before them into one
// character as it is read (Unicode's stream-safe text format allows 30 marks
// in a row, more than any script needs): what joins past them is neither
// drawn nor typed. The invisible signs that shaping passes over (direction
// marks, zero-width spaces) neither count in a row nor end it.
constexpr size_t kMostJoinedInARow = 30;
// Whether the character joins the one before it into one character as it is
// read: a combining mark, a variation selector, an emoji modifier or tag, a
// joiner and what a zero-width joiner joins, the vowels and finals of a
// Hangul syllable spelled in parts, and the character after one that joins
// the next (Arabic's number signs).
bool JoinsPrevious(char32_t previous, char32_t c);
// The text without the characters that join past kMostJoinedInARow in a
// row (whether a character joins is told by the character kept before it,
// so the text kept is within the limit); a text within the limit (nearly
// every one) stays as it is.
std::vector<char32_t> WithinJoinLimit(std::vector<char32_t> text);
std::string WithinJoinLimit(std::string_view text);
// Whether the text holds more characters in a row that join the one before
// them than kMostJoinedInARow. Reads the text without allocating.
bool PastJoinLimit(std::string_view text);
// Whether the text's last character is one that joins past the limit.
bool LastPastJoinLimit(std::string_view text);
// The mirror image of a character in right-to-left text (")" for "("), or
// the character itself when it has none.
char32_t MirroredCharacter(char32_t c);

// Whether the character is one of the invisible controls of the Unicode
// bidirectional algorithm: the marks (LRM, RLM, ALM), the embeddings and
// overrides with their end (U+202A to U+202E) and the isolates with theirs
// (U+2066 to U+2069).
bool IsDirectionControl(char32_t c);
// The text set apart from the words around it (between U+2068 and U+2069),
// as a player's name stands in the game's own sentences: it takes its own
// direction from its first letter, and neither it nor the words around it
// turn the other round. The direction controls it leaves open end with it,
// and a U+2069 that closes nothing of its own is left out, so that it
// cannot end the isolation early.
std::string Isolated(std::string_view text);

}  // namespace platform
