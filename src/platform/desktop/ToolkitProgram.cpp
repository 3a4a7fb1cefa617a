// The program's side of the toolkit module's table: the program's own state
// (its event loop, its request to end, the X focus its main window follows)
// and its system windows, which the toolkit's windows report to.
#include "platform/base/Termination.h"
#include "platform/desktop/EventLoop.h"
#include "platform/desktop/ToolkitModule.h"
#include "platform/desktop/XDesktop.h"
#include "platform/system/DebugLog.h"
#include "platform/system/DesktopModules.h"

namespace platform {

namespace {

// nullptr whenever no event loop is current, before a loop starts or after it ends.
Window* MainWindow() {
    EventLoop* loop = EventLoop::Current();
    return loop != nullptr ? loop->GetWindow() : nullptr;
}

// With a loop current, the action runs inside its Guard. Without one, any exception is caught and
// written to the debug log, so none unwinds through the toolkit's callback.
void Deliver(const std::function<void()>& action) {
    if (EventLoop* loop = EventLoop::Current()) {
        loop->Guard(action);
        return;
    }
    try {
        action();
    } catch (...) {
        DebugLog::Write("an error escaped the event of a system window");
    }
}

// Only the left and top extents are passed on; the right and bottom ones are dropped.
void FrameOffset(Display* x, ::Window window, int* left, int* top) {
    const x_desktop::FrameSides sides = x_desktop::FrameExtents(x, window);
    *left = sides.left;
    *top = sides.top;
}

// Aggregate initialization is positional, so this order must match ToolkitProgram's fields.
// Captureless lambdas convert to the plain function pointers the table holds, and each one only
// forwards to the matching User... call.
constexpr ToolkitProgram kProgram{
    &MainWindow,
    &Deliver,
    &Termination::Requested,
    &Termination::WakeFd,
    &Termination::Drain,
    &x_desktop::FocusWindow,
    &x_desktop::Related,
    &x_desktop::ContentOnScreen,
    &FrameOffset,
    &x_desktop::NoteFocusLeft,
    &ResolveFont,
    &SystemWindow::CommandForKey,
    [](SystemWindow& w, int width, int height, bool finished) {
        w.UserResized(width, height, finished);
    },
    [](SystemWindow& w, int left, int top) { w.UserMoved(left, top); },
    [](SystemWindow& w) { w.UserActivated(); },
    [](SystemWindow& w) { w.UserDeactivated(); },
    [](SystemWindow& w) { w.UserClosed(); },
    [](SystemWindow& w, char key) { return w.UserShortcut(key); },
    [](SystemWindow& w, SystemControl* control) { w.UserFocused(control); },
    [](SystemControl& c, int x, int y) { return c.UserMouseDown(x, y); },
    [](SystemControl& c) { c.UserClicked(); },
    [](SystemControl& c, const std::string& text) { c.UserEdited(text); },
};

}  // namespace

// Points at a constant with static storage, valid for the whole run.
const ToolkitProgram* ProgramForToolkit() {
    return &kProgram;
}

}  // namespace platform
