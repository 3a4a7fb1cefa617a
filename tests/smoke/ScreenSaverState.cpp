// The X server's screen saver as the tests see it from outside:
//
//   screensaver_state           prints "on" (the saver is running), "off"
//                               (it is not, and would start after the idle
//                               time) or "disabled"
//   screensaver_state SECONDS   first makes the saver start after that many
//                               seconds without input (blanking the screen)
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) {
        std::fprintf(stderr, "screensaver_state: no display\n");
        return 1;
    }
    int event = 0;
    int error = 0;
    if (!XScreenSaverQueryExtension(x, &event, &error)) {
        std::fprintf(stderr, "screensaver_state: the server has no MIT-SCREEN-SAVER\n");
        return 1;
    }
    if (argc > 1) {
        XSetScreenSaver(x, std::atoi(argv[1]), 0, PreferBlanking, AllowExposures);
        XSync(x, False);
    }
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    XScreenSaverQueryInfo(x, DefaultRootWindow(x), info);
    const char* state = info->state == ScreenSaverOn    ? "on"
                        : info->state == ScreenSaverOff ? "off"
                                                        : "disabled";
    std::printf("%s\n", state);
    XFree(info);
    XCloseDisplay(x);
    return 0;
}
