// Takes pictures of the whole X screen while the game starts, one every
// 20 ms from one running process, so that a busy machine still catches each
// logo in the two seconds it shows (a picture-taking program started for
// every picture may take longer than that to start). Each picture is told
// the screen the game's trace named while it was taken: the trace is read
// just before and just after the picture, and only a picture taken while the
// trace named one screen throughout gets that name.
//
// Usage: start_pictures TRACE OUT-FOLDER PID STOP-PREFIX LIMIT-SECONDS START-US
//   Writes OUT-FOLDER/shot-N.ppm, shot-N.time (seconds since START-US, a
//   wall-clock time in microseconds since the epoch) and shot-N.screen (the
//   screen named throughout, when there was one), keeping a picture only when
//   it differs from the last one kept or names another screen, and at most
//   one picture of a changing screen per 100 ms. Stops when the trace names a
//   screen starting with STOP-PREFIX (exit 0), when process PID ends (3) or
//   after LIMIT-SECONDS (4). Prints the number of pictures kept.
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ScreenWatch.h"

namespace {

using screen_watch::Clock;
using screen_watch::kHeight;
using screen_watch::kWidth;
constexpr auto kEvery = std::chrono::milliseconds(20);
constexpr auto kChangingEvery = std::chrono::milliseconds(100);

// The last screen the trace names, "" before the first.
std::string LastScreen(const std::string& tracePath) {
    static const std::string kPrefix = "sortomatica trace: screen ";
    std::ifstream in(tracePath);
    std::string line;
    std::string last;
    while (std::getline(in, line)) {
        if (line.compare(0, kPrefix.size(), kPrefix) == 0) {
            last = line.substr(kPrefix.size());
        }
    }
    return last;
}

// A picture of 0x00RRGGBB pixels as a binary PPM file.
bool WritePicture(const std::string& path, const std::vector<uint32_t>& pixels) {
    std::vector<uint8_t> bytes;
    bytes.reserve(pixels.size() * 3);
    for (uint32_t p : pixels) {
        bytes.push_back(uint8_t(p >> 16));
        bytes.push_back(uint8_t(p >> 8));
        bytes.push_back(uint8_t(p));
    }
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s TRACE OUT-FOLDER PID STOP-PREFIX LIMIT-SECONDS START-US\n",
                     argv[0]);
        return 2;
    }
    const std::string trace = argv[1];
    const std::string folder = argv[2];
    const pid_t pid = pid_t(std::atol(argv[3]));
    const std::string stopPrefix = argv[4];
    const auto limit = std::chrono::seconds(std::atol(argv[5]));
    const double startSeconds = std::atof(argv[6]) / 1e6;

    const screen_watch::ScreenConnection connection;
    Display* display = connection.Get();
    if (!display) {
        std::fprintf(stderr, "start pictures: no X display\n");
        return 2;
    }
    const auto begun = Clock::now();
    std::vector<uint32_t> kept;
    std::string keptScreen;
    auto keptAt = begun - kChangingEvery;
    int shots = 0;
    int code = 4;
    for (auto next = begun; Clock::now() - begun < limit; next += kEvery) {
        std::this_thread::sleep_until(next);
        const std::string before = LastScreen(trace);
        if (before.compare(0, stopPrefix.size(), stopPrefix) == 0) {
            code = 0;
            break;
        }
        if (kill(pid, 0) != 0) {
            code = 3;
            break;
        }
        const double at = WallSeconds() - startSeconds;
        std::vector<uint32_t> shot = screen_watch::ReadScreen(display, 0, 0, kWidth, kHeight);
        const std::string after = LastScreen(trace);
        const std::string screen = before == after ? before : std::string("\n");
        const auto now = Clock::now();
        const bool sameScreen = screen == keptScreen && shots > 0;
        if (shot.empty() || (sameScreen && (shot == kept || now - keptAt < kChangingEvery))) {
            continue;
        }
        ++shots;
        const std::string base = folder + "/shot-" + std::to_string(shots);
        WritePicture(base + ".ppm", shot);
        std::ofstream(base + ".time") << std::fixed << at << "\n";
        if (screen != "\n") {
            std::ofstream(base + ".screen") << screen << "\n";
        }
        kept = std::move(shot);
        keptScreen = screen;
        keptAt = now;
    }
    std::printf("%d\n", shots);
    return code;
}
