#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "platform/base/Numbers.h"

using namespace texttest;
using platform::Graphics;
using platform::Picture;

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kWhite = 0xFFFFFF;

// Whether any pixel of the colour lies in [x0, x1) x [y0, y1).
bool hasColour(const Picture& p, uint32_t colour, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (p.Pixel(x, y) == colour) return true;
        }
    }
    return false;
}

// The first row, from the top, that holds a pixel other than white.
int firstInkedRow(const Picture& p) {
    for (int y = 0; y < p.Height(); ++y) {
        for (int x = 0; x < p.Width(); ++x) {
            if (p.Pixel(x, y) != kWhite) return y;
        }
    }
    return -1;
}

bool samePixels(const Picture& a, const Picture& b) {
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
        }
    }
    return true;
}

}  // namespace

class TextDrawTest : public ::testing::Test {
protected:
    Picture canvas{200, 200};
    Graphics g = canvas.GetGraphics();
};

TEST_F(TextDrawTest, GlyphTopsLieAscentAndHalfThePaddingAboveTheBaseline) {
    // TextAscent 16, Padding 4, y = 100: tops at 82; the next glyph 10 further right.
    auto font = makeFont({{'A', makeGlyph(14, 24, kRed)}}, 4, 16);
    font.DrawString(g, "AA", 10, 100, NoWrap);
    EXPECT_EQ(firstInkedRow(canvas), 82);
    EXPECT_EQ(canvas.Pixel(10, 82), kRed);
    EXPECT_EQ(canvas.Pixel(9, 82), kWhite);
    EXPECT_EQ(canvas.Pixel(33, 105), kRed);  // the second glyph reaches x 20 + 13
    EXPECT_EQ(canvas.Pixel(34, 105), kWhite);

    // An odd Padding leaves half a pixel, which the conversion truncates.
    Picture odd(200, 200);
    Graphics og = odd.GetGraphics();
    auto font5 = makeFont({{'A', makeGlyph(14, 24, kRed)}}, 5, 16);
    font5.DrawString(og, "A", 10, 100, NoWrap);
    EXPECT_EQ(firstInkedRow(odd), platform::toInt(100 - 18.5));
}

TEST_F(TextDrawTest, MissingCharacterBaselineAndColour) {
    // On the glyphs' baseline (line top + TextAscent + half the Padding),
    // its pen half the Padding in, where a glyph's character starts; in
    // TextColor for a font with no ink colour of its own.
    for (const int32_t padding : {4, 0}) {
        SCOPED_TRACE(padding);
        auto font = makeFont({{'A', makeGlyph(14, 24, kRed)}}, padding, 16);
        font.TextColor = 0xC03020;
        Picture drawn(120, 140), reference(120, 140);
        Graphics dg = drawn.GetGraphics();
        font.DrawString(dg, "x", 10, 100, NoWrap);

        Graphics rg = reference.GetGraphics();
        rg.TextFont = "DejaVu Sans";
        rg.TextSize = 16;
        rg.ForeColor = 0xC03020;
        rg.DrawString("x", 10 + padding / 2, 100);
        EXPECT_TRUE(hasColour(reference, 0xC03020, 0, 0, 120, 140));
        EXPECT_TRUE(samePixels(drawn, reference));
        // The context gets its own settings back.
        EXPECT_EQ(dg.TextSize, 12);
        EXPECT_EQ(dg.ForeColor, 0u);
    }
}

TEST_F(TextDrawTest, LineBreaksAndTheStrictWrapTest) {
    // Advances of 10, lines of 20, ascent 16: at y 50 the first line's top is 34.
    auto font = makeFont({{' ', makeGlyph(10, 20, kGreen)},
                          {'A', makeGlyph(10, 20, kRed)},
                          {'B', makeGlyph(10, 20, kBlue)},
                          {'W', makeGlyph(30, 20, kBlue)}},
                         0, 16);
    struct Case {
        const char* text;
        int32_t wrap;
        int bx, by;  // where the blue glyph lands
    };
    const Case cases[] = {
        {"AB", 20, 15, 34},         // ends exactly at x + wrap: stays on the line
        {"AB", 19, 5, 54},          // one pixel more: the next line
        {"A\r\nB", NoWrap, 5, 74},  // CR then LF: two lines down, back at x
        {"A B", NoWrap, 25, 34},
        {"W", 20, 5, 54},  // too wide even at the start: an empty line first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " @ " + std::to_string(c.wrap));
        Picture p(100, 120);
        Graphics pg = p.GetGraphics();
        font.DrawString(pg, c.text, 5, 50, c.wrap);
        EXPECT_EQ(p.Pixel(c.bx, c.by), kBlue);
        EXPECT_NE(p.Pixel(c.bx - 1, c.by), kBlue);
        EXPECT_FALSE(hasColour(p, kBlue, 0, 0, 100, c.by));
    }
    // Measuring breaks where drawing does not: two lines measured, one drawn.
    EXPECT_EQ(font.StringHeight(g, "AB", 20), 40);
}

TEST_F(TextDrawTest, SpacesAreNotDrawnWhileWrapping) {
    auto font = makeFont({{' ', makeGlyph(10, 20, kGreen)}, {'A', makeGlyph(10, 20, kRed)}}, 0, 16);
    Picture wrapped(100, 60), plain(100, 60);
    Graphics wg = wrapped.GetGraphics();
    Graphics pg = plain.GetGraphics();
    font.DrawString(wg, "A A", 0, 20, 1000);
    font.DrawString(pg, "A A", 0, 20, NoWrap);
    EXPECT_FALSE(hasColour(wrapped, kGreen, 0, 0, 100, 60));
    EXPECT_EQ(wrapped.Pixel(25, 10), kRed);
    EXPECT_EQ(plain.Pixel(15, 10), kGreen);
    EXPECT_EQ(plain.Pixel(25, 10), kRed);
}

TEST_F(TextDrawTest, WordThatFitsByAdvancesButNotByFullWidthsMovesDown) {
    // Glyphs 14 wide with 2-pixel margins (Padding 4, advances 10), a space of
    // advance 6: at wrap 50 the second word goes to the next line.
    auto font =
        makeFont({{' ', makeGlyph(10, 24, kGreen, 2)}, {'B', makeGlyph(14, 24, kBlue, 2)}}, 4, 16);
    font.DrawString(g, "BB BB", 0, 40, 50);
    // First line top 22, second 42; the second word starts at x 0 again.
    EXPECT_TRUE(hasColour(canvas, kBlue, 0, 24, 30, 44));
    EXPECT_FALSE(hasColour(canvas, kBlue, 30, 0, 200, 200));
    EXPECT_TRUE(hasColour(canvas, kBlue, 0, 46, 30, 64));
    EXPECT_FALSE(hasColour(canvas, kGreen, 0, 0, 200, 200));
}

TEST_F(TextDrawTest, AsPictureOfOneLineIsTheGlyphsSideBySide) {
    auto a = makeGlyph(10, 20, kRed, 0);
    auto b = makeGlyph(8, 20, kBlue, 0);
    b->SetMaskValue(3, 4, 128);
    b->SetMaskValue(0, 0, 255);
    auto font = makeFont({{'A', a}, {'B', b}}, 0, 16);
    const auto pic = font.asPicture("AB", NoWrap);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->Width(), font.StringWidth(g, "AB"));
    EXPECT_EQ(pic->Height(), font.TextHeight());
    EXPECT_EQ(pic->Pixel(0, 0), kRed);
    EXPECT_EQ(pic->MaskValue(0, 0), 0);
    EXPECT_EQ(pic->MaskValue(10, 0), 255);  // copied, not blended
    EXPECT_EQ(pic->Pixel(10, 0), kBlue);
    EXPECT_EQ(pic->MaskValue(13, 4), 128);
    EXPECT_EQ(pic->Pixel(17, 19), kBlue);
    // The font's glyphs stay as they were.
    EXPECT_EQ(b->MaskValue(3, 4), 128);

    EXPECT_FALSE(font.asPicture("", NoWrap));
}

TEST_F(TextDrawTest, AsPictureHoldsAPaddedTextWholeAsDrawStringLaysItOut) {
    // Padding 4: two pixels of margin around each glyph, where outlines and
    // light edges spill; glyphs advance by their width less 4, so each one's
    // margin lies over its neighbour.
    auto b = makeGlyph(14, 24, kBlue, 2);
    b->SetMaskValue(0, 10, 128);  // a soft edge over A's ink
    auto font = makeFont({{'A', makeGlyph(14, 24, kRed, 2)}, {'B', b}}, 4, 16);
    const auto pic = font.asPicture("AB", NoWrap);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->Width(), font.StringWidth(g, "AB") + 4);
    EXPECT_EQ(pic->Height(), font.TextHeight() + 4);
    // B's transparent margin leaves A's ink as it was; its soft edge blends.
    EXPECT_EQ(pic->Pixel(11, 10), kRed);
    EXPECT_EQ(pic->MaskValue(11, 10), 0);
    EXPECT_EQ(pic->MaskValue(10, 10), 0);
    EXPECT_NEAR(platform::RedOf(pic->Pixel(10, 10)), 128, 2);
    EXPECT_NEAR(platform::BlueOf(pic->Pixel(10, 10)), 127, 2);
    // The last glyph's ink, to its last column and row, is in the picture.
    EXPECT_EQ(pic->Pixel(21, 21), kBlue);
    EXPECT_EQ(pic->MaskValue(21, 21), 0);
    EXPECT_EQ(pic->MaskValue(22, 21), 255);
    EXPECT_EQ(pic->MaskValue(21, 22), 255);

    // The opaque pixels are the ink DrawString puts at the same place.
    Picture drawn(pic->Width(), pic->Height());
    Graphics dg = drawn.GetGraphics();
    font.DrawString(dg, "AB", 0, font.TextAscent() + 2, NoWrap);
    for (int y = 0; y < pic->Height(); ++y) {
        for (int x = 0; x < pic->Width(); ++x) {
            if (pic->MaskValue(x, y) == 0) {
                EXPECT_EQ(pic->Pixel(x, y), drawn.Pixel(x, y)) << x << ", " << y;
            } else if (pic->MaskValue(x, y) == 255) {
                EXPECT_EQ(drawn.Pixel(x, y), kWhite) << x << ", " << y;
            }
        }
    }
}

TEST_F(TextDrawTest, AsPictureWrapsAndBreaksLinesByTextHeight) {
    auto font = makeFont({{' ', makeGlyph(10, 20, kGreen)},
                          {'A', makeGlyph(10, 20, kRed)},
                          {'B', makeGlyph(10, 20, kBlue)}},
                         0, 16);
    font.LineSpacing(30);
    // A CR: one LineSpacing plus one TextHeight high; the second line TextHeight below.
    const auto twoLines = font.asPicture("A\rB", NoWrap);
    ASSERT_TRUE(twoLines);
    EXPECT_EQ(twoLines->Height(), 30 + 20);
    EXPECT_EQ(twoLines->Pixel(0, 20), kBlue);
    EXPECT_EQ(twoLines->MaskValue(0, 40), 255);

    // Narrower than the text: the picture takes the wrap width and the text wraps in it.
    const auto wrapped = font.asPicture("AB AB", 25);
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->Width(), 25);
    EXPECT_EQ(wrapped->Height(), font.StringHeight(g, "AB AB", 25));
    EXPECT_EQ(wrapped->Pixel(10, 0), kBlue);
    EXPECT_EQ(wrapped->Pixel(0, 20), kRed);
    EXPECT_EQ(wrapped->Pixel(10, 20), kBlue);
}

TEST_F(TextDrawTest, AsPictureDrawsMissingCharactersIntoTheMask) {
    auto font = makeFont({{'A', makeGlyph(10, 20, kRed)}}, 0, 16);
    font.TextColor = kBlue;
    const auto pic = font.asPicture("AH", NoWrap);
    ASSERT_TRUE(pic);
    int opaque = 0, blue = 0;
    for (int y = 0; y < pic->Height(); ++y) {
        for (int x = 10; x < pic->Width(); ++x) {
            opaque += pic->MaskValue(x, y) < 64;
            blue += pic->Pixel(x, y) == kBlue;
            // Only the strokes are opaque: the rest of the picture stays transparent.
            if (pic->Pixel(x, y) == kWhite) {
                EXPECT_EQ(pic->MaskValue(x, y), 255);
            }
        }
    }
    EXPECT_GT(opaque, 5);
    EXPECT_GT(blue, 5);
}
