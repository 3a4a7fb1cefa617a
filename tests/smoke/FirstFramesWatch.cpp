// Watches a first run of the game from outside, on the X display it runs on:
// a picture of the whole screen every 50 ms, from the first one that is not
// all black (the game's first picture) until the publisher's logo shows.
// None of those may be all black: the player must never see the window go
// dark between the loading cover and the logos.
//
// Usage: first_frames_watch PROGRAM RESOURCES-FOLDER
// Exit 0 when the logo came with no black picture before it, 1 otherwise.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "ScreenWatch.h"

using namespace screen_watch;

namespace {

constexpr auto kEvery = std::chrono::milliseconds(50);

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
        sum += ChannelDifference(a[i], b[i]);
    }
    return sum / (double(a.size()) * 3 * 255);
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
    const ScreenConnection display;
    if (!display.Get()) {
        std::fprintf(stderr, "first frames: no X display\n");
        return 1;
    }

    char* const childArgs[] = {argv[1], nullptr};
    WatchedProgram program(childArgs);
    if (!program.Started()) {
        std::fprintf(stderr, "first frames: cannot start %s\n", argv[1]);
        return 1;
    }

    Clock::time_point first{};
    bool started = false;
    bool black = false;
    int shots = 0;
    const WatchEnd end = WatchUntil(program, kEvery, [&] {
        const std::vector<uint32_t> shot = ReadScreen(display.Get(), 0, 0, kWidth, kHeight);
        if (shot.empty()) {
            return false;
        }
        black = AllBlack(shot);
        if (!started) {
            if (black) {
                return false;
            }
            started = true;
            first = Clock::now();
        }
        ++shots;
        return black || Difference(shot, logo) < 0.06;
    });
    const long ms =
        long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - first).count());
    const char* message = nullptr;
    if (end == WatchEnd::ProgramEnded) {
        message = "the program ended before its publisher logo";
    } else if (end == WatchEnd::TimeUp) {
        message = started ? "no publisher logo in time" : "nothing shown in time";
    } else if (black) {
        std::printf("first frames: the screen is all black %ld ms after the first picture\n", ms);
        message = "a black gap before the publisher logo";
    } else {
        std::printf(
            "first frames: the publisher logo %ld ms after the first picture, %d pictures\n", ms,
            shots);
        std::printf("first frames: no black picture before the publisher logo\n");
        return 0;
    }
    std::printf("first frames: %s\n", message);
    return 1;
}
