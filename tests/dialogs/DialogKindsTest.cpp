// The table of dialog kinds: the sixteen codes of the game, in the order the
// host looks a code up, each with its name.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FreshProgram.h"
#include "dialogs/host/DialogHandler.h"
#include "dialogs/screens/DialogKinds.h"

namespace {

using C = DialogCodes;

// The kinds as the game has always numbered them, in look-up order.
const std::vector<std::pair<std::string, int32_t>> kKindsInOrder = {
    {"BeginningOfGameDialog", 84658},
    {"EndOfGameDialog", 0},
    {"PauseDialog", 1},
    {"UpgradeDialog", 4767},
    {"LocationMapDialog", 3701},
    {"CustomizeDialog", 1980},
    {"PlayerNameDialog", 2379564},
    {"ChangePlayerDialog", 9823640},
    {"AwardWonDialog", 333739997},
    {"MessageBoxDialog", 13242341},
    {"MyAwardsDialog", 67578},
    {"HighScoresDialog", 34675},
    {"TruckIntroDialog", 856793475},
    {"MainMenuDialog", 356283756},
    {"ImageViewerDialog", 23854483},
    {"QuitConfirmDialog", -1985240793},
};

class DialogKindsTest : public ::testing::Test {
protected:
    FreshProgram program;
};

}  // namespace

TEST_F(DialogKindsTest, TheSixteenKindsInLookUpOrder) {
    ASSERT_EQ(DialogKinds().size(), kKindsInOrder.size());
    for (size_t i = 0; i < kKindsInOrder.size(); ++i) {
        const DialogKindEntry& kind = DialogKinds()[i];
        SCOPED_TRACE(kKindsInOrder[i].first);
        EXPECT_EQ(kind.name, kKindsInOrder[i].first);
        EXPECT_EQ(kind.code, kKindsInOrder[i].second);
        EXPECT_EQ(FindDialogKind(kind.code), &kind);
    }
    // The named constants are the same codes.
    const std::vector<int32_t> constants = {
        C::BeginningOfGameDialog, C::EndOfGameDialog,  C::PauseDialog,       C::UpgradeDialog,
        C::LocationMapDialog,     C::CustomizeDialog,  C::PlayerNameDialog,  C::ChangePlayerDialog,
        C::AwardWonDialog,        C::MessageBoxDialog, C::MyAwardsDialog,    C::HighScoresDialog,
        C::TruckIntroDialog,      C::MainMenuDialog,   C::ImageViewerDialog, C::QuitConfirmDialog};
    for (size_t i = 0; i < constants.size(); ++i) {
        EXPECT_EQ(constants[i], kKindsInOrder[i].second) << kKindsInOrder[i].first;
    }
    EXPECT_EQ(FindDialogKind(12345), nullptr);
}

// The developer trace names the kind shown, or its code for no kind.
TEST_F(DialogKindsTest, TheTraceNamesTheKind) {
    auto host = std::make_shared<DialogHandler>();
    host->Constructor(nullptr);
    for (const auto& [name, code] : kKindsInOrder) {
        host->ShowDialog(code, nullptr, nullptr);
        EXPECT_EQ(host->ScreenName(), "DialogHandler " + name);
    }
    host->ShowDialog(12345, nullptr, nullptr);
    EXPECT_EQ(host->ScreenName(), "DialogHandler 12345");
}
