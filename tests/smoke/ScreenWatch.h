#pragma once

// What the programs that watch another program from outside, on the X
// display it shows its window on, have in common: starting and ending the
// program, reading the screen's pixels, comparing them with a picture file
// and looking again and again until what is awaited shows.
#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace screen_watch {

using Clock = std::chrono::steady_clock;

// The size of the game's window and of the pictures compared with it.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The longest a watch goes on: under the sanitizers the game starts several
// times slower than a player's.
constexpr auto kLimit = std::chrono::seconds(90);

// A picture file of kWidth x kHeight as 0x00RRGGBB pixels, row by row; empty
// when it cannot be read or has another size.
std::vector<uint32_t> LoadPicture(const std::string& path);

// The sum of the differences of the three channels of two 0x00RRGGBB pixels
// (0 to 3 * 255).
int ChannelDifference(uint32_t a, uint32_t b);

// The pixels of a rectangle of the screen (in root window coordinates) as
// 0x00RRGGBB, row by row; empty when the server gives none.
std::vector<uint32_t> ReadScreen(Display* display, int left, int top, int width, int height);

// The viewable kWidth x kHeight window that carries the process number
// (_NET_WM_PID), searched from the root down (a window manager's frames stand
// between); None until there is one.
Window FindWindowOf(Display* display, pid_t pid);

// The connection to the X display of the environment, closed with the object.
class ScreenConnection {
public:
    ScreenConnection() : display_(XOpenDisplay(nullptr)) {}
    ~ScreenConnection();
    ScreenConnection(const ScreenConnection&) = delete;
    ScreenConnection& operator=(const ScreenConnection&) = delete;

    // Nullptr when there is no display to connect to.
    Display* Get() const { return display_; }

private:
    Display* display_;
};

// A program started to be watched: ended with SIGTERM, and waited for, with
// the object unless it ended by itself before.
class WatchedProgram {
public:
    // Starts argv[0] with the arguments after it (argv ends with nullptr).
    explicit WatchedProgram(char* const* argv);
    ~WatchedProgram();
    WatchedProgram(const WatchedProgram&) = delete;
    WatchedProgram& operator=(const WatchedProgram&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // Whether the program has ended by itself (then it is waited for).
    bool Ended();

private:
    pid_t pid_ = 0;
};

// How a watch ended.
enum class WatchEnd { Seen, ProgramEnded, TimeUp };

// Calls `look` every `every` (as far as the look itself lets) until it says
// that what is awaited came, while the program runs, for kLimit at most.
WatchEnd WatchUntil(WatchedProgram& program, Clock::duration every,
                    const std::function<bool()>& look);

}  // namespace screen_watch
