#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Text.h"
#include "platform/graphics/FontModule.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageFile.h"
#include "platform/graphics/PangoText.h"
#include "platform/graphics/SystemFont.h"
#include "platform/system/DesktopModules.h"

using namespace platform;

namespace {

SystemFont::Style styleOf(double size, bool bold = false,
                          const std::string& family = "DejaVu Sans") {
    SystemFont::Style s;
    s.family = family;
    s.size = size;
    s.bold = bold;
    return s;
}

// Total ink of a picture drawn on white: how far each pixel went from white.
long inkOf(const Picture& pic) {
    long ink = 0;
    for (int y = 0; y < pic.Height(); y++) {
        for (int x = 0; x < pic.Width(); x++)
            ink += 255 - GreenOf(pic.Pixel(x, y));
    }
    return ink;
}

PicturePtr drawn(const std::string& text, const SystemFont::Style& style, int w = 160, int h = 60) {
    auto pic = NewPicture(w, h);
    SystemFont::Draw(*pic, false, text, 10, 40, 0x000000, style);
    return pic;
}

// Ink (0-255) of a pixel drawn in black on white.
int inkAt(const Picture& pic, int x, int y) {
    return 255 - GreenOf(pic.Pixel(x, y));
}

// Whether every pixel's ink in `a` is near the ink of `b` at the same place or
// one pixel to the side: two antialiasing renderers may each put a glyph on
// the whole pixel next to the other's.
bool inkNearEverywhere(const Picture& a, const Picture& b, int& worstX, int& worstY) {
    constexpr int kNear = 40;
    for (int y = 0; y < a.Height(); y++) {
        for (int x = 0; x < a.Width(); x++) {
            int best = 255;
            for (int dx = -1; dx <= 1; dx++) {
                const int bx = std::clamp(x + dx, 0, b.Width() - 1);
                best = std::min(best, std::abs(inkAt(a, x, y) - inkAt(b, bx, y)));
            }
            if (best > kNear) {
                worstX = x;
                worstY = y;
                return false;
            }
        }
    }
    return true;
}

// Whether two pictures of one text drawn in black on white agree within the
// antialiasing of two renderers: pixel by pixel as above, both ways, and in
// their whole ink to 2 %.
testing::AssertionResult agreeWithinAntialiasing(const Picture& before, const Picture& now) {
    if (before.Width() != now.Width() || before.Height() != now.Height()) {
        return testing::AssertionFailure() << "sizes differ";
    }
    int x = 0, y = 0;
    if (!inkNearEverywhere(now, before, x, y) || !inkNearEverywhere(before, now, x, y)) {
        return testing::AssertionFailure() << "ink " << inkAt(now, x, y) << " at " << x << "," << y
                                           << " where it was " << inkAt(before, x, y);
    }
    const long inkBefore = inkOf(before);
    const long inkNow = inkOf(now);
    if (std::labs(inkNow - inkBefore) * 50 > inkBefore) {
        return testing::AssertionFailure() << "ink " << inkNow << ", was " << inkBefore;
    }
    return testing::AssertionSuccess();
}

bool samePixels(const Picture& a, const Picture& b) {
    for (int y = 0; y < a.Height(); y++) {
        for (int x = 0; x < a.Width(); x++) {
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
        }
    }
    return true;
}

}  // namespace

TEST(SystemFontTest, WidthGrowsWithTextAndSize) {
    const auto s12 = styleOf(12);
    EXPECT_EQ(SystemFont::StringWidth("", s12), 0.0);
    double hello = SystemFont::StringWidth("Hello", s12);
    EXPECT_GT(hello, 10);
    EXPECT_GT(SystemFont::StringWidth("Hello, plant!", s12), hello);
    double hello24 = SystemFont::StringWidth("Hello", styleOf(24));
    EXPECT_NEAR(hello24 / hello, 2.0, 0.1);
    // Size 0 or less is the default size 12.
    EXPECT_EQ(SystemFont::StringWidth("Hello", styleOf(0)), hello);
    EXPECT_EQ(SystemFont::StringWidth("Hello", styleOf(-3)), hello);
}

TEST(SystemFontTest, AdvancesAreFractionalAndAddUp) {
    const auto s = styleOf(12);
    double one = SystemFont::StringWidth("i", s);
    // DejaVu's "i" is not a whole number of pixels at 12 px: nothing is rounded per glyph.
    EXPECT_GT(std::fabs(one - std::round(one)), 0.01);
    EXPECT_NEAR(SystemFont::StringWidth("iiiiiiiiii", s), 10 * one, 1e-9);
}

TEST(SystemFontTest, BoldIsAtLeastAsWideAndDarker) {
    for (const char* family : {"DejaVu Sans", "DejaVu Serif", "DejaVu Math TeX Gyre"}) {
        SCOPED_TRACE(family);
        double regular = SystemFont::StringWidth("Sortomatica", styleOf(16, false, family));
        double bold = SystemFont::StringWidth("Sortomatica", styleOf(16, true, family));
        EXPECT_GE(bold, regular);
        // The last family has no bold face of its own and gets a synthesised one.
        EXPECT_GT(inkOf(*drawn("Sortomatica", styleOf(16, true, family))),
                  inkOf(*drawn("Sortomatica", styleOf(16, false, family))) * 11 / 10);
    }
}

TEST(SystemFontTest, ItalicLooksDifferentEvenWithoutAnItalicFace) {
    for (const char* family : {"DejaVu Sans", "DejaVu Math TeX Gyre"}) {
        SCOPED_TRACE(family);
        auto italic = styleOf(20, false, family);
        italic.italic = true;
        EXPECT_FALSE(
            samePixels(*drawn("Illl", styleOf(20, false, family)), *drawn("Illl", italic)));
    }
}

TEST(SystemFontTest, DefaultAndUnknownFamiliesFallBackToDejaVuSans) {
    const double expected = SystemFont::StringWidth("Recycling 123", styleOf(14));
    ASSERT_GT(expected, 0);
    for (const char* family : {"", "System", "system", "No Such Family 4711"}) {
        SCOPED_TRACE(family);
        EXPECT_EQ(SystemFont::StringWidth("Recycling 123", styleOf(14, false, family)), expected);
        EXPECT_EQ(SystemFont::Ascent(styleOf(14, false, family)), SystemFont::Ascent(styleOf(14)));
    }
    // A family that exists is taken, not the default.
    EXPECT_NE(SystemFont::StringWidth("Recycling 123", styleOf(14, false, "DejaVu Sans Mono")),
              expected);
}

// Characters the asked-for face lacks come from an installed font that has
// them (tools/bootstrap installs one with Chinese and Japanese characters):
// none of them is drawn as the face's "missing" box, which a character that
// no font has shows. Combining marks stack on their letter.
TEST(SystemFontTest, CharactersTheFaceLacksComeFromAnotherFont) {
    const SystemFont::Style style = styleOf(20);
    const PicturePtr box = drawn("\xF4\x8F\xBF\xBD", style);  // U+10FFFD, in no font
    ASSERT_GT(inkOf(*box), 0);
    const char* characters[] = {
        "\xE6\x97\xA5",  // 日
        "\xE6\x9C\xAC",  // 本
        "\xEF\xBF\xA5",  // ￥, the fullwidth yen of a Japanese locale
        "\xE1\xBC\x88",  // Ἀ
        "\xE1\xBE\xB6",  // ᾶ
        "\xD0\x98",      // И
        "\xC5\x81",      // Ł
    };
    for (const char* c : characters) {
        SCOPED_TRACE(c);
        const PicturePtr pic = drawn(c, style);
        EXPECT_GT(inkOf(*pic), 0);
        EXPECT_FALSE(samePixels(*pic, *box)) << "drawn as the missing box";
    }
    // Two different Chinese characters are two different pictures.
    EXPECT_FALSE(samePixels(*drawn(characters[0], style), *drawn(characters[1], style)));

    // e and a combining acute: as wide as e, with the accent's ink above it,
    // much as the precomposed é.
    const double e = SystemFont::StringWidth("e", style);
    EXPECT_NEAR(SystemFont::StringWidth("e\xCC\x81", style), e, 0.01);
    const PicturePtr combined = drawn("e\xCC\x81", style);
    EXPECT_GT(inkOf(*combined), inkOf(*drawn("e", style)));
    EXPECT_TRUE(agreeWithinAntialiasing(*drawn("\xC3\xA9", style), *combined));
}

TEST(SystemFontTest, AscentAndLineHeightAreSensible) {
    for (double size : {9.0, 12.0, 18.0, 40.0}) {
        SCOPED_TRACE(size);
        double ascent = SystemFont::Ascent(styleOf(size));
        double line = SystemFont::LineHeight(styleOf(size));
        EXPECT_GT(ascent, size * 0.6);
        EXPECT_LT(ascent, size * 1.3);
        EXPECT_GE(line, ascent);
        EXPECT_LT(line, size * 1.6);
    }
    EXPECT_GT(SystemFont::LineHeight(styleOf(24)), SystemFont::LineHeight(styleOf(12)));
}

TEST(SystemFontTest, DrawsInTheColourInsideTheTextBoxOnly) {
    const uint32_t red = RGB(220, 30, 40);
    const auto style = styleOf(20);
    const double x = 12.3;
    const int baseline = 40;
    auto pic = NewPicture(200, 70);
    SystemFont::Draw(*pic, false, "Hxg", x, baseline, red, style);

    const double width = SystemFont::StringWidth("Hxg", style);
    const double ascent = SystemFont::Ascent(style);
    const double descent = SystemFont::LineHeight(style) - ascent;
    int changed = 0;
    int nearBaseline = 0;
    bool solid = false;
    for (int py = 0; py < pic->Height(); py++) {
        for (int px = 0; px < pic->Width(); px++) {
            uint32_t c = pic->Pixel(px, py);
            if (c == 0xFFFFFF) continue;
            changed++;
            EXPECT_GE(px, int(x) - 2);
            EXPECT_LE(px, int(x + width) + 2);
            EXPECT_GE(py, baseline - int(ascent) - 1);
            EXPECT_LE(py, baseline + int(descent) + 1);
            if (std::abs(py - baseline) <= 3) nearBaseline++;
            // Every touched pixel lies between white and the text colour.
            int t = 255 - GreenOf(c);
            EXPECT_NEAR(RedOf(c), 255 - t * (255 - 220) / (255 - 30), 2);
            EXPECT_NEAR(BlueOf(c), 255 - t * (255 - 40) / (255 - 30), 2);
            solid = solid || c == red;
        }
    }
    EXPECT_GT(changed, 50);
    EXPECT_GT(nearBaseline, 5);
    EXPECT_TRUE(solid) << "the stems of H are fully covered";
    EXPECT_FALSE(pic->HasMask());
}

TEST(SystemFontTest, UnderlineRunsBelowTheBaseline) {
    auto style = styleOf(20);
    auto plain = drawn("acorn", style);
    style.underline = true;
    auto underlined = drawn("acorn", style);
    const int width = int(SystemFont::StringWidth("acorn", style));
    // "acorn" has no descenders: only the underline can darken rows under the baseline.
    int darkInRow = 0;
    for (int y = 40; y <= 45; y++) {
        int dark = 0;
        for (int x = 10; x < 10 + width; x++) {
            EXPECT_GE(GreenOf(plain->Pixel(x, y)), 128);
            if (GreenOf(underlined->Pixel(x, y)) < 128) dark++;
        }
        darkInRow = std::max(darkInRow, dark);
    }
    EXPECT_GE(darkInRow, width - 2);
}

TEST(SystemFontTest, DrawsGreyLevelsIntoTheMask) {
    auto pic = NewPicture(120, 50);
    pic->EnsureMask();
    for (int y = 0; y < pic->Height(); y++) {
        for (int x = 0; x < pic->Width(); x++)
            pic->SetMaskValue(x, y, 255);
    }
    SystemFont::Draw(*pic, true, "Mask", 5, 35, 0x000000, styleOf(24));
    int opaque = 0;
    for (int y = 0; y < pic->Height(); y++) {
        for (int x = 0; x < pic->Width(); x++) {
            if (pic->MaskValue(x, y) < 128) opaque++;
            EXPECT_EQ(pic->Pixel(x, y), 0xFFFFFFu) << "the colour plane stays as it was";
        }
    }
    EXPECT_GT(opaque, 40);

    // A picture without a mask gets one; a white grey level makes text transparent.
    auto bare = NewPicture(60, 30);
    SystemFont::Draw(*bare, true, "W", 5, 25, 0xFFFFFF, styleOf(20));
    ASSERT_TRUE(bare->HasMask());
    int transparent = 0;
    for (int y = 0; y < bare->Height(); y++) {
        for (int x = 0; x < bare->Width(); x++)
            transparent += bare->MaskValue(x, y) > 128;
    }
    EXPECT_GT(transparent, 10);
}

TEST(SystemFontTest, ClipsTextHalfOffEveryEdge) {
    const auto big = styleOf(40);
    struct Place {
        double x, y;
    };
    const Place places[] = {{-20, 10}, {-20, 50}, {2, 4}, {2, 45}, {0, 20}, {5, 20}};
    for (const Place& p : places) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        auto pic = NewPicture(12, 10);
        SystemFont::Draw(*pic, false, "W\xC3\xA9g", p.x, p.y, 0x000000, big);
        SystemFont::Draw(*pic, true, "W\xC3\xA9g", p.x, p.y, 0xFFFFFF, big);
    }
    // Text over the whole small picture still reaches it.
    auto pic = NewPicture(12, 10);
    auto style = big;
    style.underline = true;
    SystemFont::Draw(*pic, false, "MMMM", -15, 25, 0x000000, style);
    EXPECT_GT(inkOf(*pic), 0);

    // Places no picture reaches draw nothing.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double far : {1e12, -1e12, nan, std::numeric_limits<double>::infinity()}) {
        auto p = NewPicture(12, 10);
        SystemFont::Draw(*p, false, "MMMM", far, 5, 0x000000, style);
        SystemFont::Draw(*p, false, "MMMM", 5, far, 0x000000, style);
        EXPECT_EQ(inkOf(*p), 0);
    }
}

TEST(SystemFontTest, InvalidUtf8BecomesReplacementCharacters) {
    const auto s = styleOf(12);
    const double replacement = SystemFont::StringWidth("\xEF\xBF\xBD", s);  // U+FFFD
    ASSERT_GT(replacement, 0);
    struct Case {
        const char* text;
        double width;
    };
    const double a = SystemFont::StringWidth("a", s);
    const Case cases[] = {
        {"\xFF", replacement},
        {"\x80\x80", 2 * replacement},
        {"a\xC3", a + replacement},                     // cut off at the end
        {"\xC0\xAF", 2 * replacement},                  // overlong '/'
        {"\xED\xA0\x80", 3 * replacement},              // a surrogate
        {"\xC3\xBC", SystemFont::StringWidth("u", s)},  // ü is one character as wide as u
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NEAR(SystemFont::StringWidth(c.text, s), c.width, 1e-9);
        auto pic = NewPicture(40, 20);
        SystemFont::Draw(*pic, false, c.text, 2, 15, 0x000000, s);
        EXPECT_GT(inkOf(*pic), 0);
    }
}

// The Latin texts of the game's sizes and faces look as the FreeType renderer
// the game had before drew them (the pictures in pictures/system-font/ are
// its drawings): the same glyphs on the same baseline, give or take a pixel
// of antialiasing. Lines of DejaVu faces, and the characters of the faces
// our bitmap fonts are made from, one by one as the font maker draws them
// (whole lines of those faces are kerned now, which they were not before).
TEST(SystemFontTest, LatinTextLooksAsBefore) {
    struct Pinned {
        const char* file;
        const char* text;  // nullptr: the characters below, one by one
        const char* family;
        double size;
        bool bold, italic, underline;
        double x;
    };
    const Pinned pinned[] = {
        {"dejavu-12.png", "Sortomatica: Recycling 123", "DejaVu Sans", 12, false, false, false, 4},
        {"dejavu-13.png", "Player's Name", "DejaVu Sans", 13, false, false, false, 4.25},
        {"dejavu-24.png", "Hawaii, New York, Leipzig", "DejaVu Sans", 24, false, false, false, 4},
        {"dejavu-latin1-16.png",
         "\xC3\x84\xC3\x96\xC3\x9C \xC3\xA4\xC3\xB6\xC3\xBC \xC3\x9F \xC3\xA9\xC3\xA8\xC3\xAA "
         "\xC3\xB1\xC3\xA7 \xC2\xA3\xC2\xA5",
         "DejaVu Sans", 16, false, false, false, 4.5},
        {"dejavu-bold-italic-14.png", "Bold and Italic", "DejaVu Sans", 14, true, true, false, 4},
        {"dejavu-underline-18.png", "Underlined acorn", "DejaVu Sans", 18, false, false, true, 4},
        {"serif-italic-15.png", "Sydney Taipei", "DejaVu Serif", 15, false, true, false, 4},
        {"glyphs-dejavu-13.png", nullptr, "DejaVu Sans", 13, false, false, false, 4},
        {"glyphs-comic-bold-20.png", nullptr, "Comic Neue", 20, true, false, false, 4},
        {"glyphs-dancing-bold-23.png", nullptr, "Dancing Script", 23, true, false, false, 4},
    };
    // Printable ASCII, Latin-1 letters and signs, the euro sign and the apostrophe.
    std::vector<char32_t> characters;
    for (char32_t c = 33; c < 127; c++)
        characters.push_back(c);
    for (char32_t c : {0xC4, 0xD6, 0xDC, 0xDF, 0xE4, 0xE9, 0xF1, 0xF8, 0xA3, 0xA5, 0x20AC, 0x2019})
        characters.push_back(c);

    for (const Pinned& p : pinned) {
        SCOPED_TRACE(p.file);
        const PicturePtr before =
            ImageFile::Read(std::string(PICTURE_FIXTURES) + "/system-font/" + p.file, true);
        ASSERT_TRUE(before);
        SystemFont::Style style = styleOf(p.size, p.bold, p.family);
        style.italic = p.italic;
        style.underline = p.underline;
        const double ascent = SystemFont::Ascent(style);
        auto now = NewPicture(before->Width(), before->Height());
        if (p.text) {
            SystemFont::Draw(*now, false, p.text, p.x, ascent + 3, 0x000000, style);
        } else {
            // Eighteen to a row, each in a cell of 1.25 times the size.
            const int cell = int(p.size * 1.25);
            const int row = int(SystemFont::LineHeight(style)) + 4;
            for (size_t i = 0; i < characters.size(); i++) {
                SystemFont::Draw(*now, false, ToUtf8(characters[i]), p.x + int(i % 18) * cell,
                                 2 + int(i / 18) * row + ascent, 0x000000, style);
            }
        }
        EXPECT_TRUE(agreeWithinAntialiasing(*before, *now));
    }
}

// Sized by their capitals, the letters of every script a text takes stand
// as tall as the capitals asked for, from whichever font Pango takes them
// (Comic Neue lacks Cyrillic and Greek: DejaVu Sans, whose capitals are
// taller at one size, draws them).
TEST(SystemFontTest, CapitalHeightSizesEveryFontATextTakes) {
    SystemFont::Style style = styleOf(22, false, "Comic Neue");
    style.capitalHeight = 12;
    for (const char* capital : {"H", "E", "\xD0\x98", "\xD0\x96", "\xCE\x94", "\xCE\xA3"}) {
        SCOPED_TRACE(capital);
        const PicturePtr pic = drawn(capital, style, 60, 60);
        int top = -1, bottom = -1;
        for (int y = 0; y < pic->Height(); y++) {
            for (int x = 0; x < pic->Width(); x++) {
                if (inkAt(*pic, x, y) < 128) continue;
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
        }
        EXPECT_NEAR(bottom - top + 1, 12, 1);
    }
}

// The levels of the bidirectional algorithm in a left-to-right line: Arabic
// at 1, a number after it at 2, the space between them with the Arabic; a
// text without right-to-left letters all at 0.
TEST(SystemFontTest, EmbeddingLevelsOfALeftToRightLine) {
    const std::vector<char32_t> text = CodePoints("Hi \xD8\xB3\xD8\xA7\xD8\xB1\xD8\xA9 2");
    std::vector<uint8_t> levels(text.size(), 9);
    EXPECT_TRUE(SystemFont::EmbeddingLevels(text.data(), text.size(), levels.data()));
    EXPECT_EQ(levels, (std::vector<uint8_t>{0, 0, 0, 1, 1, 1, 1, 1, 2}));
    const std::vector<char32_t> plain = CodePoints("Zo\xC3\xAB \xC5\x81ukasz 12");
    levels.assign(plain.size(), 9);
    EXPECT_FALSE(SystemFont::EmbeddingLevels(plain.data(), plain.size(), levels.data()));
    EXPECT_EQ(levels, std::vector<uint8_t>(plain.size(), 0));
}

// Where each character as it is read begins, in bytes: a letter with its
// marks, a skin tone with its thumb, a flag's two letters and CR LF are one
// each. Letters below U+0300 stand alone, which the module is not asked;
// Pango says the same of every one of them.
TEST(SystemFontTest, ClusterOffsetsKeepWhatIsReadAsOneTogether) {
    struct Case {
        const char* text;
        std::vector<size_t> offsets;
    };
    const Case cases[] = {
        {"", {0}},
        {"Zo\u00EB", {0, 1, 2, 4}},
        {"e\u0301x", {0, 3, 4}},
        {"\U0001F44D\U0001F3FDa", {0, 8, 9}},
        {"\U0001F1EF\U0001F1F5\U0001F1EF", {0, 8, 12}},
        {"\U0001F469\u200D\U0001F4BB!", {0, 11, 12}},
        {"a\r\nb", {0, 1, 3, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SystemFont::ClusterOffsets(c.text), c.offsets) << EscapeControls(c.text);
    }
    std::vector<char32_t> below;
    for (char32_t c = 0x20; c < 0x300; ++c) {
        below.push_back(c);
    }
    std::vector<bool> starts;
    DesktopModules::Fonts()->clusterStarts(below.data(), below.size(), starts);
    EXPECT_EQ(starts, std::vector<bool>(below.size() + 1, true));
}

// Emoji come from a colour emoji font where one is installed (tools/bootstrap
// installs one), in their own colours whatever colour the text asks for;
// two emoji joined by a zero-width joiner are one picture.
TEST(SystemFontTest, EmojiKeepTheirColours) {
    const SystemFont::Style style = styleOf(24);
    const std::string fox = "\xF0\x9F\xA6\x8A";
    const PicturePtr pic = NewPicture(60, 50);
    SystemFont::Draw(*pic, false, fox, 10, 38, 0x000000, style);
    int coloured = 0;
    for (int y = 0; y < pic->Height(); y++) {
        for (int x = 0; x < pic->Width(); x++) {
            const uint32_t c = pic->Pixel(x, y);
            coloured += std::max({RedOf(c), GreenOf(c), BlueOf(c)}) -
                            std::min({RedOf(c), GreenOf(c), BlueOf(c)}) >
                        80;
        }
    }
    EXPECT_GT(coloured, 50) << "a black silhouette (tools/bootstrap installs a colour emoji font)";
    const std::string woman = "\xF0\x9F\x91\xA9";
    const std::string laptop = "\xF0\x9F\x92\xBB";
    const double joined = SystemFont::StringWidth(woman + "\xE2\x80\x8D" + laptop, style);
    EXPECT_LT(joined,
              SystemFont::StringWidth(woman, style) + SystemFont::StringWidth(laptop, style) - 5);
}

// What reaches the shaping library through the system font itself (and the
// pictures' Graphics on it) is bounded there, whatever a name from a file
// holds, with nothing in front of it that trims first: a letter with 100,000 marks is
// handed over with its first 30, and a long text of such letters in pieces
// of a few hundred characters, each letter whole with its 30. The
// shaping's own count of what it was handed says so, not the time it took.
TEST(SystemFontTest, ShapingIsHandedBoundedTextsFromEveryCaller) {
    constexpr size_t kMarks = 100000;
    std::string marked = "e";
    for (size_t i = 0; i < kMarks; ++i)
        marked += "\xCC\x81";
    const size_t kept = 1 + kMostJoinedInARow;
    SystemFont::Style style = styleOf(19);
    auto pic = NewPicture(80, 60);
    Graphics g = pic->GetGraphics();
    g.TextSize = 19;
    const std::vector<std::pair<const char*, std::function<void()>>> callers = {
        {"SystemFont::StringWidth", [&] { SystemFont::StringWidth(marked, style); }},
        {"SystemFont::Draw", [&] { SystemFont::Draw(*pic, false, marked, 10, 50, 0, style); }},
        {"Graphics::StringWidth", [&] { g.StringWidth(marked); }},
        {"Graphics::DrawString", [&] { g.DrawString(marked, 10, 50); }},
    };
    for (const auto& [name, call] : callers) {
        SCOPED_TRACE(name);
        call();
        const pango_text::ShapingLoad load = pango_text::LastShapingLoad();
        EXPECT_EQ(load.characters, kept);
        EXPECT_EQ(load.mostInOneCall, kept);
    }
    std::string thirty = "e";
    for (size_t i = 0; i < kMostJoinedInARow; ++i)
        thirty += "\xCC\x81";
    EXPECT_EQ(SystemFont::StringWidth(marked, style), SystemFont::StringWidth(thirty, style));

    // A megabyte of letters, each with 40 marks.
    std::string letter = "e";
    for (int i = 0; i < 40; ++i)
        letter += "\xCC\x81";
    constexpr size_t kLetters = (size_t(1) << 20) / 81;
    std::string name;
    for (size_t i = 0; i < kLetters; ++i)
        name += letter;
    g.StringWidth(name);
    const pango_text::ShapingLoad load = pango_text::LastShapingLoad();
    EXPECT_EQ(load.characters, kLetters * kept);
    // Cut at the first letter after a piece's characters.
    const size_t lettersInAPiece = (size_t(pango_text::kPieceCharacters) + kept - 1) / kept;
    EXPECT_EQ(load.mostInOneCall, lettersInAPiece * kept);
}
