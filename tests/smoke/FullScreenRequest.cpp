// Asks the window manager to put a window into full screen or take it out,
// as a pager, a task bar or the manager's own full-screen key does: the
// desktop's standard request (_NET_WM_STATE, add or remove
// _NET_WM_STATE_FULLSCREEN) sent to the root window.
//
//   full_screen_request add|remove WINDOW [--answered]
//
// WINDOW is the window's id, in decimal or 0x hexadecimal. With --answered
// it ends only once the manager has answered: the window's _NET_WM_STATE
// has changed since the request (exit 1 when that has not come within a
// minute): what else the manager does for the request (moving the focus,
// say) comes right with that change.
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Waits until the window's _NET_WM_STATE changes, for a minute at the most.
bool AwaitStateChange(Display* x, ::Window window) {
    const Atom state = XInternAtom(x, "_NET_WM_STATE", False);
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (;;) {
        while (XPending(x) > 0) {
            XEvent event;
            XNextEvent(x, &event);
            if (event.type == PropertyNotify && event.xproperty.window == window &&
                event.xproperty.atom == state) {
                return true;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd connection{ConnectionNumber(x), POLLIN, 0};
        poll(&connection, 1, int(left.count()));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool add = argc >= 3 && std::strcmp(argv[1], "add") == 0;
    const bool answered = argc == 4 && std::strcmp(argv[3], "--answered") == 0;
    if (argc < 3 || argc > 4 || (argc == 4 && !answered) ||
        (!add && std::strcmp(argv[1], "remove") != 0)) {
        std::fprintf(stderr, "usage: full_screen_request add|remove WINDOW [--answered]\n");
        return 2;
    }
    const ::Window window = std::strtoul(argv[2], nullptr, 0);
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) {
        std::fprintf(stderr, "full_screen_request: no display\n");
        return 1;
    }
    if (answered) {
        // Before the request, so that no answer can come unseen.
        XSelectInput(x, window, PropertyChangeMask);
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    // 1: add, 0: remove; the state; no second state; a request from a pager
    // or the like (source 2), which managers honour as the player's own.
    event.xclient.data.l[0] = add ? 1 : 0;
    event.xclient.data.l[1] = long(XInternAtom(x, "_NET_WM_STATE_FULLSCREEN", False));
    event.xclient.data.l[2] = 0;
    event.xclient.data.l[3] = 2;
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XSync(x, False);
    const bool ok = !answered || AwaitStateChange(x, window);
    if (!ok) {
        std::fprintf(stderr, "full_screen_request: no answer from the window manager\n");
    }
    XCloseDisplay(x);
    return ok ? 0 : 1;
}
