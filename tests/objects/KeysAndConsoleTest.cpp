// The plant screen's keys, its pause and skip buttons, and the developer
// console the access code opens.
#include <algorithm>
#include <cctype>

#include "DayEndRig.h"
#include "core/cheatWindow.h"
#include "dialogs/widgets/DialogButton.h"
#include "objects/BonusItem.h"
#include "platform/base/Text.h"
#include "platform/desktop/EventLoop.h"
#include "platform/desktop/SystemWindow.h"
#include "platform/system/DebugLog.h"
#include "tutorial/TutorialObject.h"

using namespace day_end_test;

namespace {

// Every key sequence here is built from this constant, so the tests hold whatever letters the
// build gives it; the split cases cut it after its third character.
const std::string kCode = SORTOMATICA_CONSOLE_CODE;
// Backspace and Escape are sent the same way as any letter, as a one-character key string.
const std::string kBackspace(1, char(8));
const std::string kEscape(1, char(27));

// The cast to unsigned char keeps std::toupper defined for bytes above 127, which would be
// negative as plain char.
std::string Upper(std::string text) {
    for (char& c : text) {
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

class KeysAndConsole : public DayEndRig {
protected:
    // After the rig's setup, the fixture's event loop is made current and a day starts; the level
    // the later tests expect to still be in play is AvailableLevels[0]->SubLevels[7].
    void SetUp() override {
        DayEndRig::SetUp();
        loop.MakeCurrent();
        PlayOn(1, 8);
    }

    // Every key of the text, one by one; the results of all of them.
    std::vector<bool> Type(const std::string& keys) {
        std::vector<bool> results;
        for (char c : keys) {
            // Each character becomes its own key, so results[i] is the answer to keys[i].
            results.push_back(core->KeyDown(std::string(1, c)));
        }
        return results;
    }
    // The backend's count only ever grows, so callers compare against a count taken before typing.
    static size_t ConsolesOpened() {
        return platform::ScriptedWindowBackend::ModalWindowsShown().size();
    }
    // The console opened and the command typed into it and executed.
    void Console(const std::string& command) {
        // The answer has to be queued before the keys are typed, because the code opens the modal
        // window while the keys are still being typed, and the queued answer fills in the field
        // and presses Execute.
        platform::ScriptedWindowBackend::QueueModalAnswer([command](platform::SystemWindow& w) {
            w.Control("EditField1")->UserEdited(command);
            w.Control("PushButton1")->UserPressed();
        });
        const size_t before = ConsolesOpened();
        // The leading backspace lets the code open the console whatever was typed before it;
        // ASSERT_EQ only returns from this helper, so the caller's later checks still run after a
        // failed open.
        Type(kBackspace + kCode);
        ASSERT_EQ(ConsolesOpened(), before + 1) << "the code opens the console";
    }
    // Both the pause dialog and the switch to the dialogs object, with false as its flag, have to
    // be the latest ones recorded, so an earlier pause does not count.
    bool PauseShown() const {
        return !dialogs->shown.empty() && dialogs->shown.back().kind == C::PauseDialog &&
               !host.switches.empty() && host.switches.back().first == dialogs &&
               !host.switches.back().second;
    }

    platform::EventLoop loop;
};

}  // namespace

TEST_F(KeysAndConsole, TheCodeOpensTheConsoleOnlyRightAfterABackspaceOrAsTheFirstKeys) {
    const struct {
        const char* what;
        std::string keys;
        size_t opened;
    } cases[] = {
        {"first keys", kCode, 1},
        {"capitals", kBackspace + Upper(kCode), 1},
        {"mixed case", kBackspace + Upper(kCode.substr(0, 3)) + kCode.substr(3), 1},
        {"after another key", "x" + kCode, 0},
        {"backspace mid-code", kBackspace + kCode.substr(0, 3) + kBackspace + kCode.substr(3), 0},
        {"backspace mid-code, then the code", kCode.substr(0, 3) + kBackspace + kCode, 1},
        {"again right after it closed", kCode + kCode, 1},
        {"again after a backspace", kCode + kBackspace + kCode, 2},
    };
    // Cases in which the code only counts as the first keys or right after a backspace: "x" in
    // front opens nothing; code typed twice opens once; code, backspace, code opens twice.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the core's record of typed keys puts each case back at the start, as if no key
        // had been typed yet.
        core->cheatlogin.clear();
        const size_t before = ConsolesOpened();
        Type(c.keys);
        EXPECT_EQ(ConsolesOpened() - before, c.opened);
    }
}

TEST_F(KeysAndConsole, EveryKeyAnswersFalse) {
    // The player's own music is switched on, so the comma, full stop and slash keys take their
    // music path and have their answers checked too.
    profile->useiTunes = true;
    music->myiTunes = std::make_shared<RecordingBridge>();
    for (bool result : Type(kBackspace + kCode + kEscape + ",./ax" + kBackspace)) {
        EXPECT_FALSE(result);
    }
}

TEST_F(KeysAndConsole, EscapeAndAReleaseOverThePauseButtonFadeToThePauseScreen) {
    Type(kEscape);
    EXPECT_TRUE(PauseShown());
    // The dialogs keep the core as the handler to go back to when the pause ends.
    EXPECT_EQ(dialogs->PreviousHandler.get(), core);

    const DialogButton& pause = *core->pauseButton;
    const struct {
        int32_t x, y;
        bool pauses;
    } releases[] = {
        {pause.Left + pause.Width, pause.Top + pause.Height, true},
        {pause.Left, pause.Top, true},
        {pause.Left + pause.Width + 1, pause.Top + 5, false},
        {pause.Left + 5, pause.Top + pause.Height + 1, false},
        {pause.Left - 1, pause.Top + 5, false},
    };
    for (const auto& r : releases) {
        SCOPED_TRACE(std::to_string(r.x) + ", " + std::to_string(r.y));
        // Each release starts from empty records, with the core handling input and the button held
        // down, so MouseUp acts as the release of a pressed button.
        dialogs->shown.clear();
        host.switches.clear();
        host.Currenthandler = core;
        core->pauseButton->Down = true;
        core->MouseUp(r.x, r.y);
        EXPECT_EQ(PauseShown(), r.pauses);
        // Only a release that pauses brings the button up; a release outside leaves it down.
        EXPECT_EQ(core->pauseButton->Down, !r.pauses) << "the button comes up";
    }
}

TEST_F(KeysAndConsole, TheMusicKeysWorkThePlayersOwnMusicOnlyWhenTheProfileUsesIt) {
    auto bridge = std::make_shared<RecordingBridge>();
    music->myiTunes = bridge;
    profile->useiTunes = false;
    // With the profile's own music off, these keys make no call on the bridge at all.
    Type(",./");
    EXPECT_TRUE(bridge->calls.empty());
    profile->useiTunes = true;
    Type(",./;");
    // Comma, full stop and slash map to previous, next and play or pause in that order; the
    // semicolon makes no call.
    EXPECT_EQ(bridge->calls, (std::vector<std::string>{"prevSong", "nextSong", "PlayPause"}));
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(KeysAndConsole, TheSkipButtonEndsOnlyTheTutorialDayWithEveryTruckOutOfUse) {
    const DialogButton& skip = *core->skipButton;
    // The release lands on the right edge, one pixel below the top, which the pause test shows
    // still counts as inside.
    const int32_t x = skip.Left + skip.Width;
    const int32_t y = skip.Top + 1;
    core->MouseUp(x, y);
    EXPECT_TRUE(core->Calls("EndGame").empty()) << "no tutorial on a career day";

    profile->seenTutorial = false;
    // With seenTutorial cleared, starting the first day of the first location creates a Tutorial
    // object, which the skip button needs before it does anything.
    core->StartGame(core->AvailableLevels[0]->SubLevels[0]);
    ASSERT_NE(core->Tutorial, nullptr);
    // The trucks are left in different states to show that the skip sends every one of them to
    // gone, whatever state it was in.
    core->Trucks[0]->Status = TruckStatusWaiting;
    core->Trucks[1]->Status = TruckStatusLeaving;
    core->CurrentGame->ecoPoints = 2;
    // Cleared so that only calls made by the click are checked.
    core->calls.clear();
    core->MouseUp(x, y);
    for (const auto& truck : core->Trucks) {
        EXPECT_EQ(truck->Status, TruckStatusGone);
    }
    EXPECT_EQ(core->Calls("EndGame"), std::vector<std::string>{"EndGame(false)"});
    EXPECT_TRUE(core->Calls("decrementEcoPoints").empty());
    EXPECT_TRUE(core->Calls("IncrementEcoPoints").empty());
    // Skipping ends the day with EndGame(false) without touching eco points, which stay at 2.
    EXPECT_EQ(core->CurrentGame->ecoPoints, 2);
    EXPECT_EQ(ShownKinds(), std::vector<int32_t>{C::EndOfGameDialog});
    EXPECT_TRUE(profile->seenTutorial);
}

TEST_F(KeysAndConsole, TheConsoleWindowIsSmallTitledAndAnswersItsFieldOnlyOnExecute) {
    cheatWindow console;
    platform::SystemWindow& w = console.Window();
    EXPECT_EQ(w.Title(), "Sortomatica");
    EXPECT_EQ(w.Width(), 300);
    EXPECT_EQ(w.Height(), 88);
    const struct {
        const char* name;
        platform::ControlKind kind;
        const char* text;
        int left, top, width, height;
    } controls[] = {
        {"EditField1", platform::ControlKind::EditField, "", 20, 14, 260, 22},
        {"PushButton2", platform::ControlKind::PushButton, "Cancel", 108, 48, 80, 20},
        {"PushButton1", platform::ControlKind::PushButton, "Execute", 200, 48, 80, 20},
    };
    // Each control is checked by name for kind, text, position, size and the "System" font.
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        const platform::SystemControl* control = w.Control(c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->Kind(), c.kind);
        EXPECT_EQ(control->Text(), c.text);
        EXPECT_EQ(control->Left(), c.left);
        EXPECT_EQ(control->Top(), c.top);
        EXPECT_EQ(control->Width(), c.width);
        EXPECT_EQ(control->Height(), c.height);
        EXPECT_EQ(control->Font().name, "System");
    }
    EXPECT_TRUE(w.Control("PushButton1")->IsDefault()) << "Return presses Execute";
    EXPECT_TRUE(w.CloseOnEscape);

    using Answer = platform::ScriptedWindowBackend::ModalAnswer;
    const struct {
        const char* what;
        Answer answer;
        std::string expected;
    } cases[] = {
        {"Execute",
         [](platform::SystemWindow& win) {
             win.Control("EditField1")->UserEdited("moretime");
             win.Control("PushButton1")->UserPressed();
         },
         "moretime"},
        {"Cancel",
         [](platform::SystemWindow& win) {
             win.Control("EditField1")->UserEdited("moretime");
             win.Control("PushButton2")->UserPressed();
         },
         ""},
        {"closed",
         [](platform::SystemWindow& win) {
             win.Control("EditField1")->UserEdited("moretime");
             win.UserClosed();
         },
         ""},
        {"Execute on an empty field",
         [](platform::SystemWindow& win) { win.Control("PushButton1")->UserPressed(); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The answer is queued before the console is built, so it is waiting when the window is
        // shown; c is captured by reference, which holds because the array outlives each pass.
        platform::ScriptedWindowBackend::QueueModalAnswer([&c](platform::SystemWindow& win) {
            EXPECT_EQ(win.Control("EditField1")->Text(), "") << "each console starts empty";
            c.answer(win);
        });
        cheatWindow fresh;
        // Only Execute with text in the field returns it; Cancel, the close box and Execute on an
        // empty field all return "", and the window is closed in every case.
        EXPECT_EQ(fresh.getCheatCode(), c.expected);
        EXPECT_TRUE(fresh.Window().IsClosed());
    }
}

TEST_F(KeysAndConsole, TheClockCommandsTheTrucksAndTheProfilesAwards) {
    auto& game = *core->CurrentGame;
    game.Time = 5000;
    // Commands match without regard to case: "MoreTime" sets the clock to 0, and "NOTIME" sets it
    // to the Time of the day being played.
    Console("MoreTime");
    EXPECT_EQ(game.Time, 0.0);
    Console("NOTIME");
    EXPECT_EQ(game.Time, Day(1, 8).Time);

    Console("displayFrames");
    EXPECT_EQ(host.frameFigureToggles, 1);

    core->Trucks[0]->Status = TruckStatusWaiting;
    core->Trucks[1]->Status = TruckStatusGone;
    core->Trucks[2]->Status = TruckStatusArriving;
    core->Trucks[0]->Time = 1500;
    // Waiting and arriving trucks are set to leaving and a gone truck stays gone; no customer is
    // counted as satisfied or unsatisfied on the way out.
    Console("TrucksLeave");
    EXPECT_EQ(core->Trucks[0]->Status, TruckStatusLeaving);
    EXPECT_EQ(core->Trucks[1]->Status, TruckStatusGone);
    EXPECT_EQ(core->Trucks[2]->Status, TruckStatusLeaving);
    EXPECT_EQ(core->Trucks[0]->Time, 1500) << "the drive-out goes on from where it is";
    EXPECT_EQ(game.satisfiedCustomers + game.unSatisfiedCustomers, 0);

    profile->myAwards->SetValue("someAward", true);
    const auto before = profile->myAwards;
    // The awards are replaced with a new empty dictionary; the old one, still held in before,
    // keeps its single entry.
    Console("rawards");
    ASSERT_NE(profile->myAwards, nullptr);
    EXPECT_EQ(profile->myAwards->Count(), 0);
    EXPECT_EQ(before->Count(), 1) << "a new dictionary";
    // Five consoles opened in this test, so the clock was restarted five times.
    EXPECT_EQ(host.frameClockRestarts, 5) << "each closing restarts the frame clock";
}

TEST_F(KeysAndConsole, TheScoreAndEcoPointCommandsGoThroughTheirOperations) {
    core->calls.clear();
    core->CurrentGame->ecoPoints = 2;
    core->CurrentGame->ecoPointBreak = 3;
    // Both commands go through IncrementEcoPoints(-1, -1): from 2 points with a break of 3 the
    // count goes up to 3, while from 5 with a break of 0 it stays at 5.
    Console("ASAT");
    EXPECT_EQ(core->CurrentGame->ecoPoints, 3) << "the call completes the tenth customer";
    core->CurrentGame->ecoPoints = 5;
    core->CurrentGame->ecoPointBreak = 0;
    Console("aSat");
    EXPECT_EQ(core->CurrentGame->ecoPoints, 5) << "the meter is full";
    EXPECT_EQ(
        core->Calls("IncrementEcoPoints"),
        (std::vector<std::string>{"IncrementEcoPoints(-1, -1)", "IncrementEcoPoints(-1, -1)"}));
    Console("rSat");
    EXPECT_EQ(core->Calls("decrementEcoPoints"),
              std::vector<std::string>{"decrementEcoPoints(-1, -1)"});
    // "uscore" adds 2000 through a single IncrementScore call, with the arguments shown below.
    Console("uscore");
    EXPECT_EQ(core->Calls("IncrementScore"),
              std::vector<std::string>{"IncrementScore(0, 2000, -1, -1, \"\", true)"});
}

TEST_F(KeysAndConsole, AMultiplierCommandPutsItsBonusInForceWithItsCaptionAt372) {
    SharedGameFunctions::mainTextSmall =
        std::make_shared<bitMapTextEnginev2>(GeneratedFont("mainTextSmall.pwff"));
    ASSERT_EQ(SharedGameFunctions::mainTextSmall->ErrorMessage, "");
    core->createBackground();
    core->UpdateBackground();
    // The background is copied before the command runs, because the command redraws the cache in
    // place.
    const std::vector<uint32_t> before(core->BackgroundCache->Pixels(),
                                       core->BackgroundCache->Pixels() + 800 * 600);
    core->CurrentGame->Time = 12000;
    Console("M10");
    const auto bonus = core->CurrentGame->CurrentBonus;
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->Type, BonusTypeMultiplier);
    EXPECT_EQ(bonus->Name, "multiplier: x10");
    EXPECT_EQ(bonus->MultiplierValue, 10);
    EXPECT_EQ(bonus->ValidTimePeriod, 30000);
    // The bonus ends at the current time plus its period: 12000 plus 30000 gives 42000.
    EXPECT_EQ(core->CurrentGame->CurrentBonusEndTime, 42000.0);

    // The caption starts at x 372 on the caption line, and nothing else moved.
    int changedLeft = 800;
    int changedTop = 600;
    int changedBottom = -1;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            if (core->BackgroundCache->Pixel(x, y) != before[size_t(y * 800 + x)]) {
                changedLeft = std::min(changedLeft, x);
                changedTop = std::min(changedTop, y);
                changedBottom = std::max(changedBottom, y);
            }
        }
    }
    EXPECT_GE(changedLeft, 372);
    EXPECT_LE(changedLeft, 376);
    EXPECT_GE(changedTop, 519);
    EXPECT_LT(changedBottom, 519 + SharedGameFunctions::mainTextSmall->TextHeight() + 2);

    // A delivery while it is in force multiplies the priced part only.
    const double score = core->CurrentGame->Score;
    core->IncrementScore(3, 3, -1, -1, "", false);
    // With item price p, the score goes up by 30p plus 3: one of the 3s is priced and multiplied
    // by 10, the other is added unchanged.
    EXPECT_DOUBLE_EQ(core->CurrentGame->Score - score, 3 * Day(1, 8).itemPrice * 10 + 3);
}

TEST_F(KeysAndConsole, LevelCommandsStartTheDayTheirDigitsNameAndNothingPastTheCareer) {
    const struct {
        const char* command;
        int location, day;  // indices; -1: nothing starts
    } cases[] = {
        {"level", 1, 1},      {"level00", 1, 1},  {"levelab", 1, 1},   {"LEVEL38", 4, 9},
        {"level38xyz", 4, 9}, {"Level21", 3, 2},  {"level49", -1, -1}, {"level09", -1, -1},
        {"level40", -1, -1},  {" level", -1, -1}, {"leve", -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Each case starts again from the fixture's day, so a command that starts nothing leaves
        // SubLevels[7] of the first location in play.
        PlayOn(1, 8);
        Console(c.command);
        const auto expected =
            c.location < 0 ? core->AvailableLevels[0]->SubLevels[7]
                           : core->AvailableLevels[size_t(c.location)]->SubLevels[size_t(c.day)];
        EXPECT_EQ(core->CurrentGame->CurrentLevel, expected);
    }
    EXPECT_EQ(profile->Level, 0) << "the profile's day is not touched";
    EXPECT_EQ(profile->subLevel, 0);
}

TEST_F(KeysAndConsole, RTutorialPlaysTheTutorialDayAndKeepsTheProfilesDay) {
    profile->Level = 3;
    profile->subLevel = 2;
    core->calls.clear();
    // The current day ends with EndGame(false) and the tutorial day starts with seenTutorial
    // cleared, while the profile's day stays at 3 and 2 and nothing is saved.
    Console("rTutorial");
    EXPECT_FALSE(profile->seenTutorial);
    ASSERT_NE(core->Tutorial, nullptr);
    EXPECT_EQ(core->CurrentGame->CurrentLevel->Name, "Tutorial");
    EXPECT_EQ(core->Calls("EndGame"), std::vector<std::string>{"EndGame(false)"});
    EXPECT_EQ(profile->Level, 3);
    EXPECT_EQ(profile->subLevel, 2);
    EXPECT_FALSE(Saved());
}

TEST_F(KeysAndConsole, AnythingElseTypedChangesNothingAndTheCodeIsNeverLogged) {
    platform::DebugLog::ClearRecorded();
    auto& game = *core->CurrentGame;
    game.Time = 777;
    // A trailing space, an extra digit, a leading space, an empty field, an unknown word and a
    // trailing mark are all ignored: no bonus, no clock change, no new level and no core calls.
    for (const char* command : {"m2 ", "m23", " level", "", "plum", "moretime!"}) {
        SCOPED_TRACE(command);
        core->calls.clear();
        Console(command);
        EXPECT_EQ(game.CurrentBonus, nullptr);
        EXPECT_EQ(game.Time, 777.0);
        EXPECT_EQ(core->CurrentGame->CurrentLevel, core->AvailableLevels[0]->SubLevels[7]);
        EXPECT_TRUE(core->calls.empty());
    }
    // Cancel and the close box.
    platform::ScriptedWindowBackend::QueueModalAnswer([](platform::SystemWindow& w) {
        w.Control("EditField1")->UserEdited("moretime");
        w.Control("PushButton2")->UserPressed();
    });
    Type(kBackspace + kCode);
    platform::ScriptedWindowBackend::QueueModalAnswer([](platform::SystemWindow& w) {
        w.Control("EditField1")->UserEdited("moretime");
        w.UserClosed();
    });
    Type(kBackspace + kCode);
    EXPECT_EQ(game.Time, 777.0);
    // Six commands plus the Cancel and the close make eight consoles in this test.
    EXPECT_EQ(ConsolesOpened(), 8u);
    for (const std::string& line : platform::DebugLog::Recorded()) {
        // Both the log line and the code are case-folded, so a copy of the code in capitals is
        // caught too.
        EXPECT_EQ(platform::FoldCase(line).find(platform::FoldCase(kCode)), std::string::npos)
            << line;
    }
}
