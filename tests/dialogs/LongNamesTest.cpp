// A player's name far longer than any place for it (only a preferences file
// written by hand holds one): every screen keeps it inside its column, cut
// with "…" where it was cut in the name's own direction (at the right end of
// a name that starts in Latin letters, at the left end of a Hebrew one), and
// the file keeps it whole. The fonts' "…" is drawn as a magenta block and
// letters the fonts lack in pure green, so that each can be found.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "MenuScreensFixture.h"
#include "dialogs/widgets/DialogCheckBox.h"
#include "platform/base/Text.h"

using namespace menu_test;

namespace {

struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

// Where two pictures of a screen differ: the box round those pixels.
Box differences(const platform::Picture& a, const platform::Picture& b) {
    Box box;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.Pixel(x, y) == b.Pixel(x, y)) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// Where the pixels of the colour (exactly, or with `strong` the pixels
// whose green stands that far above their red and blue) lie in a picture,
// within the rows [top, bottom).
Box pixelsOf(const platform::Picture& pic, uint32_t colour, int top, int bottom, int strong = 0) {
    Box box;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < pic.Width(); ++x) {
            const uint32_t p = pic.Pixel(x, y);
            const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
            if (strong > 0 ? g - std::max(r, b) < strong : p != colour) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// How far green stands above red and blue in the letters drawn in kLettersInk.
constexpr int kGreen = 100;

// 200 characters of several scripts, with spaces.
std::string LongName() {
    const std::string words[] = {"Łukasz", "Zoë",  "Wolfeschlegelsteinhausen",
                                 "سارة",   "日本", "Ирина"};
    std::string name;
    for (size_t i = 0; platform::CharacterCount(name) < 200; ++i) {
        name += words[i % 6] + " ";
    }
    while (platform::CharacterCount(name) > 200) {
        name = name.substr(0, name.size() - 1);
        while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80) {
            name.pop_back();
        }
        name.pop_back();
    }
    return name;
}

// 200 Hebrew letters and spaces: a name written from the right.
std::string HebrewName() {
    const std::string words[] = {"אברהם", "שרה", "יעקב", "רבקה", "דוד"};
    std::string name;
    for (size_t i = 0; platform::CharacterCount(name) < 199; ++i) {
        name += (name.empty() ? "" : " ") + words[i % 5];
    }
    while (platform::CharacterCount(name) > 199) {
        name.resize(name.size() - 2);  // one Hebrew letter (two bytes) less
    }
    return name + "ה";
}

class LongNamesTest : public MenuScreensTest {
protected:
    void SetUp() override {
        MenuScreensTest::SetUp();
        SharedGameFunctions::LoadFonts();
        MarkEllipsis(*SharedGameFunctions::mainTextLarge);
        MarkEllipsis(*SharedGameFunctions::engraved20font);
        longOne = MakeProfile("");
        MakeProfile("Bo");
    }

    // The greeting of the menu, with the current player named so.
    platform::PicturePtr Greeting(const std::string& name) {
        longOne->Name = name;
        SharedGameFunctions::CurrentProfile = longOne;
        ShowMenu();
        return Current()->ScreenShot();
    }
    // The Remove prompt for the first player, named so.
    platform::PicturePtr RemovePrompt(const std::string& name) {
        PlayerList(name);
        Click("profile0");
        Click("remove");
        platform::PicturePtr shot = Current()->ScreenShot();
        Click("Cancel");
        Click("OK");
        return shot;
    }

    // The player list, with the first player named so.
    platform::PicturePtr PlayerList(const std::string& name) {
        longOne->Name = name;
        ShowMenu();
        Click("changePlayer");
        return Current()->ScreenShot();
    }
    // The high scores, with the first row of both tables named so.
    platform::PicturePtr HighScores(const std::string& name) {
        SharedGameFunctions::highScoreCareer.front()->Name = name;
        SharedGameFunctions::highScoreEndless.front()->Name = name;
        ShowMenu();
        Click("HighScores");
        return Current()->ScreenShot();
    }
    int32_t WidthIn(const bitMapTextEnginev2& font, const std::string& text) const {
        platform::Picture scratch(1, 1);
        platform::Graphics g = scratch.GetGraphics();
        return font.StringWidth(g, text);
    }

    const std::string name = LongName();
    std::shared_ptr<UserProfileObject> longOne;
};

}  // namespace

TEST_F(LongNamesTest, ThePlayerListKeepsTheNameInItsRowAndTheFileKeepsItWhole) {
    ASSERT_EQ(platform::CharacterCount(name), 200u);
    const platform::PicturePtr blank = PlayerList("");
    const platform::PicturePtr shown = PlayerList(name);
    // The caption's column: 52 right of the box at (96, 187), to the box's
    // right end (96 + 600), in the box's row.
    const Box drawn = differences(*blank, *shown);
    ASSERT_FALSE(drawn.Empty());
    EXPECT_GE(drawn.left, 96 + 52);
    EXPECT_LT(drawn.right, 96 + 600);
    EXPECT_GE(drawn.top, 187);
    EXPECT_LT(drawn.bottom, 187 + 45);
    EXPECT_GT(drawn.right, 96 + 600 - 40) << "the name fills its column";
    EXPECT_EQ(pixelsOf(*shown, kEllipsisMark, 187, 187 + 45).right, drawn.right)
        << "\"…\" ends the name";
    const auto box = std::dynamic_pointer_cast<DialogCheckBox>(Widget("profile0"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Caption(), name);

    // The Remove prompt names the player on a line the message holds.
    Click("profile0");
    Click("remove");
    const std::string message = TextOf("sttext0");
    const std::string line = message.substr(message.find('\r') + 1);
    // "…" after the last letter kept (Cyrillic or Latin: left to right),
    // then the end of the name set apart.
    const std::string end = "…\u200E\u2069\"?";
    EXPECT_EQ(line.substr(line.size() - end.size()), end);
    EXPECT_LE(WidthIn(*SharedGameFunctions::mainTextLarge, line), 610);
    Click("Cancel");

    Click("OK");  // Done: saved
    std::ifstream file(PrefsFile());
    std::stringstream saved;
    saved << file.rdbuf();
    EXPECT_NE(saved.str().find("<string>" + name + "</string>"), std::string::npos);
}

TEST_F(LongNamesTest, TheHighScoresKeepTheNameLeftOfItsScore) {
    const platform::PicturePtr blank = HighScores("");
    const platform::PicturePtr shown = HighScores(name);
    const auto& font = *SharedGameFunctions::engraved20font;
    struct Table {
        int left;
        const std::vector<std::shared_ptr<HighScoreLineItem>>& rows;
    };
    for (const Table& table : {Table{16, SharedGameFunctions::highScoreCareer},
                               Table{416, SharedGameFunctions::highScoreEndless}}) {
        SCOPED_TRACE(table.left);
        const std::string score =
            SharedGameFunctions::CurrencySymbol() + std::to_string(table.rows.front()->Score);
        // The name's column: from the row's left to where its score begins.
        const int scoreLeft = table.left + 368 - WidthIn(font, score);
        platform::Picture half(800, 600);
        platform::Graphics g = half.GetGraphics();
        g.DrawPicture(*blank, 0, 0);
        g.DrawPicture(*shown, table.left, 0, 368, 600, table.left, 0, 368, 600);
        const Box drawn = differences(*blank, half);
        ASSERT_FALSE(drawn.Empty());
        EXPECT_GE(drawn.left, table.left);
        EXPECT_LT(drawn.right, scoreLeft);
        EXPECT_GT(drawn.right, scoreLeft - 60) << "the name fills its column";
        EXPECT_GE(drawn.top, 165 - 4);
        EXPECT_LT(drawn.bottom, 165 + 38);
        EXPECT_EQ(pixelsOf(half, kEllipsisMark, 161, 203).right, drawn.right)
            << "\"…\" ends the name";
    }
    // Nothing of either name outside the two columns' first rows.
    platform::Picture outside(800, 600);
    platform::Graphics g = outside.GetGraphics();
    g.DrawPicture(*shown, 0, 0);
    g.DrawPicture(*blank, 16, 161, 368, 42, 16, 161, 368, 42);
    g.DrawPicture(*blank, 416, 161, 368, 42, 416, 161, 368, 42);
    EXPECT_TRUE(differences(*blank, outside).Empty());
}

TEST_F(LongNamesTest, TheGreetingStaysInsideTheScreen) {
    const platform::PicturePtr blank = Greeting("");
    const platform::PicturePtr shown = Greeting(name);
    const Box drawn = differences(*blank, *shown);
    ASSERT_FALSE(drawn.Empty());
    EXPECT_GE(drawn.left, 20);
    EXPECT_LT(drawn.right, 780);
    EXPECT_LT(drawn.bottom, 40);
    EXPECT_EQ(TextOf("sttext0").rfind("Welcome \u2068Łukasz Zoë", 0), 0u);
    EXPECT_EQ(pixelsOf(*shown, kEllipsisMark, 0, 40).right, drawn.right) << "\"…\" ends the name";
}

// A Hebrew name is read from the right: the start kept stands on the right
// and "…" at its left end, where it was cut, on every screen that names it;
// the greeting's words stand left of it, and the prompt's quote and "?"
// round it.
TEST_F(LongNamesTest, ACutHebrewNameEndsAtItsLeftInEveryPlace) {
    const std::string hebrew = HebrewName();
    ASSERT_EQ(platform::CharacterCount(hebrew), 200u);
    struct Place {
        const char* what;
        platform::PicturePtr blank, shown;
        int left, right, top, bottom;
    };
    Place places[] = {
        {"the greeting", Greeting(""), Greeting(hebrew), 0, 800, 0, 40},
        {"the player list", PlayerList(""), PlayerList(hebrew), 96, 96 + 600, 187, 187 + 45},
        {"the career's high scores", HighScores(""), HighScores(hebrew), 16, 16 + 368, 161, 203},
        {"the free play's high scores", HighScores(""), HighScores(hebrew), 416, 416 + 368, 161,
         203},
        {"the Remove prompt", RemovePrompt(""), RemovePrompt(hebrew), 90, 75 + 654, 190, 230},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        // The part of the screen that holds the name's line.
        const auto part = [&](const platform::Picture& pic) {
            platform::PicturePtr cut =
                platform::NewPicture(place.right - place.left, place.bottom - place.top);
            platform::Graphics g = cut->GetGraphics();
            g.DrawPicture(pic, 0, 0, cut->Width(), cut->Height(), place.left, place.top,
                          cut->Width(), cut->Height());
            return cut;
        };
        const platform::PicturePtr blankPart = part(*place.blank), shownPart = part(*place.shown);
        const platform::Picture& blank = *blankPart;
        const platform::Picture& shown = *shownPart;
        ASSERT_TRUE(pixelsOf(blank, kEllipsisMark, 0, blank.Height()).Empty());
        ASSERT_TRUE(pixelsOf(blank, 0, 0, blank.Height(), kGreen).Empty())
            << "green where nothing is drawn";
        const Box mark = pixelsOf(shown, kEllipsisMark, 0, shown.Height());
        const Box letters = pixelsOf(shown, 0, 0, shown.Height(), kGreen);
        const Box drawn = differences(blank, shown);
        ASSERT_FALSE(mark.Empty()) << "no \"…\"";
        ASSERT_FALSE(letters.Empty());
        EXPECT_LT(mark.right, letters.left) << "\"…\" left of every letter";
        EXPECT_GT(letters.right - letters.left, 200) << "the name fills its place";
        if (std::string(place.what) == "the greeting") {
            EXPECT_LT(drawn.left, mark.left - 5) << "\"Welcome\" left of \"…\"";
        }
        if (std::string(place.what) == "the Remove prompt") {
            // The opening quote (the first thing on the frame's plain
            // ground) left of "…"; the closing quote and "?" right of the
            // name.
            int quote = shown.Width();
            for (int y = 0; y < shown.Height(); ++y) {
                for (int x = 0; x < quote; ++x) {
                    if (shown.Pixel(x, y) != shown.Pixel(0, y)) quote = x;
                }
            }
            EXPECT_LT(quote, mark.left - 5) << "the quote left of \"…\"";
            EXPECT_GT(drawn.right, letters.right + 5) << "the quote and \"?\" right of the name";
        }
    }
}

namespace {

// 32 Hebrew letters, a space and 100 Latin letters: a name that starts right
// to left and goes on in Latin letters, cut among those.
std::string HebrewThenLatin() {
    const std::string hebrew[] = {"א", "ב", "ג", "ד", "ה", "ו", "ז", "ח"};
    std::string name;
    for (int i = 0; i < 32; ++i) name += hebrew[i % 8];
    name += ' ';
    for (int i = 0; i < 100; ++i) name += char('a' + i % 26);
    return name;
}

}  // namespace

// Where the name was cut in its Latin letters, "…" ends them: it stands
// right of the Latin part, beside the space and the Hebrew start (which the
// fonts lack, drawn in green), not at the far left where the Latin part
// begins; in the greeting, the player list and the Remove prompt alike.
TEST_F(LongNamesTest, ACutNameThatStartsRightToLeftEndsWhereItsLatinLettersWereCut) {
    const std::string name = HebrewThenLatin();
    struct Place {
        const char* what;
        platform::PicturePtr blank, shown;
        int top, bottom;
    };
    const Place places[] = {
        {"the greeting", Greeting(""), Greeting(name), 0, 40},
        {"the player list", PlayerList(""), PlayerList(name), 187, 187 + 45},
        {"the Remove prompt", RemovePrompt(""), RemovePrompt(name), 190, 230},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        const Box mark = pixelsOf(*place.shown, kEllipsisMark, place.top, place.bottom);
        const Box hebrew = pixelsOf(*place.shown, 0, place.top, place.bottom, kGreen);
        const Box drawn = differences(*place.blank, *place.shown);
        ASSERT_FALSE(mark.Empty()) << "no \"…\"";
        ASSERT_FALSE(hebrew.Empty());
        EXPECT_LT(mark.right, hebrew.left) << "\"…\" left of the Hebrew start";
        EXPECT_LT(hebrew.left - mark.right, 20) << "\"…\" beside the space before it";
        EXPECT_GT(mark.left - drawn.left, 100) << "the Latin part left of \"…\"";
    }
}

// A name that begins with a right-to-left mark (or Arabic's letter mark)
// reads right to left wherever it stands: "Ann 123" with the digits on the
// right, as the isolated name's own direction gives it, in the greeting, the
// player list, the Remove prompt and the high scores. The fonts draw "1" as
// a blue block and "A" as a yellow one (PaintGlyph).
TEST_F(LongNamesTest, ANameThatBeginsRightToLeftReadsAlikeInEveryPlace) {
    constexpr uint32_t kDigit = 0x0000FF, kLetter = 0xFFFF00;
    for (bitMapTextEnginev2* font :
         {SharedGameFunctions::mainTextLarge.get(), SharedGameFunctions::engraved20font.get()}) {
        PaintGlyph(*font, "1", kDigit);
        PaintGlyph(*font, "A", kLetter);
    }
    for (const char* lead : {"\u200F", "\u061C"}) {
        const std::string name = lead + std::string("123 Ann");
        SCOPED_TRACE(platform::EscapeControls(name));
        struct Place {
            const char* what;
            platform::PicturePtr shown;
            int left, right, top, bottom;
        };
        const Place places[] = {
            {"the greeting", Greeting(name), 0, 800, 0, 40},
            {"the player list", PlayerList(name), 0, 800, 187, 187 + 45},
            {"the Remove prompt", RemovePrompt(name), 0, 800, 190, 230},
            {"the career's high scores", HighScores(name), 16, 16 + 368, 161, 203},
        };
        for (const Place& place : places) {
            SCOPED_TRACE(place.what);
            platform::Picture part(place.right - place.left, place.bottom - place.top);
            platform::Graphics g = part.GetGraphics();
            g.DrawPicture(*place.shown, 0, 0, part.Width(), part.Height(), place.left, place.top,
                          part.Width(), part.Height());
            const Box digit = pixelsOf(part, kDigit, 0, part.Height());
            const Box letter = pixelsOf(part, kLetter, 0, part.Height());
            ASSERT_FALSE(digit.Empty());
            ASSERT_FALSE(letter.Empty());
            EXPECT_LT(letter.right, digit.left) << "\"Ann\" left of \"123\"";
        }
    }
}
