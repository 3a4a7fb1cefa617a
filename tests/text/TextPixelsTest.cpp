// Drawing text looks its glyphs up in a table indexed by code point and
// blends narrow glyph rows several pixels at a time. Both must give exactly
// the pixels of the plain way: each glyph found in the character map and
// laid over the target pixel by pixel. And the table must follow every
// change of the map.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "platform/base/Numbers.h"
#include "platform/base/Text.h"
#include "platform/graphics/BlendRows.h"

using namespace texttest;
using platform::Graphics;
using platform::Picture;

namespace {

// A target full of random colours, so that every partly transparent glyph
// pixel shows how it was blended.
void fillWithNoise(Picture& p, uint32_t seed) {
    std::mt19937 random(seed);
    for (int i = 0; i < p.Width() * p.Height(); ++i) {
        p.Pixels()[i] = random() & 0xFFFFFFu;
    }
}

// One line of glyphs the plain way: each glyph through the character map,
// its top at the baseline less the ascent and half the padding, each pixel
// blended on its own, whatever falls outside the target left out.
void drawThePlainWay(const bitMapTextEnginev2& font, const std::string& text, int x, int y,
                     Picture& target) {
    int64_t cursor = x;
    const int64_t top = platform::toInt(double(y) - (font.TextAscent() + font.Padding / 2.0));
    for (char32_t c : platform::CodePoints(text)) {
        const auto it = font.Characters->find(int32_t(c));
        ASSERT_NE(it, font.Characters->end());
        const Picture& glyph = *font.Glymphs[size_t(it->second)];
        for (int gy = 0; gy < glyph.Height(); ++gy) {
            for (int gx = 0; gx < glyph.Width(); ++gx) {
                const int64_t tx = cursor + gx, ty = top + gy;
                if (tx < 0 || ty < 0 || tx >= target.Width() || ty >= target.Height()) continue;
                const uint32_t s = glyph.Pixel(gx, gy);
                const uint8_t m = glyph.MaskValue(gx, gy);
                uint32_t* d = target.Pixels() + ty * target.Width() + tx;
                platform::BlendMaskedRowAs(platform::BlendForm::Plain, d, &s, &m, 1);
            }
        }
        cursor += glyph.Width() - font.Padding;
    }
}

// The characters of a text that the font carries.
std::string carried(const bitMapTextEnginev2& font, const std::string& text) {
    std::string out;
    for (char32_t c : platform::CodePoints(text)) {
        if (font.Glymph(platform::ToUtf8(c))) out += platform::ToUtf8(c);
    }
    return out;
}

}  // namespace

// The game's five fonts (glyphs 4 to 40 pixels wide, coloured, with soft
// edges) and one made from the system font as the benchmark makes it, on a
// table of texts: digits, letters, Latin-1 letters of two UTF-8 bytes, and
// signs beyond the table (the euro sign, the right quote) found in the map.
// Each text at places inside the target and cut by each of its edges, so
// that glyph rows of every width from one pixel up are blended.
TEST(TextPixelsTest, DrawingGivesThePixelsOfThePlainWay) {
    std::vector<bitMapTextEnginev2> fonts;
    for (const char* file : {"scoreText.pwff", "mainTextSmall.pwff", "mainText22pt.pwff",
                             "buttonFont20.pwff", "formHandwriting.pwff"}) {
        fonts.emplace_back();
        ASSERT_TRUE(fonts.back().loadFont(fontsFolder().Child(file))) << file;
    }
    fonts.emplace_back();
    fonts.back().CreateFont("DejaVu Sans", 13, 0, false, 2);
    fonts.back().AddCreatedGlyphs({U'\u20AC', U'\u2019'}, false);

    const std::string texts[] = {
        "0123456789",
        "Sortomatica: 1,234 items recycled today, goal 2,000 - well done!",
        "M\xC3\xBCll \xC3\xBC"
        "ber \xC2\xA3"
        "25, \xC2\xBD Tag frei; \xC3\x80\xC3\x89\xC3\x8E\xC3\x95 "
        "\xC3\xA0\xC3\xA9\xC3\xAE\xC3\xB5\xC3\x9F",
        "\xE2\x82\xAC 12 \xC2\xB1 3 We didn\xE2\x80\x99t reach it",
        "il.,:;!|' WMQ@",
    };
    constexpr int kW = 300, kH = 90;
    // Inside; cut at the left, the right, the top and the bottom.
    const int places[][2] = {{7, 50}, {-13, 40}, {200, 45}, {3, 9}, {11, 88}};

    uint32_t seed = 1;
    for (const bitMapTextEnginev2& font : fonts) {
        SCOPED_TRACE(font.FontName() + " " + std::to_string(font.FontSize()));
        for (const std::string& text : texts) {
            const std::string line = carried(font, text);
            ASSERT_FALSE(line.empty()) << text;
            for (const auto& at : places) {
                Picture drawn(kW, kH), plain(kW, kH);
                fillWithNoise(drawn, seed);
                fillWithNoise(plain, seed);
                ++seed;
                Graphics g = drawn.GetGraphics();
                font.DrawString(g, line, at[0], at[1], NoWrap);
                drawThePlainWay(font, line, at[0], at[1], plain);
                ASSERT_EQ(differingPixels(drawn, plain), 0)
                    << "\"" << line << "\" at " << at[0] << "," << at[1];
            }
        }
    }
}

// The table is made from the map on the first look-up and made again after
// every change of the map, however the map is changed.
TEST(TextPixelsTest, TheGlyphTableFollowsEveryChangeOfTheMap) {
    auto red = makeGlyph(4, 5, 0xFF0000);
    auto blue = makeGlyph(4, 5, 0x0000FF);
    auto font = makeFont({{'a', red}, {'b', blue}, {U'\u20AC', blue}}, 0, 5);
    const auto colourOf = [&](const std::string& text) {
        Picture p(10, 10);
        Graphics g = p.GetGraphics();
        font.DrawString(g, text, 0, 5, NoWrap);
        return p.Pixel(1, 1);
    };
    EXPECT_EQ(colourOf("a"), 0xFF0000u);
    EXPECT_EQ(colourOf("\xE2\x82\xAC"), 0x0000FFu);

    (*font.Characters)['a'] = 1;
    EXPECT_EQ(colourOf("a"), 0x0000FFu);
    font.Characters->erase('a');
    EXPECT_FALSE(font.Glymph("a"));
    font.Characters->insert_or_assign('a', 0);
    EXPECT_EQ(colourOf("a"), 0xFF0000u);

    // A new map in place of the old one, and a copy of the font.
    font.Characters = CharacterMap::Map{{'a', 1}};
    EXPECT_EQ(colourOf("a"), 0x0000FFu);
    EXPECT_FALSE(font.Glymph("b"));
    bitMapTextEnginev2 copy = font;
    (*copy.Characters)['a'] = 0;
    EXPECT_EQ(copy.Glymph("a"), red);
    EXPECT_EQ(font.Glymph("a"), blue);

    // No map at all, and an index that points at no picture.
    font.Characters.reset();
    EXPECT_FALSE(font.Glymph("a"));
    font.Characters.emplace();
    (*font.Characters)['a'] = 7;
    EXPECT_FALSE(font.Glymph("a"));
}
