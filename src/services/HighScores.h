#pragma once

#include <cstdint>
#include <memory>
#include <string>

class HighScoreLineItem;

// The two high-score tables (career and endless), ten rows each, best first.
namespace SharedGameFunctions {

// Number of rows of a table.
constexpr int kHighScoreRows = 10;

// A new row holding default row `row` (0 to 9) of both tables.
std::shared_ptr<HighScoreLineItem> DefaultHighScoreRow(int row);
// Makes both tables the ten default rows (whatever they held before).
void initateHighScores();
// Whether the score earns a place in the endless table (endless True) or the
// career table: it must beat a row, a tie with the last row is not enough.
bool isHighScore(int32_t score, bool endless);
// Enters the score above the first row it reaches (ties go above), drops the
// last row so the table keeps its length, then saves the preferences, also
// when the score made no place.
void highScoreAdd(const std::string& name, int32_t score, bool endless);

}  // namespace SharedGameFunctions
