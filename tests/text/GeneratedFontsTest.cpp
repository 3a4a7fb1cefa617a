#include <gtest/gtest.h>

#include <cstdlib>

#include "TextTestSupport.h"
#include "platform/ImageFile.h"
#include "platform/Text.h"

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

struct Generated {
    const char* file;
    int minHeight, maxHeight;
    Look look;
};

const Generated kFonts[] = {
    {"scoreText.pwff", 18, 26, Look::Bright},     {"mainTextSmall.pwff", 12, 17, Look::Dark},
    {"mainText22pt.pwff", 22, 30, Look::Dark},    {"buttonFont20.pwff", 18, 26, Look::Engraved},
    {"formHandwriting.pwff", 20, 28, Look::Dark},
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

}  // namespace

TEST(GeneratedFontsTest, TheFiveFontsLoadWithTheirCharactersAndColours) {
    std::string needed = "0123456789 $\xC2\xA3\xE2\x82\xAC\xC2\xA5\xC2\xB1%+-,.:\xE2\x80\x99";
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
            "Sortomatica 1,234 \xC2\xB1",
            "$ \xC2\xA3 \xE2\x82\xAC \xC2\xA5 % We didn\xE2\x80\x99t reach"};
        const uint32_t grounds[] = {0xFFF6E0, 0x2A9D8F, 0x9AA5B1};
        const int band = font.TextHeight() * 2 + 8;
        Picture sample(420, band * 3);
        Graphics g = sample.GetGraphics();
        for (int i = 0; i < 3; ++i) {
            g.ForeColor = grounds[i];
            g.FillRect(0, i * band, 420, band);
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
