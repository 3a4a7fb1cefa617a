// The table from dialog kind codes to their builders, walked kind by kind.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "FreshProgram.h"
#include "dialogs/host/DialogHandler.h"
#include "dialogs/screens/DialogKinds.h"
#include "platform/Dictionary.h"

namespace {

// The codes of the sixteen kinds of the game, as the game has always used
// them; the table may hold only some of the kinds, never another code.
const std::map<std::string, int32_t> kKindCodes = {
    {"MainMenuDialog", 356283756},   {"PauseDialog", 1},
    {"EndOfGameDialog", 0},          {"BeginningOfGameDialog", 84658},
    {"UpgradeDialog", 4767},         {"LocationMapDialog", 3701},
    {"CustomizeDialog", 1980},       {"PlayerNameDialog", 2379564},
    {"ChangePlayerDialog", 9823640}, {"AwardWonDialog", 333739997},
    {"MessageBoxDialog", 13242341},  {"MyAwardsDialog", 67578},
    {"HighScoresDialog", 34675},     {"TruckIntroDialog", 856793475},
    {"ImageViewerDialog", 23854483}, {"QuitConfirmDialog", -1985240793},
};

// A screen of one colour, to stand behind a dialog.
class Plain : public GameHandlerClass {
protected:
    void handleUpdateForeground(platform::Graphics& g) override {
        g.ForeColor = 0x2A9D8F;
        g.FillRect(0, 0, 800, 600);
    }
};

class DialogKindsTest : public ::testing::Test {
protected:
    FreshProgram program;
};

}  // namespace

TEST_F(DialogKindsTest, EveryKindInTheTableIsBuiltByItsOwnCode) {
    ASSERT_FALSE(DialogKinds().empty());
    std::set<int32_t> codes;
    for (const DialogKindEntry& kind : DialogKinds()) {
        SCOPED_TRACE(kind.name);
        ASSERT_EQ(kKindCodes.count(kind.name), 1u) << "not a kind of the game";
        EXPECT_EQ(kind.code, kKindCodes.at(kind.name));
        EXPECT_TRUE(codes.insert(kind.code).second) << "a code twice in the table";
        EXPECT_NE(kind.build, nullptr);
        EXPECT_EQ(FindDialogKind(kind.code), &kind);

        // The host records the kind, the data and who answers, behind it
        // the caller's screen, and names the kind in the trace.
        auto caller = std::make_shared<Plain>();
        DialogHandler host;
        host.Constructor(nullptr);
        const platform::DictionaryPtr data = platform::Dictionary::Create();
        host.ShowDialog(kind.code, data, caller);
        EXPECT_EQ(host.DialogKind, kind.code);
        EXPECT_EQ(host.DialogData, data);
        EXPECT_EQ(host.PreviousController, caller);
        ASSERT_TRUE(host.Backdrop);
        EXPECT_EQ(host.Backdrop->Pixel(400, 300), 0x2A9D8Fu);
        EXPECT_EQ(host.ScreenName(), std::string("DialogHandler ") + kind.name);
    }
    // Today the two kinds the main window opens stand in for all of them.
    EXPECT_NE(FindDialogKind(DialogHandler::MainMenuDialog), nullptr);
    EXPECT_NE(FindDialogKind(DialogHandler::QuitConfirmDialog), nullptr);
}

TEST_F(DialogKindsTest, ACodeOfNoKindBuildsNothingAndIsStillRecorded) {
    EXPECT_EQ(FindDialogKind(12345), nullptr);
    DialogHandler host;
    host.Constructor(nullptr);
    host.ShowDialog(12345, nullptr, nullptr);
    EXPECT_EQ(host.DialogKind, 12345);
    EXPECT_EQ(host.PreviousController, nullptr);
    EXPECT_EQ(host.Backdrop, nullptr);
    EXPECT_EQ(host.ScreenName(), "DialogHandler 12345");
}

// Every frame of a dialog starts from the host's own layers: nothing the
// screen before left in the frame shows through, with or without a picture
// behind the dialog.
TEST_F(DialogKindsTest, ADialogsFrameCoversWhatTheFrameHeldBefore) {
    auto frame = platform::NewPicture(800, 600);
    platform::Graphics g = frame->GetGraphics();
    for (const bool withCaller : {false, true}) {
        SCOPED_TRACE(withCaller ? "over a screen" : "over nothing");
        g.ForeColor = 0x3B434C;  // a leftover of the screen before
        g.FillRect(0, 0, 800, 600);
        DialogHandler host;
        host.Constructor(nullptr);
        host.ShowDialog(DialogHandler::MainMenuDialog, nullptr,
                        withCaller ? std::make_shared<Plain>() : nullptr);
        host.UpdateForeground(g);
        EXPECT_EQ(frame->Pixel(400, 300), withCaller ? 0x2A9D8Fu : 0xFFFFFFu);
        EXPECT_EQ(frame->Pixel(0, 0), withCaller ? 0x2A9D8Fu : 0xFFFFFFu);
    }
}
