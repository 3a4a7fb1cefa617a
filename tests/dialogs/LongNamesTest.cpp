// A player's name far longer than any place for it (only a preferences file
// written by hand holds one): every screen keeps it inside its column, cut
// with "…", and the file keeps it whole.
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

class LongNamesTest : public MenuScreensTest {
protected:
    void SetUp() override {
        MenuScreensTest::SetUp();
        SharedGameFunctions::LoadFonts();
        longOne = MakeProfile("");
        MakeProfile("Bo");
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
    const auto box = std::dynamic_pointer_cast<DialogCheckBox>(Widget("profile0"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Caption(), name);

    // The Remove prompt names the player on a line the message holds.
    Click("profile0");
    Click("remove");
    const std::string message = TextOf("sttext0");
    const std::string line = message.substr(message.find('\r') + 1);
    EXPECT_EQ(line.substr(line.size() - std::string("…\"?").size()), "…\"?");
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
    longOne->Name = "";
    SharedGameFunctions::CurrentProfile = longOne;
    ShowMenu();
    const platform::PicturePtr blank = Current()->ScreenShot();
    longOne->Name = name;
    ShowMenu();
    const platform::PicturePtr shown = Current()->ScreenShot();
    const Box drawn = differences(*blank, *shown);
    ASSERT_FALSE(drawn.Empty());
    EXPECT_GE(drawn.left, 20);
    EXPECT_LT(drawn.right, 780);
    EXPECT_LT(drawn.bottom, 40);
    EXPECT_EQ(TextOf("sttext0").rfind("Welcome Łukasz Zoë", 0), 0u);
}
