#include "app/TheMainWindow.h"

#include <algorithm>

#include "app/App.h"
#include "app/HandlerSwitcherObject.h"
#include "app/SplashScreenController.h"
#include "audio/MusicPlayerInterface.h"
#include "audio/SoundEffectObject.h"
#include "audio/sharedSoundEffects.h"
#include "core/TheGameCoreObject.h"
#include "diagnostics/ErrorReporter.h"
#include "dialogs/host/DialogHandler.h"
#include "dialogs/widgets/DialogButton.h"
#include "dialogs/widgets/DialogCheckBox.h"
#include "dialogs/widgets/DialogEditField.h"
#include "dialogs/widgets/DialogSlider.h"
#include "objects/InGameItem.h"
#include "objects/TruckObject.h"
#include "platform/base/Clock.h"
#include "platform/base/RuntimeException.h"
#include "platform/desktop/SystemWindow.h"
#include "platform/video/DisplayCapture.h"
#include "screens/customCursorObject.h"
#include "services/HighScores.h"
#include "services/Preferences.h"
#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"
#include "text/bitMapTextEnginev2.h"
#include "tutorial/TutorialObject.h"

namespace {
constexpr int kMainWindowWidth = 800;
constexpr int kMainWindowHeight = 600;
// Milliseconds of one frame at 60 frames a second.
constexpr double kFrameMs = 1000.0 / 60.0;
// Made and dropped by hand, never by the exit handlers: a program that ends
// through exit() (a display connection lost) must not talk to the display.
TheMainWindow* gMainWindow = nullptr;
}  // namespace

TheMainWindow& TheMainWindow::Create() {
    if (gMainWindow) {
        throw platform::RuntimeException("the main window is made only once", 0);
    }
    gMainWindow = new TheMainWindow();
    // The controls exist before Open runs; Open may reach the window
    // through the accessor.
    gMainWindow->Open();
    return *gMainWindow;
}

TheMainWindow& TheMainWindow::Get() {
    if (!gMainWindow) {
        throw platform::NilObjectException("the main window is not open");
    }
    return *gMainWindow;
}

bool TheMainWindow::Exists() {
    return gMainWindow != nullptr;
}

void TheMainWindow::Destroy() {
    if (gMainWindow && App::Exists()) {
        App::Get().Loop().KillFrameTask();
        App::Get().Loop().SetWindow(nullptr);
    }
    delete gMainWindow;
    gMainWindow = nullptr;
}

TheMainWindow::TheMainWindow() {
    window_ = App::Get().MakePlatformWindow(kMainWindowWidth, kMainWindowHeight);
    window_->SetListener(this);
    App::Get().Loop().SetWindow(window_.get());
    platform::DisplayCapture::SetWindow(window_.get());
    myScreenResizer.screenResized = [this](int32_t width, int32_t height, bool fullScreen) {
        myScreenResizer_screenResized(width, height, fullScreen);
    };
    myScreenResizer.ErrorOccured = [this](const std::string& message) {
        myScreenResizer_ErrorOccured(message);
    };
    MoviePlayer1.OnPlay = [this] { MoviePlayer1_Play(); };
    MoviePlayer1.OnStop = [this] { MoviePlayer1_Stop(); };
    // The end of a song is noted on the mixer's thread; the loop hands it on.
    movieEventsHook_ = App::Get().Loop().AddTurnHook([this] {
        MoviePlayer1.DeliverEvents();
        keepScreenAwakeWhilePlaying();
    });
}

TheMainWindow::~TheMainWindow() {
    if (window_) {
        window_->SetListener(nullptr);
        if (platform::DisplayCapture::GetWindow() == window_.get()) {
            platform::DisplayCapture::SetWindow(nullptr);
        }
    }
    if (App::Exists()) {
        App::Get().Loop().RemoveTurnHook(movieEventsHook_);
    }
    MoviePlayer1.OnPlay = nullptr;
    MoviePlayer1.OnStop = nullptr;
}

void TheMainWindow::Open() {
    // The window is fixed at 800 x 600 (the platform window is made so). The
    // screen buffer and the random generator come first. The first use of
    // the resources: without them the program ends here.
    const platform::FolderItem shared = SharedGameFunctions::mySharedFolder();
    // The loading cover is the first frame. Where it fills the window and is
    // opaque, the picture it was read into is the screen buffer itself: the
    // start fills, copies and holds one whole frame fewer.
    const platform::PicturePtr cover = shared.IsValid() ? readLoadingCover() : nullptr;
    const bool coverIsFrame = cover && cover->Width() == kMainWindowWidth &&
                              cover->Height() == kMainWindowHeight && !cover->HasMask();
    ScreenBuffer =
        coverIsFrame ? cover : platform::NewPicture(kMainWindowWidth, kMainWindowHeight);
    // Everything that draws the frame draws through a Graphics, which notes
    // where: the window compares only there.
    ScreenBuffer->TrackChangesSinceShown();
    rng = std::make_unique<platform::Random>();
    if (!shared.IsValid()) {
        return;
    }

    // The loading cover, on screen at once, while the rest loads.
    stir();
    presentLoadingCover(coverIsFrame ? nullptr : cover);

    // The four bitmap fonts; the dialog buttons share the engraved one.
    SharedGameFunctions::LoadFonts();
    DialogButton::Font = SharedGameFunctions::engraved20font;

    // The pictures every widget of a kind shares.
    const auto png = [&shared](const char* name) {
        return SharedGameFunctions::OpenAsPNG(shared.Child(name), false);
    };
    DialogButton::LoadFaces();
    DialogCheckBox::valueFalseImage = png("interface_checkbox_off.png");
    DialogCheckBox::valueTrueImage = png("interface_checkbox_on.png");
    DialogSlider::sliderTrack = png("interface_slider_track.png");
    DialogSlider::sliderKnob = png("interface_slider_knob.png");
    DialogEditField::editfieldtrack = png("interface_editfield_track.png");

    // The three pointers, each with its hot spot.
    cursorPointer = std::make_shared<customCursorObject>();
    cursorPointer->Constructor(png("cursorPointer.png"), 9, 3);
    cursorCanGrab = std::make_shared<customCursorObject>();
    cursorCanGrab->Constructor(png("cursorCanGrab.png"), 16, 16);
    cursorIsHolding = std::make_shared<customCursorObject>();
    cursorIsHolding->Constructor(png("cursorHolding.png"), 16, 16);

    // The game core (its constructor builds the game's content) and the
    // long-lived dialog host.
    Game = std::make_shared<TheGameCoreObject>();
    Game->Constructor(this);
    Dialogs = std::make_shared<DialogHandler>();
    Dialogs->Constructor(this);

    // Default high scores, before the stored ones are read over them.
    SharedGameFunctions::initateHighScores();

    // A music player for the game core on the one movie player (the dialog
    // host made its own).
    Game->MusicPlayer = std::make_shared<MusicPlayerInterface>();
    Game->MusicPlayer->GotControl = &MoviePlayer1;

    // The preferences: profiles, the current profile, stored tables.
    SharedGameFunctions::LoadPrefs();

    // Full screen when there is no profile or the profile wants it. The
    // loading cover stays up through the switch (the window shows its last
    // frame again when it changes size), so the player never sees the
    // window go black before the logos. When the capture fails the game runs
    // in the window.
    const auto& profile = SharedGameFunctions::CurrentProfile;
    if (!profile || profile->fullScreen) {
        myScreenResizer.captureScreen(800, 600);
    }

    // The two interface sounds.
    const platform::FolderItem sounds = SharedGameFunctions::mySoundsFolder();
    sharedSoundEffects::click = OpenAsSoundEffect(sounds.Child("click.wav"));
    sharedSoundEffects::cantClick = OpenAsSoundEffect(sounds.Child("cantClick.wav"));

    // The main menu, prepared after the preferences (it greets the player)
    // and before any controller is current (nothing stands behind it).
    Dialogs->ShowDialog(DialogHandler::MainMenuDialog, nullptr, nullptr);

    // The splash screen is the first current screen, with the normal pointer.
    auto splash = std::make_shared<SplashScreenController>();
    splash->Constructor(this);
    Currenthandler = splash;
    customCursor = cursorPointer;

    // From now on the only pointer is the one the frame loop draws, when it
    // has a picture.
    matchSystemPointer(cursorPointer.get());

    // The splash loads its logos, then the frame loop starts and its first
    // frames replace the loading cover.
    splash->createBackground();
    App::Get().Loop().StartFrameTask(this);
}

void TheMainWindow::matchSystemPointer(const customCursorObject* drawn) {
    const bool hasPicture = drawn != nullptr && drawn->cursor != nullptr;
    if (window_->SystemCursorVisible() == hasPicture) {
        window_->ShowSystemCursor(!hasPicture);
    }
}

void TheMainWindow::keepScreenAwakeWhilePlaying() {
    const platform::EventLoop& loop = App::Get().Loop();
    bool playing = Game && Currenthandler == Game && loop.FrameTaskRunning() &&
                   !loop.FrameTaskSuspended() && !isMinimized && !window_->IsMinimized();
    for (const platform::SystemWindow* w : platform::SystemWindow::OpenWindows()) {
        playing = playing && !w->Visible();
    }
    window_->KeepScreenAwake(playing);
}

void TheMainWindow::showLoadingCover() {
    stir();
    presentLoadingCover(readLoadingCover());
}

platform::PicturePtr TheMainWindow::readLoadingCover() {
    return SharedGameFunctions::OpenAsPNG(
        SharedGameFunctions::mySharedFolder().Child("loadingCover.png"), false);
}

void TheMainWindow::presentLoadingCover(const platform::PicturePtr& cover) {
    if (cover) {
        platform::Graphics g = ScreenBuffer->GetGraphics();
        g.DrawPicture(*cover, 0, 0);
    }
    window_->Show();
    window_->Present(*ScreenBuffer, ScreenBuffer->ChangesSinceShown());
}

void TheMainWindow::SwitchHandler(GameHandlerPtr newHandler, bool immediate) {
    stir();
    // The screen shows, from its first faded-in frame, what the pointer is
    // over now, not what it was over when the screen was last in front.
    if (newHandler) {
        newHandler->ComingToFront(SharedGameFunctions::mouseXpostion(),
                                  SharedGameFunctions::mouseYposition());
    }
    // The plant coming to the front: the long-lived dialog host's dialog is
    // not seen again, as every way back to that host shows it a new one
    // first; what it holds goes now, or once the fade has its picture when
    // the fade starts from it.
    const bool plantComes = newHandler && newHandler == Game && Dialogs;
    if (immediate) {
        Currenthandler = std::move(newHandler);
        if (plantComes) {
            Dialogs->LetGoOfDialog();
        }
        return;
    }
    auto fade = std::make_shared<HandlerSwitcherObject>();
    fade->Constructor(this);
    if (!Currenthandler) {
        throw platform::NilObjectException("SwitchHandler: no current controller");
    }
    if (Currenthandler->MusicPlayer) {
        Currenthandler->MusicPlayer->Pause();
    }
    if (!newHandler) {
        throw platform::NilObjectException("SwitchHandler: no controller to switch to");
    }
    fade->Parent = this;
    if (plantComes && Currenthandler != Dialogs) {
        Dialogs->LetGoOfDialog();
        // A host of its own (the day's first screen, the tutorial's pages)
        // is not shown again either: it hands the fade its frame, and the
        // plant, not shown yet this day, its cache.
        if (auto host = std::dynamic_pointer_cast<DialogHandler>(Currenthandler)) {
            host->HandOverAtNextScreenShot();
        }
        Game->HandOverCacheAtNextScreenShot();
    }
    fade->Prepare(Currenthandler, newHandler, 1000.0);
    if (plantComes) {
        Dialogs->LetGoOfDialog();
    }
    // The new screen's song is read once the screen left behind has let go
    // of what it no longer needs.
    if (newHandler->MusicPlayer) {
        newHandler->MusicPlayer->Resume();
    }
    Currenthandler = fade;
}

void TheMainWindow::pauseUpdates() {
    App::Get().Loop().SuspendFrameTask();
}

void TheMainWindow::resumeUpdates() {
    stir();
    App::Get().Loop().ResumeFrameTask();
}

void TheMainWindow::returnToMainMenu() {
    stir();
    Dialogs->ShowDialog(DialogHandler::MainMenuDialog, nullptr, nullptr);
    SwitchHandler(Dialogs, false);
}

int32_t TheMainWindow::PointerX() const {
    return window_->MouseX();
}

int32_t TheMainWindow::PointerY() const {
    return window_->MouseY();
}

void TheMainWindow::Quit(int exitCode) {
    App::Get().Quit(exitCode);
}

void TheMainWindow::MoviePlayer1_Play() {
    ErrorReporter::LogItem("MoviePlayerPLAYING", false);
}

void TheMainWindow::MoviePlayer1_Stop() {
    ErrorReporter::LogItem("MoviePlayerSTOPPED", false);
    const GameHandlerPtr h = Currenthandler;
    if (h && h->MusicPlayer) {
        h->MusicPlayer->NextSong();
    }
}

bool TheMainWindow::KeyDown(const std::string& key) {
    stir();
    const GameHandlerPtr h = Currenthandler;
    return h ? h->KeyDown(key) : false;
}

bool TheMainWindow::MouseDown(int x, int y) {
    stir();
    const GameHandlerPtr h = Currenthandler;
    return h ? h->MouseDown(x, y) : false;
}

void TheMainWindow::MouseDrag(int x, int y) {
    stir();
    if (const GameHandlerPtr h = Currenthandler) {
        h->MouseDrag(x, y);
    }
}

void TheMainWindow::MouseMove(int x, int y) {
    stir();
    if (const GameHandlerPtr h = Currenthandler) {
        h->MouseMove(x, y);
    }
}

void TheMainWindow::MouseUp(int x, int y) {
    stir();
    if (const GameHandlerPtr h = Currenthandler) {
        h->MouseUp(x, y);
    }
}

bool TheMainWindow::CancelClose(bool appQuitting) {
    stir();
    if (appQuitting) {
        return false;
    }
    if (Currenthandler && Currenthandler == Game) {
        Dialogs->ShowDialog(DialogHandler::QuitConfirmDialog, nullptr, nullptr);
        SwitchHandler(Dialogs, false);
        return true;
    }
    return false;
}

void TheMainWindow::Close() {
    stopThread = true;
    App::Get().Loop().KillFrameTask();
    if (myScreenResizer.capturedScreens) {
        myScreenResizer.releaseScreen();
    }
    App::Get().MainWindowClosed();
}

void TheMainWindow::Begin() {
    runStartTicks_ = double(platform::Clock::Ticks());
    bufferGraphics_.emplace(ScreenBuffer->GetGraphics());
}

void TheMainWindow::stir() {
    resting_ = false;
    if (restedAfterPass_ && stirredAt_ == 0) {
        stirredAt_ = platform::Clock::Microseconds();
    }
}

bool TheMainWindow::Pass() {
    using platform::Clock;
    const double now = Clock::Microseconds();
    if (LastTimerUpdate == 0) {
        LastTimerUpdate = now;
    }
    LastUpdateTimeDifference = (now - LastTimerUpdate) / 1000.0;
    // The passes the loop left out while the screen rested would have
    // changed nothing: the rest, up to what stirred, hands on the time of
    // one frame, as it would after them. What came since is handed on
    // whole, as without a rest: the time a click's own work took (a screen
    // built, a cross-fade prepared) is time the player waited, and a
    // cross-fade the click began shows its first step as soon as it would
    // have on a screen that never rested.
    // A screen that rested only until what it shows changes by itself (a
    // caret's blink) and is still in front is handed the whole time: it
    // counts that time to its next change.
    const bool restWasTimed = restLimitMs_ < GameHandlerClass::kStill &&
                              Currenthandler.get() == restedOn_;
    if (restedAfterPass_ && !restWasTimed && !Clock::IsVirtual()) {
        const double stirred = stirredAt_ > 0 ? stirredAt_ : now;
        LastUpdateTimeDifference =
            std::min((stirred - LastTimerUpdate) / 1000.0, kFrameMs) + (now - stirred) / 1000.0;
    }
    LastTimerUpdate = now;

    // Each step reads the current controller anew: a step may switch it.
    if (const GameHandlerPtr h = Currenthandler) {
        h->TimerUpdate(LastUpdateTimeDifference);
    }
    platform::Graphics& g = *bufferGraphics_;
    if (const GameHandlerPtr h = Currenthandler) {
        h->UpdateForeground(g, this);
    } else {
        DrawOver(g);
    }
    if (DisplayFrames) {
        g.TextSize = 24;
        g.ForeColor = 0xFFFFFF;
        g.DrawString(std::to_string(FramesPerSecond), 10, 30);
    }
    // A frame in which nothing was drawn, of a screen that stays as it is
    // for a while, is followed by a rest until something stirs or that
    // while is over.
    const GameHandlerPtr shown = Currenthandler;
    const platform::DamageList* drawn = ScreenBuffer->ChangesSinceShown();
    restLimitMs_ = shown ? shown->StillForMs() : 0;
    restedOn_ = shown.get();
    restedAfterPass_ =
        !DisplayFrames && restLimitMs_ > 0 && drawn != nullptr && drawn->Empty();
    resting_ = restedAfterPass_;
    // What stirred during the pass was answered by it.
    stirredAt_ = 0;
    window_->Present(*ScreenBuffer, ScreenBuffer->ChangesSinceShown());
    TraceFrame();
    FrameCount = FrameCount + 1;
    const double ticks = double(Clock::Ticks());
    if (ticks - LastFrameCheck >= 60) {
        FramesPerSecond = FrameCount;
        FrameCount = 0;
        LastFrameCheck = ticks;
    }
    passSinceRestart_ = true;
    return !stopThread;
}

void TheMainWindow::DrawOver(platform::Graphics& g) {
    const GameHandlerPtr h = Currenthandler;
    const std::shared_ptr<customCursorObject> pointer = h && h->Cursor ? h->Cursor : customCursor;
    if (pointer) {
        pointer->DrawTo(g, SharedGameFunctions::mouseXpostion(),
                        SharedGameFunctions::mouseYposition());
    }
    matchSystemPointer(pointer.get());
}

void TheMainWindow::TraceFrame() {
    const App& app = App::Get();
    // Nothing to look at each frame unless someone reads the trace.
    if (!app.Tracing()) {
        return;
    }
    if (!tracedFirstFrame_) {
        tracedFirstFrame_ = true;
        app.Trace("first frame presented");
    }
    static const std::string kNoScreen = "(none)";
    const GameHandlerPtr h = Currenthandler;
    const std::string& screen = h ? h->ScreenName() : kNoScreen;
    if (screen != tracedScreen_) {
        tracedScreen_ = screen;
        app.Trace("screen " + screen);
    }
    // A truck that has backed into its bay, with the place it stands.
    if (h && h == Game) {
        const auto& trucks = Game->Trucks;
        tracedTruckStatus_.resize(trucks.size(), -1);
        for (size_t t = 0; t < trucks.size(); ++t) {
            const int32_t status = trucks[t] ? trucks[t]->Status : -1;
            if (status == TruckStatusWaiting && tracedTruckStatus_[t] != status) {
                app.Trace("truck " + std::to_string(t) + " parked at " +
                          std::to_string(trucks[t]->Left) + " " + std::to_string(trucks[t]->Top));
            }
            tracedTruckStatus_[t] = status;
        }
    }
    // Each stage of the tutorial day as it begins, and its end.
    const int32_t stage = Game && Game->Tutorial ? Game->Tutorial->Stage : -1;
    if (stage != tracedTutorialStage_) {
        app.Trace(stage >= 0 ? "tutorial stage " + std::to_string(stage) : "tutorial over");
        tracedTutorialStage_ = stage;
    }
}

void TheMainWindow::FrameLoopFailed() {
    if (stopThread) {
        return;
    }
    if (restartedAfterError_ && !passSinceRestart_) {
        // The pass right after a restart failed too: stay stopped until the
        // application next comes to the front.
        iStoppedThread = true;
        return;
    }
    restartedAfterError_ = true;
    passSinceRestart_ = false;
    LastTimerUpdate = 0;
    App::Get().Loop().StartFrameTask(this);
}

void TheMainWindow::Minimize() {
    stir();
    if (!App::Get().deactivating) {
        App::Get().performDeactivation();
    }
    isMinimized = true;
}

void TheMainWindow::Restore() {
    stir();
    isMinimized = false;
}

void TheMainWindow::Activate() {
    stir();
    // The window's own Activate does nothing; the application comes to the
    // front with its one window.
    App::Get().Event_Activate();
}

void TheMainWindow::Deactivate() {
    stir();
    // A menu bar hidden for full screen is shown while the window is in the
    // back, and hidden again when the application comes to the front.
    if (MenuBarVisible) {
        hidMenuBar = false;
    } else {
        MenuBarVisible = true;
        hidMenuBar = true;
    }
    App::Get().Event_Deactivate();
}

void TheMainWindow::FullScreenAsked(bool on) {
    stir();
    if (on != window_->IsFullScreen()) {
        // The desktop has switched the window already: no fade to black
        // around it, and the setting is saved at once.
        struct NoFades {
            ScreenResizer& resizer;
            explicit NoFades(ScreenResizer& r) : resizer(r) { resizer.fades = false; }
            ~NoFades() { resizer.fades = true; }
        } noFades(myScreenResizer);
        if (on) {
            myScreenResizer.captureScreen(kMainWindowWidth, kMainWindowHeight);
        } else {
            myScreenResizer.releaseScreen();
        }
    }
    if (const auto& profile = SharedGameFunctions::CurrentProfile) {
        profile->fullScreen = on;
        SharedGameFunctions::SavePrefs();
    }
    if (const auto host = std::dynamic_pointer_cast<DialogHandler>(Currenthandler)) {
        host->CustomizeDialogShowFullScreen(on);
    }
}

void TheMainWindow::myScreenResizer_screenResized(int32_t width, int32_t height, bool fullScreen) {
    stir();
    platform::Window& w = *window_;
    if (fullScreen) {
        const platform::WindowBounds b = w.Bounds();
        pDimensions = std::make_shared<InGameItem>();
        pDimensions->Left = b.left;
        pDimensions->Top = b.top;
        pDimensions->Width = b.width;
        pDimensions->Height = b.height;
        MenuBarVisible = false;
        w.SetFullScreen(true);
        w.SetPosition(0, 0);
        w.SetSize(width, height);
    } else {
        MenuBarVisible = true;
        w.SetFullScreen(false);
        if (pDimensions) {
            w.SetPosition(pDimensions->Left, pDimensions->Top);
            w.SetSize(pDimensions->Width, pDimensions->Height);
        }
    }
}

void TheMainWindow::myScreenResizer_ErrorOccured(const std::string& message) {
    ErrorReporter::LogItem("Screen Resizer Error; " + message, false);
}
