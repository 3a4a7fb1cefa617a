#include "ShellFixture.h"
#include "app/SplashScreenController.h"
#include "audio/MusicPlayerInterface.h"
#include "audio/sharedSoundEffects.h"
#include "core/TheGameCoreObject.h"
#include "diagnostics/ErrorReporter.h"
#include "diagnostics/MachineInformation.h"
#include "dialogs/host/DialogHandler.h"
#include "dialogs/widgets/DialogButton.h"
#include "dialogs/widgets/DialogCheckBox.h"
#include "dialogs/widgets/DialogEditField.h"
#include "dialogs/widgets/DialogSlider.h"
#include "platform/video/DisplayCapture.h"
#include "screens/customCursorObject.h"
#include "services/HighScoreLineItem.h"
#include "text/bitMapTextEnginev2.h"

namespace {

// The start-up sequence on an 800 x 600 screen, with or without a profile.
class StartUpTest : public ShellTest {
protected:
    platform::BackendChoice Backends() override {
        platform::BackendChoice choice = ShellTest::Backends();
        choice.scriptedScreenWidth = 800;
        choice.scriptedScreenHeight = 600;
        return choice;
    }
};

class FirstRunTest : public StartUpTest {
protected:
    bool StartWithWindowedProfile() override { return false; }
};

}  // namespace

TEST_F(StartUpTest, EverythingSharedIsLoadedAndTheSplashComesFirst) {
    // The splash is the first screen, with the normal pointer and its picture.
    EXPECT_NE(std::dynamic_pointer_cast<SplashScreenController>(Window().Currenthandler), nullptr);
    ASSERT_TRUE(Window().customCursor);
    EXPECT_EQ(Window().customCursor, Window().cursorPointer);
    ASSERT_TRUE(Window().cursorPointer->cursor);
    EXPECT_EQ(Window().cursorPointer->xOffset, 9);
    EXPECT_EQ(Window().cursorIsHolding->yOffSet, 16);
    EXPECT_FALSE(Screen().SystemCursorVisible());

    // One font object for the buttons and the engraved texts.
    ASSERT_TRUE(SharedGameFunctions::engraved20font);
    EXPECT_EQ(DialogButton::Font, SharedGameFunctions::engraved20font);
    for (const auto& font : {SharedGameFunctions::scoreText, SharedGameFunctions::mainTextSmall,
                             SharedGameFunctions::mainTextLarge}) {
        ASSERT_TRUE(font);
        EXPECT_GT(font->TextHeight(), 0);
    }
    for (const auto& pic :
         {DialogButton::normalImage, DialogButton::disabledImage, DialogButton::pressedImage,
          DialogButton::defaultImage, DialogButton::mouseOverImage, DialogCheckBox::valueFalseImage,
          DialogCheckBox::valueTrueImage, DialogSlider::sliderTrack, DialogSlider::sliderKnob,
          DialogEditField::editfieldtrack}) {
        EXPECT_TRUE(pic);
    }
    EXPECT_TRUE(sharedSoundEffects::click && sharedSoundEffects::click->mySound);
    EXPECT_EQ(SharedGameFunctions::highScoreCareer.size(), 10u);

    // The main menu is prepared, with nothing behind it.
    EXPECT_EQ(Window().Dialogs->WhichDialog, DialogHandler::MainMenuDialog);
    EXPECT_EQ(Window().Dialogs->PreviousHandler.get(), nullptr);
    ASSERT_TRUE(Window().Game->MusicPlayer && Window().Dialogs->MusicPlayer);
    EXPECT_EQ(Window().Dialogs->MusicPlayer->GotControl, &Window().MoviePlayer1);

    // A windowed profile: no capture.
    ASSERT_TRUE(SharedGameFunctions::CurrentProfile);
    EXPECT_FALSE(Screen().IsFullScreen());
    EXPECT_FALSE(Window().myScreenResizer.pSuedoCaptured);
}

TEST_F(StartUpTest, TheMainWindowIsNamedAndWearsTheGamesIcon) {
    // The desktop's title bar and task list show the name and the icon.
    EXPECT_EQ(Screen().Title(), "Sortomatica");
    EXPECT_EQ(Screen().IconWidth(), 64);
    EXPECT_EQ(Screen().IconHeight(), 64);
}

TEST_F(StartUpTest, TheErrorReporterKnowsTheProductAndItsBuild) {
    EXPECT_TRUE(ErrorReporter::LoggingDisabled);
    EXPECT_EQ(ErrorReporter::AppName, "Sortomatica");
    EXPECT_EQ(ErrorReporter::AppPublisher, "Pellworks");
    EXPECT_TRUE(ErrorReporter::MailServer.ends_with(":25")) << ErrorReporter::MailServer;
    const ErrorReporter::VersionFacts& v = ErrorReporter::AppVersion;
    EXPECT_EQ(v.ShortVersion, App::ShortVersion);
    EXPECT_EQ(v.ShortVersion, std::to_string(v.MajorVersion) + "." +
                                  std::to_string(v.MinorVersion) + "." +
                                  std::to_string(v.BugVersion));
    EXPECT_EQ(v.NonReleaseVersion, App::NonReleaseVersion);
    EXPECT_EQ(v.StageCode, App::StageCode);
    // The start-up point is popped again, and the machine was looked at once.
    EXPECT_TRUE(ErrorReporter::ErrorStackObjectAndFunction.empty());
    EXPECT_FALSE(MachineInformation::MIS.empty());
}

TEST_F(FirstRunTest, WithoutAProfileTheGameTakesTheWholeScreen) {
    EXPECT_FALSE(SharedGameFunctions::CurrentProfile);
    // The screen already has the size: a pseudo capture, no real one.
    EXPECT_TRUE(Window().myScreenResizer.pSuedoCaptured);
    EXPECT_FALSE(Window().myScreenResizer.capturedScreens);
    EXPECT_TRUE(Screen().IsFullScreen());
    // The loading cover stays up through the switch: the cover, then the
    // first frame of the splash, and no black frame between them.
    EXPECT_EQ(Screen().PresentedFrames(), 2);
}
