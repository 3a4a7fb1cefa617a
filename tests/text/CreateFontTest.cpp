/*
 * Tests building a bitmap font from a system font with CreateFont. created makes one from DejaVu
 * Sans with a given style code, padding and size, and sameGlyphs compares two fonts glyph by glyph
 * on size and mask bytes. The tests check the character range and the metrics against a Graphics
 * set to the same font. They also check that padding widens every picture without changing
 * measurement, how style codes pick faces, and that AddCreatedGlyphs appends pictures made the
 * same way.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "TextTestSupport.h"
#include "platform/base/Numbers.h"
#include "platform/base/Text.h"

using namespace texttest;
using platform::Graphics;
using platform::Picture;

namespace {

// Two fonts count as equal only when glyph counts, sizes and every mask byte match; colour pixels
// are not compared, so only shapes are tested.
bool sameGlyphs(const bitMapTextEnginev2& a, const bitMapTextEnginev2& b) {
    if (a.Glymphs.size() != b.Glymphs.size()) return false;
    for (size_t i = 0; i < a.Glymphs.size(); ++i) {
        const Picture& x = *a.Glymphs[i];
        const Picture& y = *b.Glymphs[i];
        if (x.Width() != y.Width() || x.Height() != y.Height()) return false;
        // The mask holds one byte per pixel, so width * height bytes cover it.
        if (std::memcmp(x.MaskPixels(), y.MaskPixels(), size_t(x.Width()) * size_t(x.Height())) !=
            0) {
            return false;
        }
    }
    return true;
}

bitMapTextEnginev2 created(int32_t style, int32_t padding, int32_t size = 16) {
    bitMapTextEnginev2 font;
    font.CreateFont("DejaVu Sans", size, style, false, padding);
    return font;
}

}  // namespace

TEST(CreateFontTest, MakesTheLatinOneCharactersWithTheirMetrics) {
    const bitMapTextEnginev2 font = created(0, 2);
    // A padding argument of 2 is stored as 4, the margin of both sides together; each picture
    // grows by 4 in width and height.
    EXPECT_EQ(font.Padding, 4);
    // Codes 32 to 255 inclusive give 255 - 32 + 1 = 224 glyphs.
    EXPECT_EQ(font.Glymphs.size(), 224u);
    std::vector<std::string> expected;
    for (char32_t c = 32; c <= 255; ++c)
        expected.push_back(platform::ToUtf8(c));
    EXPECT_EQ(font.AvailableGlymphs(), expected);
    EXPECT_EQ(font.FontName(), "DejaVu Sans");
    EXPECT_EQ(font.FontSize(), 16);
    EXPECT_EQ(font.TextStyle(), 0);

    Picture p(10, 10);
    Graphics g = p.GetGraphics();
    g.TextFont = "DejaVu Sans";
    g.TextSize = 16;
    EXPECT_EQ(font.TextAscent(), platform::toInt(g.TextAscent()));
    // The line height is the system font's, taken from the space.
    EXPECT_EQ(font.TextHeight(), platform::toInt(g.TextHeight() + 4) - 4);
    // A glyph picture is as wide as the system string width plus the 4 pixels of padding, rounded.
    EXPECT_EQ(font.Glymph("W")->Width(), platform::toInt(g.StringWidth("W") + 4));

    // Black characters on a transparent ground.
    const auto m = font.Glymph("M");
    int opaque = 0;
    for (int y = 0; y < m->Height(); ++y) {
        for (int x = 0; x < m->Width(); ++x) {
            EXPECT_EQ(m->Pixel(x, y), 0u);
            // A mask value of 0 is opaque and 255 is transparent. More than 20 opaque pixels show
            // that M was actually drawn.
            opaque += m->MaskValue(x, y) == 0;
        }
    }
    EXPECT_GT(opaque, 20);
    // The corner lies in the padding, so it must be transparent.
    EXPECT_EQ(m->MaskValue(0, 0), 255);
}

TEST(CreateFontTest, PaddingAddsATransparentMarginAndMeasuresTheSame) {
    const bitMapTextEnginev2 bare = created(0, 0);
    const bitMapTextEnginev2 padded = created(0, 2);
    EXPECT_EQ(bare.Padding, 0);
    // The space is included so a glyph with no ink is still checked for its margin.
    for (const char* ch : {"A", "g", "\xC3\xA9", " "}) {
        SCOPED_TRACE(ch);
        const Picture& b = *bare.Glymph(ch);
        const Picture& p = *padded.Glymph(ch);
        EXPECT_EQ(p.Width(), b.Width() + 4);
        EXPECT_EQ(p.Height(), b.Height() + 4);
        // The character starts two pixels in; the margin is transparent.
        for (int y = 0; y < b.Height(); ++y) {
            for (int x = 0; x < b.Width(); ++x)
                ASSERT_EQ(p.MaskValue(x + 2, y + 2), b.MaskValue(x, y));
        }
        for (int x = 0; x < p.Width(); ++x)
            EXPECT_EQ(p.MaskValue(x, 0), 255);
    }
    Picture canvas(10, 10);
    Graphics g = canvas.GetGraphics();
    // StringWidth ignores the padding, so the padded and bare fonts measure text alike.
    EXPECT_EQ(padded.StringWidth(g, "Sortomatica 1,234"), bare.StringWidth(g, "Sortomatica 1,234"));
    EXPECT_EQ(padded.TextHeight(), bare.TextHeight());
}

TEST(CreateFontTest, StyleCodes) {
    const bitMapTextEnginev2 plain = created(0, 1, 14);
    const bitMapTextEnginev2 italicUnderlined = created(6, 1, 14);
    const bitMapTextEnginev2 above = created(8, 1, 14);
    const bitMapTextEnginev2 negative = created(-1, 1, 14);
    const bitMapTextEnginev2 bold = created(1, 1, 14);
    // From the names and cases, 1 is bold, 4 adds the underline (5 against 1) and 6 is italic with
    // underline.
    const bitMapTextEnginev2 boldUnderlined = created(5, 1, 14);
    EXPECT_FALSE(sameGlyphs(plain, italicUnderlined));
    EXPECT_TRUE(sameGlyphs(above, italicUnderlined));  // above 7: italic and underlined, not bold
    EXPECT_TRUE(sameGlyphs(negative, plain));          // negative: none
    EXPECT_FALSE(sameGlyphs(bold, boldUnderlined));
    EXPECT_FALSE(sameGlyphs(bold, plain));
    // TextStyle keeps the code as it was passed, even when the code is drawn as another style.
    EXPECT_EQ(above.TextStyle(), 8);
    EXPECT_EQ(negative.TextStyle(), -1);
    // The ascent is the plain face's whatever the style.
    EXPECT_EQ(bold.TextAscent(), plain.TextAscent());
}

TEST(CreateFontTest, AddedGlyphsFollowTheSameRecipe) {
    bitMapTextEnginev2 font = created(0, 2);
    // This adds code 0x20AC and a second 'A'. Two pictures are appended (224 to 226) but only one
    // new name (225), because 'A' already had one.
    font.AddCreatedGlyphs({0x20AC, U'A'}, false);
    EXPECT_EQ(font.Glymphs.size(), 226u);
    EXPECT_EQ(font.AvailableGlymphs().size(), 225u);
    const auto euro = font.Glymph("\xE2\x82\xAC");
    ASSERT_TRUE(euro);
    EXPECT_EQ(euro->Height(), font.Glymph("A")->Height());
    // "A" now maps to its new picture, identical to the first.
    EXPECT_EQ(font.Glymph("A"), font.Glymphs.back());
    // The byte count uses the euro's height, equal to A's by the check above, times the new A's
    // width.
    EXPECT_EQ(std::memcmp(font.Glymphs.back()->MaskPixels(), font.Glymphs['A' - 32]->MaskPixels(),
                          size_t(euro->Height()) * size_t(font.Glymphs.back()->Width())),
              0);
}
