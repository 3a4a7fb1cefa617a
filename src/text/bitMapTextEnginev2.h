#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/CountedObject.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/system/FolderItem.h"
#include "text/CharacterMap.h"

// The wrap width that turns word wrapping off; any negative width does the same.
constexpr int32_t NoWrap = -1;

// A bitmap font: one ready-made picture (a glyph) per character it carries, a
// map from character codes to those pictures, and the few metrics text layout
// needs. Looking a character up goes through a table indexed by the code
// point for the first 256 codes (made again whenever the map changes), and
// through the map for the rest. Glyphs keep their own colours, so a font
// draws in the colours baked into it.
//
// A character the font lacks is first looked up by its compatibility form
// ("￥" is drawn with the font's "¥"). What is still missing is drawn by the
// system font under the font's name: each stretch of such characters as one
// run, shaped as its script is written (joined Arabic, Devanagari conjuncts,
// emoji sequences), in the font's ink colour, with capitals as tall as the
// font's own and on its baseline, standing as far from the glyphs beside it
// as two glyphs stand apart. A line's glyphs and runs take the order the
// Unicode bidirectional algorithm gives them in a left-to-right line: a
// right-to-left name reads from the right, and glyphs of characters that
// have a mirror image (brackets) show it inside right-to-left text.
//
// Texts are laid out from a left edge and the baseline of the first line; lines
// break at CR and at LF (CR followed by LF breaks twice). Nothing here aligns or
// clips: callers centre with StringWidth and size panels with TextHeight and
// StringHeight.
class bitMapTextEnginev2 : public platform::CountedObject {
public:
    // Which characters the font carries: code point -> index into Glymphs.
    // Absent until a font file is read or a font is created; absent counts as empty.
    std::optional<CharacterMap> Characters;
    // An error code nothing sets; stays 0.
    int32_t Error = 0;
    // The text of the last failure of loadFont; empty when nothing failed.
    std::string ErrorMessage;
    // The glyph pictures in the order they were added, each with its mask.
    std::vector<platform::PicturePtr> Glymphs;
    // The system font the glyphs were made from (used for characters without a glyph).
    std::string IntCurrentFontName;
    // Distance from the top of a line to its baseline, in pixels.
    int32_t IntCurrentTextAscent = 0;
    // Point size of that system font.
    int32_t IntCurrentTextSize = 0;
    // Style code of the glyphs (0 plain, 1 bold, 2 italic, 3 underline, 4 bold italic,
    // 5 bold underline, 6 italic underline, 7 all three); kept and reported only.
    int32_t IntCurrentTextStyle = 0;
    // Colour of characters without a glyph, for a font that has no ink
    // colour of its own.
    uint32_t TextColor = 0x000000;
    // The main colour of the glyphs' ink (the colour deep inside the strokes
    // of the letters and digits), found when a font file is read; characters
    // without a glyph are drawn in it. Absent: TextColor serves.
    std::optional<uint32_t> InkColor;
    // Transparent pixels every glyph carries around its character, both sides together.
    int32_t Padding = 0;
    // Line advance set through LineSpacing; 0 means TextHeight serves.
    int32_t IntLineSpacing = 0;

    // An empty font: no characters, every text drawn with the system font.
    bitMapTextEnginev2() = default;
    // A font read from a font file. A file that cannot be read leaves a usable
    // font that draws everything with the system font (see ErrorMessage).
    explicit bitMapTextEnginev2(const platform::FolderItem& f);

    std::string FontName() const { return IntCurrentFontName; }
    int32_t FontSize() const { return IntCurrentTextSize; }
    int32_t TextAscent() const { return IntCurrentTextAscent; }
    int32_t TextStyle() const { return IntCurrentTextStyle; }
    // The line advance: the value set, or TextHeight when none (0) was set.
    int32_t LineSpacing() const;
    void LineSpacing(int32_t value) { IntLineSpacing = value; }

    // One string per carried character, in code order.
    std::vector<std::string> AvailableGlymphs() const;
    // The glyph of the first character of ch (the font's own picture), or nullptr.
    platform::PicturePtr Glymph(const std::string& ch) const;
    // Replaces the glyph of the first character of ch; a character the font does
    // not carry is not added.
    void Glymph(const std::string& ch, platform::PicturePtr picture);

    // Renders the glyphs of the code points 32 to 255 from a system font: black
    // characters on a transparent ground with `padding` transparent pixels on each
    // side. oldRenderer is handed to the drawing context.
    void CreateFont(const std::string& name, int32_t size, int32_t style, bool oldRenderer,
                    int32_t padding);
    // Renders glyphs for more characters the same way, from the font's own name,
    // size, style and padding (for fonts made with CreateFont).
    void AddCreatedGlyphs(const std::vector<char32_t>& codePoints, bool oldRenderer);

    // Reads a font file; true when it gave a glyph table and an atlas and the
    // glyphs were built. On failure ErrorMessage says why.
    bool loadFont(const platform::FolderItem& f);
    // The same from the bytes of a font file already in memory; `path` only
    // names the file in messages.
    bool loadFontFrom(platform::BinaryInputStream& in, const std::string& path);
    // Writes the font as a font file; a file that cannot be written is left alone.
    void saveFont(const platform::FolderItem& f) const;
    // The bytes saveFont writes (empty when the atlas cannot be encoded).
    std::string FontFileBytes() const;

    // Width of the text on one line (CR and LF measured like any character).
    int32_t StringWidth(platform::Graphics& g, const std::string& text) const;
    // The text as it fits a place `width` pixels wide when drawn on one line,
    // its glyphs' margins included: the text itself when it fits, else as
    // much of its beginning as fits with "…" after it (never cutting a
    // letter from its marks), or "" when not even "…" fits. Either stands
    // apart from what is drawn beside it (platform::Isolated), in its own
    // direction, the same wherever it is drawn: "…" ends a right-to-left
    // name at its left, and follows the letters it was cut in (the Latin
    // end of a name that starts right to left). What the system font does
    // not draw (what joins past the limit in a row) is left out, and a text
    // however long is measured no further than its first few thousand
    // characters: past them it does not fit.
    std::string CutToWidth(platform::Graphics& g, const std::string& text, int32_t width) const;
    // The same from the end: the text itself when it fits, else "…" and as
    // much of the text's end as fits, set apart.
    std::string CutToWidthFromStart(platform::Graphics& g, const std::string& text,
                                    int32_t width) const;
    // How far right of the left edge a caret after the text's last character
    // stands on one line: the text's width, or, where the text ends inside
    // right-to-left writing, the left end of that writing's last character.
    int32_t CaretOffset(platform::Graphics& g, const std::string& text) const;
    // Height of one line: the first glyph's height less Padding, 0 without glyphs.
    int32_t TextHeight() const;
    // Height of the text with its line breaks and, for wrapWidth >= 0, wrapped at
    // that width: line advances times LineSpacing plus one TextHeight.
    int32_t StringHeight(platform::Graphics& g, const std::string& text, int32_t wrapWidth) const;

    // Draws the text with its first line's baseline at y and every line starting at x,
    // wrapping words at wrapWidth unless it is negative. The last argument is unused.
    void DrawString(platform::Graphics& g, const std::string& text, int32_t x, int32_t y,
                    int32_t wrapWidth, int32_t ignored = 0) const;
    // The text in a new picture with a mask, StringWidth (or wrapWidth) wide and
    // StringHeight (at least TextHeight) high; nullptr when that size is empty.
    platform::PicturePtr asPicture(const std::string& text, int32_t wrapWidth) const;

private:
    // The codes below this are looked up in the quick table.
    static constexpr char32_t kQuickCodes = 256;
    // The glyph index of every code below kQuickCodes (-1 for none), as the
    // map stood when its stamp was `stamp` (0: not made yet).
    struct QuickGlyphs {
        uint64_t stamp = 0;
        std::array<int32_t, kQuickCodes> index{};
    };

    // The index into Glymphs of a character's glyph, or -1 when the font
    // does not carry it (or its index points at no picture).
    int32_t glyphIndex(char32_t codePoint) const;
    // The glyph of a character, or nullptr when the font does not carry it.
    const platform::Picture* glyphOf(char32_t codePoint) const;
    struct Piece;
    struct LayoutRules;
    class LayoutSink;
    class Layout;
    // The pen advance of a space while wrapping: the space glyph's width less
    // Padding, or the system font's space.
    int64_t spaceWidth(platform::Graphics& g) const;
    // The glyphs that stand for a character the font lacks: those of its
    // compatibility form when the font has every character of it; none
    // otherwise. Kept from call to call.
    const std::vector<int32_t>& compatibleGlyphs(char32_t codePoint) const;
    // How tall the capital "H" of the glyphs stands (rows of its ink more
    // than half opaque); 0 without an "H".
    double capitalHeight() const;
    // The one layout walk of a text: lines break at CR and LF and wrap by the
    // rules; the sink places each glyph and each run of characters without
    // one. The top of the last line.
    int64_t layOut(platform::Graphics& g, const std::vector<char32_t>& text,
                   const LayoutRules& rules, LayoutSink& sink) const;
    // The text cut at the end (or, fromStart, at the start) to fit `width`
    // with "…" where it was cut; see CutToWidth.
    std::string cut(platform::Graphics& g, const std::string& text, int32_t width,
                    bool fromStart) const;
    // The direction mark that gives the "…" of a cut text (isolated, the
    // "…" its last character but the isolate's ends) the direction of the
    // letter before it, where the text holds writing of both directions; 0
    // where the "…" takes the text's own direction anyway.
    static char32_t ellipsisDirection(const std::string& kept);
    // Renders one created glyph into Glymphs and maps the character to it.
    void appendCreatedGlyph(platform::Graphics& measure, char32_t codePoint, int32_t padding,
                            bool oldRenderer);
    // Fills in the header fields from an "hddr" payload, as far as the payload goes.
    void readHeader(std::string_view payload, double version);
    // Cuts the atlas into glyphs by the table; replaces Characters.
    void buildGlyphs(std::string_view table, const platform::Picture& atlas);

    // Made on the first look-up after the map changed.
    mutable QuickGlyphs quick_;
    // The glyphs of the compatibility forms looked up so far, and the map's
    // stamp they were found under.
    mutable std::unordered_map<char32_t, std::vector<int32_t>> compatible_;
    mutable uint64_t compatibleStamp_ = 0;
    // The capital height, and the map's stamp it was measured under (0: not yet).
    mutable double capitalHeight_ = 0;
    mutable uint64_t capitalStamp_ = 0;
};
