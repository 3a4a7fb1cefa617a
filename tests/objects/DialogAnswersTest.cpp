// What the game core does with the answers of the dialogs it opens.
#include "ButtonFaces.h"
#include "DayEndRig.h"
#include "RecordingTutorial.h"
#include "dialogs/widgets/DialogButton.h"
#include "objects/StorageObject.h"
#include "services/HighScoreLineItem.h"
#include "tutorial/TutorialObject.h"

using namespace day_end_test;

namespace {

// A DayEndRig whose tests call Answer with a dialog kind and a button, then read what the host
// recorded (switches, menu openings, quit code) and whether a save happened.
class DialogAnswers : public DayEndRig {
protected:
    void SetUp() override {
        DayEndRig::SetUp();
        // The name entry is built on a new host: it needs the button face.
        DialogButton::Font = std::make_shared<bitMapTextEnginev2>(
            SharedGameFunctions::myFontsFolder().Child("buttonFont20.pwff"));
        test_support::GiveButtonsFace(FlatPicture(156, 37, 0x2A9D8F, 0));
    }
    // The last switch: to whom, and whether it faded.
    std::pair<GameHandlerPtr, bool> LastSwitch() const {
        // With no switch recorded it returns {nullptr, true}, which never equals {core, false} and
        // fails EXPECT_FALSE on its flag, so a missing switch fails those checks instead of
        // calling back() on an empty list.
        return host.switches.empty() ? std::pair<GameHandlerPtr, bool>{nullptr, true}
                                     : host.switches.back();
    }
    // A row matches only when both name and score match, so an empty table gives false; scores
    // compare as int32_t, so a row must hold the whole-number score.
    bool InTable(const std::vector<std::shared_ptr<HighScoreLineItem>>& table,
                 const std::string& name, int32_t score) const {
        for (const auto& row : table) {
            if (row->Name == name && row->Score == score) {
                return true;
            }
        }
        return false;
    }
    std::shared_ptr<DialogHandler> NameEntry() const {
        // dynamic_pointer_cast gives null when the current handler is not a DialogHandler, so the
        // result is null then and also when a DialogHandler shows some other dialog.
        const auto entry = std::dynamic_pointer_cast<DialogHandler>(host.Currenthandler);
        return entry && entry->WhichDialog == C::PlayerNameDialog ? entry : nullptr;
    }
};

}  // namespace

TEST_F(DialogAnswers, ResumeAndTheQuitConfirmationsCancelFadeBackToThePlant) {
    // Both answers start from the dialog host and must each record a switch back to the core with
    // the flag false.
    for (const auto& [kind, button] : {std::pair{C::PauseDialog, C::ButtonIDOK},
                                       std::pair{C::QuitConfirmDialog, C::ButtonIDCancel}}) {
        // Reset on each pass so the second answer starts from the dialog host, not from wherever
        // the first answer left things.
        host.Currenthandler = dialogs;
        Answer(kind, button);
        EXPECT_EQ(LastSwitch(), (std::pair<GameHandlerPtr, bool>{core, false}));
    }
    // -1 is what the quit code reads when no quit was asked, as the last test also shows; the quit
    // test below expects 0.
    EXPECT_EQ(host.quitCode, -1);
    EXPECT_FALSE(Saved());
}

TEST_F(DialogAnswers, TheQuitConfirmationsQuitEndsTheProgramWithoutSaving) {
    Answer(C::QuitConfirmDialog, C::ButtonIDOK);
    EXPECT_EQ(host.quitCode, 0);
    EXPECT_FALSE(Saved());
}

TEST_F(DialogAnswers, QuittingAnEndlessDayWithoutAHighScoreGoesToTheMenuSavingNothing) {
    // An endless day with a zero score asks for no name: Cancel opens the menu once, makes the
    // core current without a recorded switch, and saves nothing.
    PlayEndless();
    core->CurrentGame->Score = 0;
    host.Currenthandler = dialogs;
    Answer(C::PauseDialog, C::ButtonIDCancel);
    EXPECT_EQ(host.Currenthandler, core) << "the pause screen stops being current";
    EXPECT_EQ(host.menus, 1);
    EXPECT_TRUE(host.switches.empty());
    EXPECT_FALSE(Saved());
}

TEST_F(DialogAnswers, QuittingAnEndlessHighScoreAsksForTheNameAndEntersTheDaysScore) {
    // Runs twice, answering the name entry with OK and then Cancel; the tables are reset and a new
    // endless day is played each pass so a row from the first pass cannot satisfy the second.
    for (const bool done : {true, false}) {
        SCOPED_TRACE(done ? "Done" : "Cancel");
        SharedGameFunctions::initateHighScores();
        PlayEndless();
        // The fraction tests how the score is entered: 987654.9 must land in the table as 987654.
        core->CurrentGame->Score = 987654.9;
        // Clears what the previous pass left so the menu count and last switch reflect only this
        // pass.
        host.switches.clear();
        host.menus = 0;
        host.Currenthandler = dialogs;
        Answer(C::PauseDialog, C::ButtonIDCancel);
        const auto entry = NameEntry();
        ASSERT_NE(entry, nullptr);
        EXPECT_NE(entry, dialogs) << "a new host";
        EXPECT_FALSE(LastSwitch().second);
        // The name entry answers to the core, not to the dialog host it replaced, and its
        // parameters carry the title and an already filled name.
        EXPECT_EQ(entry->PreviousHandler.get(), core);
        ASSERT_NE(entry->tParamaters, nullptr);
        EXPECT_EQ(entry->tParamaters->Value("Title").StringValue(), "You Set a New High Score");
        EXPECT_EQ(entry->tParamaters->Value("Name").StringValue(), "Kim");
        // The menu waits for the name to be answered.
        EXPECT_EQ(host.menus, 0);

        auto typed = platform::Dictionary::Create();
        typed->SetValue("Name", std::string("Lee"));
        // The entered name comes from the answer's dictionary, so "Lee" replaces the filled "Kim";
        // only OK enters it in the endless table and saves, while either button then opens the
        // menu.
        Answer(C::PlayerNameDialog, done ? C::ButtonIDOK : C::ButtonIDCancel, typed);
        EXPECT_EQ(InTable(SharedGameFunctions::highScoreEndless, "Lee", 987654), done);
        EXPECT_FALSE(InTable(SharedGameFunctions::highScoreCareer, "Lee", 987654));
        EXPECT_EQ(Saved(), done);
        EXPECT_EQ(host.menus, 1);
    }
}

TEST_F(DialogAnswers, QuittingACareerDayIsJudgedByTheCareerTotalNotTheDaysScore) {
    // On a career day the profile total decides: a day score of 987654 with a total of 0 asks
    // nothing and goes to the menu, while a total of 876543 with a day score of 0 asks and enters
    // 876543 in the career table.
    PlayOn(1, 5);
    core->CurrentGame->Score = 987654;
    profile->Score = 0;
    Answer(C::PauseDialog, C::ButtonIDCancel);
    EXPECT_EQ(NameEntry(), nullptr);
    EXPECT_EQ(host.menus, 1);

    profile->Score = 876543.0;
    core->CurrentGame->Score = 0;
    Answer(C::PauseDialog, C::ButtonIDCancel);
    ASSERT_NE(NameEntry(), nullptr);
    auto typed = platform::Dictionary::Create();
    typed->SetValue("Name", std::string("Kim"));
    Answer(C::PlayerNameDialog, C::ButtonIDOK, typed);
    EXPECT_TRUE(InTable(SharedGameFunctions::highScoreCareer, "Kim", 876543));

    // The total still beats a row: the next quit asks again.
    host.Currenthandler = dialogs;
    Answer(C::PauseDialog, C::ButtonIDCancel);
    EXPECT_NE(NameEntry(), nullptr);
}

TEST_F(DialogAnswers, TheShopsDoneFadesBackAndRedrawsTheShelvesInUse) {
    PlayOn(1, 6);
    core->createBackground();
    core->UpdateBackground();
    core->StorageAreas[0]->isHidden = false;
    core->StorageAreas[1]->isHidden = true;
    core->StorageAreas[2]->isHidden = false;
    // Cleared after the background is built so only the redraws caused by the answer are counted.
    core->calls.clear();
    Answer(C::UpgradeDialog, C::ButtonIDOK);
    EXPECT_EQ(LastSwitch(), (std::pair<GameHandlerPtr, bool>{core, false}));
    const auto& s0 = *core->StorageAreas[0];
    const auto& s2 = *core->StorageAreas[2];
    const auto redraws = core->Calls("RefreshBackgroundRect");
    // One redraw per visible shelf, in shelf order; the hidden middle shelf gets none.
    ASSERT_EQ(redraws.size(), 2u);
    // find(...) == 0 checks that the call text begins with that shelf's left and top.
    EXPECT_EQ(redraws[0].find("RefreshBackgroundRect(" + std::to_string(s0.Left) + ", " +
                              std::to_string(s0.Top)),
              0u);
    EXPECT_EQ(redraws[1].find("RefreshBackgroundRect(" + std::to_string(s2.Left) + ", " +
                              std::to_string(s2.Top)),
              0u);
}

TEST_F(DialogAnswers, TheFormsOkStartsTheProfilesDayAndQuitGoesToTheMenu) {
    profile->Level = 2;
    profile->subLevel = 6;
    // OK starts the day at the profile's level and sub-level, here
    // AvailableLevels[2]->SubLevels[6], without opening the menu.
    Answer(C::EndOfGameDialog, C::ButtonIDOK);
    EXPECT_EQ(core->CurrentGame->CurrentLevel, core->AvailableLevels[2]->SubLevels[6]);
    EXPECT_EQ(host.menus, 0);

    // Cancel opens the menu and leaves the started day as the current level.
    Answer(C::EndOfGameDialog, C::ButtonIDCancel);
    EXPECT_EQ(host.menus, 1);
    EXPECT_EQ(core->CurrentGame->CurrentLevel, core->AvailableLevels[2]->SubLevels[6]);
}

TEST_F(DialogAnswers, PicturePagesBeforeADayOpenItsIntroAtOnceAnsweringToTheCore) {
    PlayOn(2, 1);
    // OK on the picture pages puts a new intro host in place at once, answering to the core, with
    // no switch recorded.
    Answer(C::ImageViewerDialog, C::ButtonIDOK);
    const auto intro = CurrentNewHost();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->WhichDialog, C::BeginningOfGameDialog);
    EXPECT_EQ(intro->PreviousHandler.get(), core);
    EXPECT_TRUE(host.switches.empty()) << "no fade";
}

TEST_F(DialogAnswers, TheIntrosContinueStartsTheDayAndSkipTutorialGoesToTheCareerDay) {
    Answer(C::BeginningOfGameDialog, C::ButtonIDOK);
    EXPECT_EQ(LastSwitch(), (std::pair<GameHandlerPtr, bool>{core, false}));

    profile->seenTutorial = false;
    profile->Level = 1;
    profile->subLevel = 3;
    // A day started with the tutorial unseen gives the core a tutorial, which the skip must drop.
    core->StartGame(core->AvailableLevels[1]->SubLevels[3]);
    ASSERT_NE(core->Tutorial, nullptr);
    Saved();
    host.switches.clear();
    // Skip marks the tutorial seen, saves, drops the tutorial, restarts the profile's day 1/3 and
    // records the switch to the core.
    Answer(C::BeginningOfGameDialog, C::ButtonIDSkipTutorial);
    EXPECT_TRUE(profile->seenTutorial);
    EXPECT_TRUE(Saved());
    EXPECT_EQ(core->Tutorial, nullptr);
    EXPECT_EQ(core->CurrentGame->CurrentLevel, core->AvailableLevels[1]->SubLevels[3]);
    EXPECT_EQ(LastSwitch(), (std::pair<GameHandlerPtr, bool>{core, false}));

    // Any other button of the intro does nothing.
    host.switches.clear();
    Answer(C::BeginningOfGameDialog, C::ButtonIDCancel);
    EXPECT_TRUE(host.switches.empty());
}

TEST_F(DialogAnswers, TheTruckPagesDoneStepsTheTutorialAndFadesBack) {
    profile->seenTutorial = false;
    core->StartGame(core->AvailableLevels[0]->SubLevels[0]);
    ASSERT_NE(core->Tutorial, nullptr);
    // Replaced with a recording tutorial so the events sent by the answers can be read.
    core->Tutorial = std::make_shared<RecordingTutorial>();
    // OK leaves the tutorial and switches alone; only Cancel sends one step event and records the
    // switch to the core.
    Answer(C::TruckIntroDialog, C::ButtonIDOK);
    EXPECT_TRUE(Recorded(core->Tutorial).receivedEvents.empty());
    EXPECT_TRUE(host.switches.empty());
    Answer(C::TruckIntroDialog, C::ButtonIDCancel);
    EXPECT_EQ(Recorded(core->Tutorial).receivedEvents, std::vector<int32_t>{TutorialEventStep});
    EXPECT_EQ(LastSwitch(), (std::pair<GameHandlerPtr, bool>{core, false}));
}

TEST_F(DialogAnswers, AnAnswerOfAnyOtherKindChangesNothing) {
    host.Currenthandler = dialogs;
    // Neither kind is handled: both answers leave the current handler, switches, menu count and
    // quit code as they were.
    Answer(C::HighScoresDialog, C::ButtonIDOK);
    Answer(C::MainMenuDialog, C::ButtonIDCancel);
    EXPECT_EQ(host.Currenthandler, dialogs);
    EXPECT_TRUE(host.switches.empty());
    EXPECT_EQ(host.menus, 0);
    EXPECT_EQ(host.quitCode, -1);
}
