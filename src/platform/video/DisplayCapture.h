#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Window;

// One of the main display's modes.
struct DisplayMode {
    int32_t Width = 0;
    int32_t Height = 0;
    // The mode is stretched to fill the display rather than shown at its own
    // proportions.
    bool Stretched = false;
    // Refreshes per second; 0 when not known. Choosing a mode ignores it.
    int32_t RefreshRate = 0;
};

// The scripted back end for tests and headless runs: the test sets the
// display and the answers, and reads back every call that does something, in order
// ("Startup", "FadeAllToBlack 20", "Capture 800x600@75 stretched",
// "FadeFromBlack 20", "FadeToBlack 20", "Release", "FadeAllFromBlack 20",
// "ShutDown"); asking for the modes and the screen's size is not recorded.
struct ScriptedDisplayCapture {
    std::vector<DisplayMode> modes;
    int32_t screenWidth = 1280;
    int32_t screenHeight = 1024;
    int32_t screenDepth = 32;
    int32_t startupResult = 0;
    bool captureResult = true;
    int32_t shutDownResult = 0;

    std::vector<std::string> calls;
    // A successful capture switches the screen to the mode's size; the
    // release gives the screen its own size back.
    bool captured = false;
    int32_t ownWidth = 0;
    int32_t ownHeight = 0;
};

// Taking the main display for full-screen play: its modes, start-up and
// shut-down, capture in a mode, fades to and from black, release. The SDL
// back end changes no display mode: capturing puts the main window into
// desktop full screen, where its content is scaled to fit, letterboxed; the
// fades show the window's last frame under a darkening or lifting veil.
// Tests switch to the scripted back end.
class DisplayCapture {
public:
    // The window that capturing takes to full screen and the fades veil.
    static void SetWindow(Window* window);
    static Window* GetWindow();

    // Makes the facility ready: 0 when it is, else an error code.
    static int32_t Startup(bool allowAllDepths, bool leaveWindowLevels);
    // Ends it: 0 on success, else an error code.
    static int32_t ShutDown();

    // The main display's modes, numbered from 0.
    static int32_t ModeCount();
    static DisplayMode Mode(int32_t index);
    // Takes the main display in the mode; True when it holds.
    static bool Capture(const DisplayMode& mode);
    // Gives the main display back in its own mode.
    static void Release();

    // Darken to black, or come back from black, over the given ticks (1/60 s):
    // every display, or the main display alone.
    static void FadeAllToBlack(int ticks);
    static void FadeAllFromBlack(int ticks);
    static void FadeToBlack(int ticks);
    static void FadeFromBlack(int ticks);

    // The main screen's current size as the game sees it (the captured
    // mode's size while a capture holds) and its colour depth in bits per
    // pixel; 0 when there is no display.
    static int32_t MainScreenWidth();
    static int32_t MainScreenHeight();
    static int32_t MainScreenDepth();

    // The script in use, or nullptr on the SDL back end.
    static ScriptedDisplayCapture* Scripted();

private:
    friend class Backends;
    // A fresh script, in use from now on.
    static ScriptedDisplayCapture& UseScripted();
    // Back to the SDL back end, nothing captured.
    static void UseReal();
};

}  // namespace platform
