/*
 * Implements a bitmap font's glyph lookup, metrics and glyph creation from a system font.
 * CreateFont and AddCreatedGlyphs render characters through appendCreatedGlyph, which appends a
 * picture to Glymphs and maps the code point to its index in Characters. glyphIndex is the single
 * lookup; glyphOf and both Glymph overloads go through it. It keeps a 256-entry cache that is
 * rebuilt whenever the map's stamp changes. Padding holds both sides of the created glyphs'
 * margin, so TextHeight and AddCreatedGlyphs recover the one-sided values from it.
 */
#include "text/bitMapTextEnginev2.h"

#include <algorithm>

#include "platform/base/Numbers.h"
#include "platform/base/Text.h"

using platform::Graphics;
using platform::Picture;
using platform::PicturePtr;

namespace {

// Bold, italic and underline of a style code; codes above 7 are italic and
// underlined, negative codes plain.
void applyStyle(Graphics& g, int32_t style) {
    // Rows are style codes 0 to 7; the columns are bold, italic and underline.
    static const bool kTable[8][3] = {
        {false, false, false}, {true, false, false}, {false, true, false}, {false, false, true},
        {true, true, false},   {true, false, true},  {false, true, true},  {true, true, true},
    };
    const bool* s = kTable[0];
    // Out-of-range codes are clamped: any code above 7 takes row 6, and a negative code keeps row
    // 0.
    if (style > 7) {
        s = kTable[6];
    } else if (style >= 0) {
        s = kTable[style];
    }
    g.Bold = s[0];
    g.Italic = s[1];
    g.Underline = s[2];
}

}  // namespace

bitMapTextEnginev2::bitMapTextEnginev2(const platform::FolderItem& f) {
    loadFont(f);
}

int32_t bitMapTextEnginev2::LineSpacing() const {
    return IntLineSpacing != 0 ? IntLineSpacing : TextHeight();
}

std::vector<std::string> bitMapTextEnginev2::AvailableGlymphs() const {
    std::vector<std::string> out;
    if (Characters) {
        for (const auto& entry : *Characters) {
            out.push_back(platform::ToUtf8(char32_t(entry.first)));
        }
    }
    return out;
}

PicturePtr bitMapTextEnginev2::Glymph(const std::string& ch) const {
    // Only the first code point of ch is decoded; the rest of the string is ignored.
    if (ch.empty()) return nullptr;
    size_t pos = 0;
    const int32_t index = glyphIndex(platform::DecodeUtf8(ch, pos));
    return index < 0 ? nullptr : Glymphs[size_t(index)];
}

void bitMapTextEnginev2::Glymph(const std::string& ch, PicturePtr picture) {
    if (ch.empty()) return;
    size_t pos = 0;
    const int32_t index = glyphIndex(platform::DecodeUtf8(ch, pos));
    // A character the map lacks leaves Glymphs unchanged; the new picture is simply dropped.
    if (index >= 0) {
        Glymphs[size_t(index)] = std::move(picture);
    }
}

int32_t bitMapTextEnginev2::glyphIndex(char32_t codePoint) const {
    if (!Characters) return -1;
    int32_t index = -1;
    if (codePoint < kQuickCodes) {
        // The cache is rebuilt from the map whenever the map's stamp differs from the one it was
        // built under.
        if (quick_.stamp != Characters->Stamp()) {
            quick_.index.fill(-1);
            // Starting at lower_bound(0) skips negative codes, and the loop stops at the first
            // code of 256 or more.
            for (auto it = Characters->lower_bound(0);
                 it != Characters->end() && it->first < int32_t(kQuickCodes); ++it) {
                quick_.index[size_t(it->first)] = it->second;
            }
            quick_.stamp = Characters->Stamp();
        }
        index = quick_.index[codePoint];
    } else {
        // Codes of 256 and above go straight to the map.
        const auto it = Characters->find(int32_t(codePoint));
        if (it != Characters->end()) index = it->second;
    }
    // An index that points past Glymphs is reported as -1, so callers may index Glymphs with any
    // other result.
    return index >= 0 && size_t(index) < Glymphs.size() ? index : -1;
}

const Picture* bitMapTextEnginev2::glyphOf(char32_t codePoint) const {
    const int32_t index = glyphIndex(codePoint);
    return index < 0 ? nullptr : Glymphs[size_t(index)].get();
}

int32_t bitMapTextEnginev2::TextHeight() const {
    if (Glymphs.empty() || !Glymphs.front()) return 0;
    return Glymphs.front()->Height() - Padding;
}

// ---------------------------------------------------------------------------
// Font creation

void bitMapTextEnginev2::CreateFont(const std::string& name, int32_t size, int32_t style,
                                    bool oldRenderer, int32_t padding) {
    // The scratch picture serves only to measure text; nothing is drawn into it.
    Picture scratch(10, 10);
    Graphics measure = scratch.GetGraphics();
    measure.TextFont = name;
    measure.TextSize = size;
    // The ascent is the plain face's, taken before the style is applied.
    const int32_t ascent = platform::toInt(measure.TextAscent());
    applyStyle(measure, style);

    // The map starts empty; the loop below fills it.
    Characters.emplace();
    // 224 characters, from 32 to 255.
    for (char32_t c = 32; c <= 255; ++c) {
        appendCreatedGlyph(measure, c, padding, oldRenderer);
    }
    IntCurrentFontName = name;
    IntCurrentTextSize = size;
    IntCurrentTextStyle = style;
    IntCurrentTextAscent = ascent;
    // Both sides of the margin are stored together; the 64-bit product and the clamp keep a huge
    // padding from overflowing.
    Padding = platform::clampToInt32(2 * int64_t(padding));
}

void bitMapTextEnginev2::AddCreatedGlyphs(const std::vector<char32_t>& codePoints,
                                          bool oldRenderer) {
    Picture scratch(10, 10);
    Graphics measure = scratch.GetGraphics();
    measure.TextFont = IntCurrentFontName;
    measure.TextSize = IntCurrentTextSize;
    applyStyle(measure, IntCurrentTextStyle);
    if (!Characters) Characters.emplace();
    for (char32_t c : codePoints) {
        // Padding / 2 recovers the per-side margin that CreateFont was given, for example 6 / 2 =
        // 3.
        appendCreatedGlyph(measure, c, Padding / 2, oldRenderer);
    }
}

void bitMapTextEnginev2::appendCreatedGlyph(Graphics& measure, char32_t codePoint, int32_t padding,
                                            bool oldRenderer) {
    const std::string ch = platform::ToUtf8(codePoint);
    // The margin is added on both sides: a character 10 wide with padding 3 gives a picture 16
    // wide.
    const int32_t width = platform::toInt(measure.StringWidth(ch) + 2.0 * padding);
    const int32_t height = platform::toInt(measure.TextHeight() + 2.0 * padding);
    // A character that measures empty gets neither a picture nor a map entry.
    if (width <= 0 || height <= 0) return;

    PicturePtr glyph = platform::NewPicture(width, height);
    {
        Graphics g = glyph->GetGraphics();
        g.ForeColor = 0x000000;
        // The colour plane is all black, so a created glyph's ink is black.
        g.FillRect(0, 0, width, height);
    }
    Graphics mask = glyph->MaskGraphics();
    mask.ForeColor = 0xFFFFFF;
    // White mask is 255, transparent. The string is then drawn in black (0, opaque), so the
    // character becomes the only ink.
    mask.FillRect(0, 0, width, height);
    mask.ForeColor = 0x000000;
    mask.UseOldRenderer = oldRenderer;
    mask.TextFont = measure.TextFont;
    mask.TextSize = measure.TextSize;
    mask.Bold = measure.Bold;
    mask.Italic = measure.Italic;
    mask.Underline = measure.Underline;
    // The baseline sits at the ascent plus the top margin.
    mask.DrawString(ch, padding, mask.TextAscent() + padding);

    // The map entry takes the new last index; a code that was already mapped now points here, and
    // its earlier picture stays in Glymphs.
    Glymphs.push_back(glyph);
    (*Characters)[int32_t(codePoint)] = int32_t(Glymphs.size() - 1);
}
