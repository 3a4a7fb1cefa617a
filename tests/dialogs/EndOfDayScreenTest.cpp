// The day's report form: the figures it writes, the outcome it picks with its
// picture, message and buttons, and where each button leads: the name entry
// of a new high score, the high scores, the menu, or back to the game core.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "MenuScreensFixture.h"
#include "audio/MusicPlayerInterface.h"

using namespace menu_test;

namespace {

// A lone carriage return, the line break the form's messages expect between their lines, as the
// cases below build them.
const std::string CR(1, char(13));

// The form's own tune and the tables' lowest row.
constexpr double kLowestRow = 500;

// Each test starts from a reset day, a "$" currency and a profile named "Ann", and answers go to a
// Receiver rather than to the real game core.
class EndOfDayTest : public MenuScreensTest {
protected:
    void SetUp() override {
        MenuScreensTest::SetUp();
        SharedGameFunctions::IntCurrencyCode = "$";
        SharedGameFunctions::IntMetric = 1;
        profile = MakeProfile("Ann");
        window->Game->CurrentGame->Reset();
    }

    TheGameCoreObject& Game() { return *window->Game; }
    CurrentGameSettings& Day() { return *Game().CurrentGame; }

    // A career day (location and day from 1) with eco-points left.
    SubLevelObject& CareerDay(int location, int day) {
        // Both arguments count from 1, so CareerDay(2, 7) picks AvailableLevels[1]->SubLevels[6].
        // Three eco-points keep the day from failing on eco-points unless a case sets them to 0.
        Day().CurrentLevel =
            Game().AvailableLevels[size_t(location - 1)]->SubLevels[size_t(day - 1)];
        Day().ecoPoints = 3;
        return *Day().CurrentLevel;
    }
    // A fresh free-play day under the first level. Day() is not reset here, so the sorted counts
    // set earlier still show on the form.
    void EndlessDay(double score) {
        auto day = std::make_shared<SubLevelObject>();
        day->isFreePlay = true;
        day->Level = Game().AvailableLevels[0];
        Day().CurrentLevel = day;
        Day().Score = score;
    }
    // Neither free play nor one of the level's listed days, with a quota of 100; the form names it
    // "1-0".
    void TutorialDay() {
        auto day = std::make_shared<SubLevelObject>();
        day->Level = Game().AvailableLevels[0];
        day->Quota = 100;
        Day().CurrentLevel = day;
        Day().ecoPoints = 3;
    }

    // The form on the long-lived host, answering to a stand-in for the game
    // core, as the day's end shows it.
    DialogHandlerPtr ShowForm() {
        // PreviousHandler is set after ShowDialog, so the form's answers reach the Receiver.
        // Calling this again rebuilds the form on the same host, which lets the loops below reuse
        // it.
        window->Dialogs->ShowDialog(C::EndOfGameDialog, nullptr, nullptr);
        window->Dialogs->PreviousHandler = core;
        window->Currenthandler = window->Dialogs;
        return window->Dialogs;
    }

    // Keeps the order of MyObjects, so the cases compare buttons by position.
    std::vector<std::shared_ptr<DialogButton>> Buttons() const {
        std::vector<std::shared_ptr<DialogButton>> found;
        for (const DialogObjectPtr& w : Current()->MyObjects) {
            if (auto button = std::dynamic_pointer_cast<DialogButton>(w)) {
                found.push_back(button);
            }
        }
        return found;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const DialogObjectPtr& w : Current()->MyObjects) {
            // Widgets without a name are listed as "(picture)", which lets tests count the form's
            // pictures.
            names.push_back(w->Name.empty() ? "(picture)" : w->Name);
        }
        return names;
    }
    platform::PicturePtr PictureAt(size_t index) const {
        // at() throws on a bad index. A widget that is not a picture gives nullptr, and SamePixels
        // then reports a mismatch.
        const auto picture =
            std::dynamic_pointer_cast<DialogPicture>(Current()->MyObjects.at(index));
        return picture ? picture->Image() : nullptr;
    }
    static bool SamePixels(const platform::PicturePtr& a, const platform::PicturePtr& b) {
        // A null picture or a size mismatch counts as different.
        if (!a || !b || a->Width() != b->Width() || a->Height() != b->Height()) {
            return false;
        }
        // The size_t casts keep width times height from overflowing int before every pixel is
        // compared.
        return std::equal(a->Pixels(), a->Pixels() + size_t(a->Width()) * size_t(a->Height()),
                          b->Pixels());
    }
    using Rows = std::vector<std::pair<std::string, int32_t>>;
    static Rows Table(bool endless) {
        Rows rows;
        // Copies name and score of each row from the chosen table, so later comparisons see the
        // table as it was at that moment.
        for (const auto& row : endless ? SharedGameFunctions::highScoreEndless
                                       : SharedGameFunctions::highScoreCareer) {
            rows.emplace_back(row->Name, row->Score);
        }
        return rows;
    }

    std::shared_ptr<UserProfileObject> profile;
    // Records each answer the form sends back to the game core.
    std::shared_ptr<Receiver> core = std::make_shared<Receiver>();
};

}  // namespace

TEST_F(EndOfDayTest, SatisfactionIsTheShareOfSatisfiedTrucks) {
    const struct {
        int satisfied, unsatisfied;
        const char* shown;
    } cases[] = {{3, 1, "75%"}, {0, 2, "0%"}, {2, 1, "66%"}, {0, 0, "0%"}, {5, 0, "100%"}};
    CareerDay(1, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        Day().satisfiedCustomers = c.satisfied;
        Day().unSatisfiedCustomers = c.unsatisfied;
        ShowForm();
        EXPECT_EQ(TextOf("satisfaction"), c.shown);
    }
}

TEST_F(EndOfDayTest, TheOutcomePicksFormScoreMessageAndButtons) {
    const std::string ecoMessage = "Sorry, you lost all your" + CR + "eco-points. An unfilled" +
                                   CR + "truck or throwing away" + CR +
                                   "useable garbage will cost" + CR + "you your eco-points." + CR +
                                   "Better luck next time.";
    const std::string recordMessage = "Congratulations, we set" + CR + "a new high record.";
    struct Button {
        std::string name, caption;
        int32_t left, id;
        bool isDefault, isCancel;
    };
    // Quit sits at 390 beside another button and at 476 when it stands alone.
    const Button quitLeft{"Quit", "Quit", 390, C::ButtonIDCancel, false, true};
    const Button retry{"retry", "Retry", 563, C::ButtonIDOK, true, false};
    const Button record{"continue", "Continue", 563, C::ButtonIDEnterHighScore, true, false};
    struct Case {
        const char* what;
        std::function<void()> day;
        bool goodForm;
        std::string score;
        std::function<std::string()> message;
        std::vector<Button> buttons;
    };
    // A career day with its goals set here: goal 1200, expert goal 20000.
    auto career = [&](int location, int day) -> SubLevelObject& {
        SubLevelObject& d = CareerDay(location, day);
        d.Quota = 1200;
        d.ExpertQuota = 20000;
        return d;
    };
    const std::vector<Case> cases = {
        {"endless record",
         [&] { EndlessDay(12500); },
         true,
         "$12,500",
         [&] { return recordMessage; },
         {record, quitLeft}},
        {"endless score equal to the lowest row",
         [&] { EndlessDay(kLowestRow); },
         false,
         "$500",
         [&] { return ecoMessage; },
         {{"Quit", "Quit", 476, C::ButtonIDCancel, false, true}}},
        {"career day without eco-points",
         [&] {
             // Without eco-points the form shows "$0", even though the day scored 5000.
             career(1, 3);
             Day().Score = 5000;
             Day().ecoPoints = 0;
         },
         false,
         "$0",
         [&] { return ecoMessage; },
         {retry, quitLeft}},
        {"score equal to the goal, with a career record",
         [&] {
             // Meeting the goal exactly counts as good. With a career record the form still offers
             // Continue with ButtonIDOK, not the record button.
             career(2, 7).EndofLevelMessage = "Well done" + CR + "Ann";
             Day().Score = 1200;
             profile->Score = 20000;
         },
         true,
         "$1,200",
         [&] { return "Well done" + CR + "Ann"; },
         {{"continue", "Continue", 476, C::ButtonIDOK, true, false}}},
        {"one below the goal",
         [&] {
             career(2, 7);
             Day().Score = 1199;
         },
         false,
         "$0",
         [&] {
             return "We didn\u2019t reach today\u2019s" + CR + "Goal of $1200," + CR +
                    "we have to keep trying to " + CR + "reach it.";
         },
         {retry, quitLeft}},
        {"goal missed with a career record",
         [&] {
             // The missed goal still gives the bad form and "$0", but the record brings the
             // high-score Continue.
             career(2, 7);
             Day().Score = 1199;
             profile->Score = 20000;
         },
         false,
         "$0",
         nullptr,
         {record, quitLeft}},
        {"last day with a career record",
         [&] {
             // Location 5, day 10 is treated as the last day: only the record button, or else Done
             // with ButtonIDLastDayDone.
             career(5, 10);
             Day().Score = 3000;
             profile->Score = 20000;
         },
         true,
         "$3,000",
         nullptr,
         {record}},
        {"last day without",
         [&] {
             career(5, 10);
             Day().Score = 3000;
         },
         true,
         "$3,000",
         nullptr,
         {{"continue", "Done", 476, C::ButtonIDLastDayDone, true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resetting the day and the profile total is needed, because otherwise one case's record
        // would carry into the next.
        Day().Reset();
        profile->Score = 0;
        c.day();
        ShowForm();

        // The picture at index 0 is the form's background, chosen by the outcome.
        EXPECT_TRUE(SamePixels(
            PictureAt(0),
            Game().loadGraphic(c.goodForm ? "endOfGameForm.png" : "endOfGameFormBad.png")));
        EXPECT_EQ(TextOf("score"), c.score);
        // Cases with a null message leave the text unchecked.
        if (c.message) {
            EXPECT_EQ(TextOf("sttext3"), c.message());
        }
        const auto buttons = Buttons();
        ASSERT_EQ(buttons.size(), c.buttons.size());
        for (size_t i = 0; i < buttons.size(); ++i) {
            const Button& want = c.buttons[i];
            SCOPED_TRACE(want.caption);
            EXPECT_EQ(buttons[i]->Name, want.name);
            EXPECT_EQ(buttons[i]->Caption(), want.caption);
            EXPECT_EQ(buttons[i]->Left, want.left);
            // Every button shares this top and width; only left, caption and IDs vary.
            EXPECT_EQ(buttons[i]->Top, 539);
            EXPECT_EQ(buttons[i]->Width, 150);
            EXPECT_EQ(buttons[i]->ButtonID, want.id);
            EXPECT_EQ(buttons[i]->Default, want.isDefault);
            EXPECT_EQ(buttons[i]->Cancel, want.isCancel);
        }
    }
}

TEST_F(EndOfDayTest, CareerAndEndlessFormsAddTheirWidgetsInTheirOrder) {
    const std::vector<std::string> tail = {"glassLevel", "metalLevel", "paperLevel", "plasticLevel",
                                           "sttext3"};
    // The score of 901 beats both the goal of 500 and the expert goal of 900. That adds the expert
    // picture at index 6 and leaves Continue as the only button.
    CareerDay(1, 2).ExpertQuota = 900;
    Day().CurrentLevel->Quota = 500;
    Day().Score = 901;
    Day().sortedMetal = 11;
    Day().sortedGlass = 22;
    Day().sortedPlastic = 33;
    Day().sortedPaper = 1234;
    profile->Score = 12500;
    profile->sortedMetal = 3;
    ShowForm();
    std::vector<std::string> career = {"(picture)",     "satisfaction", "levelNumber", "totalScore",
                                       "totalRecycled", "score",        "(picture)",   "continue"};
    career.insert(career.end(), tail.begin(), tail.end());
    EXPECT_EQ(Names(), career);
    // The totals come from the profile (12500 and 3), not from the day.
    EXPECT_EQ(TextOf("totalScore"), "$12,500");
    EXPECT_EQ(TextOf("totalRecycled"), "3 lbs");
    EXPECT_EQ(TextOf("metalLevel"), "11");
    EXPECT_EQ(TextOf("paperLevel"), "1234");
    // The paper count's box, checked so the 1234 fits its column.
    const auto paper = std::dynamic_pointer_cast<DialogText>(Widget("paperLevel"));
    EXPECT_EQ(std::vector<int32_t>({paper->Left, paper->Top, paper->Width, paper->Height}),
              std::vector<int32_t>({653, 403, 108, 28}));

    // The endless form puts Continue and Quit before its totals. Its total score is the day's
    // score, and a day count of 2001 shows as "1.0 ton".
    EndlessDay(1234567);
    Day().sortedMetal = 2001;
    ShowForm();
    std::vector<std::string> endless = {"(picture)",  "satisfaction", "levelNumber",
                                        "score",      "continue",     "Quit",
                                        "totalScore", "totalRecycled"};
    endless.insert(endless.end(), tail.begin(), tail.end());
    EXPECT_EQ(Names(), endless);
    EXPECT_EQ(TextOf("totalScore"), "$1,234,567");
    EXPECT_EQ(TextOf("totalRecycled"), "1.0 ton");
}

TEST_F(EndOfDayTest, TheFormNamesTheDayAndShowsTheExpertAwardOnlyAboveTheExpertGoal) {
    CareerDay(2, 7);
    ShowForm();
    EXPECT_EQ(TextOf("levelNumber"), "2-7");
    TutorialDay();
    ShowForm();
    EXPECT_EQ(TextOf("levelNumber"), "1-0");
    EndlessDay(100);
    ShowForm();
    EXPECT_EQ(TextOf("levelNumber"), "free");

    const platform::PicturePtr expert = Game().loadGraphic("endOfGameFormExpertAward.png");
    ASSERT_TRUE(expert);
    // A score equal to the expert goal, 2000, shows no award; 2001 does, so the award needs a
    // score strictly above that goal.
    for (const double over : {0.0, 1.0}) {
        SCOPED_TRACE(over);
        SubLevelObject& day = CareerDay(3, 4);
        day.Quota = 1000;
        day.ExpertQuota = 2000;
        Day().Score = 2000 + over;
        ShowForm();
        const auto names = Names();
        const auto pictures = std::count(names.begin(), names.end(), "(picture)");
        EXPECT_EQ(pictures, over > 0 ? 2 : 1);
        if (over > 0) {
            const auto picture = std::dynamic_pointer_cast<DialogPicture>(Current()->MyObjects[6]);
            ASSERT_TRUE(picture);
            EXPECT_EQ(std::vector<int32_t>(
                          {picture->Left, picture->Top, picture->Width, picture->Height}),
                      std::vector<int32_t>({641, 0, 159, 251}));
            EXPECT_TRUE(SamePixels(picture->Image(), expert));
        }
    }
}

TEST_F(EndOfDayTest, AHighScoreEntersTheNameAndShowsTheTablesThenTheMenu) {
    // Endless: the day score, placed above the row it ties with.
    const struct {
        bool endless;
        double dayScore, careerTotal;
        int32_t row;
    } cases[] = {{true, 6000, 99999, 3}, {false, 99999, 8000.7, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endless ? "endless" : "career");
        // Rebuilds both tables so each case starts from the same rows.
        SharedGameFunctions::initateHighScores();
        if (c.endless) {
            EndlessDay(c.dayScore);
        } else {
            // One below the goal still offers the record button, because the profile total makes a
            // career record.
            Day().Score = CareerDay(1, 5).Quota - 1;
        }
        profile->Score = c.careerTotal;
        const DialogHandlerPtr form = ShowForm();
        const auto untouched = Table(!c.endless);
        auto expected = Table(c.endless);
        // The name goes in at its row and the last row drops off, so the table keeps its length.
        expected.insert(expected.begin() + c.row, {"Ann", c.endless ? 6000 : 8000});
        expected.pop_back();

        // Cleared so only the switch to the name entry is counted. Its flag is expected to be
        // false.
        window->switches.clear();
        Click("continue");
        ASSERT_EQ(Shows(), C::PlayerNameDialog);
        const DialogHandlerPtr entry = Current();
        EXPECT_NE(entry, form);
        EXPECT_EQ(entry->PreviousHandler.get(), form);
        EXPECT_EQ(TextOf("sttext0"), "You set a high score, enter your name");
        const auto field = std::dynamic_pointer_cast<DialogEditField>(Widget("UserName"));
        ASSERT_TRUE(field);
        EXPECT_EQ(field->text, "Ann");
        ASSERT_EQ(window->switches.size(), 1u);
        EXPECT_FALSE(window->switches[0].second);

        // OK returns to the same form, now showing the high scores, with no answer sent to the
        // game core.
        Click("OK");
        EXPECT_EQ(Current(), form);
        EXPECT_EQ(Shows(), C::HighScoresDialog);
        EXPECT_EQ(Table(c.endless), expected);
        EXPECT_EQ(Table(!c.endless), untouched);
        EXPECT_TRUE(core->answers.empty());

        Click("cancel");
        EXPECT_EQ(Shows(), C::MainMenuDialog);
        EXPECT_EQ(window->menus, 1);
        // Reset so the next case can expect exactly one return to the menu.
        window->menus = 0;
    }
}

TEST_F(EndOfDayTest, CancellingTheNameEntryLeadsToTheMenuWithTheTablesAsTheyWere) {
    EndlessDay(12000);
    profile->Score = 20000;
    ShowForm();
    const auto career = Table(false);
    const auto endless = Table(true);
    Click("continue");
    ASSERT_EQ(Shows(), C::PlayerNameDialog);
    // Cancel skips the high scores and leaves both tables unchanged.
    Click("Cancel");
    EXPECT_EQ(Shows(), C::MainMenuDialog);
    EXPECT_EQ(window->menus, 1);
    EXPECT_EQ(Table(false), career);
    EXPECT_EQ(Table(true), endless);
    EXPECT_TRUE(core->answers.empty());
}

TEST_F(EndOfDayTest, DoneLeadsToTheMenuAndRetryContinueAndQuitAnswerTheGameCore) {
    // Scoring exactly the goal on the last day gives Done, which leads to the menu without
    // answering the game core.
    Day().Score = CareerDay(5, 10).Quota;
    ShowForm();
    Click("continue");
    EXPECT_EQ(Shows(), C::MainMenuDialog);
    EXPECT_EQ(window->menus, 1);
    EXPECT_TRUE(core->answers.empty());

    const struct {
        const char* button;
        int32_t day;
        double score;
        int32_t answer;
    } cases[] = {{"retry", 3, 0, C::ButtonIDOK},
                 {"continue", 3, 1e6, C::ButtonIDOK},
                 {"Quit", 3, 0, C::ButtonIDCancel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        core->answers.clear();
        // The score is set before CareerDay, which leaves it in place. 1e6 beats day 3's goal and
        // brings Continue, while 0 brings Retry.
        Day().Score = c.score;
        CareerDay(1, c.day);
        ShowForm();
        Click(c.button);
        ASSERT_EQ(core->answers.size(), 1u);
        EXPECT_EQ(core->answers[0]->DialogID, C::EndOfGameDialog);
        EXPECT_EQ(core->answers[0]->ButtonID, c.answer);
        // Still one, from Done above: answering the game core does not add a return to the menu.
        EXPECT_EQ(window->menus, 1);
    }
}

TEST_F(EndOfDayTest, TheFormPlaysItsTuneOnceOnItsOwnPlayer) {
    CareerDay(1, 1);
    const DialogHandlerPtr form = ShowForm();
    // The form's own player, not the mixer's, holds the tune and its once-only looping.
    const MusicPlayerInterface& player = *form->MusicPlayer;
    ASSERT_TRUE(player.IntCurrentSong);
    EXPECT_EQ(player.IntCurrentSong->Name(), "endOfGame.mp3");
    EXPECT_TRUE(player.IntCurrentSong->Exists());
    EXPECT_EQ(player.IntCurrentLoopingType, MusicPlayerInterface::LoopingTypeOnce);
    EXPECT_EQ(player.Status, MusicPlayerInterface::MusicStatusPlaying);
}
