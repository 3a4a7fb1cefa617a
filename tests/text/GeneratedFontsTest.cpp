#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "TextTestSupport.h"
#include "platform/base/Text.h"
#include "platform/graphics/ImageFile.h"

using namespace texttest;
using platform::FolderItem;
using platform::Graphics;
using platform::Picture;

namespace {

// Where the test leaves its pictures for a person to look at: the folder
// SORTOMATICA_TEXT_SAMPLES names, else "text-samples" in the temporary folder.
FolderItem samplesFolder() {
    const char* env = std::getenv("SORTOMATICA_TEXT_SAMPLES");
    return env && *env ? FolderItem(env) : FolderItem::TemporaryFolder().Child("text-samples");
}

enum class Look { Bright, Engraved, Dark };

// The width of the pictures left to look at.
constexpr int kSampleWidth = 480;

struct Generated {
    const char* file;
    int minHeight, maxHeight;
    Look look;
    // The colour of the letters' ink (the fill of the bright font is graded).
    uint32_t ink;
};

const Generated kFonts[] = {
    {"scoreText.pwff", 18, 26, Look::Bright, 0},
    {"mainTextSmall.pwff", 12, 17, Look::Dark, 0x2B2B2B},
    {"mainText22pt.pwff", 22, 30, Look::Dark, 0x2B2B2B},
    {"buttonFont20.pwff", 18, 26, Look::Engraved, 0x2B3038},
    {"formHandwriting.pwff", 20, 28, Look::Dark, 0x1F2F5C},
};

// Counts the glyph's fairly opaque pixels that are dark and that are light.
void tally(const Picture& glyph, int& dark, int& light) {
    for (int y = 0; y < glyph.Height(); ++y) {
        for (int x = 0; x < glyph.Width(); ++x) {
            if (glyph.MaskValue(x, y) > 96) continue;
            const uint8_t grey = platform::GreyOf(glyph.Pixel(x, y));
            dark += grey < 90;
            light += grey > 180;
        }
    }
}

// The ink of a glyph: its pixels more than half opaque, in the glyph's own
// rows and columns.
struct Ink {
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    std::vector<std::pair<int, int>> pixels;
    int Height() const { return bottom - top + 1; }
};
Ink inkOf(const Picture& glyph) {
    Ink ink;
    for (int y = 0; y < glyph.Height(); ++y) {
        for (int x = 0; x < glyph.Width(); ++x) {
            if (glyph.MaskValue(x, y) >= 128) continue;
            ink.pixels.emplace_back(x, y);
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

// The ink of a character of the font; empty without a glyph.
Ink inkOf(const bitMapTextEnginev2& font, const char* ch) {
    const platform::PicturePtr glyph = font.Glymph(ch);
    return glyph ? inkOf(*glyph) : Ink{};
}

// The fewest pixels between the ink of two characters set side by side as
// the font lays them out (1: they touch).
int gapBetween(const bitMapTextEnginev2& font, const char* first, const char* second) {
    const platform::PicturePtr a = font.Glymph(first);
    const platform::PicturePtr b = font.Glymph(second);
    if (!a || !b) return 0;
    const int shift = a->Width() - font.Padding;
    int gap = 1 << 20;
    for (const auto& [ax, ay] : inkOf(*a).pixels) {
        for (const auto& [bx, by] : inkOf(*b).pixels) {
            gap = std::min(gap, std::max(std::abs(bx + shift - ax), std::abs(by - ay)));
        }
    }
    return gap;
}

}  // namespace

// At the sizes the game uses, the comma hangs below the line (so "2,044"
// never reads "2.044"), the plus-minus sign of "± Pause" stands nearly as
// tall as the capitals, and the quotation marks of "“Buy”" keep clear of
// their letters.
TEST(GeneratedFontsTest, SymbolsSitWithTheLettersOfEachFont) {
    for (const Generated& made : kFonts) {
        SCOPED_TRACE(made.file);
        bitMapTextEnginev2 font;
        ASSERT_TRUE(font.loadFont(fontsFolder().Child(made.file))) << font.ErrorMessage;
        // The first row under the baseline, in a glyph's rows.
        const int under = font.TextAscent() + font.Padding / 2;

        const Ink comma = inkOf(font, ",");
        const Ink digit = inkOf(font, "0");
        const Ink stop = inkOf(font, ".");
        EXPECT_GE(comma.bottom, under + 1) << "the comma reaches below the baseline";
        EXPECT_GE(comma.bottom, digit.bottom + 2) << "and below the digits' foot";
        EXPECT_GE(comma.bottom, stop.bottom + 2) << "unlike the full stop";

        const Ink sign = inkOf(font, "\xC2\xB1");
        const Ink capital = inkOf(font, "H");
        EXPECT_GE(sign.Height() * 4, capital.Height() * 3)
            << "\u00B1 " << sign.Height() << " rows, H " << capital.Height();
        EXPECT_LE(sign.Height(), capital.Height());
        EXPECT_LE(std::abs(sign.bottom - capital.bottom), 2) << "\u00B1 stands on the line";

        // The score's outlined figures overlap by their outlines; it writes
        // amounts only.
        if (made.look != Look::Bright) {
            EXPECT_GE(gapBetween(font, "y", "\xE2\x80\x9D"), 2) << "y\u201D";
            EXPECT_GE(gapBetween(font, "\xE2\x80\x9C", "B"), 2) << "\u201CB";
        }
    }
}

TEST(GeneratedFontsTest, TheFiveFontsLoadWithTheirCharactersAndColours) {
    std::string needed =
        "0123456789 "
        "$\xC2\xA3\xE2\x82\xAC\xC2\xA5\xC2\xB1%+-,.:"
        "\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D\xE2\x80\xA6";
    for (char c = 'A'; c <= 'Z'; ++c)
        needed += c;
    for (char c = 'a'; c <= 'z'; ++c)
        needed += c;
    const FolderItem samples = samplesFolder();
    ASSERT_TRUE(samples.CreateAsFolder());

    for (const Generated& made : kFonts) {
        SCOPED_TRACE(made.file);
        bitMapTextEnginev2 font;
        ASSERT_TRUE(font.loadFont(fontsFolder().Child(made.file))) << font.ErrorMessage;
        EXPECT_EQ(font.ErrorMessage, "");
        EXPECT_EQ(font.Padding, 4);
        for (char32_t c : platform::CodePoints(needed)) {
            EXPECT_TRUE(font.Glymph(platform::ToUtf8(c))) << "U+" << std::hex << uint32_t(c);
        }
        // The space comes first and sets the line height.
        EXPECT_EQ(font.Glymphs.front(), font.Glymph(" "));
        EXPECT_GE(font.TextHeight(), made.minHeight);
        EXPECT_LE(font.TextHeight(), made.maxHeight);

        // Characters the font lacks are drawn in the colour of its letters:
        // the bright one's fill, not its dark outline.
        ASSERT_TRUE(font.InkColor);
        if (made.ink != 0) {
            EXPECT_EQ(*font.InkColor, made.ink);
        } else {
            EXPECT_GT(platform::RedOf(*font.InkColor), 200);
            EXPECT_GT(platform::GreenOf(*font.InkColor), 150);
            EXPECT_LT(platform::BlueOf(*font.InkColor), 140);
        }

        int dark = 0, light = 0;
        for (const char* ch : {"S", "8", "m"})
            tally(*font.Glymph(ch), dark, light);
        switch (made.look) {
            case Look::Bright:  // a bright fill inside a dark outline
                EXPECT_GT(light, 40);
                EXPECT_GT(dark, 40);
                break;
            case Look::Engraved:  // dark letters with a light edge
                EXPECT_GT(dark, 40);
                EXPECT_GT(light, 5);
                break;
            case Look::Dark:
                EXPECT_GT(dark, 20);
                EXPECT_EQ(light, 0);
                break;
        }

        // A picture to look at: the text on the game's light, accent and steel tones.
        const std::string lines[] = {
            "Sortomatica 2,044 12,345 \xC2\xB1 Pause",
            "$ \xC2\xA3 \xE2\x82\xAC \xC2\xA5 % We didn\xE2\x80\x99t \xE2\x80\x9C"
            "Buy\xE2\x80\x9D"};
        const uint32_t grounds[] = {0xFFF6E0, 0x2A9D8F, 0x9AA5B1};
        const int band = font.TextHeight() * 2 + 8;
        Picture sample(kSampleWidth, band * 3);
        Graphics g = sample.GetGraphics();
        for (int i = 0; i < 3; ++i) {
            g.ForeColor = grounds[i];
            g.FillRect(0, i * band, kSampleWidth, band);
            font.DrawString(g, lines[0] + "\r" + lines[1], 8, i * band + 4 + font.TextAscent(),
                            NoWrap);
        }
        const std::string name =
            std::string(made.file).substr(0, std::string(made.file).find('.')) + ".png";
        EXPECT_TRUE(platform::ImageFile::WritePng(sample, samples.Child(name).Path()));
        // The one-line caption as a picture, as buttons and floating texts use it.
        const auto caption = font.asPicture(lines[0], NoWrap);
        ASSERT_TRUE(caption);
        EXPECT_TRUE(
            platform::ImageFile::WritePng(*caption, samples.Child("caption-" + name).Path()));
    }
}
