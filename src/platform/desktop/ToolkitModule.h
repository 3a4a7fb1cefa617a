#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/Alert.h"
#include "platform/desktop/SystemWindow.h"

// The X display (Xlib's Display), named here without Xlib's header.
struct _XDisplay;

namespace platform {

class SystemWindowBackend;
class Window;

// The toolkit: message boxes and ordinary windows (see GtkDesktop.h, whose
// functions these are).
struct ToolkitModule {
    bool (*start)();
    bool (*isUp)();
    void (*pump)();
    bool (*hasOpenWindows)();
    bool (*ownWindowHasFocus)();
    std::vector<unsigned long> (*ownWindowIds)();
    bool (*showAlert)(const Alert::Shown& box, const SystemWindow* parent, int* pressed);
    bool (*beep)();
    bool (*screenSize)(int* width, int* height);
    bool (*grabScreen)(uint32_t* pixels, int width, int height);
    std::unique_ptr<SystemWindowBackend> (*makeWindowBackend)(SystemWindow& window);
};

// What the toolkit asks of the program that loads it: the program's own
// state, and the system windows whose toolkit windows it shows (see
// ToolkitProgram.cpp, whose functions these are).
struct ToolkitProgram {
    // The main window, or nullptr while there is none.
    Window* (*mainWindow)();
    // Runs game code from a toolkit callback inside the event loop's guard
    // (see gtk_desktop::Deliver).
    void (*deliver)(const std::function<void()>& action);

    // The request to end (see Termination).
    bool (*endRequested)();
    int (*endWakeFd)();
    void (*drainEndRequests)();

    // Who has the keyboard focus of the X display, and the main window's
    // place (see XDesktop.h); windows are X window ids.
    unsigned long (*focusWindow)(_XDisplay* x);
    bool (*related)(_XDisplay* x, unsigned long a, unsigned long b);
    bool (*contentOnScreen)(_XDisplay* x, unsigned long window, int* left, int* top, int* width,
                            int* height);
    // How far the window's content stands inside its frame from the left and
    // from the top.
    void (*frameOffset)(_XDisplay* x, unsigned long window, int* left, int* top);
    void (*noteFocusLeft)();

    // The system windows' own rules (see SystemWindow.h).
    FontFace (*resolveFont)(const ControlFont& font);
    std::string (*commandForKey)(char key);
    // What the user did, told to the system window or control (see their
    // User... calls).
    void (*userResized)(SystemWindow& window, int width, int height, bool finished);
    void (*userMoved)(SystemWindow& window, int left, int top);
    void (*userActivated)(SystemWindow& window);
    void (*userDeactivated)(SystemWindow& window);
    void (*userClosed)(SystemWindow& window);
    bool (*userShortcut)(SystemWindow& window, char key);
    void (*userFocused)(SystemWindow& window, SystemControl* control);
    bool (*userMouseDown)(SystemControl& control, int x, int y);
    void (*userClicked)(SystemControl& control);
    void (*userEdited)(SystemControl& control, const std::string& text);
};

}  // namespace platform
