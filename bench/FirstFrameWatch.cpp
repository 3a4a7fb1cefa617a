// Starts a program and times, from outside, its first frame that is more
// than a plain fill: from the fork to the first damage of one of its windows
// (told by the X server's DAMAGE extension) after which the window holds
// pixels of more than one colour. It knows nothing of what the program
// shows, so any two programs are timed alike. At that moment it also reads
// the processor time all the program's threads have had (their schedstat).
//
// Usage: first_frame_watch PROGRAM [ARGUMENTS...]
// Prints "first frame: MS ms, processor MS ms" and ends the program.
// Exit 0 when such a frame came within the limit, 1 otherwise.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "ScreenWatch.h"

using namespace screen_watch;

namespace {

int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// The process number a window carries (_NET_WM_PID), 0 while it has none.
long WindowPid(Display* x, Window window) {
    static const Atom pidAtom = XInternAtom(x, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(x, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
        if (format == 32 && count == 1) {
            pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    return pid;
}

// Whether the window is on the screen and holds more than one colour, in
// the part of it the screen shows (the server reads no pixels beyond).
bool ShowsMoreThanAFill(Display* x, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x, window, &attributes) || attributes.map_state != IsViewable) {
        return false;
    }
    int left = 0;
    int top = 0;
    Window child = None;
    if (!XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &left, &top, &child)) {
        return false;
    }
    const int screenWidth = DisplayWidth(x, DefaultScreen(x));
    const int screenHeight = DisplayHeight(x, DefaultScreen(x));
    const int x0 = std::max(0, -left);
    const int y0 = std::max(0, -top);
    const int x1 = std::min(attributes.width, screenWidth - left);
    const int y1 = std::min(attributes.height, screenHeight - top);
    if (x0 >= x1 || y0 >= y1) {
        return false;
    }
    XImage* image =
        XGetImage(x, window, x0, y0, unsigned(x1 - x0), unsigned(y1 - y0), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    const unsigned long first = XGetPixel(image, 0, 0);
    bool more = false;
    for (int row = 0; row < image->height && !more; ++row) {
        for (int column = 0; column < image->width; ++column) {
            if (XGetPixel(image, column, row) != first) {
                more = true;
                break;
            }
        }
    }
    XDestroyImage(image);
    return more;
}

// Nanoseconds on a processor of all the process's threads so far.
double ProcessorMs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (folder == nullptr) {
        return -1;
    }
    double ns = 0;
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
        double onProcessor = 0;
        if (in >> onProcessor) {
            ns += onProcessor;
        }
    }
    closedir(folder);
    return ns / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const ScreenConnection display;
    Display* x = display.Get();
    int damageEvent = 0;
    int damageError = 0;
    if (!x || !XDamageQueryExtension(x, &damageEvent, &damageError)) {
        std::fprintf(stderr, "first frame: no X display with the DAMAGE extension\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(x);
    // New top-level windows are told as they are made, before any is mapped.
    XSelectInput(x, root, SubstructureNotifyMask);
    XSync(x, False);

    const Clock::time_point start = Clock::now();
    WatchedProgram program(argv + 1);
    if (!program.Started()) {
        std::fprintf(stderr, "first frame: cannot start %s\n", argv[1]);
        return 2;
    }
    // The windows watched, by whether they are the program's: 1 yes, 0 not
    // known yet (no process number so far), -1 another program's.
    std::map<Window, int> watched;
    const auto isProgram = [&](Window window) {
        int& known = watched[window];
        if (known == 0) {
            const long pid = WindowPid(x, window);
            known = pid == 0 ? 0 : (pid == program.Pid() ? 1 : -1);
        }
        return known == 1;
    };
    bool seen = false;
    // When the frame seen came, and the processor time by then: taken as
    // its event is read, before the window's pixels are.
    Clock::time_point seenAt;
    double processorMs = 0;
    while (!seen && Clock::now() - start < kLimit) {
        if (XPending(x) == 0) {
            if (program.Ended()) {
                std::fprintf(stderr, "first frame: %s ended first\n", argv[1]);
                return 1;
            }
            pollfd wait{ConnectionNumber(x), POLLIN, 0};
            poll(&wait, 1, 10);
            continue;
        }
        XEvent event;
        XNextEvent(x, &event);
        seenAt = Clock::now();
        processorMs = ProcessorMs(program.Pid());
        if (event.type == CreateNotify) {
            const Window made = event.xcreatewindow.window;
            XDamageCreate(x, made, XDamageReportNonEmpty);
            watched.emplace(made, 0);
            // A window drawn before its damage was watched shows at once.
            seen = isProgram(made) && ShowsMoreThanAFill(x, made);
        } else if (event.type == damageEvent + XDamageNotify) {
            const auto* damage = reinterpret_cast<const XDamageNotifyEvent*>(&event);
            XDamageSubtract(x, damage->damage, None, None);
            seen = isProgram(damage->drawable) && ShowsMoreThanAFill(x, damage->drawable);
        }
    }
    if (!seen) {
        std::fprintf(stderr, "first frame: none came\n");
        return 1;
    }
    const double ms = std::chrono::duration<double, std::milli>(seenAt - start).count();
    std::printf("first frame: %.1f ms, processor %.1f ms\n", ms, processorMs);
    std::fflush(stdout);
    return 0;
}
