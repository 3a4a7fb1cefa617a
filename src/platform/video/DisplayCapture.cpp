/*
 * Serves each display call from one of two back ends. With a script in place, calls answer from it
 * and those that act record their names. Otherwise SDL's video subsystem supplies the modes and
 * desktop size, capturing switches the set window to full screen, and fades redraw its last frame
 * under a stepped veil. File-level state holds the window, the capture flag and mode, and the mode
 * list, which ModeCount fills and Mode indexes, so on SDL ModeCount must come first.
 */
#include "platform/video/DisplayCapture.h"

#include <SDL.h>

#include <memory>

#include "platform/video/Window.h"

namespace platform {

namespace {

Window* gWindow = nullptr;
std::unique_ptr<ScriptedDisplayCapture> gScript;

// The SDL back end's state.
bool gCaptured = false;
// Read by MainScreenWidth and MainScreenHeight only while gCaptured is set.
DisplayMode gCapturedMode;
// Filled by ModeCount and emptied by ShutDown and UseReal, so a Mode call before ModeCount returns
// a zero mode.
std::vector<DisplayMode> gModes;

// Every SDL path checks this and falls back to an empty list, zero or failure when video is not
// initialised.
bool HaveDisplay() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

// SDL's modes of the first display. Desktop full screen can always show the
// window's own size, letterboxed, so that size is offered even where the
// display does not list it.
std::vector<DisplayMode> SdlModes() {
    std::vector<DisplayMode> modes;
    if (!HaveDisplay()) {
        return modes;
    }
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(0, i, &m) == 0) {
            modes.push_back(DisplayMode{m.w, m.h, false, m.refresh_rate});
        }
    }
    if (gWindow) {
        bool listed = false;
        for (const DisplayMode& m : modes) {
            listed = listed || (m.Width == gWindow->Width() && m.Height == gWindow->Height());
        }
        if (!listed) {
            modes.push_back(DisplayMode{gWindow->Width(), gWindow->Height(), false});
        }
    }
    return modes;
}

// Veils the window's last frame step by step, one step a tick, from clear to
// black or back.
void Veil(int ticks, bool toBlack) {
    if (!gWindow || !HaveDisplay()) {
        return;
    }
    // A tick count of zero or less becomes a single step, straight to the final shade.
    const int steps = ticks > 0 ? ticks : 1;
    const Uint64 start = SDL_GetTicks64();
    for (int i = 1; i <= steps; ++i) {
        // With 20 ticks, step 1 passes 255*1/20 = 12; the value ends at 255 for a fade to black
        // and at 0 for a fade back.
        const int darkness = 255 * i / steps;
        gWindow->ShowVeiled(toBlack ? darkness : 255 - darkness);
        // Deadlines count from the start, so drawing time does not pile up: step 3 is due
        // 3*1000/60 = 50 ms in; a late step runs without waiting.
        const Uint64 due = start + Uint64(i) * 1000 / 60;
        const Uint64 now = SDL_GetTicks64();
        if (due > now) {
            SDL_Delay(static_cast<Uint32>(due - now));
        }
    }
}

void Record(const std::string& call) {
    gScript->calls.push_back(call);
}

}  // namespace

void DisplayCapture::SetWindow(Window* window) {
    if (window != gWindow) {
        // A capture belongs to the window it took to full screen.
        gCaptured = false;
    }
    gWindow = window;
}

Window* DisplayCapture::GetWindow() {
    return gWindow;
}

// Both flags are ignored; on SDL the answer is 1 when video is not initialised.
int32_t DisplayCapture::Startup(bool, bool) {
    if (gScript) {
        Record("Startup");
        return gScript->startupResult;
    }
    return HaveDisplay() ? 0 : 1;
}

int32_t DisplayCapture::ShutDown() {
    if (gScript) {
        Record("ShutDown");
        return gScript->shutDownResult;
    }
    gModes.clear();
    return 0;
}

int32_t DisplayCapture::ModeCount() {
    if (gScript) {
        return static_cast<int32_t>(gScript->modes.size());
    }
    gModes = SdlModes();
    return static_cast<int32_t>(gModes.size());
}

DisplayMode DisplayCapture::Mode(int32_t index) {
    const std::vector<DisplayMode>& modes = gScript ? gScript->modes : gModes;
    if (index < 0 || index >= static_cast<int32_t>(modes.size())) {
        return DisplayMode{};
    }
    return modes[static_cast<size_t>(index)];
}

bool DisplayCapture::Capture(const DisplayMode& mode) {
    if (gScript) {
        // An 800x600 mode at 75 Hz records "Capture 800x600@75", with " stretched" appended when
        // Stretched is set.
        Record("Capture " + std::to_string(mode.Width) + "x" + std::to_string(mode.Height) + "@" +
               std::to_string(mode.RefreshRate) + (mode.Stretched ? " stretched" : ""));
        if (!gScript->captureResult) {
            return false;
        }
        // Only the first capture saves the screen's own size, so after two captures in a row
        // Release still restores the size from before either.
        if (!gScript->captured) {
            gScript->ownWidth = gScript->screenWidth;
            gScript->ownHeight = gScript->screenHeight;
        }
        gScript->captured = true;
        gScript->screenWidth = mode.Width;
        gScript->screenHeight = mode.Height;
        return true;
    }
    // Modes under one pixel wide or high are refused without touching the window.
    if (!gWindow || !HaveDisplay() || mode.Width < 1 || mode.Height < 1) {
        return false;
    }
    gWindow->SetFullScreen(true);
    gCaptured = true;
    gCapturedMode = mode;
    return true;
}

void DisplayCapture::Release() {
    if (gScript) {
        Record("Release");
        if (gScript->captured) {
            gScript->captured = false;
            gScript->screenWidth = gScript->ownWidth;
            gScript->screenHeight = gScript->ownHeight;
        }
        return;
    }
    // SetWindow clears the flag when the window changes, so a newly set window is never taken out
    // of full screen here.
    if (gCaptured && gWindow) {
        gWindow->SetFullScreen(false);
    }
    gCaptured = false;
}

namespace {
// One display holds the window, so fading all displays and fading the main
// one are the same veil; the scripted display records which was asked.
void Fade(const char* name, int ticks, bool toBlack) {
    if (gScript) {
        Record(std::string(name) + " " + std::to_string(ticks));
        return;
    }
    Veil(ticks, toBlack);
}
}  // namespace

void DisplayCapture::FadeAllToBlack(int ticks) {
    Fade("FadeAllToBlack", ticks, true);
}

void DisplayCapture::FadeAllFromBlack(int ticks) {
    Fade("FadeAllFromBlack", ticks, false);
}

void DisplayCapture::FadeToBlack(int ticks) {
    Fade("FadeToBlack", ticks, true);
}

void DisplayCapture::FadeFromBlack(int ticks) {
    Fade("FadeFromBlack", ticks, false);
}

int32_t DisplayCapture::MainScreenWidth() {
    if (gScript) {
        return gScript->screenWidth;
    }
    if (gCaptured) {
        return gCapturedMode.Width;
    }
    SDL_DisplayMode m{};
    return HaveDisplay() && SDL_GetDesktopDisplayMode(0, &m) == 0 ? m.w : 0;
}

int32_t DisplayCapture::MainScreenHeight() {
    if (gScript) {
        return gScript->screenHeight;
    }
    if (gCaptured) {
        return gCapturedMode.Height;
    }
    SDL_DisplayMode m{};
    return HaveDisplay() && SDL_GetDesktopDisplayMode(0, &m) == 0 ? m.h : 0;
}

int32_t DisplayCapture::MainScreenDepth() {
    if (gScript) {
        return gScript->screenDepth;
    }
    SDL_DisplayMode m{};
    return HaveDisplay() && SDL_GetDesktopDisplayMode(0, &m) == 0
               ? int32_t(SDL_BITSPERPIXEL(m.format))
               : 0;
}

ScriptedDisplayCapture& DisplayCapture::UseScripted() {
    // Replaces any earlier script, dropping its recorded calls and screen state.
    gScript = std::make_unique<ScriptedDisplayCapture>();
    return *gScript;
}

ScriptedDisplayCapture* DisplayCapture::Scripted() {
    return gScript.get();
}

void DisplayCapture::UseReal() {
    gScript.reset();
    // Clears the capture flag and mode list without touching the window.
    gCaptured = false;
    gModes.clear();
}

}  // namespace platform
