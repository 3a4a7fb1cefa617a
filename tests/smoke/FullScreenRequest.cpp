// Asks the window manager to put a window into full screen or take it out,
// as a pager, a task bar or the manager's own full-screen key does: the
// desktop's standard request (_NET_WM_STATE, add or remove
// _NET_WM_STATE_FULLSCREEN) sent to the root window.
//
//   full_screen_request add|remove WINDOW
//
// WINDOW is the window's id, in decimal or 0x hexadecimal.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const bool add = argc == 3 && std::strcmp(argv[1], "add") == 0;
    if (argc != 3 || (!add && std::strcmp(argv[1], "remove") != 0)) {
        std::fprintf(stderr, "usage: full_screen_request add|remove WINDOW\n");
        return 2;
    }
    const ::Window window = std::strtoul(argv[2], nullptr, 0);
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) {
        std::fprintf(stderr, "full_screen_request: no display\n");
        return 1;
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
    XCloseDisplay(x);
    return 0;
}
