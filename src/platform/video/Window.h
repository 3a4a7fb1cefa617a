#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/graphics/DamageList.h"
#include "platform/graphics/Picture.h"
#include "platform/video/PresentPath.h"
#include "platform/video/ShownFrame.h"

namespace platform {

// What the game hears from its main window. Keys arrive as one string each:
// printable characters as their UTF-8 text, special keys as one character
// (Return 13, keypad Enter 3, Escape 27, Backspace 8, Tab 9, Delete 127,
// arrows left 28, right 29, up 30, down 31). Mouse positions are in the
// 800 x 600 logical space of the window's content.
class WindowListener {
public:
    virtual ~WindowListener() = default;
    virtual bool KeyDown(const std::string& key) = 0;
    // Only a press answered True is followed by its MouseDrag and MouseUp.
    virtual bool MouseDown(int x, int y) = 0;
    virtual void MouseDrag(int x, int y) = 0;
    virtual void MouseMove(int x, int y) = 0;
    virtual void MouseUp(int x, int y) = 0;
    // Asked before the window closes; True keeps it open. appQuitting is True
    // when the whole application is quitting (SIGTERM, Ctrl+Q, session end).
    virtual bool CancelClose(bool appQuitting) = 0;
    // The window is closing; the application quits after it.
    virtual void Close() = 0;
    virtual void Minimize() {}
    virtual void Restore() {}
    virtual void Activate() {}
    virtual void Deactivate() {}
    // The desktop asks for full screen (on) or to leave it by its own means:
    // the window manager's full-screen key, a task bar's menu. The manager
    // may have changed the window already; the window's own full screen has
    // not: the listener switches it as the game's own switch does.
    virtual void FullScreenAsked(bool /*on*/) {}
};

// A window's place and size on the screen.
struct WindowBounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowBounds& other) const = default;
};

// The window's place and size made to fit an area of the screen (where the
// content may lie): unchanged when its size fits; else as large as fits with
// the shape logicalWidth x logicalHeight (at least a pixel each way), in the
// middle of the area.
WindowBounds FittedIn(const WindowBounds& window, int logicalWidth, int logicalHeight, int areaLeft,
                      int areaTop, int areaWidth, int areaHeight);

// The one main window: a fixed-size content area that shows a composed
// picture, and the source of mouse, key, close and focus events.
// Two back ends: a real SDL window and a headless one for tests.
class Window {
public:
    virtual ~Window() = default;

    // How a real window puts its frames on the screen (see SdlPresentPath).
    using PresentPath = sdl_present::Path;

    // A real window (SDL2): fixed size, not resizable, centred, system cursor
    // hidden, its frames kept at the display's rate (see Present) and scaled
    // to the window's size when it is not the logical one; shown with its
    // title and, when given, its icon. Returns nullptr (with the reason in
    // `error`) when no display can be opened.
    static std::unique_ptr<Window> CreateSdl(const std::string& title, int width, int height,
                                             std::string* error = nullptr,
                                             PresentPath path = PresentPath::Automatic,
                                             const Picture* icon = nullptr);
    // A window without a display: input is injected, frames are kept.
    static std::unique_ptr<Window> CreateHeadless(int width, int height);
    // True when SDL's video runs on one of its drivers that show nothing on
    // any screen (offscreen, dummy): a window made there is never seen.
    static bool SdlShowsNothing();

    void SetListener(WindowListener* listener) { listener_ = listener; }
    WindowListener* Listener() const { return listener_; }

    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // Shows the picture as the window's content, at once. A real window
    // draws a frame only when it differs from the one on the screen, then
    // uploads only the bands of rows that changed (each as wide as its
    // changes), and keeps the display's rate (60 Hz when unknown) wherever
    // vsync is wanted (SDL_RENDER_VSYNC not 0): where SDL does not wait for
    // the display, and for a frame it need not draw, it waits the rest of
    // the display's period itself; input ends the wait of an undrawn frame
    // at once.
    // `changes`, when given, holds every place where the frame may differ
    // from the one last presented here (the frame's own list,
    // Picture::ChangesSinceShown): the window then looks for changes only
    // there, wherever it can be sure that list counts from the frame it
    // shows, and clears it once it has taken the frame. Without it, or when
    // the window cannot be sure (the first frame, another picture or list
    // than last time, a veil, the screen lost, resized or switched to full
    // screen), the whole frame is compared.
    virtual void Present(const Picture& frame, DamageList* changes = nullptr) = 0;
    // How many times the content was drawn anew: presented frames that
    // differed from the one shown, the last frame shown again after the
    // screen lost it (uncovered, resized, full screen), and veiled showings.
    int DrawnFrames() const { return drawn_; }
    // Reads pending input and dispatches it to the listener. Waits up to
    // waitMs milliseconds for it when none is pending (0: don't wait) and
    // returns as soon as something arrives.
    virtual void PumpEvents(double waitMs) = 0;
    // The display's refreshes per second; 0 when it does not say.
    virtual int RefreshRate() const { return 0; }

    // The pointer's last known position in the logical space.
    int MouseX() const { return mouseX_; }
    int MouseY() const { return mouseY_; }

    // The system's own pointer over the window: shown or hidden.
    virtual void ShowSystemCursor(bool visible) = 0;
    virtual bool SystemCursorVisible() const = 0;
    virtual void SetTitle(const std::string& title) = 0;
    // The picture the desktop shows for the window (title bar, task list);
    // its mask gives the transparency.
    virtual void SetIcon(const Picture& icon) = 0;
    virtual void Minimize() = 0;
    virtual void Restore() = 0;
    virtual bool IsMinimized() const = 0;

    // Where the window lies on the screen and its size there, in screen
    // pixels. In full screen this is the placement last set (the window covers
    // the screen meanwhile) and it is applied when full screen ends.
    virtual WindowBounds Bounds() const = 0;
    virtual void SetPosition(int left, int top) = 0;
    // The window's size on the screen; its content stays scaled to the
    // logical Width() x Height().
    virtual void SetSize(int width, int height) = 0;
    // Full screen: the window covers the whole display, the content scaled
    // to fit and letterboxed.
    virtual void SetFullScreen(bool on) = 0;
    virtual bool IsFullScreen() const = 0;
    // A message box of ours waits for an answer and has lost the focus. A
    // window manager that focuses a window it makes full screen (i3) takes
    // the focus from the box when the desktop asks for full screen
    // meanwhile, and gives it back only by leaving full screen again, the
    // request lost. Where the desktop has switched this window into or out
    // of full screen without the game, the window takes the switch back and
    // keeps the request: it is made, and heard by the listener, once the
    // game's loop turns again. True when it did so: the box may take the
    // focus back.
    virtual bool HoldDesktopRequest() { return false; }
    // A message box of ours came up (up) and went: the loop stands still
    // between the two. A window manager may take a full-screen window out
    // of full screen to show the box; the window goes back once it has gone.
    virtual void BoxShown(bool /*up*/) {}
    // The picture the window shows, for a watch to put up again at the
    // window's size while the program's own thread waits where it draws
    // nothing (SDL's message box): the frame's 0x00RRGGBB pixels, `width` x
    // `height`, rows `width` apart. They stay as they are until the window
    // draws again. No pixels where it has none to give (nothing shown yet,
    // or a veil over it).
    struct HeldPicture {
        const uint32_t* pixels = nullptr;
        int width = 0;
        int height = 0;
    };
    virtual HeldPicture PictureWhileHeld() { return {}; }
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
    // Shows the last presented frame again under a black veil: level 0 shows
    // it as it is, 255 shows black. The next Present takes the veil away.
    virtual void ShowVeiled(int level) = 0;

    // Holds the screen saver (and the display's power saving) off, or lets
    // it run again; it runs unless held off.
    virtual void KeepScreenAwake(bool awake) = 0;
    virtual bool ScreenKeptAwake() const = 0;

    // Asks the window to close as the close button does (CancelClose first).
    void RequestClose(bool appQuitting);
    bool IsClosed() const { return closed_; }

    // Whether this is the headless back end (tests, or no display).
    virtual bool IsHeadless() const = 0;
    // The window system's id of the window (an X11 window), 0 when it has none.
    virtual unsigned long NativeHandle() const { return 0; }

protected:
    // What every back end does with a press, a move, a release: a press the
    // listener refused gets no drag and no release.
    void DeliverMouseDown(int x, int y);
    void DeliverMouseMove(int x, int y);
    void DeliverMouseUp(int x, int y);
    // The window has closed (after the listener's Close).
    virtual void OnClosed() {}

    WindowListener* listener_ = nullptr;
    int drawn_ = 0;
    int mouseX_ = 0;
    int mouseY_ = 0;
    bool buttonDown_ = false;
    bool pressAccepted_ = false;
    bool closed_ = false;
};

// The headless back end, with input injected by tests.
class HeadlessWindow : public Window {
public:
    HeadlessWindow(int width, int height);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    // Keeps the frame as a real window does, looking for its changes in the
    // same places (see ShownFrame).
    void Present(const Picture& frame, DamageList* changes = nullptr) override;
    // Sleeps the wait away (input is injected, nothing arrives); a signal
    // asking the program to end cuts it short.
    void PumpEvents(double waitMs) override;
    void ShowSystemCursor(bool visible) override { systemCursorVisible_ = visible; }
    void SetTitle(const std::string& title) override { title_ = title; }
    void SetIcon(const Picture& icon) override;
    void Minimize() override;
    void Restore() override;
    bool IsMinimized() const override { return minimized_; }
    WindowBounds Bounds() const override { return bounds_; }
    void SetPosition(int left, int top) override;
    void SetSize(int width, int height) override;
    void SetFullScreen(bool on) override {
        fullScreen_ = on;
        Forget();
    }
    bool IsFullScreen() const override { return fullScreen_; }
    void Show() override { visible_ = true; }
    void Hide() override { visible_ = false; }
    bool IsVisible() const override { return visible_; }
    void ShowVeiled(int level) override {
        veil_ = level;
        Forget();
    }
    bool IsHeadless() const override { return true; }
    void KeepScreenAwake(bool awake) override { awake_ = awake; }
    bool ScreenKeptAwake() const override { return awake_; }

    // Injected input, dispatched at once as the real window would dispatch it.
    void InjectMouseDown(int x, int y);
    void InjectMouseMove(int x, int y);  // a drag while an accepted press is held
    void InjectMouseUp(int x, int y);
    void InjectKey(const std::string& key);
    void InjectClick(int x, int y);
    // The desktop's own request for full screen or to leave it, as a real
    // window hands it on.
    void InjectFullScreenRequest(bool on) {
        if (listener_) {
            listener_->FullScreenAsked(on);
        }
    }

    // What the window showed: every frame presented (DrawnFrames counts
    // those that differed from the one shown, as a real window does), and
    // the pixels it compared to find out.
    int PresentedFrames() const { return presented_; }
    int64_t ComparedPixels() const { return comparedPixels_; }
    const Picture* LastFrame() const { return shown_ ? &shown_->Frame() : nullptr; }
    bool SystemCursorVisible() const override { return systemCursorVisible_; }
    const std::string& Title() const { return title_; }
    // The icon's size (0 x 0 while none is set).
    int IconWidth() const { return iconWidth_; }
    int IconHeight() const { return iconHeight_; }
    // The veil over the last frame (0 when the last thing shown was a frame).
    int VeilLevel() const { return veil_; }

private:
    // The next frame is compared whole, as a real window compares it after
    // a veil, a change of size or full screen.
    void Forget() {
        if (shown_) {
            shown_->Forget();
        }
    }

    int width_;
    int height_;
    bool minimized_ = false;
    WindowBounds bounds_;
    bool fullScreen_ = false;
    bool visible_ = true;
    int veil_ = 0;
    bool awake_ = false;
    bool systemCursorVisible_ = true;
    int presented_ = 0;
    int64_t comparedPixels_ = 0;
    std::string title_;
    int iconWidth_ = 0;
    int iconHeight_ = 0;
    std::unique_ptr<ShownFrame> shown_;
};

}  // namespace platform
