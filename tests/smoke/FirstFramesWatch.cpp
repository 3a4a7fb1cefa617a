// Watches a first run of the game from outside, on the X display it runs on:
// a picture of the whole screen every 50 ms, from the first one that is not
// all black (the game's first picture) until the publisher's logo shows.
// None of those may be all black: the player must never see the window go
// dark between the loading cover and the logos.
//
// Usage: first_frames_watch PROGRAM RESOURCES-FOLDER
// Exit 0 when the logo came with no black picture before it, 1 otherwise.
#include <SDL.h>
#include <SDL_image.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Under the sanitizers the game starts several times slower than a player's.
constexpr auto kLimit = std::chrono::seconds(90);
constexpr auto kEvery = std::chrono::milliseconds(50);

// The screen's pixels as 0x00RRGGBB, or nothing when it cannot be read.
std::vector<uint32_t> Shoot(Display* display) {
    std::vector<uint32_t> out;
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    if (!image) {
        return out;
    }
    out.resize(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            out[size_t(y) * kWidth + size_t(x)] = uint32_t(XGetPixel(image, x, y)) & 0xFFFFFFu;
        }
    }
    XDestroyImage(image);
    return out;
}

bool AllBlack(const std::vector<uint32_t>& shot) {
    for (uint32_t p : shot) {
        if (p != 0) {
            return false;
        }
    }
    return true;
}

// The mean difference of all channels, 0 (the same) to 1.
double Difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        for (int shift = 0; shift <= 16; shift += 8) {
            sum += std::abs(int((a[i] >> shift) & 255u) - int((b[i] >> shift) & 255u));
        }
    }
    return sum / (double(a.size()) * 3 * 255);
}

std::vector<uint32_t> LoadPicture(const std::string& path) {
    std::vector<uint32_t> out;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        return out;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    if (!s || s->w != kWidth || s->h != kHeight) {
        SDL_FreeSurface(s);
        return out;
    }
    out.resize(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kWidth; ++x) {
            out[size_t(y) * kWidth + size_t(x)] = row[x] & 0xFFFFFFu;
        }
    }
    SDL_FreeSurface(s);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PROGRAM RESOURCES-FOLDER\n", argv[0]);
        return 2;
    }
    const std::vector<uint32_t> logo =
        LoadPicture(std::string(argv[2]) + "/shared/publisherLogo.jpg");
    if (logo.empty()) {
        std::fprintf(stderr, "first frames: cannot read the publisher logo\n");
        return 1;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "first frames: no X display\n");
        return 1;
    }

    pid_t pid = 0;
    char* const childArgs[] = {argv[1], nullptr};
    if (posix_spawn(&pid, argv[1], nullptr, nullptr, childArgs, environ) != 0) {
        std::fprintf(stderr, "first frames: cannot start %s\n", argv[1]);
        return 1;
    }
    const auto finish = [&](int code, const char* message) {
        std::printf("first frames: %s\n", message);
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        XCloseDisplay(display);
        return code;
    };

    const Clock::time_point start = Clock::now();
    Clock::time_point next = start;
    Clock::time_point first{};
    bool started = false;
    int shots = 0;
    while (Clock::now() - start < kLimit) {
        std::this_thread::sleep_until(next);
        next += kEvery;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = 0;
            std::printf("first frames: the program ended before its publisher logo\n");
            XCloseDisplay(display);
            return 1;
        }
        const std::vector<uint32_t> shot = Shoot(display);
        if (shot.empty()) {
            continue;
        }
        const bool black = AllBlack(shot);
        if (!started) {
            if (black) {
                continue;
            }
            started = true;
            first = Clock::now();
        }
        ++shots;
        const long ms = long(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - first).count());
        if (black) {
            std::printf("first frames: the screen is all black %ld ms after the first picture\n",
                        ms);
            return finish(1, "a black gap before the publisher logo");
        }
        if (Difference(shot, logo) < 0.06) {
            std::printf(
                "first frames: the publisher logo %ld ms after the first picture, %d pictures\n",
                ms, shots);
            return finish(0, "no black picture before the publisher logo");
        }
    }
    return finish(1, started ? "no publisher logo in time" : "nothing shown in time");
}
