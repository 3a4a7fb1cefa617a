// The program-wide state has one owner: a start-up fills it, a second
// start-up in the same process gives the same state again, and the reset
// gives back the state a program starts with.
#include <sstream>
#include <string>

#include "ShellFixture.h"
#include "app/MenuBar1.h"
#include "app/ProgramState.h"
#include "audio/sharedSoundEffects.h"
#include "diagnostics/ErrorReporter.h"
#include "dialogs/widgets/DialogButton.h"
#include "dialogs/widgets/DialogCheckBox.h"
#include "dialogs/widgets/DialogEditField.h"
#include "dialogs/widgets/DialogSlider.h"
#include "services/HighScoreLineItem.h"
#include "services/HighScores.h"
#include "text/bitMapTextEnginev2.h"

namespace {

// Renders a score table as one line with each row as name=score; a null row prints "(none);", so
// an empty slot still counts. An empty table gives "". Example: rows {"A", 5} and null give
// "A=5;(none);".
std::string Rows(const std::vector<std::shared_ptr<HighScoreLineItem>>& table) {
    std::string text;
    for (const auto& row : table) {
        text += row ? row->Name + "=" + std::to_string(row->Score) + ";" : "(none);";
    }
    return text;
}

// Every piece of program-wide state, as one text that two states compare by.
std::string StateOfTheProgram() {
    namespace S = SharedGameFunctions;
    // Two states count as equal only when this whole text matches, so every shared value that a
    // start-up or a reset touches must appear in it.
    std::ostringstream out;
    // The bools print as 0 or 1, because the stream has no boolalpha.
    out << "app " << App::Exists() << " window " << TheMainWindow::Exists() << "\n";
    out << "settings " << S::ApplicationName << "|" << S::ApplicationPublisher() << "|"
        << S::SupportEmailAddress << "|" << S::SupportPageURL << "|" << S::ApplicationPageURL
        << "\n";
    // Holds only the profile count and the current profile's ID, or "(none)" when no profile is
    // current.
    out << "profiles " << S::UserProfiles.size() << " current "
        << (S::CurrentProfile ? S::CurrentProfile->ID : "(none)") << "\n";
    out << "career " << Rows(S::highScoreCareer) << "\n";
    out << "endless " << Rows(S::highScoreEndless) << "\n";
    out << "awards " << S::availableAwards.size() << "\n";
    // Each shared font shows as its name and height, or as "(none)" while it is unloaded; the
    // reset test looks for that text in the start state.
    for (const auto& font : {S::scoreText, S::mainTextSmall, S::mainTextLarge, S::engraved20font}) {
        out << "font "
            << (font ? font->FontName() + " " + std::to_string(font->TextHeight()) : "(none)")
            << "\n";
    }
    // Compares the pointers, so a button font loaded as a separate copy of the engraved font
    // prints 0.
    out << "button font is the engraved font " << (DialogButton::Font == S::engraved20font) << "\n";
    // Widget pictures count only by their size, so pixel differences between two loads do not
    // show.
    for (const auto& pic :
         {DialogButton::normalImage, DialogButton::disabledImage, DialogButton::pressedImage,
          DialogButton::defaultImage, DialogButton::mouseOverImage, DialogCheckBox::valueFalseImage,
          DialogCheckBox::valueTrueImage, DialogSlider::sliderTrack, DialogSlider::sliderKnob,
          DialogEditField::editfieldtrack}) {
        out << "widget "
            << (pic ? std::to_string(pic->Width()) + "x" + std::to_string(pic->Height()) : "(none)")
            << "\n";
    }
    // Each sound prints 1 only when both the effect object and its loaded sound exist.
    out << "sounds " << (sharedSoundEffects::click && sharedSoundEffects::click->mySound) << " "
        << (sharedSoundEffects::cantClick && sharedSoundEffects::cantClick->mySound) << "\n";
    // The stack size is part of the text, so a debug point left pushed makes two states differ.
    out << "reporter " << ErrorReporter::LoggingDisabled << "|" << ErrorReporter::AppName << "|"
        << ErrorReporter::AppPublisher << "|" << ErrorReporter::eMailAddress << "|"
        << ErrorReporter::MailServer << "|" << ErrorReporter::ErrorStackObjectAndFunction.size()
        << "\n";
    return out.str();
}

// A start-up, twice in one process: a first run (no preferences file, so
// the tables keep their default rows) and a run with a stored profile.
class TwoStartUpsTest : public ShellTest, public ::testing::WithParamInterface<bool> {
protected:
    // The test parameter decides whether the preferences folder holds a stored windowed profile
    // before the game starts.
    bool StartWithWindowedProfile() override { return GetParam(); }

    // Tears down the application and the menu bar, then builds them again in start-up order:
    // create, menu bar, open. The shared game state is not cleared here, so the second start-up
    // must refill it without appending to it.
    void StartUpAgain() {
        App::Destroy();
        MenuBar1::Destroy();
        App::Create(App::Options{});
        MenuBar1::Get();
        App::Get().Open();
    }
};

}  // namespace

TEST_P(TwoStartUpsTest, ASecondStartUpInOneProcessGivesTheStateOfOne) {
    const std::string once = StateOfTheProgram();
    // Each score table holds 10 rows after start-up, whether or not a profile is stored.
    EXPECT_EQ(SharedGameFunctions::highScoreCareer.size(), 10u);
    EXPECT_EQ(SharedGameFunctions::highScoreEndless.size(), 10u);
    EXPECT_EQ(SharedGameFunctions::UserProfiles.size(), GetParam() ? 1u : 0u);

    StartUpAgain();
    // Still 10 after the second start-up, so reloading the tables replaced their rows instead of
    // adding to them.
    EXPECT_EQ(SharedGameFunctions::highScoreCareer.size(), 10u);
    EXPECT_EQ(SharedGameFunctions::highScoreEndless.size(), 10u);
    EXPECT_EQ(StateOfTheProgram(), once);
}

// Bool() runs the suite twice, with false for a first run and true for a stored profile.
INSTANTIATE_TEST_SUITE_P(FirstRunAndStoredProfile, TwoStartUpsTest, ::testing::Bool());

TEST(ProgramStateTest, TheResetGivesTheStateAProgramStartsWith) {
    FreshProgram program;
    // This text, taken before anything has started, is the baseline the reset must give back.
    const std::string atStart = StateOfTheProgram();
    EXPECT_NE(atStart.find("font (none)"), std::string::npos);

    // A whole start-up, with an error's debug point left pushed.
    App::Create(App::Options{});
    MenuBar1::Get();
    App::Get().Open();
    // Add leaves an entry on the reporter's stack, which the state text counts.
    ErrorReporter::Add("Test", "Reset", "left pushed");
    // ASSERT stops the test here, so a start-up that changed nothing cannot let the reset check
    // pass without testing anything.
    ASSERT_NE(StateOfTheProgram(), atStart);

    ResetProgramState();
    EXPECT_EQ(StateOfTheProgram(), atStart);
    EXPECT_FALSE(App::Exists());
    // With no main window, Get throws instead of returning a null reference.
    EXPECT_THROW(TheMainWindow::Get(), platform::NilObjectException);
}

TEST(ProgramStateTest, OnlyTheApplicationMakesTheMainWindowAndOnlyOnce) {
    FreshProgram program;
    EXPECT_FALSE(TheMainWindow::Exists());
    // Before the application opens, nothing has made the window.
    EXPECT_THROW(TheMainWindow::Get(), platform::NilObjectException);
    App::Create(App::Options{});
    App::Get().Open();
    TheMainWindow& window = TheMainWindow::Get();
    // Get returns the same object each time and does not build a new one.
    EXPECT_EQ(&TheMainWindow::Get(), &window);
    // Opening the application again does not make a second window.
    App::Get().Loop().Guard([] { App::Get().Open(); });
    // The second Open runs through the event loop's Guard, and the window's address must stay the
    // same afterwards.
    EXPECT_EQ(&TheMainWindow::Get(), &window);
}
