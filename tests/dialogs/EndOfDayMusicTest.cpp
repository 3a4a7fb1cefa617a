// The end-of-day tune in the real window on the recording mixer: the form
// starts it once, the fade to the high-score name entry pauses it and the
// high scores, built on the form's own host, go on with it from there.
#include <gtest/gtest.h>

#include "audio/AudioShellFixture.h"
#include "objects/CurrentGameSettings.h"
#include "objects/LevelObject.h"
#include "objects/SubLevelObject.h"
#include "services/HighScoreLineItem.h"
#include "services/UserProfileObject.h"

namespace {

using C = DialogCodes;

class EndOfDayMusicTest : public AudioShellTest {
protected:
    // A release on the host's widget of that name, at its centre.
    static void Press(DialogHandler& host, const std::string& name) {
        const DialogObjectPtr w = host.GetContol(name);
        ASSERT_TRUE(w) << name;
        host.MouseDown(w->CenterX(), w->CenterY());
        host.MouseUp(w->CenterX(), w->CenterY());
    }
    // Frames until the fade is over.
    void FadeOut() {
        for (int i = 0; i < 12; ++i) {
            Frame(100);
        }
    }
};

}  // namespace

TEST_F(EndOfDayMusicTest, TheNameEntryPausesTheTuneAndTheHighScoresGoOnWithIt) {
    ASSERT_TRUE(SharedGameFunctions::CurrentProfile);
    SharedGameFunctions::CurrentProfile->Name = "Ann";
    // An endless day with a record.
    auto day = std::make_shared<SubLevelObject>();
    day->isFreePlay = true;
    day->Level = Window().Game->AvailableLevels[0];
    Window().Game->CurrentGame->CurrentLevel = day;
    Window().Game->CurrentGame->Score = 12000;
    Window().SwitchHandler(Window().Game, true);

    DialogHandler& form = *Window().Dialogs;
    form.ShowDialog(C::EndOfGameDialog, nullptr, nullptr);
    form.PreviousHandler = Window().Game;
    Window().SwitchHandler(Window().Dialogs, false);
    Frame(1);
    FadeOut();
    EXPECT_EQ(TakeMusicCalls(), Starts("endOfGame.mp3"));
    EXPECT_EQ(DialogPlayer().Status, Playing);
    EXPECT_EQ(DialogPlayer().IntCurrentLoopingType, Once);

    mixer->SetMusicPositionNow(4.5);
    Press(form, "continue");
    EXPECT_EQ(DialogPlayer().Status, Paused);
    FadeOut();
    EXPECT_EQ(TakeMusicCalls(), Lines{"music halt"});
    const auto entry = std::dynamic_pointer_cast<DialogHandler>(Window().Currenthandler);
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->WhichDialog, C::PlayerNameDialog);

    Press(*entry, "OK");
    EXPECT_EQ(form.WhichDialog, C::HighScoresDialog);
    EXPECT_EQ(DialogPlayer().Status, Playing);
    EXPECT_EQ(TakeMusicCalls(), Starts("endOfGame.mp3", "4.5"));
    FadeOut();
    EXPECT_EQ(Window().Currenthandler, Window().Dialogs);
    EXPECT_EQ(SharedGameFunctions::highScoreEndless[0]->Name, "Ann");
    EXPECT_EQ(SharedGameFunctions::highScoreEndless[0]->Score, 12000);
}
