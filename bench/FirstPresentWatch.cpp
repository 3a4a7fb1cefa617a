// Starts a program and watches the X display from outside until the
// program's window shows a given 800 x 600 picture: the time from starting
// it to its first present being on the screen, measured the same way for
// any program. Optionally lets it run on for a while and reads its peak
// resident memory (VmHWM) before ending it with SIGTERM.
//
// Usage: first_present_watch PICTURE SECONDS PROGRAM [ARGUMENTS...]
// Prints "first present: MS ms" and, with SECONDS > 0, "peak memory: KB kB".
// Exit 0 when the picture came within the limit, 1 otherwise.
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ScreenWatch.h"

using namespace screen_watch;

namespace {

// The rows of the window compared with the picture.
constexpr int kRows[] = {40, 140, 240, 300, 360, 460, 560};

int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// Whether the screen shows the picture where the window stands: the mean
// difference of all channels over some rows is small.
bool ShowsPicture(Display* x, Window window, const std::vector<uint32_t>& picture) {
    int left = 0;
    int top = 0;
    Window child = None;
    if (!XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &left, &top, &child)) {
        return false;
    }
    const int screenW = DisplayWidth(x, DefaultScreen(x));
    const int screenH = DisplayHeight(x, DefaultScreen(x));
    const int x0 = std::max(0, -left);
    const int x1 = std::min(kWidth, screenW - left);
    double sum = 0;
    long pixels = 0;
    for (const int row : kRows) {
        if (top + row < 0 || top + row >= screenH || x0 >= x1) {
            continue;
        }
        const std::vector<uint32_t> shown = ReadScreen(x, left + x0, top + row, x1 - x0, 1);
        if (shown.empty()) {
            return false;
        }
        for (int i = x0; i < x1; ++i) {
            sum +=
                ChannelDifference(shown[size_t(i - x0)], picture[size_t(row) * kWidth + size_t(i)]);
            ++pixels;
        }
    }
    return pixels > 0 && sum / (double(pixels) * 3 * 255) < 0.03;
}

long PeakMemoryKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PICTURE SECONDS PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const std::vector<uint32_t> picture = LoadPicture(argv[1]);
    if (picture.empty()) {
        std::fprintf(stderr, "first present: cannot read an 800 x 600 picture from %s\n", argv[1]);
        return 2;
    }
    const double seconds = std::atof(argv[2]);
    const ScreenConnection display;
    Display* x = display.Get();
    if (!x) {
        std::fprintf(stderr, "first present: no X display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);

    const Clock::time_point start = Clock::now();
    WatchedProgram program(argv + 3);
    if (!program.Started()) {
        std::fprintf(stderr, "first present: cannot start %s\n", argv[3]);
        return 2;
    }
    Window window = None;
    const WatchEnd end = WatchUntil(program, std::chrono::milliseconds(1), [&] {
        if (window == None) {
            window = FindWindowOf(x, program.Pid());
        }
        return window != None && ShowsPicture(x, window, picture);
    });
    if (end == WatchEnd::ProgramEnded) {
        std::fprintf(stderr, "first present: %s ended first\n", argv[3]);
        return 1;
    }
    if (end == WatchEnd::TimeUp) {
        std::fprintf(stderr, "first present: the picture did not show\n");
        return 1;
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("first present: %.1f ms\n", ms);
    if (seconds > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        std::printf("peak memory: %ld kB\n", PeakMemoryKb(program.Pid()));
    }
    std::fflush(stdout);
    return 0;
}
