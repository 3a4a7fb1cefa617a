// The real main window, on SDL2.
#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/Text.h"
#include "platform/Window.h"

namespace platform {

namespace {

// The one-character strings the game reads for special keys.
int SpecialKeyCode(SDL_Keycode key) {
    // Keys outside this table give -1, and the caller then sends nothing; keypad Enter gets 3,
    // apart from Return's 13.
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

// Holds the window, its renderer and a streaming texture of exactly width×height; frames of any
// other size are not shown.
class SdlWindow : public Window {
public:
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture, int width,
              int height)
        : window_(window), renderer_(renderer), texture_(texture), width_(width), height_(height) {}

    ~SdlWindow() override {
        // Ends the text input that CreateSdl started; the texture is destroyed before the renderer
        // that made it, and the renderer before its window.
        SDL_StopTextInput();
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

    void Present(const Picture& frame) override {
        // Frames that differ from the texture's size, and any frame after closing, are dropped
        // without a word.
        if (closed_ || frame.Width() != width_ || frame.Height() != height_) {
            return;
        }
        // Pitch is width×4 bytes, one ARGB8888 pixel each; hasFrame_ lets ShowVeiled redraw this
        // frame later.
        SDL_UpdateTexture(texture_, nullptr, frame.Pixels(), width_ * 4);
        hasFrame_ = true;
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    void PumpEvents(double waitMs) override {
        SDL_Event event;
        const int wholeMs = static_cast<int>(waitMs);
        bool arrived = false;
        // SDL waits only whole milliseconds: for 2.5 it waits up to 2, sleeps the 0.5 if nothing
        // came, then drains the queue; for 0.4 it only sleeps. Zero or negative waits just poll.
        if (wholeMs > 0) {
            arrived = SDL_WaitEventTimeout(&event, wholeMs) != 0;
            if (arrived) {
                Dispatch(event);
            }
        }
        if (!arrived && waitMs > wholeMs) {
            // The part of a millisecond SDL cannot wait for.
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(waitMs - wholeMs));
        }
        while (SDL_PollEvent(&event)) {
            Dispatch(event);
        }
    }

    int RefreshRate() const override {
        SDL_DisplayMode mode{};
        const int display = SDL_GetWindowDisplayIndex(window_);
        // 0 when the display or its rate is unknown.
        if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
            return mode.refresh_rate;
        }
        return 0;
    }

    void ShowSystemCursor(bool visible) override {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
    void SetTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }
    void Minimize() override { SDL_MinimizeWindow(window_); }
    void Restore() override { SDL_RestoreWindow(window_); }
    bool IsMinimized() const override {
        return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
    }

    WindowBounds Bounds() const override {
        // While full screen this gives the remembered windowed bounds, not the screen's.
        if (fullScreen_) {
            return placed_;
        }
        WindowBounds b;
        SDL_GetWindowPosition(window_, &b.left, &b.top);
        SDL_GetWindowSize(window_, &b.width, &b.height);
        return b;
    }
    void SetPosition(int left, int top) override {
        placed_.left = left;
        placed_.top = top;
        // While full screen the position is only recorded, and it is applied on leaving full
        // screen.
        if (!fullScreen_) {
            SDL_SetWindowPosition(window_, left, top);
        }
    }
    void SetSize(int width, int height) override {
        // Sizes below 1 are ignored.
        if (width < 1 || height < 1) {
            return;
        }
        placed_.width = width;
        placed_.height = height;
        if (!fullScreen_) {
            SDL_SetWindowSize(window_, width, height);
        }
    }
    void SetFullScreen(bool on) override {
        if (on == fullScreen_) {
            return;
        }
        if (on) {
            // Remember where the window was, to go back there afterwards.
            placed_ = Bounds();
            fullScreen_ = true;
            // Desktop full screen keeps the display's current mode.
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            fullScreen_ = false;
            SDL_SetWindowFullscreen(window_, 0);
            // Size goes back before position, restoring what placed_ recorded, including changes
            // made while full screen.
            SDL_SetWindowSize(window_, placed_.width, placed_.height);
            SDL_SetWindowPosition(window_, placed_.left, placed_.top);
        }
    }
    bool IsFullScreen() const override { return fullScreen_; }
    void Show() override { SDL_ShowWindow(window_); }
    void Hide() override { SDL_HideWindow(window_); }
    bool IsVisible() const override {
        return (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0;
    }

    void ShowVeiled(int level) override {
        if (closed_) {
            return;
        }
        // Clamped to 0–255 and used as the alpha of a black fill over the last frame: 0 leaves the
        // frame as it is, and 255 turns it fully black.
        level = level < 0 ? 0 : (level > 255 ? 255 : level);
        SDL_RenderClear(renderer_);
        if (hasFrame_) {
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, static_cast<Uint8>(level));
        SDL_RenderFillRect(renderer_, nullptr);
        // Blend mode and draw colour go back to opaque black, so later RenderClear calls clear to
        // black again.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderPresent(renderer_);
    }

    bool IsHeadless() const override { return false; }

protected:
    void OnClosed() override { SDL_HideWindow(window_); }

private:
    void Dispatch(const SDL_Event& e) {
        // Once closed, events are dropped unseen.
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
                DeliverMouseMove(e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Only the first button of a press is recorded, so only that button's release
                // gives a mouse-up; other releases just update the stored mouse position.
                if (!buttonDown_) {
                    downButton_ = e.button.button;
                }
                DeliverMouseDown(e.button.x, e.button.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (buttonDown_ && e.button.button == downButton_) {
                    DeliverMouseUp(e.button.x, e.button.y);
                } else {
                    mouseX_ = e.button.x;
                    mouseY_ = e.button.y;
                }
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
                // Ctrl+Q and Ctrl+M are handled before the table, so they never reach the
                // listener; printable keys arrive through SDL_TEXTINPUT instead of here.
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
        // Pumping first pulls pending system events into the queue, so a focus regain that has
        // already happened can be seen.
        SDL_PumpEvents();
        SDL_Event pending[64];
        const int n = SDL_PeepEvents(pending, 64, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
        for (int i = 0; i < n; ++i) {
            if (pending[i].window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                // Drop every window event up to and including that one.
                SDL_Event taken[64];
                // Example: for a queue of RESIZED, FOCUS_LOST, FOCUS_GAINED, i is 2, three events
                // are taken and only RESIZED is dispatched; the regain itself gives no Activate.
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

    void DispatchWindowEvent(const SDL_WindowEvent& w) {
        // Without a listener only a close request is acted on.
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
                listener_->Activate();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // A message box of our own takes the focus and gives it back:
                // when the focus is already back, the game never went away.
                if (!FocusComesBack()) {
                    listener_->Deactivate();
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
    // The button that began the current press, 0 before any press.
    Uint8 downButton_ = 0;
    bool hasFrame_ = false;
    bool fullScreen_ = false;
    // The windowed bounds kept while full screen, restored on leaving it.
    WindowBounds placed_;
};

}  // namespace

std::unique_ptr<Window> Window::CreateSdl(const std::string& title, int width, int height,
                                          std::string* error) {
    // The window class lets window managers and tests find us.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", "sortomatica", 1);
    SDL_SetHint(SDL_HINT_APP_NAME, "sortomatica");
    // With this at 0, closing the last window does not make SDL post SDL_QUIT on its own.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Each failure below writes SDL's message to error when one is given, and undoes every step
    // taken before it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) {
            *error = SDL_GetError();
        }
        return nullptr;
    }
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_SHOWN);
    if (!window) {
        if (error) {
            *error = SDL_GetError();
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        // When no accelerated renderer with vsync can be made, SDL's software renderer is tried.
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    SDL_Texture* texture = nullptr;
    if (renderer) {
        // The logical size keeps the frame at width×height, scaled linearly to whatever size the
        // window has.
        SDL_RenderSetLogicalSize(renderer, width, height);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, width, height);
    }
    if (!renderer || !texture) {
        if (error) {
            *error = SDL_GetError();
        }
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // RenderClear in Present and ShowVeiled clears with this colour.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    // Turns on the SDL_TEXTINPUT events that Dispatch turns into typed characters; the destructor
    // stops them again.
    SDL_StartTextInput();
    return std::make_unique<SdlWindow>(window, renderer, texture, width, height);
}

}  // namespace platform
