#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/FontModule.h"
#include "platform/graphics/SystemFont.h"

// System-font text through Pango and cairo, as the font module has it: the
// functions of SystemFont, whose calls come here (EmbeddingLevels only for
// a text that holds a character that may turn its direction).
namespace platform::pango_text {

double StringWidth(const std::string& utf8, const SystemFont::Style& style);
double Ascent(const SystemFont::Style& style);
double LineHeight(const SystemFont::Style& style);
void Draw(const TextPlane& target, const std::string& utf8, double x, double y, uint32_t colour,
          const SystemFont::Style& style);
bool DrawPlanes(const std::string& utf8, double x, double y, uint32_t colour,
                const SystemFont::Style& style, int64_t mostPixels, GlyphPlanes& out);
bool EmbeddingLevels(const char32_t* text, size_t count, uint8_t* levels);
void ClusterStarts(const char32_t* text, size_t count, std::vector<bool>& starts);
bool HasFamily(const std::string& family);

// A stretch of one font and direction is shaped in pieces of about this many
// characters: longer than any word of any script, and each piece's work for
// the shaping library stays small however long the text (what joins the
// letters across a cut, the letters beside it, is shaped with the piece as
// its context).
constexpr int kPieceCharacters = 256;
// Where the stretch [offset, offset + length) of the valid UTF-8 text is cut
// into pieces (byte offsets, its two ends among them): after every
// kPieceCharacters characters, at the next place where a character as the
// name field counts them begins (Pango's cursor positions, ClusterStarts)
// and no virama joins the consonant after it into a conjunct.
std::vector<int> PieceCuts(std::string_view text, int offset, int length);
// The order in which stretches of these embedding levels stand on a line,
// as indices into `levels`: from the highest level down to the lowest odd
// one, every row of stretches at that level or above turns round (the
// Unicode bidirectional algorithm's rule L2).
std::vector<size_t> VisualOrder(const std::vector<uint8_t>& levels);

// What the shaping library was handed for the text last measured or drawn,
// when it was shaped (a text kept from before tells what it took then): its
// characters in all, and the most in one call.
struct ShapingLoad {
    size_t characters = 0;
    size_t mostInOneCall = 0;
};
ShapingLoad LastShapingLoad();

}  // namespace platform::pango_text
