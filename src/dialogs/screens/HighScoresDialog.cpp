// The high scores: the career table on the left and the free-play table on
// the right, ten rows each, name on the left of a row and score on the right.
// A name too long for the room the score leaves ends in "…".
#include <vector>

#include "dialogs/host/DialogHandler.h"
#include "dialogs/screens/DialogBuilders.h"
#include "dialogs/screens/DialogLayout.h"
#include "services/HighScoreLineItem.h"
#include "services/SharedGameFunctions.h"

namespace {

constexpr int32_t kCareerLeft = 16;
constexpr int32_t kEndlessLeft = 416;
constexpr int32_t kColumnWidth = 368;
constexpr int32_t kHeaderTop = 127;
constexpr int32_t kFirstRowTop = 165;
constexpr int32_t kHighScoresRowStep = 38;
constexpr int32_t kRowHeight = 30;
constexpr int32_t kRows = 10;
// The least room between a name and its score.
constexpr int32_t kNameScoreGap = 16;

using Table = std::vector<std::shared_ptr<HighScoreLineItem>>;

void AddText(DialogHandler& host, const std::string& name, const std::string& text, int32_t left,
             int32_t top, int32_t alignment) {
    host.Add(std::make_shared<DialogText>(name, text, left, top, kColumnWidth, kRowHeight,
                                          SharedGameFunctions::engraved20font, alignment));
}

// One row of one table: its name and its score; a row the table lacks
// shows empty.
void AddRow(DialogHandler& host, const Table& table, int32_t row, const std::string& nameStem,
            const std::string& scoreStem, int32_t left) {
    const size_t i = size_t(row);
    const HighScoreLineItem* line = i < table.size() ? table[i].get() : nullptr;
    const int32_t top = kFirstRowTop + kHighScoresRowStep * row;
    const std::string number = std::to_string(row);
    const std::string score =
        line ? SharedGameFunctions::CurrencySymbol() + std::to_string(line->Score) : "";
    const bitMapTextEnginev2* font = SharedGameFunctions::engraved20font.get();
    const std::string name =
        line ? NameToFit(font, line->Name, kColumnWidth - WidthIn(font, score) - kNameScoreGap)
             : "";
    AddText(host, nameStem + number, name, left, top, DialogText::AlignLeft);
    AddText(host, scoreStem + number, score, left, top, DialogText::AlignRight);
}

}  // namespace

void BuildHighScoresDialog(DialogHandler& host) {
    using C = DialogCodes;
    AddFullScreenPicture(host, OpenSharedPicture("scoreBoard.jpg"));
    AddFullScreenTitle(host, "Top Recyclers");
    AddFullScreenButton(host, "cancel", "Done", C::ButtonIDOK, true, true);
    AddText(host, "careerGame", "Career", kCareerLeft, kHeaderTop, DialogText::AlignCenter);
    AddText(host, "freePlaygame", "Free Play", kEndlessLeft, kHeaderTop, DialogText::AlignCenter);
    for (int32_t row = 0; row < kRows; ++row) {
        AddRow(host, SharedGameFunctions::highScoreCareer, row, "career", "careerScore",
               kCareerLeft);
        AddRow(host, SharedGameFunctions::highScoreEndless, row, "endless", "endlessScore",
               kEndlessLeft);
    }
}
