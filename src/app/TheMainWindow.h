#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/MoviePlayer.h"
#include "platform/base/Random.h"
#include "platform/desktop/EventLoop.h"
#include "platform/graphics/Graphics.h"
#include "platform/video/Window.h"
#include "screens/GameHandlerClass.h"
#include "screens/ScreenHost.h"

class TheGameCoreObject;
class DialogHandler;
class customCursorObject;
class InGameItem;

// The one window of the game. Every frame is composed in the 800 x 600
// ScreenBuffer by the frame loop (updateRoutine, run as the event loop's
// frame task `Thread1`) and copied to the window; keys and mouse go to the
// current screen controller (`Currenthandler`, kept with `Dialogs` in the
// screens' host part).
class TheMainWindow : public ScreenHost,
                      public platform::WindowListener,
                      public platform::FrameTask,
                      private FrameOverlay {
public:
    // The one main window; the application makes it (Create) when it opens,
    // everyone else only gets it.
    static TheMainWindow& Get();
    static bool Exists();
    // Drops the window, with the application or the program-wide reset.
    static void Destroy();

    double LastTimerUpdate = 0;
    int32_t FrameCount = 0;
    double LastFrameCheck = 0;
    int32_t FramesPerSecond = 0;
    double LastUpdateTimeDifference = 0;
    platform::PicturePtr ScreenBuffer;
    int32_t musicStatus = 0;
    bool stopThread = false;
    std::shared_ptr<customCursorObject> customCursor;
    std::shared_ptr<InGameItem> pDimensions;
    bool isMinimized = false;
    bool iStoppedThread = false;
    bool hidMenuBar = false;
    bool DisplayFrames = false;
    // The application's menu bar is shown; full screen hides it. (It is the
    // game's own flag: the platform's windows have no menu bar.)
    bool MenuBarVisible = true;

    // Controls (the screen resizer `myScreenResizer` is the screens' host part).
    // Plays all music for the controllers' music players; its Play and Stop
    // events reach MoviePlayer1_Play and MoviePlayer1_Stop.
    platform::MoviePlayer MoviePlayer1;

    // The screens' host.
    void SwitchHandler(GameHandlerPtr newHandler, bool immediate) override;
    void returnToMainMenu() override;
    int32_t PointerX() const override;
    int32_t PointerY() const override;
    void Quit(int exitCode) override;
    platform::MoviePlayer* MoviePlayer1Control() override { return &MoviePlayer1; }
    void ToggleDisplayFrames() override {
        DisplayFrames = !DisplayFrames;
        stir();
    }
    void RestartFrameClock() override { LastTimerUpdate = 0; }

    // Shows "loadingCover.png" in the window at once (read anew each time).
    void showLoadingCover() override;
    void pauseUpdates() override;
    void resumeUpdates() override;

    // The movie player's events.
    void MoviePlayer1_Play();
    void MoviePlayer1_Stop();

    // Window events.
    bool KeyDown(const std::string& key) override;
    bool MouseDown(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void MouseMove(int x, int y) override;
    void MouseUp(int x, int y) override;
    bool CancelClose(bool appQuitting) override;
    void Close() override;
    // Minimising runs the application's going to the back; Restore,
    // Activate and Deactivate as the window's own events, Activate and
    // Deactivate also as the application's (in front exactly while the one
    // window has the focus).
    void Minimize() override;
    void Restore() override;
    void Activate() override;
    void Deactivate() override;
    // The desktop's own request for full screen or to leave it (the window
    // manager's key): does what the settings' full-screen box and their
    // Save do. The display switches, and the player's setting follows and is
    // saved; the box shows it where the settings are up.
    void FullScreenAsked(bool on) override;

    // The display capture's events: cover the screen or go back to the
    // saved place; log an error.
    void myScreenResizer_screenResized(int32_t width, int32_t height, bool fullScreen);
    void myScreenResizer_ErrorOccured(const std::string& message);

    // The frame loop: Begin is its first step, Pass one frame. It rests
    // after a frame in which nothing was drawn on a screen that stays as it
    // is for a while (GameHandlerClass::StillForMs), until something stirs
    // (input, a switch of screens) or that while is over.
    void Begin() override;
    bool Pass() override;
    bool Resting() const override { return resting_; }
    double RestLimitMs() const override { return restLimitMs_; }
    // After a frame let an error escape: start the loop again once.
    void FrameLoopFailed();

    platform::Window& PlatformWindow() { return *window_; }

    ~TheMainWindow() override;

private:
    friend class App;
    // Makes the window and runs its start-up sequence (Open); once per run.
    static TheMainWindow& Create();

    TheMainWindow();
    void Open();
    // The developer trace after a present: the first frame, and the screen
    // whenever it shows something new.
    void TraceFrame();
    // Draws the pointer over the current screen's drawings, as the last
    // drawing of its frame.
    void DrawOver(platform::Graphics& g) override;
    // Hides the system pointer while the frame draws a pointer picture, and
    // shows it while there is none (missing or unreadable), so that the
    // player always has a pointer.
    void matchSystemPointer(const customCursorObject* drawn);
    // The loading cover, read anew; nullptr when it cannot be read.
    static platform::PicturePtr readLoadingCover();
    // Draws the cover into the frame (unless null) and shows the frame at once.
    void presentLoadingCover(const platform::PicturePtr& cover);
    // The screen saver is held off only while a day is played in front: the
    // plant is the screen (no dialog, pause screen or menu over it), its
    // frames run, the window is not minimised and no window of ours is up.
    // Looked at on every turn of the loop.
    void keepScreenAwakeWhilePlaying();

    std::unique_ptr<platform::Window> window_;
    std::optional<platform::Graphics> bufferGraphics_;
    double runStartTicks_ = 0;
    // What the developer trace said last: the first frame, the screen.
    bool tracedFirstFrame_ = false;
    std::string tracedScreen_;
    // The status of each truck of the plant when the trace last looked.
    std::vector<int32_t> tracedTruckStatus_;
    // The tutorial stage last traced; -1 while no tutorial runs.
    int32_t tracedTutorialStage_ = -1;
    // Something happened that may change what the screen shows (input, a
    // switch of screens): the screen rests no more, and the first stir after
    // a rest notes when the rest ended.
    void stir();

    // The last pass ended in a rest, and it goes on: nothing has stirred.
    bool restedAfterPass_ = false;
    bool resting_ = false;
    // How long the screen that rests stays as it is (StillForMs), and that
    // screen (only compared with, never followed).
    double restLimitMs_ = 0;
    const GameHandlerClass* restedOn_ = nullptr;
    // When the first stir after a resting pass came, on the platform clock
    // (microseconds); 0 when nothing has stirred since the last pass.
    double stirredAt_ = 0;
    bool restartedAfterError_ = false;
    bool passSinceRestart_ = false;
    int movieEventsHook_ = 0;
};
