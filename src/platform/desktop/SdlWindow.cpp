// The real main window, on SDL2.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/extensions/scrnsaver.h>
#include <glib.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Termination.h"
#include "platform/base/Text.h"
#include "platform/desktop/ManagerDialogue.h"
#include "platform/desktop/SdlPresentPath.h"
#include "platform/desktop/ToolkitModule.h"
#include "platform/desktop/XDesktop.h"
#include "platform/system/DebugLog.h"
#include "platform/system/DesktopModules.h"
#include "platform/video/FrameScaler.h"
#include "platform/video/ShownFrame.h"
#include "platform/video/Window.h"

namespace platform {

namespace {

// The one-character strings the game reads for special keys.
int SpecialKeyCode(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
            return 13;
        case SDLK_KP_ENTER:
            return 3;
        case SDLK_ESCAPE:
            return 27;
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        case SDLK_DELETE:
            return 127;
        case SDLK_LEFT:
            return 28;
        case SDLK_RIGHT:
            return 29;
        case SDLK_UP:
            return 30;
        case SDLK_DOWN:
            return 31;
        default:
            return -1;
    }
}

using SteadyClock = std::chrono::steady_clock;

// The X windows of this program: the main window and the toolkit's windows
// on the screen (none while the toolkit's module is not loaded).
std::vector<::Window> OurWindows(::Window self) {
    std::vector<::Window> ours{self};
    if (const ToolkitModule* toolkit = DesktopModules::Toolkit(false)) {
        for (const unsigned long id : toolkit->ownWindowIds()) {
            ours.push_back(::Window(id));
        }
    }
    return ours;
}

// Where a frame of the logical size lands in an output of another size (see
// FrameScaler::Letterbox).
SDL_Rect Letterbox(int logicalWidth, int logicalHeight, int outWidth, int outHeight) {
    const FrameScaler::Rect r =
        FrameScaler::Letterbox(logicalWidth, logicalHeight, outWidth, outHeight);
    return SDL_Rect{r.x, r.y, r.w, r.h};
}

// The refreshes per second of the window's display; 0 when it does not say.
int RefreshRateOf(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return mode.refresh_rate;
    }
    return 0;
}

// One display period: the refresh rate of the window's display, 60 Hz when
// the display does not say.
SteadyClock::duration DisplayPeriod(SDL_Window* window) {
    const int hz = RefreshRateOf(window);
    return std::chrono::nanoseconds(1000000000 / (hz > 0 ? hz : 60));
}

// The veil of ShowVeiled on one pixel: each channel times (255 - level) / 255,
// rounded.
inline uint32_t Veiled(uint32_t pixel, uint32_t keep) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t t = ((pixel >> shift) & 255u) * keep + 128u;
        out |= ((t + (t >> 8)) >> 8) << shift;
    }
    return out;
}

class SdlWindow;
// The window whose X events pass the event filter (see KeepEvent).
SdlWindow* gWatching = nullptr;

// Whether an X event tells that the window's size or what it shows on the
// screen changed: a configure (the X server's new size) or an exposure.
bool ChangesShown(const XEvent& event, ::Window self) {
    return (event.type == ConfigureNotify && event.xconfigure.window == self) ||
           (event.type == Expose && event.xexpose.window == self);
}

// Whether the X library holds such an event for the window; with readFirst,
// what the server has sent is read first (without waiting), else only what
// the library took in already is looked at. Nothing is taken out of the
// queue: SDL takes the events in its turn.
bool ChangeWaiting(Display* x, ::Window self, bool readFirst) {
    if (XEventsQueued(x, readFirst ? QueuedAfterReading : QueuedAlready) == 0) {
        return false;
    }
    struct Look {
        ::Window self;
        bool found;
    } look{self, false};
    XEvent none;
    XCheckIfEvent(
        x, &none,
        [](Display*, XEvent* event, XPointer data) -> Bool {
            auto* l = reinterpret_cast<Look*>(data);
            l->found = l->found || ChangesShown(*event, l->self);
            return False;
        },
        reinterpret_cast<XPointer>(&look));
    return look.found;
}

class SdlWindow : public Window {
public:
    // With a renderer and its streaming texture, or with neither (the frames
    // go into the window's surface). rendererSyncs: the renderer's present
    // waits for the display.
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture, int width,
              int height, bool rendererSyncs)
        : window_(window), renderer_(renderer), texture_(texture), width_(width), height_(height),
          shown_(width, height), dialogue_(width, height),
          keepRate_(SDL_GetHintBoolean(SDL_HINT_RENDER_VSYNC, SDL_TRUE) == SDL_TRUE),
          rendererSyncs_(rendererSyncs), period_(DisplayPeriod(window)),
          nextDue_(SteadyClock::now()) {
        if (!renderer_) {
            // The kept frame as a surface to blit from, made once: its
            // pixels stay where they are for the window's life.
            shownSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(shown_.Pixels(), width_, height_, 32,
                                                               width_ * 4, SDL_PIXELFORMAT_RGB888);
        }
        Display* x = nullptr;
        if (OnX(&x, &xSelf_)) {
            wmState_ = XInternAtom(x, "_NET_WM_STATE", False);
            // The root's word on which manager runs, to hear of one that
            // ends or starts.
            wmCheck_ = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
            XWindowAttributes root{};
            if (XGetWindowAttributes(x, DefaultRootWindow(x), &root) != 0) {
                XSelectInput(x, DefaultRootWindow(x), root.your_event_mask | PropertyChangeMask);
            }
            gWatching = this;
            SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
            xDisplay_ = x;
            WatchWhileHeld();
        }
        if (TracesManager()) {
            dialogue_.SetTrace([](const std::string& line) {
                DebugLog::Print("sortomatica trace: manager " + line);
                std::fflush(stderr);
            });
        }
    }

    ~SdlWindow() override {
        if (heldWatch_) {
            g_source_destroy(heldWatch_);
            g_source_unref(heldWatch_);
        }
        if (gWatching == this) {
            gWatching = nullptr;
            SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
        }
        SDL_StopTextInput();
        SDL_FreeSurface(shownSurface_);
        SDL_FreeSurface(veiledSurface_);
        if (texture_) {
            SDL_DestroyTexture(texture_);
        }
        if (renderer_) {
            SDL_DestroyRenderer(renderer_);
        }
        if (window_) {
            SDL_DestroyWindow(window_);
        }
        // The video subsystem stays up until the process ends: shutting it
        // down unloads the display libraries, and nothing is gained by it.
    }

    int Width() const override { return width_; }
    int Height() const override { return height_; }

    void Present(const Picture& frame, DamageList* changes = nullptr) override {
        if (closed_ || frame.Width() != width_ || frame.Height() != height_) {
            return;
        }
        if (FollowRealSize(true)) {
            // The window's size changed: all of the frame goes up at the new
            // one. (Once a frame: the looks below take only what came then.)
            screenCurrent_ = false;
        }
        if (shown_.KeptOutside() && !SurfaceHoldsKept()) {
            // The surface that held the kept frame is gone: the new frame
            // goes up whole.
            OwnKept(false);
            screenCurrent_ = false;
        }
        if (!hasFrame_ || veil_ != 0 || !screenCurrent_) {
            // The screen does not show the kept frame as it stands: all of
            // the new one goes up.
            OwnKept(false);
            shown_.Replace(frame, changes);
            hasFrame_ = true;
            LiftVeil();
            changedCount_ = 0;
        } else {
            TakeChanges(frame, changes);
            if (changedCount_ == 0) {
                // The screen shows this frame already: nothing to draw, but
                // the frame still takes its display period, as a synced
                // present would.
                KeepRate(true);
                return;
            }
        }
        if (!rendererSyncs_) {
            KeepRate(false);
        }
        if (changedCount_ > 0) {
            DrawChanges();
        } else {
            Draw();
        }
        if (rendererSyncs_) {
            nextDue_ = SteadyClock::now() + period_;
        }
    }

    void PumpEvents(double waitMs) override {
        if (waitMs > 0) {
            WaitForInputUntil(SteadyClock::now() +
                              std::chrono::duration_cast<SteadyClock::duration>(
                                  std::chrono::duration<double, std::milli>(waitMs)));
        }
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            Dispatch(event);
        }
        if (x_desktop::TakeFocusLeft()) {
            FocusLeft();
        }
        if (focusAway_ && !closed_) {
            SettleFocus();
        }
        Carry(dialogue_.Turn(NowMs(), [this] { return Look(); }));
    }

    // SDL's event filter. Of the X display's own events, which SDL hands
    // over one by one while they are switched on, only those the window
    // looks at reach the queue: the window manager's answers while the
    // window is placed or covers the screen (see WindowSystemEvent), and
    // every change of the manager's state of the window (see
    // ManagerStateChanged), and every move into a manager's frame or out of
    // it and every change of the root's word on the manager running (a
    // manager come or gone). SDL's other events all pass.
    static int KeepEvent(void*, SDL_Event* event) {
        if (event->type != SDL_SYSWMEVENT) {
            return 1;
        }
        const SdlWindow* self = gWatching;
        if (self == nullptr || event->syswm.msg == nullptr ||
            event->syswm.msg->subsystem != SDL_SYSWM_X11) {
            return 0;
        }
        const XEvent& x = event->syswm.msg->msg.x11.event;
        const bool answering = self->dialogue_.Answering();
        switch (x.type) {
            case ConfigureNotify:
                return answering && x.xconfigure.window == self->xSelf_;
            case MapNotify:
                return answering && x.xmap.window == self->xSelf_;
            case PropertyNotify:
                if (x.xproperty.atom == self->wmCheck_) {
                    return 1;
                }
                return x.xproperty.window == self->xSelf_ &&
                       (answering || x.xproperty.atom == self->wmState_);
            case ReparentNotify:
                return x.xreparent.window == self->xSelf_;
            default:
                return 0;
        }
    }

    int RefreshRate() const override { return RefreshRateOf(window_); }

    void ShowSystemCursor(bool visible) override {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
    bool SystemCursorVisible() const override { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }
    void SetTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }
    void SetIcon(const Picture& icon) override {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, icon.Width(), icon.Height(), 32,
                                                              SDL_PIXELFORMAT_ARGB8888);
        if (!surface) {
            return;
        }
        // The mask's white is transparent: alpha is its opposite.
        for (int y = 0; y < icon.Height(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                    size_t(y) * size_t(surface->pitch));
            for (int x = 0; x < icon.Width(); ++x) {
                const uint32_t alpha = 255u - icon.MaskValue(x, y);
                row[x] = (alpha << 24) | (icon.Pixel(x, y) & 0xFFFFFFu);
            }
        }
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
    }
    void Minimize() override {
        OwnKept(true);
        SDL_MinimizeWindow(window_);
    }
    void Restore() override {
        OwnKept(true);
        SDL_RestoreWindow(window_);
    }
    bool IsMinimized() const override {
        return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
    }

    // The place is that of the window's content (its top-left corner), as
    // SDL reports it; the window manager's frame lies around it.
    WindowBounds Bounds() const override {
        if (const std::optional<WindowBounds> known = dialogue_.KnownBounds(Look())) {
            return *known;
        }
        // As the X server has it: a manager's own word (fluxbox's) on where
        // the window went, which SDL takes, may be off by its border.
        WindowBounds b;
        Display* x = nullptr;
        ::Window self = None;
        if (OnX(&x, &self)) {
            x_desktop::IgnoredErrors ignored(x);
            if (x_desktop::ContentOnScreen(x, self, &b.left, &b.top, &b.width, &b.height)) {
                return b;
            }
        }
        SDL_GetWindowPosition(window_, &b.left, &b.top);
        SDL_GetWindowSize(window_, &b.width, &b.height);
        return b;
    }
    void SetPosition(int left, int top) override {
        OwnKept(true);
        Carry(dialogue_.MoveTo(left, top));
        PlaceBySdl();
    }
    void SetSize(int width, int height) override {
        OwnKept(true);
        Carry(dialogue_.SizeTo(width, height));
        PlaceBySdl();
    }
    void SetFullScreen(bool on) override {
        if (on == dialogue_.FullScreen()) {
            return;
        }
        OwnKept(true);
        const WindowBounds from = on ? Bounds() : WindowBounds{};
        Carry(dialogue_.Switch(on, from, Look()));
        Display* x = nullptr;
        ::Window self = None;
        if (!OnX(&x, &self)) {
            SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            PlaceBySdl();
        }
        period_ = DisplayPeriod(window_);
        realKnown_ = false;
        // The switch leaves the window empty: what it showed goes up again at
        // once, so no black gap comes before the next frame.
        ShowAgain();
    }
    bool IsFullScreen() const override { return dialogue_.FullScreen(); }
    bool HoldDesktopRequest() override {
        Display* x = nullptr;
        ::Window self = None;
        if (closed_ || !OnX(&x, &self)) {
            return false;
        }
        bool held = false;
        Carry(dialogue_.BoxLostFocus(Look(), &held));
        return held;
    }
    void BoxShown(bool up) override {
        Display* x = nullptr;
        ::Window self = None;
        if (!closed_ && OnX(&x, &self)) {
            Carry(up ? dialogue_.BoxOpened(Look()) : dialogue_.BoxClosed(Look()));
        }
    }
    HeldPicture PictureWhileHeld() override {
        if (closed_ || !hasFrame_ || veil_ != 0) {
            return {};
        }
        // In the window's own copy, which only the next frame changes (a
        // window surface that held it may go with the window's next size).
        OwnKept(true);
        return HeldPicture{shown_.Pixels(), width_, height_};
    }
    void Show() override {
        OwnKept(true);
        SDL_ShowWindow(window_);
        AwaitViewable();
        ShowAgain();
    }
    void Hide() override {
        OwnKept(true);
        SDL_HideWindow(window_);
    }
    bool IsVisible() const override {
        return (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0;
    }

    void ShowVeiled(int level) override {
        if (closed_) {
            return;
        }
        veil_ = level < 0 ? 0 : (level > 255 ? 255 : level);
        shown_.Forget();
        Draw();
        if (veil_ == 0) {
            LiftVeil();
        }
    }

    // The veil is off: the veiled copy of the frame is not needed until the
    // next veil (the start's switch to full screen, a rare one after).
    void LiftVeil() {
        veil_ = 0;
        if (veiledSurface_) {
            SDL_FreeSurface(veiledSurface_);
            veiledSurface_ = nullptr;
            std::vector<uint32_t>().swap(veiled_);
        }
    }

    bool IsHeadless() const override { return false; }

    bool ScreenKeptAwake() const override { return screenAwake_; }
    void KeepScreenAwake(bool awake) override {
        if (awake == screenAwake_) {
            return;
        }
        screenAwake_ = awake;
        if (awake) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
            LiftScreenSaverSuspension();
        }
    }

    // SDL (2.26) holds the X server's screen saver off with the screen
    // saver extension where no desktop service on the session bus takes the
    // request, but lets it run again only through that service: without
    // one the X server's hold stays. The window lifts it itself; where SDL
    // took no hold, the server ignores this.
    void LiftScreenSaverSuspension() {
        Display* x = nullptr;
        ::Window self = None;
        int event = 0;
        int error = 0;
        if (OnX(&x, &self) && XScreenSaverQueryExtension(x, &event, &error)) {
            XScreenSaverSuspend(x, False);
            XFlush(x);
        }
    }

    // Puts the window's content in the middle of its display (SDL centres
    // it before the window manager adds its frame, which then pushes the
    // content down).
    void Centre() {
        SDL_Rect display{};
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) {
            return;
        }
        WindowBounds placed;
        SDL_GetWindowSize(window_, &placed.width, &placed.height);
        placed.left = display.x + (display.w - placed.width) / 2;
        placed.top = display.y + (display.h - placed.height) / 2;
        // On a screen smaller than the window, within the work area from the
        // start (its frame is known once it is on the screen).
        SDL_Rect area{};
        if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &area) ==
            0) {
            placed = FittedIn(placed, width_, height_, area.x, area.y, area.w, area.h);
        }
        OwnKept(true);
        Carry(dialogue_.PlaceAt(placed));
        PlaceBySdl();
    }

    unsigned long NativeHandle() const override {
        Display* x = nullptr;
        ::Window self = None;
        return OnX(&x, &self) ? static_cast<unsigned long>(self) : 0;
    }

protected:
    void OnClosed() override { SDL_HideWindow(window_); }

private:
    // Shows the last frame again, under its veil, when the screen lost it.
    // The next frame is compared whole: what the window went through is
    // rare, and the screen must come back right.
    void ShowAgain() {
        shown_.Forget();
        if (hasFrame_ && !closed_) {
            Draw();
        }
    }

    // Puts the kept frame on the screen, under the veil when there is one.
    void Draw() {
        OwnKept(true);
        FollowRealSize();
        ++drawn_;
        const bool drawn = renderer_ ? DrawWithRenderer() : DrawIntoSurface();
        screenCurrent_ = drawn && veil_ == 0;
    }

    // Takes the new frame into the kept one (see ShownFrame) and notes the
    // bands where it changed in changed_. A window surface that shows the
    // kept frame one to one, in its format, takes the changes at once, as
    // the kept frame does: then nothing is left to copy.
    void TakeChanges(const Picture& frame, DamageList* changes) {
        SDL_Surface* screen = renderer_ ? nullptr : SDL_GetWindowSurface(window_);
        int outWidth = screen ? screen->w : 0;
        int outHeight = screen ? screen->h : 0;
        if (screen) {
            ShownPart(outWidth, outHeight);
        }
        mirrored_ = screen != nullptr && screen == drawnSurface_ && outWidth == width_ &&
                    outHeight == height_ && TakesFrameAsItStands(screen);
        if (shown_.KeptOutside() && !mirrored_) {
            // The surface (checked in Present) no longer shows the frame one
            // to one: the kept frame comes back from it.
            OwnKept(true);
        }
        if (mirrored_ && !shown_.KeptOutside()) {
            shown_.Take(frame, changes, static_cast<uint32_t*>(screen->pixels),
                        size_t(screen->pitch / 4));
        } else {
            // No mirror: a kept frame that lives in the surface takes the
            // changes there itself.
            shown_.Take(frame, changes);
        }
        changedCount_ = shown_.BandCount();
        for (int i = 0; i < changedCount_; ++i) {
            const ShownFrame::Band& band = shown_.Bands()[i];
            changed_[size_t(i)] = SDL_Rect{band.x, band.y, band.w, band.h};
        }
    }

    // Puts the changed bands of the kept frame on the screen: only they are
    // uploaded, where the screen shows the rest already. A window surface
    // that is new or shows the frame scaled takes the whole frame.
    void DrawChanges() {
        if (renderer_) {
            ++drawn_;
            for (int i = 0; i < changedCount_; ++i) {
                const SDL_Rect& r = changed_[size_t(i)];
                SDL_UpdateTexture(texture_, &r,
                                  shown_.Pixels() + size_t(r.y) * size_t(width_) + r.x, width_ * 4);
            }
            RenderFrame();
            return;
        }
        SDL_Surface* screen = SDL_GetWindowSurface(window_);
        int outWidth = screen ? screen->w : 0;
        int outHeight = screen ? screen->h : 0;
        ShownPart(outWidth, outHeight);
        if (screen != drawnSurface_ || outWidth != drawnWidth_ || outHeight != drawnHeight_ ||
            (!oneToOne_ && !scaledByUs_)) {
            Draw();
            return;
        }
        ++drawn_;
        if (!oneToOne_) {
            DrawScaledChanges(screen);
            return;
        }
        if (!mirrored_) {
            for (int i = 0; i < changedCount_; ++i) {
                SDL_Rect to = changed_[size_t(i)];
                SDL_BlitSurface(shownSurface_, &changed_[size_t(i)], screen, &to);
            }
        }
        SDL_UpdateWindowSurfaceRects(window_, changed_.data(), changedCount_);
    }

    bool DrawWithRenderer() {
        if (hasFrame_) {
            SDL_UpdateTexture(texture_, nullptr, shown_.Pixels(), width_ * 4);
        }
        RenderFrame();
        return true;
    }

    // Draws the texture (the kept frame) over black, under the veil when
    // there is one, and shows it.
    void RenderFrame() {
        // Drawn 1:1 the frame keeps its exact pixels; only a window that
        // scales it smooths them.
        int outWidth = 0;
        int outHeight = 0;
        SDL_GetRendererOutputSize(renderer_, &outWidth, &outHeight);
        const SDL_ScaleMode mode =
            outWidth == width_ && outHeight == height_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
        if (mode != scaleMode_) {
            SDL_SetTextureScaleMode(texture_, mode);
            scaleMode_ = mode;
        }
        SDL_RenderClear(renderer_);
        if (hasFrame_) {
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        }
        if (veil_ > 0) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, static_cast<Uint8>(veil_));
            SDL_RenderFillRect(renderer_, nullptr);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        }
        SDL_RenderPresent(renderer_);
    }

    // The whole kept frame (veiled when asked) into the window's surface;
    // false when the window has no surface or the frame no surface of its own.
    bool DrawIntoSurface() {
        SDL_Surface* screen = SDL_GetWindowSurface(window_);
        if (!screen || !shownSurface_) {
            return false;
        }
        // SDL's surface follows the size SDL believes in, which may run
        // ahead of the window's real size on the X server: the part beyond
        // it is never seen. The frame goes into the part the window really
        // shows. A look at the real size that brings news of a larger one
        // (its configure read on the way) has the surface follow it first.
        int outWidth = screen->w;
        int outHeight = screen->h;
        ShownPart(outWidth, outHeight);
        if ((realWidth_ > outWidth || realHeight_ > outHeight) && FollowRealSize()) {
            screen = SDL_GetWindowSurface(window_);
            if (!screen) {
                return false;
            }
            outWidth = screen->w;
            outHeight = screen->h;
            ShownPart(outWidth, outHeight);
        }
        SDL_Surface* frame = shownSurface_;
        if (veil_ > 0) {
            if (!veiledSurface_) {
                veiled_.resize(size_t(width_) * size_t(height_));
                veiledSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(
                    veiled_.data(), width_, height_, 32, width_ * 4, SDL_PIXELFORMAT_RGB888);
                if (!veiledSurface_) {
                    return false;
                }
            }
            const uint32_t keep = 255u - uint32_t(veil_);
            for (size_t i = 0; i < veiled_.size(); ++i) {
                veiled_[i] = Veiled(shown_.Pixels()[i], keep);
            }
            frame = veiledSurface_;
        }
        oneToOne_ = outWidth == width_ && outHeight == height_;
        scaledByUs_ = false;
        if (oneToOne_) {
            target_ = SDL_Rect{0, 0, width_, height_};
            SDL_BlitSurface(frame, nullptr, screen, nullptr);
        } else {
            target_ = Letterbox(width_, height_, outWidth, outHeight);
            SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
            scaledByUs_ = ScalesInto(screen);
            if (scaledByUs_) {
                const auto* pixels = static_cast<const uint32_t*>(frame->pixels);
                ScaleInto(screen, pixels, FrameScaler::Rect{0, 0, target_.w, target_.h});
            } else {
                SDL_BlitScaled(frame, nullptr, screen, &target_);
            }
        }
        SDL_UpdateWindowSurface(window_);
        drawnSurface_ = screen;
        drawnWidth_ = outWidth;
        drawnHeight_ = outHeight;
        if (veil_ == 0 && oneToOne_ && TakesFrameAsItStands(screen)) {
            // The surface shows the kept frame one to one: it keeps it, and
            // the copy of the window's own goes.
            SDL_FreeSurface(shownSurface_);
            shownSurface_ = nullptr;
            shown_.KeepIn(static_cast<uint32_t*>(screen->pixels), size_t(screen->pitch / 4));
            keptPitch_ = screen->pitch;
        }
        return true;
    }

    // Whether a surface may hold the kept frame and take its changes as
    // they are taken: of the kept frame's format, written as it stands.
    bool TakesFrameAsItStands(const SDL_Surface* screen) const {
        return screen->format->format == SDL_PIXELFORMAT_RGB888 && !SDL_MUSTLOCK(screen) &&
               screen->pitch % 4 == 0;
    }

    // Whether the window's surface is still the one that holds the kept
    // frame. SDL makes it anew only after a change of size, which comes as
    // an event first (and brings the kept frame back, see Draw): this is
    // the check that nothing came otherwise.
    bool SurfaceHoldsKept() {
        SDL_Surface* screen = SDL_GetWindowSurface(window_);
        return screen != nullptr && screen == drawnSurface_ && screen->pixels == shown_.Outside() &&
               screen->pitch == keptPitch_;
    }

    // The kept frame in the window's own copy again: taken from the surface
    // that holds it (`copy`), before anything may make SDL let go of that
    // surface, or left for a frame taken whole.
    void OwnKept(bool copy) {
        if (!shown_.KeptOutside()) {
            return;
        }
        shown_.KeepOwn(copy);
        shownSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(shown_.Pixels(), width_, height_, 32,
                                                           width_ * 4, SDL_PIXELFORMAT_RGB888);
    }

    // Whether frames are scaled into this surface by our own scaler: one
    // of the kept frame's format that may be written as it stands.
    bool ScalesInto(const SDL_Surface* screen) const {
        return screen->format->format == SDL_PIXELFORMAT_RGB888 && !SDL_MUSTLOCK(screen) &&
               screen->pitch % 4 == 0 && target_.w > 0 && target_.h > 0;
    }

    // Scales the rectangle `out` of the letterboxed frame (in its own
    // output's coordinates) from the given pixels of the frame's size into
    // the surface at target_.
    void ScaleInto(SDL_Surface* screen, const uint32_t* pixels, const FrameScaler::Rect& out) {
        scaler_.SetSizes(width_, height_, target_.w, target_.h);
        const size_t stride = size_t(screen->pitch / 4);
        uint32_t* corner =
            static_cast<uint32_t*>(screen->pixels) + size_t(target_.y) * stride + size_t(target_.x);
        scaler_.Scale(pixels, size_t(width_), corner, stride, out);
    }

    // Puts the changed bands of the kept frame on a surface that shows it
    // scaled: each band is scaled again where it reaches, and only that goes
    // up.
    void DrawScaledChanges(SDL_Surface* screen) {
        std::array<SDL_Rect, ShownFrame::kMostBands> reached{};
        int count = 0;
        for (int i = 0; i < changedCount_; ++i) {
            const SDL_Rect& band = changed_[size_t(i)];
            const FrameScaler::Rect out =
                scaler_.OutputFor(FrameScaler::Rect{band.x, band.y, band.w, band.h});
            if (out.w <= 0 || out.h <= 0) {
                continue;
            }
            ScaleInto(screen, shown_.Pixels(), out);
            reached[size_t(count++)] = SDL_Rect{target_.x + out.x, target_.y + out.y, out.w, out.h};
        }
        if (count > 0) {
            SDL_UpdateWindowSurfaceRects(window_, reached.data(), count);
        }
    }

    // SDL takes in the X server's configures of the window only as it looks
    // at the events, at the loop's next turn: a picture drawn before would
    // be scaled for the size SDL had, into a window of another (a piece of
    // it shown, or a part of the window left unpainted). Where the X
    // library holds a configure or an exposure of the window, SDL takes in
    // what has come now (its events wait in its queue for the loop), its
    // surface and renderer then of the size the server gave last. True when
    // it did: the picture must go up again. readFirst: see ChangeWaiting.
    bool FollowRealSize(bool readFirst = false) {
        if (xDisplay_ == nullptr || !ChangeWaiting(xDisplay_, xSelf_, readFirst)) {
            return false;
        }
        // The surface that holds the kept frame may go.
        OwnKept(true);
        SDL_PumpEvents();
        realKnown_ = false;
        return true;
    }

    // While a loop of the toolkit's own runs (a message box waits for its
    // answer), the game's loop is held, and nobody looks at the window's
    // events: the window manager may switch the window into full screen or
    // out of it meanwhile, or uncover it. A watch of the X connection on
    // GLib's main context, which the toolkit's loops run, puts the picture
    // up again at the window's new size whenever a configure or an
    // exposure of the window comes (also between the loop's turns, where
    // that is only early).
    struct HeldWatch {
        GSource source;
        SdlWindow* window;
    };
    static gboolean HeldWatchReady(GSource* source) {
        const SdlWindow* self = reinterpret_cast<HeldWatch*>(source)->window;
        return ChangeWaiting(self->xDisplay_, self->xSelf_, true);
    }
    void WatchWhileHeld() {
        static GSourceFuncs funcs = {
            [](GSource* source, gint* timeout) {
                *timeout = -1;
                return HeldWatchReady(source);
            },
            &HeldWatchReady,
            [](GSource* source, GSourceFunc, gpointer) -> gboolean {
                SdlWindow* self = reinterpret_cast<HeldWatch*>(source)->window;
                if (self->FollowRealSize()) {
                    self->ShowAgain();
                }
                return G_SOURCE_CONTINUE;
            },
            nullptr,
            nullptr,
            nullptr};
        heldWatch_ = g_source_new(&funcs, sizeof(HeldWatch));
        reinterpret_cast<HeldWatch*>(heldWatch_)->window = this;
        g_source_add_unix_fd(heldWatch_, ConnectionNumber(xDisplay_), G_IO_IN);
        g_source_attach(heldWatch_, nullptr);
    }

    // Cuts the surface's size down to the window's real size on the X
    // server, asked again after each change of size or state.
    void ShownPart(int& outWidth, int& outHeight) {
        if (!realKnown_) {
            realKnown_ = true;
            realWidth_ = 0;
            realHeight_ = 0;
            SDL_SysWMinfo info;
            SDL_VERSION(&info.version);
            XWindowAttributes attributes;
            if (SDL_GetWindowWMInfo(window_, &info) == SDL_TRUE &&
                info.subsystem == SDL_SYSWM_X11 &&
                XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) {
                realWidth_ = attributes.width;
                realHeight_ = attributes.height;
            }
        }
        if (realWidth_ > 0 && realHeight_ > 0) {
            outWidth = std::min(outWidth, realWidth_);
            outHeight = std::min(outHeight, realHeight_);
        }
    }

    // A point of the window in the logical space: SDL's renderer maps mouse
    // positions itself; the window's surface shows the frame at target_.
    int LogicalX(int x) const {
        if (renderer_ || target_.w < 1) {
            return x;
        }
        return int(int64_t(x - target_.x) * width_ / target_.w);
    }
    int LogicalY(int y) const {
        if (renderer_ || target_.h < 1) {
            return y;
        }
        return int(int64_t(y - target_.y) * height_ / target_.h);
    }

    // Keeps one display period between frames, as a synced present does:
    // waits until the next frame is due. While waiting for an undrawn frame
    // (wakeOnInput) input ends the wait, and the frame it causes keeps the
    // same due time.
    void KeepRate(bool wakeOnInput) {
        if (!keepRate_) {
            return;
        }
        const SteadyClock::time_point now = SteadyClock::now();
        if (now >= nextDue_) {
            // Late: the next period starts now.
            nextDue_ = now + period_;
            return;
        }
        if (wakeOnInput) {
            if (WaitForInputUntil(nextDue_)) {
                return;
            }
        } else {
            std::this_thread::sleep_until(nextDue_);
        }
        nextDue_ += period_;
    }

    // Waits until the time comes or input arrives (left in the queue for the
    // loop); true when input came. On X the wait is one poll of the
    // display's connection: SDL's own wait asks the connection for news
    // several times before and after it, each time a call into the system,
    // and a still screen would spend most of its processor time there.
    bool WaitForInputUntil(SteadyClock::time_point due) const {
        Display* x = nullptr;
        ::Window self = None;
        if (OnX(&x, &self)) {
            return WaitForX(x, due);
        }
        bool came = false;
        for (;;) {
            const auto left = due - SteadyClock::now();
            if (left <= SteadyClock::duration::zero()) {
                break;
            }
            // Whole milliseconds, rounded up so the wait never ends early.
            const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
            if (SDL_WaitEventTimeout(nullptr, int(ms)) == 1) {
                came = true;
                break;
            }
        }
        // The wait leaves SDL's end-of-poll marker in the queue; input that
        // comes after it would wait a whole turn of the loop.
        SDL_FlushEvent(SDL_POLLSENTINEL);
        return came;
    }

    // The wait on X: nothing when SDL or the X library holds events already
    // (what was asked of the server goes out first); else until the
    // connection has something to read, the time comes or a signal comes
    // (the loop looks at it at once).
    static bool WaitForX(Display* x, SteadyClock::time_point due) {
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            return true;
        }
        XFlush(x);
        if (XEventsQueued(x, QueuedAlready) > 0) {
            return true;
        }
        pollfd connection{ConnectionNumber(x), POLLIN, 0};
        for (;;) {
            const auto left = due - SteadyClock::now();
            if (left <= SteadyClock::duration::zero()) {
                return false;
            }
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            const timespec wait{time_t(ns / 1000000000), long(ns % 1000000000)};
            const int ready = ppoll(&connection, 1, &wait, nullptr);
            if (ready != 0) {
                return ready > 0 || errno == EINTR;
            }
        }
    }

    void Dispatch(const SDL_Event& e) {
        if (closed_) {
            return;
        }
        switch (e.type) {
            case SDL_QUIT:
                RequestClose(true);
                break;
            case SDL_WINDOWEVENT:
                DispatchWindowEvent(e.window);
                break;
            case SDL_MOUSEMOTION:
                DeliverMouseMove(LogicalX(e.motion.x), LogicalY(e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
                ComeForwardOnClick();
                if (!buttonDown_) {
                    downButton_ = e.button.button;
                }
                DeliverMouseDown(LogicalX(e.button.x), LogicalY(e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (buttonDown_ && e.button.button == downButton_) {
                    DeliverMouseUp(LogicalX(e.button.x), LogicalY(e.button.y));
                } else {
                    mouseX_ = LogicalX(e.button.x);
                    mouseY_ = LogicalY(e.button.y);
                }
                break;
            case SDL_SYSWMEVENT:
                if (e.syswm.msg != nullptr && e.syswm.msg->subsystem == SDL_SYSWM_X11) {
                    WindowSystemEvent(e.syswm.msg->msg.x11.event);
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // The renderer lost its textures: the frame goes up again.
                ShowAgain();
                break;
            case SDL_TEXTINPUT:
                if (listener_) {
                    // One key event per character typed.
                    for (char32_t c : CodePoints(e.text.text)) {
                        listener_->KeyDown(ToUtf8(c));
                    }
                }
                break;
            case SDL_KEYDOWN: {
                const SDL_Keycode key = e.key.keysym.sym;
                const Uint16 mod = e.key.keysym.mod;
                if ((mod & KMOD_CTRL) && key == SDLK_q) {
                    RequestClose(true);
                    break;
                }
                if ((mod & KMOD_CTRL) && key == SDLK_m) {
                    // The Window menu's Minimize.
                    Minimize();
                    break;
                }
                const int code = SpecialKeyCode(key);
                if (code >= 0 && listener_) {
                    listener_->KeyDown(std::string(1, static_cast<char>(code)));
                }
                break;
            }
            default:
                break;
        }
    }

    // Whether a focus-gained event of this window already waits in the queue;
    // it is taken out with the answer yes.
    bool FocusComesBack() {
        SDL_PumpEvents();
        SDL_Event pending[64];
        const int n = SDL_PeepEvents(pending, 64, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
        for (int i = 0; i < n; ++i) {
            if (pending[i].window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                // Drop every window event up to and including that one.
                SDL_Event taken[64];
                SDL_PeepEvents(taken, i + 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
                for (int j = 0; j < i; ++j) {
                    if (taken[j].window.event != SDL_WINDOWEVENT_FOCUS_LOST) {
                        DispatchWindowEvent(taken[j].window);
                    }
                }
                return true;
            }
        }
        return false;
    }

    // SDL says a window is shown once the X server has mapped it; a window
    // manager maps the frame it puts around it a moment later, and until
    // then nothing drawn into the window is seen, nor kept: the first
    // picture would wait for the next frame, which at the start comes only
    // once the game has loaded. So the window waits for its frame, a tenth
    // of a second at the most.
    void AwaitViewable() const {
        Display* x = nullptr;
        ::Window self = None;
        if (!OnX(&x, &self)) {
            return;
        }
        x_desktop::IgnoredErrors ignored(x);
        const SteadyClock::time_point due = SteadyClock::now() + std::chrono::milliseconds(100);
        XWindowAttributes attributes{};
        while (XGetWindowAttributes(x, self, &attributes) != 0 &&
               attributes.map_state == IsUnviewable && SteadyClock::now() < due) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // The X display and this window on it; false where SDL does not run
    // on X.
    bool OnX(Display** x, ::Window* self) const {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window_, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
            return false;
        }
        *x = info.info.x11.display;
        *self = info.info.x11.window;
        return true;
    }

    // A click on the window while another program's window has the
    // keyboard focus, with no window manager about: nobody else gives the
    // window the focus for it, so it takes it itself and comes to the front,
    // as under a window manager that focuses by click.
    void ComeForwardOnClick() {
        Display* x = nullptr;
        ::Window self = None;
        if (!OnX(&x, &self)) {
            return;
        }
        x_desktop::IgnoredErrors ignored(x);
        if (x_desktop::WindowManagerRuns(x)) {
            return;
        }
        if (x_desktop::WhoHasFocus(x, OurWindows(self)) != x_desktop::Holder::Foreign) {
            return;
        }
        XRaiseWindow(x, self);
        XSetInputFocus(x, self, RevertToPointerRoot, CurrentTime);
        XFlush(x);
        focusAway_ = false;
        if (listener_) {
            listener_->Activate();
        }
    }

    // The focus left the main window, or one of our other windows, for a
    // place still to be found out.
    void FocusLeft() {
        focusAway_ = true;
        turnsSinceJudged_ = kTurnsBetweenJudgements;
    }

    // Follows the keyboard focus once it has left the main window (or one of
    // our other windows), until it settles: on a window of another program
    // the application goes to the back; on one of our own windows it stays
    // in front; on nobody in particular (the window manager hands the focus
    // on in steps, through nobody or its own windows) it is looked at again
    // at the next turns of the loop: at once when the focus moves, and now
    // and then while it stays.
    void SettleFocus() {
        Display* x = nullptr;
        ::Window self = None;
        if (!OnX(&x, &self)) {
            // Only our own toolkit windows can be asked.
            focusAway_ = false;
            const ToolkitModule* toolkit = DesktopModules::Toolkit(false);
            if (listener_ && !(toolkit != nullptr && toolkit->ownWindowHasFocus())) {
                listener_->Deactivate();
            }
            return;
        }
        const ::Window focus = x_desktop::FocusWindow(x);
        if (focus == judgedFocus_ && ++turnsSinceJudged_ <= kTurnsBetweenJudgements) {
            return;
        }
        judgedFocus_ = focus;
        turnsSinceJudged_ = 0;
        switch (x_desktop::WhoHasFocus(x, OurWindows(self))) {
            case x_desktop::Holder::Foreign:
                focusAway_ = false;
                if (listener_) {
                    listener_->Deactivate();
                }
                break;
            case x_desktop::Holder::Ours:
                focusAway_ = false;
                break;
            case x_desktop::Holder::Nobody:
                break;
        }
    }

    // Where SDL does not run on X, SDL places the window at once (on X the
    // dialogue with the manager does, see ManagerDialogue).
    void PlaceBySdl() {
        Display* x = nullptr;
        ::Window self = None;
        if (dialogue_.FullScreen() || OnX(&x, &self)) {
            return;
        }
        const WindowBounds& placed = dialogue_.Placed();
        SDL_SetWindowSize(window_, placed.width, placed.height);
        SDL_SetWindowPosition(window_, placed.left, placed.top);
        realKnown_ = false;
        ShowAgain();
    }

    // Whether the dialogue with the window manager is traced:
    // SORTOMATICA_TRACE names "manager".
    static bool TracesManager() {
        const char* trace = std::getenv("SORTOMATICA_TRACE");
        return trace != nullptr && std::string(trace).find("manager") != std::string::npos;
    }

    static double NowMs() {
        return std::chrono::duration<double, std::milli>(SteadyClock::now().time_since_epoch())
            .count();
    }

    // The display as it stands, for the dialogue with the manager.
    ManagerDialogue::View Look() const {
        ManagerDialogue::View v;
        Display* x = nullptr;
        ::Window self = None;
        if (!OnX(&x, &self)) {
            return v;
        }
        x_desktop::IgnoredErrors ignored(x);
        v.managed = x_desktop::WindowManagerRuns(x);
        v.takesFullScreen = v.managed && x_desktop::Supports(x, "_NET_WM_STATE_FULLSCREEN");
        v.held = x_desktop::HeldInFullScreen(x, self);
        WindowBounds& c = v.content;
        v.shown = x_desktop::ContentOnScreen(x, self, &c.left, &c.top, &c.width, &c.height);
        if (!v.shown) {
            c = WindowBounds{};
        }
        v.frame = x_desktop::FrameExtents(x, self);
        v.said = x_desktop::SaidFrameExtents(x, self);
        XWindowAttributes outer{};
        const ::Window top = x_desktop::TopLevelOf(x, self);
        if (top != None && XGetWindowAttributes(x, top, &outer) != 0) {
            v.outerKnown = true;
            v.outerLeft = outer.x;
            v.outerTop = outer.y;
        }
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        SDL_Rect r{};
        if (SDL_GetDisplayBounds(display, &r) == 0) {
            v.screen = WindowBounds{r.x, r.y, r.w, r.h};
        }
        if (SDL_GetDisplayUsableBounds(display, &r) == 0) {
            v.workArea = WindowBounds{r.x, r.y, r.w, r.h};
        }
        return v;
    }

    // Carries out what the dialogue with the manager says: the requests to
    // the X server first, then the game told of the desktop's switch. A
    // move or a size asked of the manager waits for its answer: a change of
    // the window's configuration that the X server made after it had the
    // request (one made before, the manager still busy with an earlier
    // change of its own, answers nothing).
    void Carry(const ManagerDialogue::Orders& orders) {
        using Kind = ManagerDialogue::Order::Kind;
        if (orders.empty()) {
            return;
        }
        Display* x = nullptr;
        ::Window self = None;
        if (OnX(&x, &self)) {
            x_desktop::IgnoredErrors ignored(x);
            bool awaited = false;
            bool focusTaken = false;
            for (const ManagerDialogue::Order& o : orders) {
                const WindowBounds& b = o.bounds;
                if ((o.kind == Kind::Resize || o.kind == Kind::Move) && !awaited) {
                    awaited = true;
                    answerSerial_ = NextRequest(x);
                }
                switch (o.kind) {
                    case Kind::AskFullScreen:
                        x_desktop::AskFullScreen(x, self, o.on);
                        break;
                    case Kind::FixSize:
                        x_desktop::SetSizeFixed(x, self, o.on, b.width, b.height);
                        break;
                    case Kind::Resize:
                        XResizeWindow(x, self, unsigned(b.width), unsigned(b.height));
                        realKnown_ = false;
                        break;
                    case Kind::Move:
                        XMoveWindow(x, self, b.left, b.top);
                        break;
                    case Kind::Cover:
                        XMoveResizeWindow(x, self, b.left, b.top, unsigned(b.width),
                                          unsigned(b.height));
                        realKnown_ = false;
                        break;
                    case Kind::Decorate:
                        x_desktop::SetDecorated(x, self, o.on);
                        break;
                    case Kind::Redraw:
                        realKnown_ = false;
                        ShowAgain();
                        break;
                    case Kind::WriteState:
                        x_desktop::WriteFullScreenState(x, self, o.on);
                        break;
                    case Kind::TakeFocus: {
                        ::Window focus = None;
                        int revert = 0;
                        XGetInputFocus(x, &focus, &revert);
                        if (focus == None || focus == PointerRoot) {
                            XSetInputFocus(x, self, RevertToPointerRoot, CurrentTime);
                            focusTaken = true;
                        }
                        break;
                    }
                    case Kind::TellGame:
                        break;
                }
            }
            XFlush(x);
            if (focusTaken) {
                focusAway_ = false;
                if (listener_ && !closed_) {
                    listener_->Activate();
                }
            }
        }
        for (const ManagerDialogue::Order& o : orders) {
            if (o.kind == Kind::TellGame && o.on != dialogue_.FullScreen() && listener_ &&
                !closed_) {
                dialogue_.Tell(o);
                listener_->FullScreenAsked(o.on);
                dialogue_.Told();
            }
        }
    }

    // An event of the X display (see KeepEvent): the window manager answered
    // a request, or changed the window's state or frame.
    void WindowSystemEvent(const XEvent& event) {
        Display* x = nullptr;
        ::Window self = None;
        if (!OnX(&x, &self)) {
            return;
        }
        if (event.type == PropertyNotify && event.xproperty.atom == wmCheck_) {
            Carry(dialogue_.ManagerChanged(Look()));
            return;
        }
        if (event.xany.window != self) {
            return;
        }
        switch (event.type) {
            case PropertyNotify:
                if (event.xproperty.atom == wmState_) {
                    Carry(dialogue_.StateChanged(Look()));
                } else {
                    Carry(dialogue_.PropertyChanged(Look()));
                }
                break;
            case ConfigureNotify:
                Carry(dialogue_.Configured(Look(), event.xconfigure.serial >= answerSerial_));
                break;
            case MapNotify:
                Carry(dialogue_.Mapped(Look()));
                break;
            case ReparentNotify:
                Carry(dialogue_.ManagerChanged(Look()));
                break;
            default:
                break;
        }
    }

    void DispatchWindowEvent(const SDL_WindowEvent& w) {
        // A window manager answers a change of state later, with a new size.
        realKnown_ = false;
        switch (w.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // What the screen showed of the window is gone: show it again
                // now, also while no frames come (the loop suspended).
                ShowAgain();
                break;
            case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                period_ = DisplayPeriod(window_);
                break;
            default:
                break;
        }
        if (w.event == SDL_WINDOWEVENT_MOVED || w.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            Display* x = nullptr;
            ::Window self = None;
            if (OnX(&x, &self)) {
                Carry(dialogue_.Moved(Look()));
            }
        }
        Display* x = nullptr;
        ::Window self = None;
        if (!listener_) {
            if (w.event == SDL_WINDOWEVENT_CLOSE) {
                RequestClose(false);
            }
            return;
        }
        switch (w.event) {
            case SDL_WINDOWEVENT_CLOSE:
                RequestClose(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                listener_->Minimize();
                break;
            case SDL_WINDOWEVENT_RESTORED:
                listener_->Restore();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focusAway_ = false;
                listener_->Activate();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // A manager that ends (killed) says nothing: the focus it
                // gave the window goes with it.
                if (OnX(&x, &self)) {
                    Carry(dialogue_.ManagerChanged(Look()));
                }
                // A message box of our own takes the focus and gives it back:
                // when the focus is already back, the game never went away.
                if (!FocusComesBack()) {
                    FocusLeft();
                    SettleFocus();
                }
                break;
            case SDL_WINDOWEVENT_LEAVE:
                break;
            default:
                break;
        }
    }

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    int width_;
    int height_;
    // The frame on the screen, to know what a new one changes.
    ShownFrame shown_;
    // The dialogue with the window manager: full screen and the window's
    // place, and the window's state in both.
    ManagerDialogue dialogue_;
    std::vector<uint32_t> veiled_;
    // Those two as surfaces to blit from (the window surface's path only).
    SDL_Surface* shownSurface_ = nullptr;
    SDL_Surface* veiledSurface_ = nullptr;
    // The window surface the whole frame went into last: one that SDL made
    // anew since holds nothing of it. The size of the part shown then,
    // whether the frame went in one to one, and else whether our scaler
    // scaled it (then changes are scaled alone).
    SDL_Surface* drawnSurface_ = nullptr;
    int drawnWidth_ = 0;
    int drawnHeight_ = 0;
    bool oneToOne_ = true;
    bool scaledByUs_ = false;
    FrameScaler scaler_;
    // The screen shows the kept frame as it stands (no veil, nothing lost):
    // a new frame needs only its changes drawn.
    bool screenCurrent_ = false;
    // Where the last frame differed from the one before (see TakeChanges).
    std::array<SDL_Rect, ShownFrame::kMostBands> changed_{};
    int changedCount_ = 0;
    // The changes went into the window surface as they were taken.
    bool mirrored_ = false;
    // The pitch of the surface that holds the kept frame (see KeepIn).
    int keptPitch_ = 0;
    bool hasFrame_ = false;
    int veil_ = 0;
    SDL_ScaleMode scaleMode_ = SDL_ScaleModeLinear;
    // Where the window's surface shows the frame (the surface path only).
    SDL_Rect target_{0, 0, 0, 0};
    // The window's real size on the X server (0 where unknown), and whether
    // it was asked since the last change.
    bool realKnown_ = false;
    int realWidth_ = 0;
    int realHeight_ = 0;
    bool keepRate_;
    bool rendererSyncs_;
    SteadyClock::duration period_;
    SteadyClock::time_point nextDue_;
    Uint8 downButton_ = 0;
    // The window on X and the atom of the window manager's state of it
    // (None where SDL does not run on X).
    ::Window xSelf_ = None;
    Display* xDisplay_ = nullptr;
    // The watch of the X connection while the loop is held (see
    // WatchWhileHeld).
    GSource* heldWatch_ = nullptr;
    Atom wmState_ = None;
    Atom wmCheck_ = None;
    // Whether the screen saver is held off (see KeepScreenAwake).
    bool screenAwake_ = false;
    // The X request after which the manager's answer to the last move or
    // size asked of it comes (see Carry).
    unsigned long answerSerial_ = 0;
    // The focus has left our windows and has not settled yet (see
    // SettleFocus); the focus window judged last, and the turns since.
    static constexpr int kTurnsBetweenJudgements = 30;
    bool focusAway_ = false;
    ::Window judgedFocus_ = None;
    int turnsSinceJudged_ = 0;
};

}  // namespace

namespace {

// SDL shows the window and then waits, without a limit and deaf to all else,
// until the window manager has put it on the screen: a manager that hangs
// would hold the game there without a word, and a signal asking it to end
// would wait with it. While the window is shown, a thread looks on: when the
// wait grows long it says so once on standard error, and when a signal asks
// the program to end meanwhile it ends the program at once, with the code a
// signal's ending always has (nothing of the player's is open yet to close
// or save). Where the signals are not caught, nobody looks on.
class ShowWatch {
public:
    static constexpr std::chrono::seconds kLongWait{10};

    ShowWatch() : lookout_([this] { Look(); }) {}

private:
    void Look() {
        if (Termination::Requested()) {
            std::fflush(stderr);
            std::_Exit(0);
        }
        if (!said_ && std::chrono::steady_clock::now() - start_ >= kLongWait) {
            DebugLog::Write(
                "Sortomatica is still waiting for the window manager to show its window");
            said_ = true;
        }
    }

    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    bool said_ = false;
    const Lookout lookout_;
};

}  // namespace

bool Window::SdlShowsNothing() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr &&
           (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

std::unique_ptr<Window> Window::CreateSdl(const std::string& title, int width, int height,
                                          std::string* error, PresentPath path,
                                          const Picture* icon) {
    // The window class lets window managers and tests find us.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", "sortomatica", 1);
    SDL_SetHint(SDL_HINT_APP_NAME, "sortomatica");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    sdl_present::SetHints();
    const auto fail = [error](SDL_Window* window) -> std::unique_ptr<Window> {
        if (error) {
            *error = SDL_GetError();
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    };
    // SDL would hold the screen saver off from the start; the game lets it
    // run but while a day is played (KeepScreenAwake).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) {
            *error = SDL_GetError();
        }
        return nullptr;
    }
    // Before the window is made: setting the filter drops the events waiting.
    SDL_SetEventFilter(&SdlWindow::KeepEvent, nullptr);
    // Made hidden and shown once it has its icon: a window manager takes in
    // the name and the icon as it maps the window, and draws its frame once,
    // while the game draws its first picture.
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_HIDDEN);
    if (!window) {
        return fail(nullptr);
    }
    SDL_Renderer* renderer = sdl_present::MakeRenderer(window, path);
    SDL_Texture* texture = nullptr;
    bool rendererSyncs = false;
    if (renderer) {
        SDL_RendererInfo info;
        rendererSyncs = SDL_GetRendererInfo(renderer, &info) == 0 &&
                        (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        SDL_RenderSetLogicalSize(renderer, width, height);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    width, height);
        if (!texture) {
            SDL_DestroyRenderer(renderer);
            return fail(window);
        }
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    } else if (!SDL_GetWindowSurface(window)) {
        return fail(window);
    }
    SDL_StartTextInput();
    auto made =
        std::make_unique<SdlWindow>(window, renderer, texture, width, height, rendererSyncs);
    if (icon) {
        made->SetIcon(*icon);
    }
    {
        const ShowWatch watch;
        SDL_ShowWindow(window);
    }
    made->Centre();
    return made;
}

}  // namespace platform
