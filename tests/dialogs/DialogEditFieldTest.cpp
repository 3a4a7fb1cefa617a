// The name field: which keys type and which are left to the host, the
// caret's blink on long and short frames, and where the caret stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DialogTestKit.h"
#include "dialogs/widgets/DialogEditField.h"
#include "platform/base/Text.h"
#include "services/SharedGameFunctions.h"

using namespace dialog_test;

namespace {

std::string Key(int c) {
    return std::string(1, char(c));
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

DialogEditFieldPtr Field(const std::string& text) {
    return std::make_shared<DialogEditField>("UserName", text, 196, 195, 400, 30, nullptr);
}

class DialogEditFieldTest : public ::testing::Test {
protected:
    FreshProgram program;
};

}  // namespace

TEST_F(DialogEditFieldTest, WhatEachKeyDoesToTheText) {
    struct Case {
        const char* what;
        std::string start;
        std::string key;
        std::string after;
        bool taken;
    };
    const std::string sixteen = Repeat("x", 16);
    const std::string twenty = Repeat("w", 20);
    const std::string family = "👨‍👩‍👧‍👦";  // seven code points
    const std::string acute = "\u0301";
    const Case cases[] = {
        {"a letter types", "", "a", "a", true},
        {"a 17th character is not added", sixteen, "y", sixteen, true},
        {"an arrow key is not typed", "Zo", Key(28), "Zo", true},
        {"Delete is not typed", "Zo", Key(127), "Zo", true},
        {"a NUL is not typed", "Zo", std::string(1, '\0'), "Zo", true},
        {"an accented letter counts as one character", Repeat("é", 15), "é", Repeat("é", 16), true},
        {"Backspace removes the whole last character", "Zoë", Key(8), "Zo", true},
        // No more marks on a letter than are drawn; the next letter takes its own.
        {"40 marks after a letter keep 30", "Z", Repeat(acute, 40) + "o",
         "Z" + Repeat(acute, 30) + "o", true},
        {"a mark past 30 behind a direction mark", "Z" + Repeat(acute, 30), "\u200F" + acute,
         "Z" + Repeat(acute, 30) + "\u200F", true},
        {"16 family emoji are kept whole", "", Repeat(family, 17), Repeat(family, 16), true},
        {"Backspace on an empty field", "", Key(8), "", true},
        {"a long initial name takes nothing more", twenty, "a", twenty, true},
        {"Backspace shortens a long initial name", twenty, Key(8), Repeat("w", 19), true},
        {"Tab is left to the host", "Zo", Key(9), "Zo", false},
        {"Return is left to the host", "Zo", Key(13), "Zo", false},
        {"Enter is left to the host", "Zo", Key(3), "Zo", false},
        {"Esc is left to the host", "Zo", Key(27), "Zo", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DialogEditFieldPtr field = Field(c.start);
        EXPECT_EQ(field->text, c.start) << "the initial text is kept whole";
        EXPECT_EQ(field->KeyDown(c.key), c.taken);
        EXPECT_EQ(field->text, c.after);
    }
}

// Names typed one character code at a time, as the keyboard sends them, and
// erased with Backspace: the field holds whole characters as the player sees
// them at every step, and the limit counts those. Each name is written out
// as the characters seen (Devanagari's virama ends one: Pango's cursor
// positions, Unicode's rules before 15.1).
TEST_F(DialogEditFieldTest, TypingAndBackspaceKeepWholeCharactersAsSeen) {
    struct Case {
        const char* what;
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {"a woman at a laptop, joined", {"\U0001F469\u200D\U0001F4BB"}},
        {"a thumb with a skin tone", {"\U0001F44D\U0001F3FD"}},
        {"the flag of Japan", {"\U0001F1EF\U0001F1F5"}},
        {"an e with a combining diaeresis", {"Z", "o", "e\u0308"}},
        {"Devanagari", {"अ", "नु", "ष्", "का"}},
        {"Arabic", {"س", "ا", "ر", "ة"}},
    };
    const std::string prefix = "Wolfeschlegelst";  // 15 letters
    const auto joined = [](const std::vector<std::string>& parts, size_t n) {
        std::string out;
        for (size_t i = 0; i < n; ++i)
            out += parts[i];
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = joined(c.seen, c.seen.size());
        const std::vector<char32_t> codes = platform::CodePoints(name);

        // Typed into an empty field, every code is kept; then each
        // Backspace takes one character seen, whole.
        DialogEditFieldPtr field = Field("");
        std::string typed;
        for (const char32_t code : codes) {
            EXPECT_TRUE(field->KeyDown(platform::ToUtf8(code)));
            platform::AppendUtf8(typed, code);
            EXPECT_EQ(field->text, typed);
        }
        for (size_t n = c.seen.size(); n-- > 0;) {
            EXPECT_TRUE(field->KeyDown(Key(8)));
            EXPECT_EQ(field->text, joined(c.seen, n)) << "after Backspace";
        }

        // After 15 letters the name's first character seen is the 16th:
        // kept whole, with every code that joins it; the next is refused,
        // and so is whatever would join the refused one.
        field = Field("");
        field->KeyDown(prefix);
        const std::string sixteen = prefix + c.seen[0];
        std::string expected = prefix;
        for (const char32_t code : codes) {
            field->KeyDown(platform::ToUtf8(code));
            if (expected != sixteen) platform::AppendUtf8(expected, code);
            EXPECT_EQ(field->text, expected);
        }
        EXPECT_EQ(field->text, sixteen);
        field->KeyDown(name);
        EXPECT_EQ(field->text, sixteen) << "the name again, as one key";
        EXPECT_TRUE(field->KeyDown(Key(8)));
        EXPECT_EQ(field->text, prefix);
        EXPECT_TRUE(field->KeyDown(Key(8)));
        EXPECT_EQ(field->text, prefix.substr(0, 14));
    }

    // Sixteen characters seen of several codes each, not sixteen codes.
    const std::string thumb = "\U0001F44D\U0001F3FD";
    const DialogEditFieldPtr thumbs = Field("");
    for (int i = 0; i < 17; ++i)
        thumbs->KeyDown(thumb);
    EXPECT_EQ(thumbs->text, Repeat(thumb, 16));

    // At the limit a mark still joins the last letter, until a letter was
    // refused: the mark typed after it was meant for that one.
    const DialogEditFieldPtr full = Field(Repeat("x", 16));
    full->KeyDown("\u0301");
    EXPECT_EQ(full->text, Repeat("x", 16) + "\u0301");
    full->KeyDown("e");
    full->KeyDown("\u0308");
    EXPECT_EQ(full->text, Repeat("x", 16) + "\u0301");
}

// Frames of 20 ms: on for 40 frames (800 ms), off for 41 (820 ms), again and
// again. Frames of 4 ms, each under a whole counter step, still blink.
TEST_F(DialogEditFieldTest, TheCaretBlinksOnLongAndShortFrames) {
    // The lengths of the runs of caret on and caret off, in ms, over a time.
    const auto runs = [](double frameMs, int frames) {
        const DialogEditFieldPtr field = Field("");
        std::vector<double> lengths{frameMs};
        bool showing = field->CaretShows();
        EXPECT_TRUE(showing) << "the caret shows from the start";
        for (int i = 1; i < frames; ++i) {
            field->TimerUpdate(frameMs);
            if (field->CaretShows() == showing) {
                lengths.back() += frameMs;
            } else {
                showing = !showing;
                lengths.push_back(frameMs);
            }
        }
        return lengths;
    };
    const std::vector<double> long20 = runs(20, 300);
    ASSERT_GE(long20.size(), 4u);
    EXPECT_DOUBLE_EQ(long20[0], 800);
    EXPECT_DOUBLE_EQ(long20[1], 820);
    EXPECT_DOUBLE_EQ(long20[2], 800);
    EXPECT_DOUBLE_EQ(long20[3], 820);

    const std::vector<double> short4 = runs(4, 1000);
    ASSERT_GE(short4.size(), 3u) << "4 ms frames left the caret standing";
    EXPECT_NEAR(short4[0], 800, 8);
    EXPECT_NEAR(short4[1], 810, 12);
}

TEST_F(DialogEditFieldTest, TheCaretStandsSixRightOfTheTextOnlyWithTheFocus) {
    const DialogEditFieldPtr field = Field("");
    platform::PicturePtr frame = Solid(800, 600, 0xFFFFFF);
    platform::Graphics g = frame->GetGraphics();
    g.ForeColor = 0x000000;
    field->Drawforeground(&g);
    EXPECT_EQ(frame->Pixel(196 + 6, 200), 0xFFFFFFu) << "a caret without the focus";

    field->GotFocus();
    field->Drawforeground(&g);
    EXPECT_EQ(frame->Pixel(196 + 6, 200), 0x000000u);
    EXPECT_EQ(frame->Pixel(196 + 5, 200), 0xFFFFFFu);

    // Half-way through the blink the caret is gone.
    field->TimerUpdate(800);
    platform::PicturePtr later = Solid(800, 600, 0xFFFFFF);
    platform::Graphics lg = later->GetGraphics();
    field->Drawforeground(&lg);
    EXPECT_EQ(later->Pixel(196 + 6, 200), 0xFFFFFFu);
}

// With the game's font: the caret after a Latin name stands right of it; after
// an Arabic name (written from the right) left of it; a name longer than the
// field shows its end after "…", the caret still inside the field, and "…"
// stands where the name was cut in its direction (at the right of a Hebrew
// name, whose start is there), never under the caret.
TEST_F(DialogEditFieldTest, TheCaretFollowsTheNamesDirectionAndALongNameStaysInside) {
    SharedGameFunctions::LoadFonts();
    const auto& font = SharedGameFunctions::mainTextLarge;
    ASSERT_TRUE(font && font->TextHeight() > 0);
    MarkEllipsis(*font);
    // The columns of the field's row that hold ink, left and right.
    const auto inkColumns = [](const std::string& text, int& left, int& right) {
        const DialogEditFieldPtr field = Field(text);
        field->bitmapFont = SharedGameFunctions::mainTextLarge;
        field->GotFocus();
        platform::PicturePtr frame = Solid(800, 600, 0xFFFFFF);
        platform::Graphics g = frame->GetGraphics();
        field->Drawforeground(&g);
        left = 800;
        right = -1;
        for (int y = 195; y < 195 + 30; ++y) {
            for (int x = 0; x < 800; ++x) {
                if (frame->Pixel(x, y) == 0xFFFFFFu) continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        return frame;
    };
    // The caret is a line 3 wide down the whole row: its column is black
    // at the field's top.
    const auto caretAt = [](const platform::Picture& frame) {
        for (int x = 0; x < 800; ++x) {
            if (frame.Pixel(x, 195) != 0xFFFFFFu) return x;
        }
        return -1;
    };
    int left = 0, right = 0;
    const auto latin = inkColumns("Zo\xC3\xAB", left, right);
    EXPECT_GT(caretAt(*latin), 196 + 3 + 10) << "right of the name";
    EXPECT_EQ(caretAt(*latin) + 2, right);

    const auto arabic = inkColumns("\xD8\xB3\xD8\xA7\xD8\xB1\xD8\xA9", left, right);
    const int caret = caretAt(*arabic);
    EXPECT_EQ(caret, left) << "left of the name";
    EXPECT_GT(right, caret + 20);

    // The columns where "…" is drawn.
    const auto markColumns = [](const platform::Picture& frame, int& left, int& right) {
        left = 800;
        right = -1;
        for (int y = 195; y < 195 + 30; ++y) {
            for (int x = 0; x < 800; ++x) {
                if (frame.Pixel(x, y) != kEllipsisMark) continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    };
    int markLeft = 0, markRight = 0;
    const std::string name = Repeat("Wolfeschlegel ", 4) + "End";
    const auto longOne = inkColumns(name, left, right);
    EXPECT_GE(left, 196);
    EXPECT_LT(right, 196 + 400);
    EXPECT_EQ(caretAt(*longOne) + 2, right) << "the caret after the name's end";
    markColumns(*longOne, markLeft, markRight);
    EXPECT_LE(markLeft, left + 6) << "\"…\" first";
    EXPECT_GT(markRight, markLeft);

    const std::string hebrew = Repeat("\u05D0\u05D1\u05E8\u05D4\u05DD ", 8) + "\u05E9\u05E8\u05D4";
    const auto longHebrew = inkColumns(hebrew, left, right);
    EXPECT_GE(left, 196);
    EXPECT_LT(right, 196 + 400);
    markColumns(*longHebrew, markLeft, markRight);
    EXPECT_GE(markRight, right - 6) << "\"…\" at the right, where the name starts";
    const int hebrewCaret = caretAt(*longHebrew);
    EXPECT_EQ(hebrewCaret, left) << "the caret left of the name's end";
    EXPECT_GT(markLeft, hebrewCaret + 200) << "far from the caret";
}
