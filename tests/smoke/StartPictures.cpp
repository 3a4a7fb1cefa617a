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
#include <X11/Xlib.h>
#include <X11/Xutil.h>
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

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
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

// The screen's pixels as RGB bytes, or nothing when it cannot be read.
std::vector<uint8_t> Shoot(Display* display) {
    std::vector<uint8_t> out;
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    if (!image) {
        return out;
    }
    out.resize(size_t(kWidth) * kHeight * 3);
    uint8_t* to = out.data();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            *to++ = uint8_t(p >> 16);
            *to++ = uint8_t(p >> 8);
            *to++ = uint8_t(p);
        }
    }
    XDestroyImage(image);
    return out;
}

bool WriteFile(const std::string& path, const std::string& header, const std::vector<uint8_t>& data) {
    std::ofstream out(path, std::ios::binary);
    out << header;
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    return bool(out);
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr,
                     "usage: %s TRACE OUT-FOLDER PID STOP-PREFIX LIMIT-SECONDS START-US\n",
                     argv[0]);
        return 2;
    }
    const std::string trace = argv[1];
    const std::string folder = argv[2];
    const pid_t pid = pid_t(std::atol(argv[3]));
    const std::string stopPrefix = argv[4];
    const auto limit = std::chrono::seconds(std::atol(argv[5]));
    const double startSeconds = std::atof(argv[6]) / 1e6;

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "start pictures: no X display\n");
        return 2;
    }
    const auto begun = Clock::now();
    std::vector<uint8_t> kept;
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
        std::vector<uint8_t> shot = Shoot(display);
        const std::string after = LastScreen(trace);
        const std::string screen = before == after ? before : std::string("\n");
        const auto now = Clock::now();
        const bool sameScreen = screen == keptScreen && shots > 0;
        if (shot.empty() || (sameScreen && (shot == kept || now - keptAt < kChangingEvery))) {
            continue;
        }
        ++shots;
        const std::string base = folder + "/shot-" + std::to_string(shots);
        WriteFile(base + ".ppm", "P6\n800 600\n255\n", shot);
        std::ofstream(base + ".time") << std::fixed << at << "\n";
        if (screen != "\n") {
            std::ofstream(base + ".screen") << screen << "\n";
        }
        kept = std::move(shot);
        keptScreen = screen;
        keptAt = now;
    }
    XCloseDisplay(display);
    std::printf("%d\n", shots);
    return code;
}
