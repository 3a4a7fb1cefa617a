#include "app/TheMainWindow.h"

#include "app/App.h"
#include "app/HandlerSwitcherObject.h"
#include "app/customCursorObject.h"
#include "audio/MusicPlayerInterface.h"
#include "core/TheGameCoreObject.h"
#include "diagnostics/ErrorReporter.h"
#include "dialogs/host/DialogHandler.h"
#include "objects/InGameItem.h"
#include "platform/Clock.h"
#include "platform/RuntimeException.h"
#include "services/SharedGameFunctions.h"

namespace {
constexpr int kWidth = 800;
constexpr int kHeight = 600;
std::unique_ptr<TheMainWindow> gMainWindow;
bool gOpening = false;
}  // namespace

TheMainWindow& TheMainWindow::Get() {
    if (!gMainWindow) {
        gMainWindow.reset(new TheMainWindow());
        // The controls exist before Open runs; Open may reach the window
        // through this accessor again.
        gOpening = true;
        try {
            gMainWindow->Open();
        } catch (...) {
            gOpening = false;
            throw;
        }
        gOpening = false;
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
    gMainWindow.reset();
}

TheMainWindow::TheMainWindow() {
    window_ = App::Get().MakePlatformWindow(kWidth, kHeight);
    window_->SetListener(this);
    App::Get().Loop().SetWindow(window_.get());
}

TheMainWindow::~TheMainWindow() {
    if (window_) {
        window_->SetListener(nullptr);
    }
}

void TheMainWindow::Open() {
    // The least that runs until the start-up sequence lands: the screen
    // buffer, the random generator, the shared controllers, a current
    // screen and the frame loop.
    ScreenBuffer = platform::NewPicture(kWidth, kHeight);
    rng = std::make_unique<platform::Random>();

    Game = std::make_shared<TheGameCoreObject>();
    Game->Constructor(this);
    Game->MusicPlayer = std::make_shared<MusicPlayerInterface>();
    Dialogs = std::make_shared<DialogHandler>();
    Dialogs->Constructor(this);
    Dialogs->MusicPlayer = std::make_shared<MusicPlayerInterface>();

    cursorPointer = std::make_shared<customCursorObject>();
    cursorPointer->Constructor(nullptr, 9, 3);
    customCursor = cursorPointer;

    Dialogs->ShowDialog(DialogHandler::MainMenuDialog, nullptr, nullptr);
    Currenthandler = Dialogs;

    // The game draws its own pointer; the system's stays until there is one.
    window_->ShowSystemCursor(!(customCursor && customCursor->cursor));
    App::Get().Loop().StartFrameTask(this);
}

void TheMainWindow::SwitchHandler(GameHandlerPtr newHandler, bool immediate) {
    if (immediate) {
        Currenthandler = std::move(newHandler);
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
    if (newHandler->MusicPlayer) {
        newHandler->MusicPlayer->Resume();
    }
    fade->Parent = this;
    fade->Prepare(Currenthandler, newHandler, 1000.0);
    Currenthandler = fade;
}

void TheMainWindow::pauseUpdates() {
    App::Get().Loop().SuspendFrameTask();
}

void TheMainWindow::resumeUpdates() {
    App::Get().Loop().ResumeFrameTask();
}

void TheMainWindow::returnToMainMenu() {
    Dialogs->ShowDialog(DialogHandler::MainMenuDialog, nullptr, nullptr);
    SwitchHandler(Dialogs, false);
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
    const GameHandlerPtr h = Currenthandler;
    return h ? h->KeyDown(key) : false;
}

bool TheMainWindow::MouseDown(int x, int y) {
    const GameHandlerPtr h = Currenthandler;
    return h ? h->MouseDown(x, y) : false;
}

void TheMainWindow::MouseDrag(int x, int y) {
    if (const GameHandlerPtr h = Currenthandler) {
        h->MouseDrag(x, y);
    }
}

void TheMainWindow::MouseMove(int x, int y) {
    if (const GameHandlerPtr h = Currenthandler) {
        h->MouseMove(x, y);
    }
}

void TheMainWindow::MouseUp(int x, int y) {
    if (const GameHandlerPtr h = Currenthandler) {
        h->MouseUp(x, y);
    }
}

bool TheMainWindow::CancelClose(bool appQuitting) {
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

bool TheMainWindow::Pass() {
    using platform::Clock;
    if (LastTimerUpdate == 0) {
        LastTimerUpdate = Clock::Microseconds();
    }
    LastUpdateTimeDifference = (Clock::Microseconds() - LastTimerUpdate) / 1000.0;
    LastTimerUpdate = Clock::Microseconds();

    // Each step reads the current controller anew: a step may switch it.
    if (const GameHandlerPtr h = Currenthandler) {
        h->TimerUpdate(LastUpdateTimeDifference);
    }
    platform::Graphics& g = *bufferGraphics_;
    if (const GameHandlerPtr h = Currenthandler) {
        h->UpdateForeground(g);
    }
    {
        const GameHandlerPtr h = Currenthandler;
        const int x = SharedGameFunctions::mouseXpostion();
        const int y = SharedGameFunctions::mouseYposition();
        if (h && h->Cursor) {
            h->Cursor->DrawTo(g, x, y);
        } else if (customCursor) {
            customCursor->DrawTo(g, x, y);
        }
    }
    if (DisplayFrames) {
        g.TextSize = 24;
        g.ForeColor = 0xFFFFFF;
        g.DrawString(std::to_string(FramesPerSecond), 10, 30);
    }
    window_->Present(*ScreenBuffer);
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
