// Characters the bitmap fonts lack, among the glyphs they carry: each
// stretch of them drawn as one run of the system font, where and how a
// glyph of the font would stand, and the line in the order the
// bidirectional algorithm gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "platform/base/Numbers.h"
#include "platform/base/Text.h"
#include "platform/graphics/SystemFont.h"

using namespace texttest;
using platform::Graphics;
using platform::Picture;

namespace {

constexpr uint32_t kPaperWhite = 0xFFFFFF;

// A piece of a line as it should stand, left to right: characters the font
// carries, or a run it lacks drawn by the system font alone.
struct Piece {
    bool run;
    const char* text;
    bool rightToLeft = false;
};

// How tall the font's "H" stands: its rows more than half opaque.
double capitalHeightOf(const bitMapTextEnginev2& font) {
    const platform::PicturePtr h = font.Glymph("H");
    int top = -1, bottom = -1;
    for (int y = 0; h && y < h->Height(); ++y) {
        for (int x = 0; x < h->Width(); ++x) {
            if (h->MaskValue(x, y) < 128) {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
        }
    }
    return bottom - top + 1;
}

// The pieces drawn one after the other from x on the baseline y: the glyph
// pieces by the font, each run by the system font alone in `ink`, its
// capitals as tall as the font's, its pen half the Padding into its place,
// advancing by its width made whole. The total advance.
int drawPieces(const bitMapTextEnginev2& font, Picture& pic, const std::vector<Piece>& pieces,
               int x, int y, uint32_t ink) {
    Graphics g = pic.GetGraphics();
    platform::SystemFont::Style style;
    style.family = font.FontName();
    style.size = font.FontSize();
    style.capitalHeight = capitalHeightOf(font);
    int cursor = x;
    for (const Piece& piece : pieces) {
        if (!piece.run) {
            font.DrawString(g, piece.text, cursor, y, NoWrap);
            cursor += font.StringWidth(g, piece.text);
            continue;
        }
        style.rightToLeft = piece.rightToLeft;
        platform::SystemFont::Draw(pic, false, piece.text, cursor + font.Padding / 2.0, y, ink,
                                   style);
        cursor += platform::toInt(platform::SystemFont::StringWidth(piece.text, style));
    }
    return cursor - x;
}

}  // namespace

// "ZoëŁukasz": the Ł starts as far from the ë as two glyphs stand apart and
// the "u" after it as far from it, its capital as tall as the font's Z,
// on the glyphs' baseline, in the font's ink. "Goal: ￥ 139" (the money
// sign of ja_JP.UTF-8): the fullwidth yen is the font's own ¥. A line of
// both directions stands in the order the bidirectional algorithm gives:
// the Arabic run and the number after it read from the right, and a bracket
// inside right-to-left writing shows its mirror image.
TEST(TextFallbackTest, RunsStandWhereAndAsTheFontsGlyphsWould) {
    struct Case {
        const char* font;
        uint32_t ink;
        const char* text;
        std::vector<Piece> pieces;
    };
    const Case cases[] = {
        {"mainText22pt.pwff",
         0x2B2B2B,
         "ZoëŁukasz",
         {{false, "Zoë"}, {true, "Ł"}, {false, "ukasz"}}},
        {"mainTextSmall.pwff",
         0x2B2B2B,
         "ZoëŁukasz",
         {{false, "Zoë"}, {true, "Ł"}, {false, "ukasz"}}},
        {"formHandwriting.pwff",
         0x1F2F5C,
         "ZoëŁukasz 日本",
         {{false, "Zoë"}, {true, "Ł"}, {false, "ukasz "}, {true, "日本"}}},
        {"mainTextSmall.pwff", 0x2B2B2B, "Goal: ￥ 139", {{false, "Goal: ¥ 139"}}},
        {"formHandwriting.pwff", 0x1F2F5C, "Goal: ￥139", {{false, "Goal: ¥139"}}},
        {"mainText22pt.pwff",
         0x2B2B2B,
         "Welcome سارة 2",
         {{false, "Welcome 2 "}, {true, "سارة", true}}},
        {"mainText22pt.pwff",
         0x2B2B2B,
         "سارة (عمر)",
         {{false, "("}, {true, "عمر", true}, {false, ") "}, {true, "سارة", true}}},
        // Direction controls show nothing and take no room: a name set apart
        // from the words round it reads as it does alone, and the words stay
        // in place whatever the name turns round.
        {"mainText22pt.pwff", 0x2B2B2B, "Welcome \u2068Bob\u2069", {{false, "Welcome Bob"}}},
        {"mainText22pt.pwff",
         0x2B2B2B,
         "\"\u2068Eve\u202Ecba\u202C\u2069\"?",
         {{false, "\"Eveabc\"?"}}},
        {"mainText22pt.pwff",
         0x2B2B2B,
         "\"\u2068سارة 2\u2069\"?",
         {{false, "\"2 "}, {true, "سارة", true}, {false, "\"?"}}},
        // A mark between two letters leaves them one run, joined.
        {"mainText22pt.pwff", 0x2B2B2B, "سل\u200Fمى", {{true, "سلمى", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.font) + ": " + c.text);
        bitMapTextEnginev2 font;
        ASSERT_TRUE(font.loadFont(fontsFolder().Child(c.font))) << font.ErrorMessage;
        Picture drawn(400, 60), expected(400, 60);
        Graphics g = drawn.GetGraphics();
        font.DrawString(g, c.text, 10, 40, NoWrap);
        const int advance = drawPieces(font, expected, c.pieces, 10, 40, c.ink);
        EXPECT_EQ(differingPixels(drawn, expected), 0);
        EXPECT_EQ(font.StringWidth(g, c.text), advance) << "measured as drawn";
    }
}

// A name longer than its place ends in "…" at the place's edge, glyphs'
// margins included, cut where a letter and its marks or an emoji sequence
// end; from the start, "…" and as much of its end as fits.
TEST(TextFallbackTest, CutToWidthKeepsWholeCharactersInsideThePlace) {
    bitMapTextEnginev2 font;
    ASSERT_TRUE(font.loadFont(fontsFolder().Child("mainText22pt.pwff"))) << font.ErrorMessage;
    Picture scratch(1, 1);
    Graphics g = scratch.GetGraphics();
    const std::string name = "Zoe\u0301 👩‍💻 अनुष्का سارة";
    const int whole = font.StringWidth(g, name) + font.Padding;
    EXPECT_EQ(font.CutToWidth(g, name, whole), "\u2068" + name + "\u2069")
        << "set apart, as a cut name is";
    EXPECT_EQ(font.CutToWidth(g, "", 0), "");
    EXPECT_EQ(font.CutToWidth(g, name, 3), "") << "not even the ellipsis fits";

    std::vector<std::string> prefixes;
    for (int width = whole - 1; width > 0; --width) {
        for (const bool fromStart : {false, true}) {
            SCOPED_TRACE(std::to_string(width) + (fromStart ? " from the start" : ""));
            std::string cut = fromStart ? font.CutToWidthFromStart(g, name, width)
                                        : font.CutToWidth(g, name, width);
            if (cut.empty()) continue;
            EXPECT_LE(font.StringWidth(g, cut) + font.Padding, width);
            // Set apart from what is drawn beside it, in its own direction.
            const std::string open = "\u2068", close = "\u2069";
            ASSERT_EQ(cut.rfind(open, 0), 0u);
            ASSERT_EQ(cut.substr(cut.size() - close.size()), close);
            cut = cut.substr(open.size(), cut.size() - open.size() - close.size());
            const std::string ellipsis = "…";
            if (fromStart) {
                ASSERT_EQ(cut.rfind(ellipsis, 0), 0u);
                const std::string kept = cut.substr(ellipsis.size());
                EXPECT_EQ(name.substr(name.size() - kept.size()), kept);
                EXPECT_TRUE(kept.empty() || kept.front() != ' ');
            } else {
                // The ellipsis takes the direction of the letters before
                // it: after the Arabic letters, right to left.
                const std::string rightToLeft = "\u200F";
                const bool arabic = cut.find("س") != std::string::npos;
                ASSERT_EQ(cut.substr(cut.size() - rightToLeft.size()) == rightToLeft, arabic);
                if (arabic) cut.resize(cut.size() - rightToLeft.size());
                ASSERT_GE(cut.size(), ellipsis.size());
                ASSERT_EQ(cut.substr(cut.size() - ellipsis.size()), ellipsis);
                const std::string kept = cut.substr(0, cut.size() - ellipsis.size());
                EXPECT_EQ(name.substr(0, kept.size()), kept);
                EXPECT_TRUE(kept.empty() || kept.back() != ' ');
                prefixes.push_back(kept);
            }
        }
    }
    // Never the e without its accent, half of the joined emoji, or the
    // Devanagari KA without the vowel sign that follows it.
    for (const std::string& kept : prefixes) {
        EXPECT_NE(kept, "Zoe");
        EXPECT_NE(kept, "Zoe\u0301 👩");
        EXPECT_NE(kept, "Zoe\u0301 👩\u200D");
        EXPECT_NE(kept, "Zoe\u0301 👩‍💻 अनुष्क");
    }
    EXPECT_NE(std::find(prefixes.begin(), prefixes.end(), "Zoe\u0301 👩‍💻"), prefixes.end());
}

// "…" stands where a name was cut, in the name's direction: after the kept
// start of a Hebrew or Arabic name at its left end, before its kept end at
// its right end; the other way round for a name in Cyrillic letters. The
// font draws "…" as a magenta block and the letters it lacks in green.
TEST(TextFallbackTest, TheEllipsisStandsWhereTheNameWasCut) {
    bitMapTextEnginev2 font;
    ASSERT_TRUE(font.loadFont(fontsFolder().Child("mainText22pt.pwff"))) << font.ErrorMessage;
    const platform::PicturePtr ellipsis = font.Glymph("…");
    ASSERT_TRUE(ellipsis);
    font.Glymph("…", makeGlyph(ellipsis->Width(), ellipsis->Height(), 0xFF00FF, font.Padding / 2));
    font.InkColor = 0x00FF00;
    struct Case {
        const char* name;
        bool fromStart;
        bool ellipsisLeft;
    };
    const std::string hebrew = "אברהם שרה יעקב רבקה דוד אברהם שרה יעקב רבקה דוד";
    const std::string arabic = "سارة عمر فاطمة يوسف مريم سارة عمر فاطمة يوسف مريم";
    const std::string cyrillic = "Ирина Петрова Иванова Ирина Петрова Иванова Ирина";
    const Case cases[] = {
        {hebrew.c_str(), false, true},    {hebrew.c_str(), true, false},
        {arabic.c_str(), false, true},    {arabic.c_str(), true, false},
        {cyrillic.c_str(), false, false}, {cyrillic.c_str(), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.fromStart ? ", cut at the start" : ""));
        Picture pic(400, 60);
        Graphics g = pic.GetGraphics();
        g.ForeColor = kWhite;
        g.FillRect(0, 0, 400, 60);
        const std::string cut = c.fromStart ? font.CutToWidthFromStart(g, c.name, 300)
                                            : font.CutToWidth(g, c.name, 300);
        font.DrawString(g, cut, 10, 40, NoWrap);
        int markLeft = 400, markRight = -1, lettersLeft = 400, lettersRight = -1;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 400; ++x) {
                const uint32_t p = pic.Pixel(x, y);
                if (p == 0xFF00FF) {
                    markLeft = std::min(markLeft, x);
                    markRight = std::max(markRight, x);
                } else if (int(p >> 8 & 0xFF) - int(std::max(p >> 16 & 0xFF, p & 0xFF)) > 100) {
                    lettersLeft = std::min(lettersLeft, x);
                    lettersRight = std::max(lettersRight, x);
                }
            }
        }
        ASSERT_GE(markRight, 0) << "no \"…\"";
        ASSERT_GE(lettersRight, 0);
        if (c.ellipsisLeft) {
            EXPECT_LT(markRight, lettersLeft);
        } else {
            EXPECT_GT(markLeft, lettersRight);
        }
        EXPECT_GT(lettersRight - lettersLeft, 200) << "the name fills its place";
    }
}

// The caret after a name stands right of its last character, or, where
// that is right-to-left writing, left of it.
TEST(TextFallbackTest, TheCaretStandsAfterTheLastCharacterInItsDirection) {
    bitMapTextEnginev2 font;
    ASSERT_TRUE(font.loadFont(fontsFolder().Child("mainText22pt.pwff"))) << font.ErrorMessage;
    Picture scratch(1, 1);
    Graphics g = scratch.GetGraphics();
    EXPECT_EQ(font.CaretOffset(g, "Zoë"), font.StringWidth(g, "Zoë"));
    // The number after Arabic writing stands left of it, and reads left
    // to right: the caret after it is right of it.
    EXPECT_EQ(font.CaretOffset(g, "سارة 2"), font.StringWidth(g, "2"));
    EXPECT_EQ(font.CaretOffset(g, "سارة"), 0);
    EXPECT_EQ(font.CaretOffset(g, "Zoë سارة"), font.StringWidth(g, "Zoë "));
    EXPECT_EQ(font.CaretOffset(g, ""), 0);
    // Direction controls after the last letter show nothing: the caret
    // stands after the letter.
    EXPECT_EQ(font.CaretOffset(g, "\u2068Zoë\u2069"), font.StringWidth(g, "Zoë"));
    EXPECT_EQ(font.CaretOffset(g, "\u2068…سارة\u2069"), 0);
}

// A run that fits a line moves to the next line whole; one wider than a
// line breaks between its characters, each line's part inside the width,
// and measuring counts the lines drawing draws.
TEST(TextFallbackTest, RunsWrapWholeOrBetweenTheirCharacters) {
    bitMapTextEnginev2 font;
    ASSERT_TRUE(font.loadFont(fontsFolder().Child("mainTextSmall.pwff"))) << font.ErrorMessage;
    Picture scratch(1, 1);
    Graphics g = scratch.GetGraphics();
    const int line = font.LineSpacing();
    const std::string word = "سارة";
    const int wordWidth = font.StringWidth(g, word);
    const int hello = font.StringWidth(g, "Hello ");
    EXPECT_EQ(font.StringHeight(g, "Hello " + word, hello + wordWidth + 8), font.TextHeight());
    EXPECT_EQ(font.StringHeight(g, "Hello " + word, hello + wordWidth - 2),
              line + font.TextHeight());

    const std::string cjk = "日本語の名前はとても長いです";
    const int wrap = font.StringWidth(g, cjk) / 3;
    Picture drawn(400, 200);
    Graphics dg = drawn.GetGraphics();
    font.DrawString(dg, cjk, 10, 30, wrap);
    int lines = 0;
    for (int top = 30 - font.TextAscent(); top < 200; top += line) {
        bool inked = false;
        for (int y = top; y < std::min(200, top + line); ++y) {
            for (int x = 0; x < 400; ++x) {
                if (drawn.Pixel(x, y) == kPaperWhite) continue;
                inked = true;
                EXPECT_LT(x, 10 + wrap + font.Padding) << "at row " << y;
            }
        }
        lines += inked;
    }
    EXPECT_GE(lines, 3);
    EXPECT_LE(lines, 4);
    EXPECT_GE(font.StringHeight(g, cjk, wrap), (lines - 1) * line + font.TextHeight());
}
