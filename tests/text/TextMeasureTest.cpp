#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "platform/base/Numbers.h"

using namespace texttest;
using platform::Graphics;
using platform::Picture;

namespace {

// The system font's width of a text at the size the test fonts name.
double systemWidth(const std::string& text) {
    Picture p(4, 4);
    Graphics g = p.GetGraphics();
    g.TextFont = "DejaVu Sans";
    g.TextSize = 16;
    return g.StringWidth(text);
}

}  // namespace

class TextMeasureTest : public ::testing::Test {
protected:
    Picture canvas{10, 10};
    Graphics g = canvas.GetGraphics();
};

TEST_F(TextMeasureTest, WidthSubtractsPaddingAndMeasuresMissingCharactersWithTheSystemFont) {
    auto font = makeFont({{'A', makeGlyph(12, 20, 0)}, {'B', makeGlyph(12, 20, 0)}}, 2, 14);
    EXPECT_EQ(font.StringWidth(g, "AB"), 20);
    EXPECT_EQ(font.StringWidth(g, ""), 0);
    // A CR is measured like any other character: here with the system font.
    EXPECT_EQ(font.StringWidth(g, "A\rB"), platform::toInt(20 + systemWidth("\r")));
    // The font's own name and size count, not the context's.
    g.TextFont = "DejaVu Serif";
    g.TextSize = 40;
    g.ForeColor = 0x123456;
    g.Bold = false;
    // Characters without a glyph side by side measure as one run.
    EXPECT_EQ(font.StringWidth(g, "AxyB"), 20 + platform::toInt(systemWidth("xy")));
    EXPECT_EQ(g.TextFont, "DejaVu Serif");
    EXPECT_EQ(g.TextSize, 40);
    EXPECT_EQ(g.ForeColor, 0x123456u);
}

TEST_F(TextMeasureTest, TextHeightAndLineSpacing) {
    auto font = makeFont({{' ', makeGlyph(8, 24, 0)}, {'A', makeGlyph(12, 30, 0)}}, 4, 14);
    EXPECT_EQ(font.TextHeight(), 20);  // the first glyph less Padding
    EXPECT_EQ(font.LineSpacing(), 20);
    font.LineSpacing(28);
    EXPECT_EQ(font.LineSpacing(), 28);
    EXPECT_EQ(font.StringHeight(g, "A\rA", NoWrap), 28 + 20);
    font.LineSpacing(0);
    EXPECT_EQ(font.LineSpacing(), 20);
    font.LineSpacing(-3);
    EXPECT_EQ(font.LineSpacing(), -3);

    bitMapTextEnginev2 empty;
    EXPECT_EQ(empty.TextHeight(), 0);
    EXPECT_EQ(empty.LineSpacing(), 0);
    EXPECT_EQ(empty.StringHeight(g, "a\rb", 5), 0);
    EXPECT_EQ(empty.StringWidth(g, "ab"),
              platform::toInt(Picture(1, 1).GetGraphics().StringWidth("ab")));
}

TEST_F(TextMeasureTest, StringHeightCountsLineAdvances) {
    // Glyphs 10 wide and 20 high, no padding: advances of 10, lines of 20.
    auto font = makeFont(
        {{' ', makeGlyph(10, 20, 0)}, {'A', makeGlyph(10, 20, 0)}, {'W', makeGlyph(30, 20, 0)}}, 0,
        16);
    struct Case {
        const char* text;
        int32_t wrap;
        int32_t lines;
    };
    const Case cases[] = {
        {"", NoWrap, 1},        {"", 5, 1},
        {"A\r\nA", NoWrap, 3},  // CR then LF: two advances
        {"A\rA\nA", NoWrap, 3}, {"AAAAAAAA", NoWrap, 1},
        {"AAAAAAAA", -7, 1},                   // any negative width is no wrapping
        {"AA", 20, 2},                         // the second ends exactly at the width: a new line
        {"AA", 21, 1},          {"AA", 0, 3},  // width 0: every glyph advances, the first too
        {"W", 20, 2},  // too wide even at a line's start: an empty line first
        {"AA AA", 51, 1},       {"AA AA", 50, 2},  // the last glyph ends exactly at the width
        {"AA AA", 49, 2},                          // the word after the space does not fit
        {"AA AAA", 25, 4},  // the space does not fit, nor the word: an empty line; then A A | A
        {"AA ", 30, 1},     // a space at the end measures an empty word
        {"A A\rA", 100, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " @ " + std::to_string(c.wrap));
        EXPECT_EQ(font.StringHeight(g, c.text, c.wrap), c.lines * 20);
    }
}

TEST_F(TextMeasureTest, WordsAreMeasuredByFullWidths) {
    // Glyphs 14 wide with Padding 4 (advances 10), a space 10 wide (advance 6),
    // wrap 50: after "BB " the cursor stands at 26 and "BB" measures 28.
    auto font = makeFont({{' ', makeGlyph(10, 24, 0)}, {'B', makeGlyph(14, 24, 0)}}, 4, 16);
    EXPECT_EQ(font.StringWidth(g, "BB BB"), 46);
    EXPECT_EQ(font.StringHeight(g, "BB BB", 50), 2 * 20);
    EXPECT_EQ(font.StringHeight(g, "BB BB", 54), 20);
}

TEST_F(TextMeasureTest, MissingCharactersWrapByTheirSystemWidth) {
    auto font = makeFont({{'A', makeGlyph(10, 20, 0)}}, 0, 16);
    const double x = systemWidth("x");
    ASSERT_GT(x, 2);
    EXPECT_EQ(font.StringHeight(g, "xx", 1000), 20);
    // A wrap width below one character: each one starts a line.
    EXPECT_EQ(font.StringHeight(g, "xx", platform::toInt(x) - 1), 3 * 20);
    // Without a space glyph the space advances by the system font's space.
    const int32_t space = platform::toInt(systemWidth(" "));
    EXPECT_EQ(font.StringHeight(g, "A AA", 10 + space + 21), 20);
    EXPECT_EQ(font.StringHeight(g, "A AA", 10 + space + 19), 40);
}
