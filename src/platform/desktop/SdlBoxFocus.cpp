#include "platform/desktop/SdlBoxFocus.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <pthread.h>

#include <atomic>
#include <chrono>

#include "platform/desktop/XDesktop.h"

namespace platform {

namespace {

using SteadyClock = std::chrono::steady_clock;

// How long the box is looked for once SDL has made its copy of the program
// (a copy of a sanitized program on a busy machine may take a while), and
// how often.
constexpr std::chrono::seconds kLookFor{60};
constexpr std::chrono::milliseconds kBetweenTries{150};

// Copies of the program made so far (fork, in this process).
std::atomic<unsigned> gForks{0};
void CountFork() {
    gForks.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

struct SdlBoxFocus::State {
    std::string displayName;
    ::Window parent = None;
    std::string title;
    unsigned forksBefore = 0;
    bool done = false;
    bool found = false;
    // The box has had the focus.
    bool given = false;
    Display* x = nullptr;
    SteadyClock::time_point until{};
    SteadyClock::time_point nextTry{};
};

SDL_Window* SdlBoxFocus::ParentFor(unsigned long xWindow) {
    if (xWindow == 0 || SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return nullptr;
    }
    // SDL numbers its windows from 1; the game has one, and a few at most.
    for (Uint32 id = 1; id <= 64; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
            info.subsystem == SDL_SYSWM_X11 && info.info.x11.window == xWindow) {
            return window;
        }
    }
    SDL_ClearError();
    return nullptr;
}

SdlBoxFocus::SdlBoxFocus(SDL_Window* parent, const std::string& title)
    : state_(std::make_unique<State>()) {
    static const bool counting = pthread_atfork(nullptr, &CountFork, nullptr) == 0;
    state_->done = !counting;
    state_->title = title;
    state_->forksBefore = gForks.load(std::memory_order_relaxed);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (parent != nullptr && SDL_GetWindowWMInfo(parent, &info) == SDL_TRUE &&
        info.subsystem == SDL_SYSWM_X11) {
        state_->parent = info.info.x11.window;
        state_->displayName = DisplayString(info.info.x11.display);
    } else if (const char* name = SDL_getenv("DISPLAY")) {
        state_->displayName = name;
    } else {
        state_->done = true;
    }
    SDL_ClearError();
}

SdlBoxFocus::~SdlBoxFocus() {
    if (state_->x != nullptr) {
        XCloseDisplay(state_->x);
    }
}

Display* SdlBoxFocus::Connection() const {
    return state_->x;
}

unsigned long SdlBoxFocus::ParentWindow() const {
    return state_->parent;
}

void SdlBoxFocus::Look() {
    State& s = *state_;
    if (s.done || gForks.load(std::memory_order_relaxed) == s.forksBefore) {
        return;
    }
    const SteadyClock::time_point now = SteadyClock::now();
    if (s.x == nullptr) {
        s.x = XOpenDisplay(s.displayName.c_str());
        if (s.x == nullptr) {
            s.done = true;
            return;
        }
        s.until = now + kLookFor;
    }
    if (!s.found && now >= s.until) {
        s.done = true;
        return;
    }
    if (now < s.nextTry) {
        return;
    }
    s.nextTry = now + kBetweenTries;
    x_desktop::IgnoredErrors ignored(s.x);
    const ::Window box = x_desktop::FindBox(s.x, s.parent, s.title.c_str());
    if (box == None) {
        return;
    }
    s.found = true;
    const ::Window focus = x_desktop::FocusWindow(s.x);
    if (x_desktop::Related(s.x, focus, box)) {
        s.given = true;
        return;
    }
    // The game's window cannot take a key while the box is up: the focus
    // goes back to the box whenever it lands there (a window manager that
    // makes the window full screen meanwhile focuses it). Another program's
    // window keeps it once the box has had it: the player went there.
    const bool onGame =
        focus == None || (s.parent != None && x_desktop::Related(s.x, focus, s.parent));
    if (s.given && !onGame) {
        return;
    }
    x_desktop::Activate(s.x, box);
}

}  // namespace platform
