// Starts the game and, once its window shows a given picture and has stood
// still, clicks a point of it the way a player's mouse does (XTest: the
// pointer moved there first, its hover let settle, then the button pressed
// and released) and watches the screen from outside until anything in the
// window changes: the time from the click to the first change on the screen.
//
// Usage: first_click_watch PICTURE X Y PROGRAM [ARGUMENTS...]
// PICTURE is what the window shows before the click (the main menu's
// background: the menu's buttons and texts stand over it); X and Y are the
// point clicked, in the window's 800 x 600.
// Prints "first click: MS ms", when the click was made (on the monotonic
// clock) and where the first change was seen.
// Exit 0 when a change came within the limit, 1 otherwise.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ScreenWatch.h"

using namespace screen_watch;

namespace {

// How long the window must stand still before the pointer moves and before
// it clicks: the cross-fade to the menu and the hover's redraw are over.
constexpr auto kStill = std::chrono::milliseconds(700);
// How often the screen is read while waiting for it to stand still, and
// after the click.
constexpr auto kStillEvery = std::chrono::milliseconds(10);
constexpr auto kChangeEvery = std::chrono::milliseconds(1);
// The largest mean difference of the channels (0 to 1) between the window
// and the picture for the window to show it (the buttons stand over it).
constexpr double kLooksLike = 0.08;

int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// The window's pixels as the X server holds them, read whole into memory
// shared with the server (MIT-SHM), so that looking again and again costs
// the server a copy and not a transfer; over the connection where the
// server shares no memory.
class WindowPixels {
public:
    WindowPixels(Display* x, Window window) : x_(x), window_(window) { Share(); }
    ~WindowPixels() { Release(); }
    WindowPixels(const WindowPixels&) = delete;
    WindowPixels& operator=(const WindowPixels&) = delete;

    // Reads the window's rectangle of the screen again; false when the
    // server gives nothing.
    bool Read() {
        int left = 0;
        int top = 0;
        Window child = None;
        read_ = false;
        if (!XTranslateCoordinates(x_, window_, DefaultRootWindow(x_), 0, 0, &left, &top, &child)) {
            return false;
        }
        if (shared_) {
            read_ = XShmGetImage(x_, DefaultRootWindow(x_), image_, left, top, AllPlanes) != 0;
            return read_;
        }
        if (image_) {
            XDestroyImage(image_);
        }
        image_ =
            XGetImage(x_, DefaultRootWindow(x_), left, top, kWidth, kHeight, AllPlanes, ZPixmap);
        read_ = image_ != nullptr;
        return read_;
    }

    uint32_t At(int px, int py) const { return uint32_t(XGetPixel(image_, px, py)) & 0xFFFFFFu; }

    // Whether the last reads of both are byte for byte the same.
    bool SameAs(const WindowPixels& other) const {
        return read_ && other.read_ && image_->bytes_per_line == other.image_->bytes_per_line &&
               std::memcmp(image_->data, other.image_->data,
                           size_t(image_->bytes_per_line) * kHeight) == 0;
    }

private:
    // An image in a segment the server has attached too; none where that
    // cannot be had.
    void Share() {
        if (!XShmQueryExtension(x_)) {
            return;
        }
        const int screen = DefaultScreen(x_);
        image_ = XShmCreateImage(x_, DefaultVisual(x_, screen), unsigned(DefaultDepth(x_, screen)),
                                 ZPixmap, nullptr, &segment_, kWidth, kHeight);
        if (!image_) {
            return;
        }
        segment_.shmid =
            shmget(IPC_PRIVATE, size_t(image_->bytes_per_line) * kHeight, IPC_CREAT | 0600);
        void* memory = segment_.shmid >= 0 ? shmat(segment_.shmid, nullptr, 0) : nullptr;
        if (memory == nullptr || memory == reinterpret_cast<void*>(-1)) {
            if (segment_.shmid >= 0) {
                shmctl(segment_.shmid, IPC_RMID, nullptr);
            }
            XDestroyImage(image_);
            image_ = nullptr;
            return;
        }
        segment_.shmaddr = image_->data = static_cast<char*>(memory);
        segment_.readOnly = False;
        attachFailed_ = false;
        const XErrorHandler before = XSetErrorHandler(NoteAttachFailed);
        shared_ = XShmAttach(x_, &segment_) != 0;
        XSync(x_, False);
        XSetErrorHandler(before);
        shared_ = shared_ && !attachFailed_;
        // Once both sides hold it, it goes when both let go, also when a
        // side ends.
        shmctl(segment_.shmid, IPC_RMID, nullptr);
        if (!shared_) {
            Release();
        }
    }

    void Release() {
        if (shared_) {
            XShmDetach(x_, &segment_);
            XSync(x_, False);
        }
        if (segment_.shmaddr != nullptr) {
            shmdt(segment_.shmaddr);
            // The segment is not the image's to free.
            image_->data = nullptr;
        }
        if (image_) {
            XDestroyImage(image_);
        }
        image_ = nullptr;
        segment_ = XShmSegmentInfo{};
        shared_ = false;
        read_ = false;
    }

    static int NoteAttachFailed(Display*, XErrorEvent*) {
        attachFailed_ = true;
        return 0;
    }
    static inline bool attachFailed_ = false;

    Display* x_;
    Window window_;
    XImage* image_ = nullptr;
    XShmSegmentInfo segment_{};
    bool shared_ = false;
    bool read_ = false;
};

// The mean difference of the channels between the pixels read and the
// picture, 0 (the same) to 1.
double DifferenceFrom(const WindowPixels& shown, const std::vector<uint32_t>& picture) {
    double sum = 0;
    for (int py = 0; py < kHeight; py += 4) {
        for (int px = 0; px < kWidth; px += 4) {
            sum += ChannelDifference(shown.At(px, py), picture[size_t(py) * kWidth + size_t(px)]);
        }
    }
    return sum / (double(kWidth / 4) * double(kHeight / 4) * 3 * 255);
}

// Waits until the window has not changed for kStill (and, with a picture,
// shows it); false when the program ended or the limit passed first.
bool WaitUntilStill(WatchedProgram& program, Display* x, Window window,
                    const std::vector<uint32_t>* picture) {
    WindowPixels first(x, window);
    WindowPixels second(x, window);
    WindowPixels* now = &first;
    WindowPixels* last = &second;
    Clock::time_point since = Clock::now();
    bool haveLast = false;
    return WatchUntil(program, kStillEvery, [&] {
               if (!now->Read()) {
                   haveLast = false;
                   return false;
               }
               if (!haveLast || !now->SameAs(*last) ||
                   (picture && DifferenceFrom(*now, *picture) > kLooksLike)) {
                   since = Clock::now();
               }
               std::swap(now, last);
               haveLast = true;
               return Clock::now() - since >= kStill;
           }) == WatchEnd::Seen;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s PICTURE X Y PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const std::vector<uint32_t> picture = LoadPicture(argv[1]);
    if (picture.empty()) {
        std::fprintf(stderr, "first click: cannot read an 800 x 600 picture from %s\n", argv[1]);
        return 2;
    }
    const int clickX = std::atoi(argv[2]);
    const int clickY = std::atoi(argv[3]);
    const ScreenConnection display;
    Display* x = display.Get();
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!x || !XTestQueryExtension(x, &eventBase, &errorBase, &major, &minor)) {
        std::fprintf(stderr, "first click: no X display with the XTest extension\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);

    WatchedProgram program(argv + 4);
    if (!program.Started()) {
        std::fprintf(stderr, "first click: cannot start %s\n", argv[4]);
        return 2;
    }
    Window window = None;
    const auto windowFound = [&] {
        window = FindWindowOf(x, program.Pid());
        return window != None;
    };
    if (WatchUntil(program, kStillEvery, windowFound) != WatchEnd::Seen ||
        !WaitUntilStill(program, x, window, &picture)) {
        std::fprintf(stderr, "first click: the window did not come to rest on the picture\n");
        return 1;
    }

    // The pointer over the point, and the window at rest again with what the
    // hover draws.
    int left = 0;
    int top = 0;
    Window child = None;
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &left, &top, &child);
    XTestFakeMotionEvent(x, DefaultScreen(x), left + clickX, top + clickY, CurrentTime);
    XSync(x, False);
    if (!WaitUntilStill(program, x, window, nullptr)) {
        std::fprintf(stderr, "first click: the window did not come to rest under the pointer\n");
        return 1;
    }
    WindowPixels before(x, window);
    WindowPixels now(x, window);
    if (!before.Read()) {
        std::fprintf(stderr, "first click: cannot read the window\n");
        return 1;
    }

    // The click, timed from the moment the server has both of its events.
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    XSync(x, False);
    const Clock::time_point click = Clock::now();
    const WatchEnd end =
        WatchUntil(program, kChangeEvery, [&] { return now.Read() && !now.SameAs(before); });
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - click).count();
    if (end != WatchEnd::Seen) {
        std::fprintf(stderr, "first click: nothing changed on the screen\n");
        return 1;
    }
    int changed = 0;
    int x0 = kWidth;
    int y0 = kHeight;
    int x1 = -1;
    int y1 = -1;
    for (int py = 0; py < kHeight; ++py) {
        for (int px = 0; px < kWidth; ++px) {
            if (now.At(px, py) != before.At(px, py)) {
                ++changed;
                x0 = std::min(x0, px);
                y0 = std::min(y0, py);
                x1 = std::max(x1, px);
                y1 = std::max(y1, py);
            }
        }
    }
    std::printf("first click: %.1f ms\n", ms);
    // On the monotonic clock, to find the click in a profile of the same
    // run (perf record -k mono).
    std::printf("clicked at: %.6f s\n",
                std::chrono::duration<double>(click.time_since_epoch()).count());
    std::printf("first change: %d pixels in %dx%d+%d+%d\n", changed, x1 - x0 + 1, y1 - y0 + 1, x0,
                y0);
    std::fflush(stdout);
    return 0;
}
