/*
 * Fills the career and endless high-score tables with fixed default rows, tests a score against
 * them and inserts new scores. Both tables are shared SharedGameFunctions vectors; TableFor picks
 * one by the endless flag, so every function runs one code path for either table. Adding a score
 * saves the preferences through SavePrefs.
 */
#include "services/HighScores.h"

#include <vector>

#include "services/HighScoreLineItem.h"
#include "services/Preferences.h"
#include "services/SharedGameFunctions.h"

namespace SharedGameFunctions {

namespace {

struct DefaultRow {
    const char* name;
    int32_t score;
};

const DefaultRow kDefaultRows[kHighScoreRows] = {
    {"Bottle Baron", 10000}, {"Can Crusher", 9000},   {"Paper Pilot", 8000},
    {"Glass Juggler", 6000}, {"Bin Wizard", 5000},    {"Sorting Star", 4000},
    {"Tin Tinkerer", 3000},  {"Crate Captain", 2000}, {"Green Rookie", 1000},
    {"Scrap Scout", 500},
};

std::vector<std::shared_ptr<HighScoreLineItem>>& TableFor(bool endless) {
    return endless ? highScoreEndless : highScoreCareer;
}

}  // namespace

std::shared_ptr<HighScoreLineItem> DefaultHighScoreRow(int row) {
    auto item = std::make_shared<HighScoreLineItem>();
    // A row outside 0 to 9 gives an empty row (no name, score 0).
    if (row >= 0 && row < kHighScoreRows) {
        item->Name = kDefaultRows[row].name;
        item->Score = kDefaultRows[row].score;
    }
    return item;
}

void initateHighScores() {
    highScoreCareer.clear();
    highScoreEndless.clear();
    for (int row = 0; row < kHighScoreRows; ++row) {
        highScoreCareer.push_back(DefaultHighScoreRow(row));
        // Each table gets its own row objects, so changing a row in one table leaves the other
        // alone.
        highScoreEndless.push_back(DefaultHighScoreRow(row));
    }
}

bool isHighScore(int32_t score, bool endless) {
    for (const auto& row : TableFor(endless)) {
        // Null rows are passed over. Against a table whose lowest score is 500, a score of 500
        // gives false and 501 gives true.
        if (row && row->Score < score) {
            return true;
        }
    }
    return false;
}

void highScoreAdd(const std::string& name, int32_t score, bool endless) {
    auto entry = std::make_shared<HighScoreLineItem>();
    entry->Name = name;
    entry->Score = score;
    auto& table = TableFor(endless);
    for (size_t i = 0; i < table.size(); ++i) {
        // Example: adding 9000 to the default table goes in at index 1, above the old 9000, and
        // pop_back drops the 500 row. A score below every row leaves the table unchanged.
        if (table[i] && table[i]->Score <= score) {
            table.insert(table.begin() + static_cast<std::ptrdiff_t>(i), entry);
            table.pop_back();
            break;
        }
    }
    SavePrefs();
}

}  // namespace SharedGameFunctions
