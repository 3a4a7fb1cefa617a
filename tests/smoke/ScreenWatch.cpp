/*
 * Gives the smoke programs shared tools for watching a game from outside over X. It loads a
 * reference picture through SDL_image and reads the root window back, both as 0x00RRGGBB pixels
 * row by row, so the two can be compared with ChannelDifference. FindWindowOf walks the window
 * tree from the root and picks the viewable window of the expected size whose _NET_WM_PID matches.
 * WatchedProgram spawns the game and reaps it. WatchUntil polls that process and a caller's look
 * function on a fixed cadence until one of them ends the watch or kLimit passes.
 */
#include "ScreenWatch.h"

#include <SDL.h>
#include <SDL_image.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <thread>

// environ is handed to posix_spawn so the game runs with this process's own environment.
extern char** environ;

namespace screen_watch {

std::vector<uint32_t> LoadPicture(const std::string& path) {
    std::vector<uint32_t> out;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    // Converting to RGB888 gives 32-bit pixels with the colour in the low 24 bits, so each row can
    // be read as uint32_t. The loaded surface is freed either way, and SDL_FreeSurface accepts
    // null.
    SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0) : nullptr;
    SDL_FreeSurface(loaded);
    // A failed load or a wrong size leaves out empty, which is how callers tell that the picture
    // is unusable.
    if (s && s->w == kWidth && s->h == kHeight) {
        out.resize(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            // pitch is the byte length of a row and may exceed width * 4, so rows are stepped by
            // pitch rather than by width.
            const auto* row =
                reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < kWidth; ++x) {
                // Masking drops the unused top byte so these pixels compare equal to the ones
                // ReadScreen gives.
                out[size_t(y) * kWidth + size_t(x)] = row[x] & 0xFFFFFFu;
            }
        }
    }
    SDL_FreeSurface(s);
    return out;
}

int ChannelDifference(uint32_t a, uint32_t b) {
    int sum = 0;
    // Shifts 0, 8 and 16 take blue, green and red. For example, 0x102030 against 0x0F2233 gives 3
    // + 2 + 1 = 6.
    for (int shift = 0; shift <= 16; shift += 8) {
        sum += std::abs(int((a >> shift) & 255u) - int((b >> shift) & 255u));
    }
    return sum;
}

std::vector<uint32_t> ReadScreen(Display* display, int left, int top, int width, int height) {
    std::vector<uint32_t> out;
    XImage* image = XGetImage(display, DefaultRootWindow(display), left, top, unsigned(width),
                              unsigned(height), AllPlanes, ZPixmap);
    // With no image the result stays empty; callers treat an empty vector as nothing read.
    if (!image) {
        return out;
    }
    out.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Masked to 24 bits to match the form LoadPicture returns.
            out[size_t(y) * size_t(width) + size_t(x)] =
                uint32_t(XGetPixel(image, x, y)) & 0xFFFFFFu;
        }
    }
    XDestroyImage(image);
    return out;
}

namespace {

Window FindWindowBelow(Display* x, Window window, unsigned long pid, int depth) {
    // With only_if_exists set to True, the atom is None when no client has interned _NET_WM_PID;
    // the property check is then skipped and only the descent below runs.
    const Atom pidAtom = XInternAtom(x, "_NET_WM_PID", True);
    if (pidAtom != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // Asks for a single 32-bit item. Xlib hands format-32 data back as an array of long, which
        // is why it is read as unsigned long.
        if (XGetWindowProperty(x, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                               &after, &data) == Success &&
            data != nullptr) {
            // Any count other than 1 gives owner 0, which never equals a spawned pid.
            const unsigned long owner = count == 1 ? *reinterpret_cast<unsigned long*>(data) : 0;
            XFree(data);
            XWindowAttributes a{};
            // Requiring a viewable window of exactly kWidth x kHeight passes over frames and
            // hidden windows of the same process.
            if (owner == pid && XGetWindowAttributes(x, window, &a) && a.map_state == IsViewable &&
                a.width == kWidth && a.height == kHeight) {
                return window;
            }
        }
    }
    // Children of windows deeper than four levels below the root are not searched, which bounds
    // the recursion.
    if (depth > 4) {
        return None;
    }
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int n = 0;
    Window found = None;
    if (XQueryTree(x, window, &root, &parent, &children, &n)) {
        // The first match wins, in the child order XQueryTree returns.
        for (unsigned int i = 0; i < n && found == None; ++i) {
            found = FindWindowBelow(x, children[i], pid, depth + 1);
        }
        if (children) {
            XFree(children);
        }
    }
    return found;
}

}  // namespace

Window FindWindowOf(Display* display, pid_t pid) {
    return FindWindowBelow(display, DefaultRootWindow(display), static_cast<unsigned long>(pid), 0);
}

// display_ is null when XOpenDisplay failed, so a connection is closed only when there is one.
ScreenConnection::~ScreenConnection() {
    if (display_) {
        XCloseDisplay(display_);
    }
}

WatchedProgram::WatchedProgram(char* const* argv) {
    // On failure pid_ stays 0, so Started() reports false and the destructor does nothing. argv[0]
    // must be a path, because posix_spawn does not search PATH.
    if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv, environ) != 0) {
        pid_ = 0;
    }
}

WatchedProgram::~WatchedProgram() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Waiting reaps the child so no zombie is left; this blocks until the program has exited.
        waitpid(pid_, nullptr, 0);
    }
}

bool WatchedProgram::Ended() {
    // With WNOHANG, waitpid returns 0 while the child still runs. Once the child is reaped, pid_
    // is cleared so the destructor never signals a pid that may have been reused.
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = 0;
    }
    return pid_ == 0;
}

WatchEnd WatchUntil(WatchedProgram& program, Clock::duration every,
                    const std::function<bool()>& look) {
    const Clock::time_point start = Clock::now();
    Clock::time_point next = start;
    while (Clock::now() - start < kLimit) {
        // Sleeping until an absolute time keeps the cadence. Because next starts at start, the
        // first look happens at once. If a look takes longer than every, next is already past and
        // the following round starts without sleeping.
        std::this_thread::sleep_until(next);
        next += every;
        // The process is checked before looking, so a game that died reports ProgramEnded rather
        // than waiting out kLimit.
        if (program.Ended()) {
            return WatchEnd::ProgramEnded;
        }
        if (look()) {
            return WatchEnd::Seen;
        }
    }
    return WatchEnd::TimeUp;
}

}  // namespace screen_watch
