#include <gtest/gtest.h>

#include <vector>

#include "platform/base/Text.h"
#include "platform/graphics/SystemFont.h"

using namespace platform;

TEST(TextTest, DecodesCodePointsAndReplacesInvalidBytes) {
    // "aé€😀" then a lone continuation byte, a truncated 3-byte sequence and an overlong '/'.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\x80\xE2\x82\xC0\xAF";
    const std::vector<char32_t> expected = {U'a',   0xE9,   0x20AC, 0x1F600, 0xFFFD,
                                            0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD};
    EXPECT_EQ(CodePoints(text), expected);
    EXPECT_EQ(CharacterCount("a\xC3\xA9"), 2u);
    // A sequence cut off at the very end never reads past the text.
    EXPECT_EQ(CodePoints("\xF0\x9F"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));
}

TEST(TextTest, EncodesCodePoints) {
    std::string out;
    for (char32_t c : {char32_t(U'a'), char32_t(0xE9), char32_t(0x20AC), char32_t(0x1F600)}) {
        AppendUtf8(out, c);
    }
    EXPECT_EQ(out, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(ToUtf8(0xD800), "\xEF\xBF\xBD");
}

TEST(TextTest, ComparesWithoutRegardToCase) {
    EXPECT_TRUE(EqualsIgnoreCase("Tutorial", "tUTORIAL"));
    EXPECT_TRUE(EqualsIgnoreCase("ÄRGER", "ärger"));
    EXPECT_TRUE(EqualsIgnoreCase("ŁÓDŹ", "łódź"));
    EXPECT_TRUE(EqualsIgnoreCase("МОСКВА", "москва"));
    EXPECT_FALSE(EqualsIgnoreCase("tutorial", "tutorials"));
    EXPECT_FALSE(EqualsIgnoreCase("a", "\xC3\xA1"));
    EXPECT_EQ(HashIgnoreCase("Level"), HashIgnoreCase("LEVEL"));
}

// Lower-casing keeps a text's letters (ß stays ß, a final Σ becomes ς);
// folding, for comparing, may change them (ß becomes ss). Both keep bytes
// that are no UTF-8, and NULs, as they are.
TEST(TextTest, LowerCasesAndFoldsByUnicodesRules) {
    struct Case {
        std::string text, lower, folded;
    };
    const Case cases[] = {
        {"", "", ""},
        {"Tutorial 42", "tutorial 42", "tutorial 42"},
        {"\xC3\x84RGER \xE2\x82\xAC", "\xC3\xA4rger \xE2\x82\xAC", "\xC3\xA4rger \xE2\x82\xAC"},
        {"Stra\xC3\x9F"
         "e",
         "stra\xC3\x9F"
         "e",
         "strasse"},
        {"\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x9F\xCE\xA3", "\xCF\x83\xCE\xBF\xCF\x86\xCE\xBF\xCF\x82",
         "\xCF\x83\xCE\xBF\xCF\x86\xCE\xBF\xCF\x83"},      // ΣΟΦΟΣ: σοφος, σοφοσ
        {"\xEF\xBF\xA5", "\xEF\xBF\xA5", "\xEF\xBF\xA5"},  // the fullwidth yen sign
        {"A\xFF"
         "B\xC3",
         "a\xFF"
         "b\xC3",
         "a\xFF"
         "b\xC3"},
        {"\xC3\x89"
         "A\xFF\xC3\x89",
         "\xC3\xA9"
         "a\xFF\xC3\xA9",
         "\xC3\xA9"
         "a\xFF\xC3\xA9"},
        {std::string("N\0\xC3\x9C", 4), std::string("n\0\xC3\xBC", 4),
         std::string("n\0\xC3\xBC", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EscapeControls(c.text));
        EXPECT_EQ(Lowercase(c.text), c.lower);
        EXPECT_EQ(FoldCase(c.text), c.folded);
    }
}

TEST(TextTest, EscapesWhatCouldSteerATerminal) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain \xC3\xA9t\xC3\xA9 \xE2\x82\xAC\ttab", "plain \xC3\xA9t\xC3\xA9 \xE2\x82\xAC\ttab"},
        {"\x1b[2J\x07", "\\x1b[2J\\x07"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"del\x7f", "del\\x7f"},
        {"csi \xC2\x9B"
         "2J",
         "csi \\xc2\\x9b2J"},  // C1 control, as UTF-8
        {"lone \x9B"
         "2J \xFF",
         "lone \\x9b2J \\xff"},  // bytes that are no UTF-8
        {"replacement \xEF\xBF\xBD", "replacement \xEF\xBF\xBD"},
        {"cr\rlf\n", "cr\\x0dlf\\x0a"},
    };
    for (const auto& [text, escaped] : cases) {
        EXPECT_EQ(EscapeControls(text), escaped);
    }
    // Lines of a terminal keep their line feeds, and only those.
    EXPECT_EQ(EscapeControls("one\ntwo\r\x1b[2J\n\xff", true), "one\ntwo\\x0d\\x1b[2J\n\\xff");
}

TEST(TextTest, WrapsLinesAtBlanksAndInsideWordsLongerThanALine) {
    struct Case {
        std::string text;
        size_t width;
        std::string wrapped;
    };
    const Case cases[] = {
        {"", 10, ""},
        {"short", 10, "short"},
        {"exactly ten", 11, "exactly ten"},
        {"the quick brown fox jumps", 10, "the quick\nbrown fox\njumps"},
        {"two  blanks   between", 10, "two blanks\nbetween"},
        {"keeps\nits own\n\nbreaks", 20, "keeps\nits own\n\nbreaks"},
        {"see examplewordlongerthanaline here", 10, "see\nexamplewor\ndlongertha\nnaline\nhere"},
        // Characters, not bytes: five two-byte letters fit in five.
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9", 5,
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\n\xC3\xA9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WrapLines(c.text, c.width), c.wrapped) << c.text;
    }
}

// A message box names files by their paths: a path broken inside a name
// would name another file ("garbageGame.xml.ba" and "d").
TEST(TextTest, BreaksAPathLongerThanALineOnlyAfterASlash) {
    struct Case {
        std::string text;
        size_t width;
        std::string wrapped;
    };
    const Case cases[] = {
        // The damaged file's message as a player with a long home sees it.
        {"The file they were in is kept as "
         "/home/annemarie/.config/Pellworks/garbageGame.xml.bad, untouched.",
         30,
         "The file they were in is kept\nas /home/annemarie/.config/\n"
         "Pellworks/garbageGame.xml.bad,\nuntouched."},
        // A path that fits a line moves to the next one whole.
        {"kept as /tmp/a/garbageGame.xml.bad", 26, "kept as\n/tmp/a/garbageGame.xml.bad"},
        // A name longer than a line stands alone, whole; the path goes on
        // after it on a line of its own.
        {"at /x/averyveryverylongfoldername/b.xml now", 12,
         "at /x/\naveryveryverylongfoldername/\nb.xml now"},
        // A run of slashes is one place to break, after its last slash.
        {"see https://example.org/a/long/path here", 10,
         "see\nhttps://\nexample.org/\na/long/\npath here"},
        // Characters, not bytes, count: "éééé/x" is 6 of 8.
        {"/\xC3\xA9\xC3\xA9\xC3\xA9/\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9/x", 8,
         "/\xC3\xA9\xC3\xA9\xC3\xA9/\n\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9/x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WrapLines(c.text, c.width), c.wrapped) << c.text;
    }
}

// A name set apart from the words round it: between U+2068 and U+2069, with
// whatever it leaves open closed inside (innermost first), and a U+2069 that
// closes nothing of its own left out. Laid out between a quote and "?", the
// quote and "?" then keep level 0 (left to right, in place) whatever the
// name turns round; without the isolation they would not.
TEST(TextTest, AnIsolatedNameLeavesTheWordsRoundItInPlace) {
    struct Case {
        const char* name;
        const char* isolated;
    };
    const Case cases[] = {
        {"Bob", "\u2068Bob\u2069"},
        {"", "\u2068\u2069"},
        {"Eve\u202Ecba", "\u2068Eve\u202Ecba\u202C\u2069"},
        {"Eve\u2067abc", "\u2068Eve\u2067abc\u2069\u2069"},
        {"\u202B\u2066x", "\u2068\u202B\u2066x\u2069\u202C\u2069"},
        // Closed inside: nothing to add. A U+2069 also ends the embeddings
        // opened inside its isolate.
        {"\u202Ea\u202C b", "\u2068\u202Ea\u202C b\u2069"},
        {"\u2067x\u202Ay\u2069z", "\u2068\u2067x\u202Ay\u2069z\u2069"},
        // Closing nothing of its own: a U+2069 goes, a U+202C stays (it
        // cannot end the isolation).
        {"a\u2069b", "\u2068ab\u2069"},
        {"a\u202Cb", "\u2068a\u202Cb\u2069"},
        {"\u05E9\u05E8\u05D4 2", "\u2068\u05E9\u05E8\u05D4 2\u2069"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EscapeControls(c.name));
        const std::string isolated = Isolated(c.name);
        EXPECT_EQ(isolated, c.isolated);
        const std::vector<char32_t> line = CodePoints("\"" + isolated + "\"?");
        std::vector<uint8_t> levels(line.size());
        SystemFont::EmbeddingLevels(line.data(), line.size(), levels.data());
        EXPECT_EQ(levels.front(), 0);
        EXPECT_EQ(levels[line.size() - 2], 0) << "the closing quote";
        EXPECT_EQ(levels.back(), 0) << "the question mark";
    }
    for (const char* turning : {"Eve\u202Ecba", "Eve\u2067abc"}) {
        SCOPED_TRACE(EscapeControls(turning));
        const std::vector<char32_t> bare = CodePoints(std::string("\"") + turning + "\"?");
        std::vector<uint8_t> levels(bare.size());
        SystemFont::EmbeddingLevels(bare.data(), bare.size(), levels.data());
        EXPECT_NE(levels.back(), 0) << "the name alone turns the question mark";
    }
}

// What a file may hold beyond what any script needs: no more than 30
// characters in a row that join the one before them are kept for drawing
// (Unicode's stream-safe form allows 30 marks), counted across the kinds
// of joining and past the invisible signs that shaping passes over; a row
// begins again at a character that joins nothing before it.
TEST(TextTest, NoMoreThanThirtyJoinedCharactersInARowAreKept) {
    const auto times = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    const std::string acute = "\u0301";
    const std::string family = "👨‍👩‍👧‍👦";  // seven code points
    struct Case {
        const char* what;
        std::string text;
        std::string kept;
        bool lastLeftOut;
    };
    const Case cases[] = {
        {"a plain name", "Ann", "Ann", false},
        {"30 marks on a letter", "a" + times(acute, 30), "a" + times(acute, 30), false},
        {"40 marks on a letter", "a" + times(acute, 40) + "b", "a" + times(acute, 30) + "b", false},
        {"marks with no letter before them", times(acute, 40), times(acute, 30), true},
        {"each letter its own 30", times("e" + times(acute, 31), 2),
         times("e" + times(acute, 30), 2), true},
        {"marks between direction marks", "a" + times("\u200F" + acute, 40),
         "a" + times("\u200F" + acute, 30) + times("\u200F", 10), true},
        {"marks and joiners together", "a" + times("\u200D" + acute, 20),
         "a" + times("\u200D" + acute, 15), true},
        // The emoji after the joiner left out joins nothing kept: a new row.
        {"emoji joined without end", times("😀\u200D", 20),
         times("😀\u200D", 15) + "😀" + times("😀\u200D", 4), false},
        {"sixteen families", times(family, 16), times(family, 16), false},
        {"a flag of tags", "🏴\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F",
         "🏴\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F", false},
        {"Hangul spelled in 40 leading parts", times("\u1100", 40), times("\u1100", 31), true},
        // A sign that joins the next is kept with room for that one: the
        // row ends with the character it joins, and what follows stands
        // apart again.
        {"Arabic number signs", times("\u0600", 40) + "12", times("\u0600", 30) + "12", false},
        {"joiners without end", "a" + times("\u200D", 40) + "bc", "a" + times("\u200D", 29) + "bc",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WithinJoinLimit(c.text), c.kept);
        EXPECT_EQ(PastJoinLimit(c.text), c.kept != c.text);
        EXPECT_FALSE(PastJoinLimit(c.kept)) << "what is kept is within the limit";
        std::vector<char32_t> kept = WithinJoinLimit(CodePoints(c.text));
        EXPECT_EQ(kept, CodePoints(c.kept)) << "the code points alike";
        EXPECT_EQ(LastPastJoinLimit(c.text), c.lastLeftOut);
    }
}
