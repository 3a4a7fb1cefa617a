/*
 * Tests the main window's screen resizer against a scripted display. A capture picks a display
 * mode for the asked size, fades around the switch, makes the window cover the screen with the
 * menu bar hidden, and saves the windowed placement; a release reverses these steps. Each test
 * drains the display calls it expects through TakeCalls and the error log through TakeLog, so
 * every comparison sees only what the last step did. The tests also cover pseudo captures, refused
 * captures, failed shutdowns, the desktop's own full-screen switch, and the Windows-only helpers,
 * which only report an error here.
 */
#include "DisplayTestFixture.h"
#include "TestFiles.h"
#include "dialogs/host/DialogHandler.h"
#include "dialogs/widgets/DialogCheckBox.h"
#include "objects/InGameItem.h"

namespace {

// The window starts at left 240 and top 180 with a size of 800x600; kCovering is the same size
// placed at the origin, so it covers the 800x600 display exactly.
constexpr platform::WindowBounds kWindowed{240, 180, 800, 600};
constexpr platform::WindowBounds kCovering{0, 0, 800, 600};

class ScreenResizerTest : public DisplayShellTest {
protected:
    void SetUp() override {
        DisplayShellTest::SetUp();
        // Only the position is set here; the size comes from the fixture and matches kWindowed.
        Screen().SetPosition(kWindowed.left, kWindowed.top);
    }
    ScreenResizer& Resizer() { return Window().myScreenResizer; }
    // Checks all three signs of windowed mode together: not full screen, menu bar shown, and the
    // saved bounds.
    void ExpectWindowed() {
        EXPECT_FALSE(Screen().IsFullScreen());
        EXPECT_TRUE(Window().MenuBarVisible);
        EXPECT_EQ(Bounds(), kWindowed);
    }
    void ExpectCovering() {
        EXPECT_TRUE(Screen().IsFullScreen());
        EXPECT_FALSE(Window().MenuBarVisible);
        EXPECT_EQ(Bounds(), kCovering);
    }
};

}  // namespace

TEST_F(ScreenResizerTest, RealCaptureTakesTheLastStretchedMatchAfterTheFirstAndReleaseRestores) {
    struct Case {
        std::vector<platform::DisplayMode> modes;
        std::string captured;
    };
    // A mode is chosen as the first one of the asked size, and any later stretched mode of that
    // size replaces it. In case 1, 1024x768 never matches, 800x600@60 is the first match, and the
    // stretched modes at 70 and then 75 replace it, so 75 wins. In case 2 nothing is stretched, so
    // @60 stays. In case 3 the stretched @60 comes first, and the later unstretched @75 does not
    // replace it.
    const Case cases[] = {
        {{{800, 600, false, 60}, {1024, 768, true, 60}, {800, 600, true, 70}, {800, 600, true, 75}},
         "Capture 800x600@75 stretched"},
        {{{800, 600, false, 60}, {800, 600, false, 75}}, "Capture 800x600@60"},
        {{{800, 600, true, 60}, {800, 600, false, 75}}, "Capture 800x600@60 stretched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.captured);
        display->modes = c.modes;
        EXPECT_TRUE(Resizer().captureScreen(800, 600));
        EXPECT_TRUE(Resizer().capturedScreens);
        EXPECT_FALSE(Resizer().pSuedoCaptured);
        EXPECT_FALSE(Resizer().Error);
        EXPECT_EQ(TakeCalls(),
                  (Lines{"Startup", "FadeAllToBlack 20", c.captured, "FadeFromBlack 20"}));
        ExpectCovering();
        // pDimensions keeps the windowed placement so that a release can restore it.
        ASSERT_NE(Window().pDimensions, nullptr);
        EXPECT_EQ(Window().pDimensions->Left, kWindowed.left);
        EXPECT_EQ(Window().pDimensions->Top, kWindowed.top);
        EXPECT_EQ(Window().pDimensions->Width, kWindowed.width);
        EXPECT_EQ(Window().pDimensions->Height, kWindowed.height);

        Resizer().releaseScreen();
        EXPECT_FALSE(Resizer().capturedScreens);
        EXPECT_EQ(TakeCalls(),
                  (Lines{"FadeToBlack 20", "Release", "FadeAllFromBlack 20", "ShutDown"}));
        ExpectWindowed();
    }
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ScreenResizerTest, NothingHappensWhenTheFacilityIsNotReadyOrNoModeMatches) {
    display->modes = {{1024, 768, false, 60}, {800, 600, false, 60}};
    // A failing Startup stops the capture before any fade or mode change.
    display->startupResult = -3;
    EXPECT_FALSE(Resizer().captureScreen(800, 600));
    EXPECT_EQ(TakeCalls(), (Lines{"Startup"}));

    display->startupResult = 0;
    // No mode is 640x480, so nothing follows the Startup call and no error is set.
    EXPECT_FALSE(Resizer().captureScreen(640, 480));
    EXPECT_EQ(TakeCalls(), (Lines{"Startup"}));
    EXPECT_FALSE(Resizer().capturedScreens);
    EXPECT_FALSE(Resizer().Error);
    // No placement is saved when the capture fails.
    EXPECT_EQ(Window().pDimensions, nullptr);
    ExpectWindowed();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ScreenResizerTest, PseudoCaptureWhenTheScreenAlreadyHasTheSize) {
    // The display already has the asked size, so the capture only covers the screen and changes no
    // mode.
    display->screenWidth = 800;
    display->screenHeight = 600;
    EXPECT_TRUE(Resizer().captureScreen(800, 600));
    EXPECT_TRUE(Resizer().pSuedoCaptured);
    EXPECT_FALSE(Resizer().capturedScreens);
    EXPECT_TRUE(TakeCalls().empty());  // no mode changes hands
    ExpectCovering();
    ASSERT_NE(Window().pDimensions, nullptr);
    EXPECT_EQ(Window().pDimensions->Left, kWindowed.left);
    EXPECT_EQ(Window().pDimensions->Top, kWindowed.top);

    Resizer().releaseScreen();
    // The release ends the pseudo capture and restores the saved windowed placement.
    EXPECT_FALSE(Resizer().pSuedoCaptured);
    EXPECT_TRUE(TakeCalls().empty());
    ExpectWindowed();

    // Released twice: the second does nothing.
    Resizer().releaseScreen();
    // A second release finds nothing captured, so it makes no display calls.
    EXPECT_TRUE(TakeCalls().empty());
    ExpectWindowed();
}

TEST_F(ScreenResizerTest, RefusedCaptureFadesBackAndReportsItsError) {
    OfferEightHundredBySixHundred();
    display->captureResult = false;
    EXPECT_FALSE(Resizer().captureScreen(800, 600));
    // After the refusal, the display fades back at once and is never shut down.
    EXPECT_EQ(TakeCalls(),
              (Lines{"Startup", "FadeAllToBlack 20", "Capture 800x600@60", "FadeAllFromBlack 20"}));
    EXPECT_TRUE(Resizer().Error);
    EXPECT_EQ(Resizer().ErrorMessage, "Unable to capture screens to resize.");
    // Each error is logged as "Screen Resizer Error; " followed by its message.
    EXPECT_EQ(TakeLog(), (Lines{"Screen Resizer Error; Unable to capture screens to resize."}));
    ExpectWindowed();

    // A release with nothing captured only clears the error.
    Resizer().releaseScreen();
    // A release with nothing captured still clears the error message and the error flag.
    EXPECT_FALSE(Resizer().Error);
    EXPECT_EQ(Resizer().ErrorMessage, "");
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(ScreenResizerTest, FailedShutdownKeepsTheCaptureAndClosingReleasesAgain) {
    OfferEightHundredBySixHundred();
    ASSERT_TRUE(Resizer().captureScreen(800, 600));
    // Drains the capture's calls so that the next comparison sees only the release.
    TakeCalls();
    display->shutDownResult = -42;
    Resizer().releaseScreen();
    EXPECT_TRUE(Resizer().Error);
    // The shutdown code appears in the message, here -42.
    EXPECT_EQ(Resizer().ErrorMessage, "DOVError on Shutdown: -42");
    // The capture counts as still held, so a later release tries the whole sequence again.
    EXPECT_TRUE(Resizer().capturedScreens);
    EXPECT_TRUE(Screen().IsFullScreen());  // no event: the window keeps covering
    EXPECT_EQ(TakeLog(), (Lines{"Screen Resizer Error; DOVError on Shutdown: -42"}));
    EXPECT_EQ(TakeCalls(), (Lines{"FadeToBlack 20", "Release", "FadeAllFromBlack 20", "ShutDown"}));

    // Closing the window releases what is still captured.
    display->shutDownResult = 0;
    // Closing the window runs the release path, which now succeeds.
    Screen().RequestClose(false);
    EXPECT_EQ(TakeCalls(), (Lines{"FadeToBlack 20", "Release", "FadeAllFromBlack 20", "ShutDown"}));
    EXPECT_FALSE(Resizer().capturedScreens);
}

TEST_F(ScreenResizerTest, CaptureOverARealCaptureIsPseudoAndTakesTwoReleases) {
    OfferEightHundredBySixHundred();
    ASSERT_TRUE(Resizer().captureScreen(800, 600));
    TakeCalls();
    // The display now is 800 x 600: the second capture changes no mode and
    // saves the covering placement.
    EXPECT_TRUE(Resizer().captureScreen(800, 600));
    EXPECT_TRUE(Resizer().pSuedoCaptured);
    EXPECT_TRUE(Resizer().capturedScreens);
    EXPECT_TRUE(TakeCalls().empty());
    // The pseudo capture saved the covering placement at 0,0, so ending it returns the window to
    // covering bounds, not windowed ones.
    EXPECT_EQ(Window().pDimensions->Left, 0);
    EXPECT_EQ(Window().pDimensions->Top, 0);

    // The first release ends the pseudo capture only.
    Resizer().releaseScreen();
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_TRUE(Resizer().capturedScreens);
    EXPECT_FALSE(Screen().IsFullScreen());
    EXPECT_TRUE(Window().MenuBarVisible);
    // The window leaves full-screen mode and shows its menu bar, but it keeps the covering
    // position.
    EXPECT_EQ(Bounds(), kCovering);

    // The second gives the display back.
    Resizer().releaseScreen();
    EXPECT_EQ(TakeCalls(), (Lines{"FadeToBlack 20", "Release", "FadeAllFromBlack 20", "ShutDown"}));
    EXPECT_FALSE(Resizer().capturedScreens);
    // The real release gives the display back its own width of 1280.
    EXPECT_EQ(display->screenWidth, 1280);
}

TEST_F(ScreenResizerTest, WindowsDisplaySettingsAreNotHere) {
    // Setting the resolution always fails on this platform and reports an error with no detail.
    EXPECT_FALSE(Resizer().SetScreenResolution(800, 600, 32));
    EXPECT_TRUE(Resizer().Error);
    EXPECT_EQ(Resizer().ErrorMessage, "eNumDisplaySettings Error: ");
    EXPECT_EQ(TakeLog(), (Lines{"Screen Resizer Error; eNumDisplaySettings Error: "}));

    // The known codes map to their names; unknown codes such as 2 and -6 give "".
    const std::pair<int32_t, const char*> codes[] = {{0, "DISP_CHANGE_SUCCESSFUL"},
                                                     {1, "DISP_CHANGE_RESTART"},
                                                     {-1, "DISP_CHANGE_FAILED"},
                                                     {-2, "DISP_CHANGE_BADMODE"},
                                                     {-3, "DISP_CHANGE_NOTUPDATED"},
                                                     {-4, "DISP_CHANGE_BADFLAGS"},
                                                     {-5, "DISP_CHANGE_BADPARAM"},
                                                     {2, ""},
                                                     {-6, ""}};
    for (const auto& [code, text] : codes) {
        // The code is printed with any failure so the failing entry can be told apart.
        EXPECT_EQ(ScreenResizer::retValAsString(code), text) << code;
    }
}

TEST_F(ScreenResizerTest, TheDesktopsRequestSwitchesAsTheSettingsBoxAndTheSettingFollows) {
    OfferEightHundredBySixHundred();
    const auto profile = SharedGameFunctions::CurrentProfile;
    ASSERT_TRUE(profile);
    ASSERT_FALSE(profile->fullScreen);
    // The settings on the screen, their box unticked.
    Window().Dialogs->ShowDialog(DialogCodes::CustomizeDialog, nullptr, nullptr);
    Window().Currenthandler = Window().Dialogs;
    const auto box =
        std::dynamic_pointer_cast<DialogCheckBox>(Window().Dialogs->GetContol("FullScreen"));
    ASSERT_TRUE(box);
    ASSERT_FALSE(box->Value());
    // The saved setting: "true", "false", or "" where the file has none.
    const auto saved = [this] {
        // Whitespace is stripped, so "<key>FullScreen</key> <true/>" becomes
        // "<key>FullScreen</key><true/>". The text between the key and the next "/>" is "true". A
        // missing key or a missing "/>" gives "".
        std::string text = test_files::ReadFile(configDir / "Pellworks" / "garbageGame.xml");
        std::erase_if(text, [](char c) { return c == ' ' || c == '\t' || c == '\n'; });
        const std::string key = "<key>FullScreen</key><";
        const size_t at = text.find(key);
        const size_t end = text.find("/>", at);
        return at == std::string::npos || end == std::string::npos
                   ? std::string()
                   : text.substr(at + key.size(), end - at - key.size());
    };

    // The desktop has switched the window already: the display does not
    // fade to black and back around it.
    struct Step {
        bool on;
        Lines calls;
        const char* saved;
    };
    // A desktop switch records only the mode change itself: Startup and Capture to turn full
    // screen on, Release and ShutDown to turn it off.
    const Step steps[] = {
        {true, {"Startup", "Capture 800x600@60"}, "true"},
        {false, {"Release", "ShutDown"}, "false"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.on);
        Screen().InjectFullScreenRequest(s.on);
        EXPECT_EQ(TakeCalls(), s.calls);
        if (s.on) {
            ExpectCovering();
        } else {
            ExpectWindowed();
        }
        // The profile, the box and the saved file each follow the switch.
        EXPECT_EQ(profile->fullScreen, s.on);
        EXPECT_EQ(box->Value(), s.on);
        EXPECT_EQ(saved(), s.saved);
    }
    // Asked for the state it is in, the display stays as it is; the game's
    // own switch fades again.
    Screen().InjectFullScreenRequest(false);
    // A request for the state the window is already in makes no display calls.
    EXPECT_TRUE(TakeCalls().empty());
    ExpectWindowed();
    Resizer().captureScreen(800, 600);
    // The game's own capture, unlike the desktop's switch, fades around the mode change.
    EXPECT_EQ(TakeCalls(),
              (Lines{"Startup", "FadeAllToBlack 20", "Capture 800x600@60", "FadeFromBlack 20"}));
}
