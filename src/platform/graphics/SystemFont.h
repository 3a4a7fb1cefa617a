#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Picture.h"

namespace platform {

struct KeptText;

// The system font services: measuring and drawing one line of text with the
// installed fonts through Pango. One point is one pixel (72 dpi). The family
// is asked for by name; an unknown name, "" or "System" falls back to
// "DejaVu Sans". Characters the family lacks come from another installed font
// that has them (emoji from a colour emoji font where one is installed, in
// its own colours), scripts that join or stack their letters are shaped
// (with no more than kMostJoinedInARow characters in a row that join the
// one before them: the rest are not drawn and take no room, Text.h), and
// a line's runs of either direction stand in the order the Unicode
// bidirectional algorithm gives them; a character that no installed font
// has shows as the face's "missing" box. Where the font module cannot be
// loaded, every character shows as a placeholder box (TextPlaceholders.h).
class SystemFont {
public:
    struct Style {
        std::string family = "DejaVu Sans";
        double size = 12;  // pixels; 0 or less means 12
        bool bold = false;
        bool italic = false;
        bool underline = false;
        // Above 0: every font the text takes is sized so that its capital
        // "H" stands this many pixels tall (a font without one is sized as
        // the family asked for is), so that letters of other scripts match
        // the capitals beside them; `size` then only picks the fonts.
        double capitalHeight = 0;
        // The text's own direction, where its characters leave it open
        // (spaces, digits and signs between letters of both directions).
        bool rightToLeft = false;

        bool operator==(const Style&) const = default;
    };

    // Width of the text in pixels, with the advances of its glyphs (kerning
    // applied where the face has it), as a fractional value.
    static double StringWidth(const std::string& utf8, const Style& style);
    // Distance from the top of a line to its baseline: the face's ascent
    // rounded up to whole pixels.
    static double Ascent(const Style& style);
    // Ascent + descent + line gap, to the nearest pixel: the distance between
    // two baselines.
    static double LineHeight(const Style& style);

    // Draws the text with its left end at x and its baseline at y, with
    // antialiasing; each glyph lands on the whole pixel nearest its place.
    // Into the colour plane (mask == false) the colour is blended by glyph
    // coverage; into the mask plane (mask == true) the colour's grey level
    // (GreyOf) is blended into the mask. Clipped to the picture; a mask plane
    // is created when drawing into it and the picture has none.
    static void Draw(Picture& target, bool mask, const std::string& utf8, double x, double y,
                     uint32_t colour, const Style& style);

    // The text as Draw draws it into a colour plane at (x, y), drawn once
    // into planes of its own and kept with the few texts drawn so last, so
    // that a frame that draws it again and again (a name under a blinking
    // caret) only blends it in; nullptr where it is not kept: no font
    // module, no ink, an underline, too long a text or too large an ink
    // box. Valid until the next call.
    static const KeptText* Kept(const std::string& text, double x, double y, uint32_t colour,
                                const Style& style);

    // The embedding levels of the Unicode bidirectional algorithm for one
    // paragraph of `count` characters laid out left to right: even levels
    // run left to right, odd ones right to left. Whether any level is above
    // 0. A text without characters that turn the direction gets all 0 at
    // once, without allocating.
    static bool EmbeddingLevels(const char32_t* text, size_t count, uint8_t* levels);
    // Where the text may be cut without splitting a character as it is read
    // (a letter with its marks, an emoji sequence): starts[i] is true when
    // one begins at character i; starts has count + 1 entries, the last true.
    static void ClusterStarts(const char32_t* text, size_t count, std::vector<bool>& starts);
    // The same for a UTF-8 text: the byte offsets where each character as
    // it is read begins, then the text's length (one offset for "").
    static std::vector<size_t> ClusterOffsets(std::string_view utf8);
    // Whether an installed font is of the family by that name (letter case
    // aside), as fontconfig lists them; false where the font module cannot
    // be loaded. A family that is not installed is drawn in another.
    static bool HasFamily(const std::string& family);
};

}  // namespace platform
