#include "DisplayTestFixture.h"
#include "audio/MusicPlayerInterface.h"

namespace {

// A music player that only keeps its status and counts the hand-overs.
class CountingMusic : public MusicPlayerInterface {
public:
    int pauses = 0;
    int resumes = 0;
    void Pause() override {
        ++pauses;
        Status = MusicStatusPaused;
    }
    void Resume() override {
        ++resumes;
        Status = MusicStatusPlaying;
    }
};

const Lines kDeactivation = {"Application Deactivated", "AppDeact: Resizing Screen",
                             "AppDeact: Minimizing Window", "AppDeact: Killing Thread",
                             "AppDeact: Pausing Music"};

Lines Activation(bool resized) {
    return {"Application Activated",
            "AppAct: Hiding menubar and setting updatetimer",
            "AppAct: Begining the Thread",
            "AppAct: Restoring Window",
            "AppAct: Resuming Music",
            std::string("AppAct: Resizing the screen; iResizedTheScreen=") +
                (resized ? "True" : "False")};
}

// In front, on a display that offers 800 x 600, with a screen whose music
// plays.
class ActivationTest : public DisplayShellTest {
protected:
    void SetUp() override {
        DisplayShellTest::SetUp();
        OfferEightHundredBySixHundred();
        screen = std::make_shared<RecordingController>();
        screen->Constructor(&Window());
        music = std::make_shared<CountingMusic>();
        music->Status = MusicPlayerInterface::MusicStatusPlaying;
        screen->MusicPlayer = music;
        Window().SwitchHandler(screen, true);
        // The first activation only comes to the front: nothing to undo.
        Window().Activate();
        ASSERT_EQ(TakeLog(), (Lines{"Application Activated"}));
    }
    App& app() { return App::Get(); }
    bool LoopRuns() { return app().Loop().FrameTaskRunning(); }
    // The display capture's event also runs `extra` once when it reports
    // full screen `when`.
    void AlsoOnScreenResized(bool when, std::function<void()> extra) {
        Window().myScreenResizer.screenResized = [this, when, extra](int32_t w, int32_t h,
                                                                     bool full) {
            Window().myScreenResizer_screenResized(w, h, full);
            if (full == when) {
                extra();
            }
        };
    }

    std::shared_ptr<RecordingController> screen;
    std::shared_ptr<CountingMusic> music;
};

}  // namespace

TEST_F(ActivationTest, ASecondActivateOrDeactivateInARowIsRefused) {
    // From the front: a second activation is refused.
    Window().Activate();
    EXPECT_EQ(TakeLog(), (Lines{"Application Activation Denied because its already activated"}));
    EXPECT_EQ(app().ActivatedStatus, 1);

    // In the back: a second deactivation is refused; so is the one of a
    // window minimised meanwhile, which still counts as minimised.
    Window().Deactivate();
    TakeLog();
    Window().Deactivate();
    EXPECT_EQ(TakeLog(), (Lines{"Application Deactivation Denied because its not activated"}));
    Window().Minimize();
    EXPECT_EQ(TakeLog(), (Lines{"Application Deactivation Denied because its not activated"}));
    EXPECT_TRUE(Window().isMinimized);
    EXPECT_EQ(music->pauses, 1);
}

TEST_F(ActivationTest, RefusalsAreTestedInTheirOrder) {
    struct Case {
        bool activate;
        int32_t status;
        bool deactivating, activating;
        const char* refusal;
    };
    const Case cases[] = {
        {true, 1, true, true, "Application Activation Denied because its already activated"},
        {true, 0, true, true, "Application Activation Denied because its deactivating"},
        {true, 0, false, true, "Application Activation Denied because its activating"},
        {false, 0, true, true, "Application Deactivation Denied because its not activated"},
        {false, 1, true, true, "Application Deactivation Denied because its deactivating"},
        {false, 1, false, true, "Application Deactivation Denied because its activating"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        app().ActivatedStatus = c.status;
        app().deactivating = c.deactivating;
        app().activating = c.activating;
        app().iMinimizedIt = true;
        if (c.activate) {
            app().performActivation();
        } else {
            app().performDeactivation();
        }
        EXPECT_EQ(TakeLog(), (Lines{c.refusal}));
        EXPECT_EQ(app().ActivatedStatus, c.status);
        EXPECT_EQ(app().deactivating, c.deactivating);
        EXPECT_EQ(app().activating, c.activating);
        EXPECT_TRUE(LoopRuns());
    }
    EXPECT_EQ(music->pauses, 0);
    EXPECT_FALSE(Screen().IsMinimized());
}

TEST_F(ActivationTest, GoingToTheBackAndComingToTheFrontInFullScreen) {
    ASSERT_TRUE(Window().myScreenResizer.captureScreen(800, 600));
    TakeCalls();
    Frame(10);
    const int framesBefore = screen->timerUpdates;

    Window().Deactivate();
    EXPECT_EQ(TakeLog(), kDeactivation);
    EXPECT_EQ(TakeCalls(), (Lines{"FadeToBlack 20", "Release", "FadeAllFromBlack 20", "ShutDown"}));
    EXPECT_FALSE(Screen().IsFullScreen());
    EXPECT_TRUE(app().iResizedTheScreen);
    EXPECT_TRUE(app().iMinimizedIt);
    EXPECT_TRUE(Screen().IsMinimized());  // minimised, not hidden
    EXPECT_TRUE(Screen().IsVisible());
    EXPECT_TRUE(Window().hidMenuBar);  // full screen had hidden it
    EXPECT_FALSE(LoopRuns());
    EXPECT_TRUE(Window().iStoppedThread);
    EXPECT_EQ(Window().musicStatus, MusicPlayerInterface::MusicStatusPlaying);
    EXPECT_EQ(music->pauses, 1);
    EXPECT_EQ(app().ActivatedStatus, 0);

    // Nothing runs in the back.
    Frame(500);
    Frame(500);
    EXPECT_EQ(screen->timerUpdates, framesBefore);

    Window().Activate();
    EXPECT_EQ(TakeLog(), Activation(true));
    EXPECT_EQ(TakeCalls(),
              (Lines{"Startup", "FadeAllToBlack 20", "Capture 800x600@60", "FadeFromBlack 20"}));
    EXPECT_TRUE(Screen().IsFullScreen());
    EXPECT_FALSE(Window().MenuBarVisible);
    EXPECT_FALSE(app().iResizedTheScreen);
    EXPECT_FALSE(Screen().IsMinimized());
    EXPECT_FALSE(Window().isMinimized);
    EXPECT_TRUE(LoopRuns());
    EXPECT_FALSE(Window().iStoppedThread);
    EXPECT_EQ(music->resumes, 1);
    EXPECT_EQ(app().ActivatedStatus, 1);

    // The loop starts again from its first step and the time in the back
    // is not counted.
    Frame(16);
    EXPECT_EQ(screen->timerUpdates, framesBefore + 1);
    EXPECT_DOUBLE_EQ(screen->lastMs, 16.0);
    Frame(16);
    EXPECT_EQ(screen->timerUpdates, framesBefore + 2);  // one loop, not two
}

TEST_F(ActivationTest, MinimisingInFrontGoesToTheBackAndRestoringComesBack) {
    Screen().Minimize();
    EXPECT_EQ(TakeLog(), kDeactivation);
    EXPECT_TRUE(Window().isMinimized);
    EXPECT_FALSE(LoopRuns());
    EXPECT_TRUE(TakeCalls().empty());  // windowed: no display to give back
    EXPECT_FALSE(app().iResizedTheScreen);

    Window().Deactivate();
    EXPECT_EQ(TakeLog(), (Lines{"Application Deactivation Denied because its not activated"}));

    Screen().Restore();
    EXPECT_FALSE(Window().isMinimized);
    Window().Activate();
    EXPECT_EQ(TakeLog(), Activation(false));
    EXPECT_TRUE(LoopRuns());
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(ActivationTest, GoingToTheBackWhileMinimisedChangesNothingToUndo) {
    Window().isMinimized = true;  // minimised without the application going back
    Window().Deactivate();
    EXPECT_EQ(TakeLog(), (Lines{"Application Deactivated"}));
    EXPECT_FALSE(app().iMinimizedIt);
    EXPECT_TRUE(LoopRuns());
    EXPECT_EQ(music->pauses, 0);

    Window().Activate();
    EXPECT_EQ(TakeLog(), (Lines{"Application Activated"}));
    EXPECT_EQ(music->resumes, 0);
    EXPECT_EQ(app().ActivatedStatus, 1);
}

TEST_F(ActivationTest, RequestsArrivingDuringTheOppositeOperationRunAfterIt) {
    ASSERT_TRUE(Window().myScreenResizer.captureScreen(800, 600));
    // The application is brought to the front while it is still releasing
    // the display on its way to the back.
    AlsoOnScreenResized(false, [] { App::Get().Event_Activate(); });
    Window().Deactivate();
    Lines expected = kDeactivation;
    for (const std::string& line : Activation(true)) {
        expected.push_back(line);
    }
    EXPECT_EQ(TakeLog(), expected);
    EXPECT_EQ(app().ActivatedStatus, 1);
    EXPECT_FALSE(app().activationRequest);
    EXPECT_TRUE(LoopRuns());
    EXPECT_TRUE(Screen().IsFullScreen());

    // It goes to the back while it is capturing the display on its way to
    // the front.
    AlsoOnScreenResized(true, [] { App::Get().Event_Deactivate(); });
    Window().Deactivate();
    TakeLog();
    Window().Activate();
    expected = Activation(true);
    expected.push_back("DeactivationRequestLogged");
    for (const std::string& line : kDeactivation) {
        expected.push_back(line);
    }
    EXPECT_EQ(TakeLog(), expected);
    EXPECT_EQ(app().ActivatedStatus, 0);
    EXPECT_FALSE(app().deactivationRequest);
    EXPECT_FALSE(LoopRuns());
    EXPECT_FALSE(Screen().IsFullScreen());
}

TEST_F(ActivationTest, MusicIsPausedAndResumedOnlyWhenItPlays) {
    struct Case {
        int32_t status;
        int pauses, resumes;
    };
    const Case cases[] = {{MusicPlayerInterface::MusicStatusPlaying, 1, 1},
                          {MusicPlayerInterface::MusicStatusPaused, 0, 0},
                          {MusicPlayerInterface::MusicStatusStopped, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        music->pauses = music->resumes = 0;
        music->Status = c.status;
        Window().Deactivate();
        Window().Activate();
        EXPECT_EQ(music->pauses, c.pauses);
        EXPECT_EQ(music->resumes, c.resumes);
        EXPECT_EQ(music->Status, c.status);
    }
    // A screen without music goes back and forth all the same.
    screen->MusicPlayer = nullptr;
    Window().Deactivate();
    Window().Activate();
    EXPECT_EQ(app().ActivatedStatus, 1);
    EXPECT_TRUE(LoopRuns());
}

TEST_F(ActivationTest, DisplayErrorsEndTheRecapture) {
    // A release that fails leaves the display captured: nothing to capture
    // again on the way back.
    ASSERT_TRUE(Window().myScreenResizer.captureScreen(800, 600));
    display->shutDownResult = 7;
    Window().Deactivate();
    EXPECT_FALSE(app().iResizedTheScreen);
    EXPECT_TRUE(Window().myScreenResizer.capturedScreens);
    TakeCalls();
    Window().Activate();
    EXPECT_TRUE(TakeCalls().empty());
    display->shutDownResult = 0;
    Window().myScreenResizer.releaseScreen();

    // A capture that fails on the way back is tried once only: the next
    // going to the back drops it without releasing anything.
    ASSERT_TRUE(Window().myScreenResizer.captureScreen(800, 600));
    Window().Deactivate();
    ASSERT_TRUE(app().iResizedTheScreen);
    display->captureResult = false;
    Window().Activate();
    EXPECT_TRUE(app().iResizedTheScreen);
    EXPECT_FALSE(Screen().IsFullScreen());
    TakeCalls();
    Window().Deactivate();
    EXPECT_FALSE(app().iResizedTheScreen);
    EXPECT_TRUE(TakeCalls().empty());
    Window().Activate();
    EXPECT_TRUE(TakeCalls().empty());
}
