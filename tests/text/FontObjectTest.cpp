#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "platform/base/Numbers.h"

using namespace texttest;
using platform::Graphics;
using platform::Picture;

TEST(FontObjectTest, AFontWithoutAFileIsEmptyAndUsesTheSystemFont) {
    bitMapTextEnginev2 font;
    EXPECT_TRUE(font.AvailableGlymphs().empty());
    EXPECT_FALSE(font.Glymph("A"));
    EXPECT_EQ(font.TextHeight(), 0);
    EXPECT_EQ(font.TextAscent(), 0);
    EXPECT_EQ(font.LineSpacing(), 0);
    EXPECT_EQ(font.FontName(), "");
    EXPECT_EQ(font.FontSize(), 0);
    EXPECT_EQ(font.TextColor, 0u);
    EXPECT_EQ(font.Error, 0);
    Picture p(10, 10);
    Graphics g = p.GetGraphics();  // DejaVu Sans 12, the system font's defaults
    EXPECT_EQ(font.StringWidth(g, "W"), platform::toInt(g.StringWidth("W")));
    // Writing a glyph never adds a character.
    font.Glymph("A", makeGlyph(3, 3, 0));
    EXPECT_FALSE(font.Characters.has_value());
    EXPECT_TRUE(font.Glymphs.empty());
}

TEST(FontObjectTest, GlyphAccessorsTakeTheFirstCharacter) {
    auto a = makeGlyph(4, 4, 0xFF0000);
    auto b = makeGlyph(5, 4, 0x00FF00);
    auto font = makeFont({{'a', a}, {'b', b}}, 0, 3);
    (*font.Characters)[U'\u00E9'] = 0;  // "é" shares the picture of "a"

    EXPECT_EQ(font.Glymph("ab"), a);  // the very picture, and only the first character counts
    EXPECT_EQ(font.Glymph("\xC3\xA9"), a);
    EXPECT_FALSE(font.Glymph(""));
    EXPECT_FALSE(font.Glymph("c"));
    EXPECT_EQ(font.AvailableGlymphs(), (std::vector<std::string>{"a", "b", "\xC3\xA9"}));

    auto replacement = makeGlyph(6, 4, 0x0000FF);
    font.Glymph("\xC3\xA9xyz", replacement);
    EXPECT_EQ(font.Glymph("a"), replacement);  // every character sharing the index
    font.Glymph("c", makeGlyph(1, 1, 0));
    EXPECT_EQ(font.Glymphs.size(), 2u);
    EXPECT_EQ(font.Characters->size(), 3u);
}
