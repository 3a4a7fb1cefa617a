#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ShellFixture.h"
#include "app/HandlerSwitcherObject.h"
#include "audio/MusicPlayerInterface.h"
#include "core/TheGameCoreObject.h"
#include "diagnostics/ErrorReporter.h"
#include "diagnostics/ReportSender.h"
#include "dialogs/host/DialogHandler.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/system/DebugLog.h"
#include "screens/customCursorObject.h"

TEST_F(ShellTest, FrameHandsElapsedMillisecondsToCurrentController) {
    auto c = std::make_shared<RecordingController>();
    c->Constructor(&Window());
    Window().SwitchHandler(c, true);
    const int presented = Screen().PresentedFrames();
    Frame(16);
    EXPECT_EQ(c->timerUpdates, 1);
    EXPECT_DOUBLE_EQ(c->lastMs, 16.0);
    Frame(40);
    EXPECT_DOUBLE_EQ(c->lastMs, 40.0);
    EXPECT_EQ(Screen().PresentedFrames(), presented + 2);
}

TEST_F(ShellTest, PausedUpdatesHandTheWholeGapToTheNextFrame) {
    auto c = std::make_shared<RecordingController>();
    Window().SwitchHandler(c, true);
    Window().pauseUpdates();
    Frame(500);
    EXPECT_EQ(c->timerUpdates, 0);
    Window().resumeUpdates();
    Frame(10);
    EXPECT_EQ(c->timerUpdates, 1);
    EXPECT_DOUBLE_EQ(c->lastMs, 510.0);
}

TEST_F(ShellTest, FramesPerSecondIsOneAfterFirstFrameAndDrawnInWhite) {
    EXPECT_EQ(Window().FramesPerSecond, 1);
    auto c = std::make_shared<RecordingController>(0x000000);
    Window().SwitchHandler(c, true);
    Window().DisplayFrames = true;
    Screen().InjectMouseMove(700, 500);  // the pointer out of the way
    Frame(10);
    const platform::Picture* frame = Screen().LastFrame();
    ASSERT_NE(frame, nullptr);
    // The figure "1" in white: its glyph lies right of x 10 and above baseline 30.
    int white = 0, whiteOutside = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 80; ++x) {
            if (frame->Pixel(x, y) == 0xFFFFFF) {
                const bool inside = x >= 10 && x < 40 && y >= 8 && y <= 31;
                (inside ? white : whiteOutside)++;
            }
        }
    }
    EXPECT_GT(white, 10);
    EXPECT_EQ(whiteOutside, 0);
}

TEST_F(ShellTest, CrossFadeHandsOverOnTheHundredAndFirstTenMillisecondFrame) {
    auto from = std::make_shared<RecordingController>(0x000000);
    auto to = std::make_shared<RecordingController>(0xFFFFFF);
    Window().SwitchHandler(from, true);
    Window().SwitchHandler(to, false);
    ASSERT_NE(std::dynamic_pointer_cast<HandlerSwitcherObject>(Window().Currenthandler), nullptr);
    for (int i = 0; i < 100; ++i) {
        Frame(10);
    }
    EXPECT_NE(Window().Currenthandler, to);
    EXPECT_EQ(to->timerUpdates, 0);
    EXPECT_EQ(from->timerUpdates, 0);
    Frame(10);
    EXPECT_EQ(Window().Currenthandler, to);
    // The frame that ends the fade is already drawn by the incoming screen.
    EXPECT_EQ(Screen().LastFrame()->Pixel(400, 300), 0xFFFFFFu);
}

TEST_F(ShellTest, CrossFadeFirstMaskStepComesOnTheSecondThirtyThreeMillisecondFrame) {
    auto from = std::make_shared<RecordingController>(0x000000);
    auto to = std::make_shared<RecordingController>(0xFFFFFF);
    Window().SwitchHandler(from, true);
    Window().SwitchHandler(to, false);
    auto fade = std::dynamic_pointer_cast<HandlerSwitcherObject>(Window().Currenthandler);
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->NextHandler->MaskValue(0, 0), 255);
    Frame(33);
    EXPECT_EQ(fade->NextHandler->MaskValue(0, 0), 255);
    EXPECT_EQ(fade->UpdateTime, 33);
    Frame(33);
    // 255 - 66 * 0.255 = 238.17
    EXPECT_EQ(fade->NextHandler->MaskValue(0, 0), 238);
    EXPECT_EQ(fade->UpdateTime, 0);
    // Drawn as a blend of the two stills: black under white at mask 238.
    const uint32_t p = Screen().LastFrame()->Pixel(400, 300);
    EXPECT_NEAR(platform::RedOf(p), 17, 2);
}

TEST_F(ShellTest, LongStallEndsCrossFadeAtOnce) {
    auto to = std::make_shared<RecordingController>(0x123456);
    Window().SwitchHandler(to, false);
    Frame(1500);
    EXPECT_EQ(Window().Currenthandler, to);
}

TEST_F(ShellTest, CrossFadeHandsMusicOver) {
    auto from = std::make_shared<RecordingController>();
    auto to = std::make_shared<RecordingController>();
    from->MusicPlayer = std::make_shared<MusicPlayerInterface>();
    to->MusicPlayer = std::make_shared<MusicPlayerInterface>();
    from->MusicPlayer->Status = MusicPlayerInterface::MusicStatusPlaying;
    to->MusicPlayer->Status = MusicPlayerInterface::MusicStatusPaused;
    Window().SwitchHandler(from, true);
    Window().SwitchHandler(to, false);
    EXPECT_EQ(from->MusicPlayer->Status, MusicPlayerInterface::MusicStatusPaused);
    EXPECT_EQ(to->MusicPlayer->Status, MusicPlayerInterface::MusicStatusPlaying);
    // The immediate form leaves music alone.
    Window().SwitchHandler(from, true);
    EXPECT_EQ(from->MusicPlayer->Status, MusicPlayerInterface::MusicStatusPaused);
}

TEST_F(ShellTest, InputDuringCrossFadeIsDropped) {
    auto to = std::make_shared<RecordingController>();
    Window().SwitchHandler(to, false);
    Screen().InjectClick(10, 10);
    Screen().InjectKey("a");
    EXPECT_EQ(to->downs, 0);
    EXPECT_TRUE(to->keys.empty());
}

TEST_F(ShellTest, RefusedPressGetsNoDragOrRelease) {
    auto c = std::make_shared<RecordingController>(0, /*takePresses=*/false);
    Window().SwitchHandler(c, true);
    Screen().InjectMouseDown(5, 5);
    Screen().InjectMouseMove(6, 6);
    Screen().InjectMouseUp(6, 6);
    EXPECT_EQ(c->downs, 1);
    EXPECT_EQ(c->drags, 0);
    EXPECT_EQ(c->ups, 0);

    c->takePresses = true;
    Screen().InjectMouseDown(5, 5);
    Screen().InjectMouseMove(6, 6);
    Screen().InjectMouseUp(6, 6);
    Screen().InjectMouseMove(7, 7);
    EXPECT_EQ(c->drags, 1);
    EXPECT_EQ(c->ups, 1);
    EXPECT_EQ(c->moves, 1);
}

TEST_F(ShellTest, PointerDrawnAtHotSpotAndWindowDefaultWhenControllerHasNone) {
    auto pic = platform::NewPicture(20, 20);
    {
        platform::Graphics g = pic->GetGraphics();
        g.ForeColor = 0xFF0000;
        g.FillRect(0, 0, 20, 20);
        g.SetPixel(9, 3, 0x0000FF);
    }
    auto pointer = std::make_shared<customCursorObject>();
    pointer->Constructor(pic, 9, 3);

    // At (0, 0) the picture lands at (-9, -3): its hot spot on the corner.
    auto target = platform::NewPicture(50, 50);
    platform::Graphics tg = target->GetGraphics();
    pointer->DrawTo(tg, 0, 0);
    EXPECT_EQ(target->Pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(target->Pixel(10, 16), 0xFF0000u);
    EXPECT_EQ(target->Pixel(11, 17), 0xFFFFFFu);

    auto c = std::make_shared<RecordingController>(0x00FF00);
    Window().SwitchHandler(c, true);
    Window().customCursor = pointer;
    Screen().InjectMouseMove(100, 200);
    Frame(10);
    EXPECT_EQ(Screen().LastFrame()->Pixel(100, 200), 0x0000FFu);

    // A pointer of the controller's own wins; one without a picture draws nothing.
    c->Cursor = std::make_shared<customCursorObject>();
    Frame(10);
    EXPECT_EQ(Screen().LastFrame()->Pixel(100, 200), 0x00FF00u);
}

TEST_F(ShellTest, CloseButtonOnPlantScreenAsksFirst) {
    Window().SwitchHandler(Window().Game, true);
    Screen().RequestClose(false);
    EXPECT_FALSE(Screen().IsClosed());
    EXPECT_EQ(Window().Dialogs->WhichDialog, DialogHandler::QuitConfirmDialog);
    EXPECT_EQ(Window().Dialogs->PreviousHandler.get(), Window().Game);
    EXPECT_NE(std::dynamic_pointer_cast<HandlerSwitcherObject>(Window().Currenthandler), nullptr);
    EXPECT_FALSE(App::Get().Loop().QuitRequested());
}

TEST_F(ShellTest, CloseElsewhereOrQuittingClosesWithoutQuestion) {
    Window().SwitchHandler(Window().Dialogs, true);
    Screen().RequestClose(false);
    EXPECT_TRUE(Screen().IsClosed());
    EXPECT_TRUE(Window().stopThread);
    EXPECT_FALSE(App::Get().Loop().FrameTaskRunning());
    EXPECT_TRUE(App::Get().Loop().QuitRequested());
}

TEST_F(ShellTest, ApplicationQuitNeverAsks) {
    Window().SwitchHandler(Window().Game, true);
    Screen().RequestClose(true);
    EXPECT_TRUE(Screen().IsClosed());
    EXPECT_TRUE(App::Get().Loop().QuitRequested());
}

namespace {
// Throws from its timer a given number of times, then behaves.
class ThrowingController : public RecordingController {
public:
    int throwsLeft;
    explicit ThrowingController(int throws) : throwsLeft(throws) {}

protected:
    void handleTimerUpdate(double ms) override {
        RecordingController::handleTimerUpdate(ms);
        if (throwsLeft > 0) {
            --throwsLeft;
            throw std::runtime_error("broken controller");
        }
    }
};
}  // namespace

TEST_F(ShellTest, ErrorInOneFrameDoesNotStopTheGame) {
    auto c = std::make_shared<ThrowingController>(1);
    Window().SwitchHandler(c, true);
    testing::internal::CaptureStderr();
    Frame(10);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(App::Get().Loop().FrameTaskRunning());
    const int before = Screen().PresentedFrames();
    Frame(500);
    EXPECT_EQ(Screen().PresentedFrames(), before + 1);
    // The loop started again from its first step: no stale time is handed on.
    EXPECT_NEAR(c->lastMs, 0.0, 1e-9);
    Frame(10);
    EXPECT_DOUBLE_EQ(c->lastMs, 10.0);
}

TEST_F(ShellTest, ErrorRightAfterRestartLeavesLoopStopped) {
    auto c = std::make_shared<ThrowingController>(2);
    Window().SwitchHandler(c, true);
    Frame(10);
    Frame(10);
    // Both errors reached the crash dialog, whose default sends the report.
    const auto& senders = ErrorReporter::OpenReportSenders();
    ASSERT_EQ(senders.size(), 2u);
    EXPECT_NE(senders.back()->edtext(0).Text().find("broken controller"), std::string::npos);
    EXPECT_FALSE(App::Get().Loop().FrameTaskRunning());
    EXPECT_TRUE(Window().iStoppedThread);
    const int before = Screen().PresentedFrames();
    Frame(10);
    EXPECT_EQ(Screen().PresentedFrames(), before);
}

// What the long-lived host holds for the dialog it showed (its widgets, its
// layers, the picture behind it) goes when the plant comes to the front:
// every way back to that host shows it a new dialog. A fade that starts from
// the host has its picture first.
TEST_F(ShellTest, ThePlantComingToTheFrontFreesTheLongLivedHostsDialog) {
    DialogHandler& host = *Window().Dialogs;
    const auto holdsADialog = [&host] {
        return !host.MyObjects.empty() || host.BackgroundCache || host.backgroundImage ||
               host.LastHandlerScreenShot;
    };
    // The main menu, prepared at the start, faded away from.
    Window().SwitchHandler(Window().Dialogs, true);
    ASSERT_TRUE(holdsADialog());
    const platform::PicturePtr menu = host.ScreenShot();
    const std::weak_ptr<platform::Picture> cache = host.BackgroundCache;
    Window().SwitchHandler(Window().Game, false);
    EXPECT_FALSE(holdsADialog());
    EXPECT_TRUE(cache.expired());
    auto fade = std::dynamic_pointer_cast<HandlerSwitcherObject>(Window().Currenthandler);
    ASSERT_NE(fade, nullptr);
    for (const auto& [x, y] : {std::pair{400, 300}, std::pair{100, 500}, std::pair{700, 50}}) {
        EXPECT_EQ(fade->PreviousHandler->Pixel(x, y), menu->Pixel(x, y)) << x << " " << y;
    }
    fade.reset();

    // Shown again, the host builds its dialog anew; the plant coming back
    // at once lets it go again.
    host.ShowDialog(DialogHandler::PauseDialog, nullptr, nullptr);
    // The static layer, which holds the backdrop.
    const std::weak_ptr<platform::Picture> backdrop = host.backgroundImage;
    ASSERT_FALSE(backdrop.expired());
    Window().SwitchHandler(Window().Dialogs, true);
    EXPECT_TRUE(holdsADialog());
    Window().SwitchHandler(Window().Game, true);
    EXPECT_FALSE(holdsADialog());
    EXPECT_TRUE(backdrop.expired());
    // Any other screen keeps it.
    host.ShowDialog(DialogHandler::PauseDialog, nullptr, nullptr);
    Window().SwitchHandler(Window().Dialogs, true);
    Window().SwitchHandler(std::make_shared<DialogHandler>(), true);
    EXPECT_TRUE(holdsADialog());
}

namespace {
// "Play Full Game" on the main menu, the tutorial seen: the day's first
// screen, a host of its own, is current (null when another screen is).
std::shared_ptr<DialogHandler> PlayToTheDaysFirstScreen(TheMainWindow& window) {
    if (!SharedGameFunctions::CurrentProfile) {
        return nullptr;
    }
    SharedGameFunctions::CurrentProfile->seenTutorial = true;
    window.Dialogs->ShowDialog(DialogHandler::MainMenuDialog, nullptr, nullptr);
    window.SwitchHandler(window.Dialogs, true);
    window.Dialogs->HandleMainMenuButtonClick(DialogHandler::ButtonIDPlayFullGame);
    auto shown = std::dynamic_pointer_cast<DialogHandler>(window.Currenthandler);
    return shown && shown->WhichDialog == DialogHandler::BeginningOfGameDialog ? shown : nullptr;
}
}  // namespace

// The day's first screen, a host of its own, faded away from to the plant:
// the fade's first picture is that screen's frame, composed into the host's
// own static layer, and the host lets go of everything else before the
// fade takes the plant's picture.
TEST_F(ShellTest, AHostThePlantReplacesHandsTheFadeItsFrame) {
    auto intro = PlayToTheDaysFirstScreen(Window());
    ASSERT_NE(intro, nullptr) << "no day's first screen after Play Full Game";
    Frame(16);
    const platform::PicturePtr seen = intro->ScreenShot();
    const platform::Picture* staticLayer = intro->backgroundImage.get();
    ASSERT_NE(staticLayer, nullptr);

    Window().SwitchHandler(Window().Game, false);
    auto fade = std::dynamic_pointer_cast<HandlerSwitcherObject>(Window().Currenthandler);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->PreviousHandler.get(), staticLayer);
    int differ = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            differ += fade->PreviousHandler->Pixel(x, y) != seen->Pixel(x, y);
        }
    }
    EXPECT_EQ(differ, 0);
    EXPECT_TRUE(intro->MyObjects.empty());
    EXPECT_EQ(intro->BackgroundCache, nullptr);
    EXPECT_EQ(intro->backgroundImage, nullptr);
    EXPECT_EQ(intro->LastHandlerScreenShot, nullptr);
    // The fade runs its course to the plant.
    fade.reset();
    for (int i = 0; i < 70; ++i) {
        Frame(16);
    }
    EXPECT_EQ(Window().Currenthandler, Window().Game);
}

// At the start of a day the plant is first seen dimmed behind the intro,
// then in the cross-fade from the intro: each is given the plant's cache
// layer itself with the foreground drawn over it, never a copy beside the
// plant's two layers, and the plant draws its cache anew when it is next
// composed. What the fade shows is the plant as a picture taken of it shows.
TEST_F(ShellTest, APlantNotYetShownGivesTheFadeItsCache) {
    auto intro = PlayToTheDaysFirstScreen(Window());
    ASSERT_NE(intro, nullptr) << "no day's first screen after Play Full Game";
    Frame(16);
    TheGameCoreObject& plant = *Window().Game;
    const platform::PicturePtr expected = plant.ScreenShot();
    ASSERT_NE(plant.BackgroundCache, nullptr) << "the plant did not draw its cache anew";
    const platform::Picture* cache = plant.BackgroundCache.get();

    Window().SwitchHandler(Window().Game, false);
    auto fade = std::dynamic_pointer_cast<HandlerSwitcherObject>(Window().Currenthandler);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->NextHandler.get(), cache);
    EXPECT_EQ(plant.BackgroundCache, nullptr);
    int differ = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            differ += fade->NextHandler->Pixel(x, y) != expected->Pixel(x, y);
        }
    }
    EXPECT_EQ(differ, 0);
    fade.reset();
    for (int i = 0; i < 70; ++i) {
        Frame(16);
    }
    ASSERT_EQ(Window().Currenthandler, Window().Game);
    EXPECT_NE(plant.BackgroundCache, nullptr);
    // A cache given away is no missing cache: nothing said on the terminal.
    const std::vector<std::string>& said = platform::DebugLog::Recorded();
    EXPECT_EQ(std::count(said.begin(), said.end(), "Creating BackGroundCache"), 0);
}

namespace {
// A mixer that notes, each time a song is read, whether the screen the plant
// replaces still holds its dialog.
class SongWatch : public platform::RecordingAudioBackend {
public:
    std::shared_ptr<platform::AudioClip> LoadMusic(const std::string& path,
                                                   std::string* error) override {
        if (screenLeftHolds) {
            heldAtSongRead.push_back(screenLeftHolds());
        }
        return RecordingAudioBackend::LoadMusic(path, error);
    }
    std::function<bool()> screenLeftHolds;
    std::vector<bool> heldAtSongRead;
};

class SongShellTest : public ShellTest {
protected:
    platform::BackendChoice Backends() override {
        platform::BackendChoice choice = ShellTest::Backends();
        choice.audio = mixer;
        return choice;
    }
    std::shared_ptr<SongWatch> mixer = std::make_shared<SongWatch>();
};
}  // namespace

// The day's song is read once the day's first screen, faded away from, has
// let go of its dialog: the two are never held at once.
TEST_F(SongShellTest, TheDaysSongIsReadOnceTheFirstScreenLetGo) {
    auto intro = PlayToTheDaysFirstScreen(Window());
    ASSERT_NE(intro, nullptr) << "no day's first screen after Play Full Game";
    Frame(16);
    mixer->screenLeftHolds = [screen = std::weak_ptr<DialogHandler>(intro)] {
        const auto host = screen.lock();
        return host && (host->BackgroundCache || !host->MyObjects.empty());
    };
    intro.reset();
    mixer->Calls.clear();

    Window().SwitchHandler(Window().Game, false);
    EXPECT_EQ(mixer->CallsStartingWith("music load"),
              std::vector<std::string>{"music load background.mp3"});
    EXPECT_EQ(mixer->heldAtSongRead, std::vector<bool>{false});
}

// "Play Full Game" on the main menu starts the day from the long-lived host's
// own button: the menu goes then, not once the plant comes to the front, and
// the day's first screen is shown over the plant; the tutorial's pages are
// shown before the day loads.
TEST_F(ShellTest, ADayStartedFromTheMainMenuLetsGoOfTheMenu) {
    for (const bool tutorialSeen : {true, false}) {
        SCOPED_TRACE(tutorialSeen ? "tutorial seen" : "first day");
        ASSERT_NE(SharedGameFunctions::CurrentProfile, nullptr);
        SharedGameFunctions::CurrentProfile->seenTutorial = tutorialSeen;
        DialogHandler& host = *Window().Dialogs;
        host.ShowDialog(DialogHandler::MainMenuDialog, nullptr, nullptr);
        Window().SwitchHandler(Window().Dialogs, true);
        Frame(16);

        host.HandleMainMenuButtonClick(DialogHandler::ButtonIDPlayFullGame);
        EXPECT_TRUE(host.MyObjects.empty());
        EXPECT_EQ(host.BackgroundCache, nullptr);
        EXPECT_EQ(host.backgroundImage, nullptr);
        auto shown = std::dynamic_pointer_cast<DialogHandler>(Window().Currenthandler);
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown, Window().Dialogs);
        ASSERT_NE(shown->backgroundImage, nullptr);
        // Nothing of the menu is kept behind the screen shown: the day's
        // first screen holds its dimmed backdrop in its static layer, and
        // the tutorial's first page covers the menu whole.
        EXPECT_EQ(shown->LastHandlerScreenShot, nullptr);
        // The day's screens draw on.
        Frame(16);
        Frame(16);
        EXPECT_TRUE(host.MyObjects.empty());
    }
}

namespace {
// A screen that draws nothing and on which nothing moves with time, with a
// pointer that has no picture: its frames change nothing.
class StillController : public RecordingController {
public:
    StillController() { Cursor = std::make_shared<customCursorObject>(); }
    double StillForMs() const override { return kStill; }

protected:
    void handleUpdateForeground(platform::Graphics&) override {}
};
}  // namespace

TEST_F(ShellTest, AFrameThatChangedNothingOnAStillScreenRestsUntilSomethingStirs) {
    auto still = std::make_shared<StillController>();
    Window().SwitchHandler(still, true);
    Frame(16);
    EXPECT_TRUE(Window().Resting());
    // Input stirs it; the next frame changes nothing again.
    Screen().InjectMouseMove(5, 5);
    EXPECT_FALSE(Window().Resting());
    Frame(16);
    EXPECT_TRUE(Window().Resting());
    // On the virtual clock a resting screen still gets every frame.
    const int updates = still->timerUpdates;
    Frame(16);
    Frame(16);
    EXPECT_EQ(still->timerUpdates, updates + 2);

    // Not where the frame changed, nor where something moves with time.
    Window().DisplayFrames = true;
    Frame(16);
    EXPECT_FALSE(Window().Resting());
    Window().DisplayFrames = false;
    auto moving = std::make_shared<RecordingController>();
    moving->Cursor = std::make_shared<customCursorObject>();
    Window().SwitchHandler(moving, true);
    Frame(16);
    Frame(16);
    EXPECT_FALSE(Window().Resting());
    // A switch of screens stirs too.
    Window().SwitchHandler(still, true);
    Frame(16);
    ASSERT_TRUE(Window().Resting());
    Window().SwitchHandler(moving, true);
    EXPECT_FALSE(Window().Resting());
}

namespace {
class RealClockShellTest : public ShellTest {
protected:
    platform::BackendChoice Backends() override {
        platform::BackendChoice choice = ShellTest::Backends();
        choice.virtualClock = false;
        return choice;
    }

    // Turns the loop until `done` says so, for a minute at the most.
    static bool TurnUntil(const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            App::Get().Loop().RunOnce();
        }
        return done();
    }
};

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// A still screen whose click takes a while to answer, as one that builds
// the next screen does, and then fades over to that screen.
class SlowClickController : public StillController {
public:
    static constexpr auto kWork = std::chrono::milliseconds(40);
    GameHandlerPtr next;

protected:
    void handleMouseUp(int, int) override {
        std::this_thread::sleep_for(kWork);
        Parent->SwitchHandler(next, false);
    }
};

// A still screen whose own step stirs (it resumes the frames) and then
// draws nothing, with the longest time a step was handed.
class SelfStirringController : public StillController {
public:
    double longestMs = 0;

protected:
    void handleTimerUpdate(double ms) override {
        ++timerUpdates;
        longestMs = std::max(longestMs, ms);
        Parent->resumeUpdates();
    }
};
}  // namespace

// On the real clock the loop leaves a resting screen alone; the frames it
// left out would have changed nothing, so the screen that comes next hands
// on the time of one frame for the whole rest, and only what passed since
// the switch besides.
TEST_F(RealClockShellTest, AfterARestTheNextScreenGetsTheTimeOfOneFrame) {
    auto still = std::make_shared<StillController>();
    Window().SwitchHandler(still, true);
    ASSERT_TRUE(TurnUntil([this] { return Window().Resting(); }));
    // Over 600 ms the resting screen gets a frame after each rest of a
    // second at the most, where 36 would come on time.
    const int updates = still->timerUpdates;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    TurnUntil([&until] { return std::chrono::steady_clock::now() >= until; });
    EXPECT_LE(still->timerUpdates - updates, 4);
    // Long after its last frame, another screen comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto next = std::make_shared<RecordingController>();
    const auto switched = std::chrono::steady_clock::now();
    Window().SwitchHandler(next, true);
    ASSERT_TRUE(TurnUntil([&next] { return next->timerUpdates > 0; }));
    EXPECT_GE(next->lastMs, 1000.0 / 60.0);
    EXPECT_LE(next->lastMs, 1000.0 / 60.0 + MillisecondsSince(switched));
}

// A click on a resting screen is answered as on a screen that never rested:
// the time its own work took is handed on whole, so the cross-fade it
// begins shows its first step on the first frame after the click, where
// one frame's time would leave the new screen unseen for two frames more.
TEST_F(RealClockShellTest, ASlowClickOnARestingScreenShowsItsCrossFadeOnTheNextFrame) {
    auto still = std::make_shared<SlowClickController>();
    still->Constructor(&Window());
    still->next = std::make_shared<RecordingController>(0xFFFFFF);
    Window().SwitchHandler(still, true);
    ASSERT_TRUE(TurnUntil([this] { return Window().Resting(); }));
    const int framesBefore = Screen().PresentedFrames();
    Screen().InjectClick(400, 300);
    auto fade = std::dynamic_pointer_cast<HandlerSwitcherObject>(Window().Currenthandler);
    ASSERT_TRUE(fade);
    ASSERT_TRUE(TurnUntil([&fade] { return fade->Time > 0; }));
    EXPECT_EQ(Screen().PresentedFrames(), framesBefore + 1);
    EXPECT_GE(fade->Time, double(SlowClickController::kWork.count()));
    EXPECT_LT(fade->NextHandler->MaskValue(0, 0), 255);
}

// What stirs during a pass is answered by that pass: a screen that stirs in
// its own step and rests again is handed one frame's time after each rest,
// not the rest.
TEST_F(RealClockShellTest, AStirWithinAPassHandsOnNoRest) {
    auto still = std::make_shared<SelfStirringController>();
    still->Constructor(&Window());
    Window().SwitchHandler(still, true);
    ASSERT_TRUE(TurnUntil([this] { return Window().Resting(); }));
    still->longestMs = 0;
    const int updates = still->timerUpdates;
    // Two rests of a second at the most, and more.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    TurnUntil([&until] { return std::chrono::steady_clock::now() >= until; });
    ASSERT_GE(still->timerUpdates - updates, 2);
    EXPECT_LE(still->longestMs, 1000.0 / 60.0);
}
