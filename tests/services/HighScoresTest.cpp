/*
 * Checks the career and endless high-score tables, which initateHighScores fills with ten default
 * rows each. Every test starts in a fresh preferences folder from PrefsFolderTest, with both
 * tables refilled in SetUp. isHighScore is checked against the lowest row. highScoreAdd is checked
 * for where a row lands, for keeping the table length and for rewriting the preferences file.
 * HighScoreLineItem is checked reading a row from a dictionary, clamping its score to 32 bits and
 * writing it back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "PrefsTestSupport.h"
#include "platform/data/Dictionary.h"
#include "services/HighScoreLineItem.h"
#include "services/HighScores.h"
#include "services/SharedGameFunctions.h"

using namespace SharedGameFunctions;
using platform::Dictionary;
using platform::DictionaryPtr;
using platform::Variant;

namespace {

using prefs_test::Rows;
using prefs_test::RowsOf;

// Ten rows in falling order; the lowest, 500, is the score isHighScore has to beat.
const Rows kDefaults = {
    {"Bottle Baron", 10000}, {"Can Crusher", 9000},   {"Paper Pilot", 8000},
    {"Glass Juggler", 6000}, {"Bin Wizard", 5000},    {"Sorting Star", 4000},
    {"Tin Tinkerer", 3000},  {"Crate Captain", 2000}, {"Green Rookie", 1000},
    {"Scrap Scout", 500},
};

class HighScoresTest : public prefs_test::PrefsFolderTest {
protected:
    void SetUp() override {
        PrefsFolderTest::SetUp();
        // Refills both tables with the default rows, so each test starts from kDefaults.
        initateHighScores();
    }
};

}  // namespace

TEST_F(HighScoresTest, BothTablesStartWithTheDefaultRows) {
    EXPECT_EQ(RowsOf(highScoreCareer), kDefaults);
    EXPECT_EQ(RowsOf(highScoreEndless), kDefaults);
    // Comparing the first rows by pointer shows the two tables hold separate row objects.
    EXPECT_NE(highScoreCareer[0], highScoreEndless[0]);  // rows of their own
}

TEST_F(HighScoresTest, AScoreMustBeatARow) {
    for (const bool endless : {false, true}) {
        EXPECT_TRUE(isHighScore(501, endless));
        EXPECT_TRUE(isHighScore(INT_MAX, endless));
        // Tying the lowest row is not enough: 500 against 500 answers false.
        EXPECT_FALSE(isHighScore(500, endless));
        EXPECT_FALSE(isHighScore(0, endless));
        EXPECT_FALSE(isHighScore(INT_MIN, endless));
    }
    // An empty career table has no row to beat, so no score counts there, while the endless table
    // still answers as before.
    highScoreCareer.clear();
    EXPECT_FALSE(isHighScore(INT_MAX, false));
    EXPECT_TRUE(isHighScore(501, true));
}

TEST_F(HighScoresTest, EntryLandsAboveTheFirstRowItReachesAndTheFileIsRewritten) {
    struct Case {
        int32_t score;
        int position;  // -1: no place
    };
    // A score lands above the first row it equals or beats: 5000 goes to index 4, above the
    // default 5000 row. 500 goes to index 9 and pushes Scrap Scout out, although isHighScore(500)
    // is false.
    const Case cases[] = {{7000, 3}, {5000, 4}, {10001, 0},   {600, 9},
                          {500, 9},  {499, -1}, {INT_MIN, -1}};
    for (const Case& c : cases) {
        highScoreCareer.clear();
        highScoreEndless.clear();
        // Refilling the tables and removing the file makes each case start from the defaults, so
        // the file's presence afterwards shows that this add wrote it.
        initateHighScores();
        std::error_code ec;
        prefs_test::fs::remove(PrefsFile(), ec);

        const std::string name = "Player " + std::to_string(c.score);
        highScoreAdd(name, c.score, false);

        std::vector<std::pair<std::string, int32_t>> expected = kDefaults;
        if (c.position >= 0) {
            expected.insert(expected.begin() + c.position, {name, c.score});
            expected.pop_back();
        }
        EXPECT_EQ(RowsOf(highScoreCareer), expected) << c.score;
        EXPECT_EQ(RowsOf(highScoreEndless), kDefaults) << c.score;
        ASSERT_TRUE(prefs_test::fs::exists(PrefsFile())) << c.score;
        // The name is in the rewritten file only when the score won a place.
        EXPECT_EQ(prefs_test::ReadFile(PrefsFile()).find("<string>" + name + "</string>") !=
                      std::string::npos,
                  c.position >= 0)
            << c.score;
    }
}

TEST_F(HighScoresTest, TablesKeepTheirLength) {
    // With the table cut to three rows, each add takes first place and the last row drops, so the
    // length stays three.
    highScoreEndless.resize(3);
    for (int i = 0; i < 5; ++i) {
        highScoreAdd("E" + std::to_string(i), 20000 + i, true);
    }
    EXPECT_EQ(RowsOf(highScoreEndless), (std::vector<std::pair<std::string, int32_t>>{
                                            {"E4", 20004}, {"E3", 20003}, {"E2", 20002}}));
    EXPECT_EQ(RowsOf(highScoreCareer), kDefaults);

    highScoreCareer.clear();
    prefs_test::fs::remove(PrefsFile());
    // Adding to an empty table leaves it empty, yet the file is still written.
    highScoreAdd("Nobody", 99999, false);
    EXPECT_TRUE(highScoreCareer.empty());
    EXPECT_TRUE(prefs_test::fs::exists(PrefsFile()));  // written all the same
}

TEST(HighScoreLineItem, RowFromADictionary) {
    // A null dictionary, like one without the keys, gives an empty name and a score of 0.
    const HighScoreLineItem empty(nullptr);
    EXPECT_EQ(empty.Name, "");
    EXPECT_EQ(empty.Score, 0);

    const HighScoreLineItem missing(Dictionary::Create());
    EXPECT_EQ(missing.Name, "");
    EXPECT_EQ(missing.Score, 0);

    DictionaryPtr capitals = Dictionary::Create();
    // Upper-case keys are still read, so key matching ignores letter case.
    capitals->SetValue("NAME", "Zed");
    capitals->SetValue("SCORE", 4321);
    const HighScoreLineItem row(capitals);
    EXPECT_EQ(row.Name, "Zed");
    EXPECT_EQ(row.Score, 4321);

    const DictionaryPtr form = row.asDictionary();
    // A row is written back as exactly Name then Score, with the score stored as an integer.
    ASSERT_EQ(form->Count(), 2);
    EXPECT_EQ(form->Key(0), Variant("Name"));
    EXPECT_EQ(form->Key(1), Variant("Score"));
    EXPECT_EQ(form->ValueAt(1).GetKind(), Variant::Kind::Integer);

    DictionaryPtr huge = Dictionary::Create();
    huge->SetValue("Score", "99999999999");
    // Scores outside 32 bits are clamped: a numeric string above the range gives INT_MAX, and
    // minus 2^40 gives INT_MIN.
    EXPECT_EQ(HighScoreLineItem(huge).Score, INT_MAX);
    huge->SetValue("Score", int64_t(-1) << 40);
    EXPECT_EQ(HighScoreLineItem(huge).Score, INT_MIN);
}
