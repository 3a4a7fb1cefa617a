// Feeds arbitrary items to what the game makes of the window manager's
// properties: the window's state (_NET_WM_STATE), its frame
// (_NET_FRAME_EXTENTS) and the screen's work area (_NET_WORKAREA, as SDL
// hands it over), then fits the game's window into the room they leave, as
// the window does when it is placed. Reading a property needs an X server;
// what the game does with its items does not: any manager, or any program
// on the display, may have written them. Whatever they hold, a frame's
// sides stay within bounds, the content's room lies inside the work area,
// and a window fitted into it keeps the game's shape and stays inside.
//
// The input: 32-bit numbers, little-endian. The first says how many of the
// rest are the state's atoms (the others, four by four, are the frame's
// sides, the work area and the window's place and size).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/desktop/XDesktop.h"
#include "platform/video/Window.h"

namespace {

void Must(bool promise) {
    if (!promise) {
        std::abort();
    }
}

// The game's own size, whose shape a fitted window keeps.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<unsigned long> items;
    for (size_t i = 0; i + 4 <= size; i += 4) {
        const auto byte = [&](size_t k) { return static_cast<unsigned long>(data[i + k]); };
        items.push_back(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
    }
    if (items.empty()) {
        return 0;
    }
    const size_t stateCount = std::min<size_t>(items.front() % 64, items.size() - 1);
    const std::vector<unsigned long> state(items.begin() + 1, items.begin() + 1 + stateCount);
    const std::vector<unsigned long> rest(items.begin() + 1 + stateCount, items.end());
    const auto item = [&](size_t i) { return i < rest.size() ? rest[i] : 0ul; };
    const auto number = [&](size_t i) { return int(int32_t(uint32_t(item(i)))); };

    const bool held = platform::x_desktop::HoldsAtom(state, item(0));
    Must(held == (std::find(state.begin(), state.end(), item(0)) != state.end()));

    // The frame: four sides from the property, or no frame.
    platform::x_desktop::FrameSides frame;
    const std::vector<unsigned long> extents(rest.begin(), rest.begin() + std::min<size_t>(
                                                                             4, rest.size()));
    if (platform::x_desktop::FrameSidesFrom(extents, &frame)) {
        for (const int side : {frame.left, frame.right, frame.top, frame.bottom}) {
            Must(side >= 0 && side <= platform::x_desktop::kMostFrameSide);
        }
    } else {
        Must(extents.size() != 4);
    }

    // The work area as SDL hands it over: anything, though it keeps it on
    // the screen.
    const platform::WindowBounds work{number(4), number(5), number(6), number(7)};
    const platform::WindowBounds room = platform::x_desktop::ContentArea(work, frame);
    Must(room.width >= 0 && room.height >= 0);
    if (work.width > 0 && work.height > 0) {
        Must(room.left >= work.left && room.top >= work.top);
        Must(int64_t(room.left) + room.width <= int64_t(work.left) + work.width);
        Must(int64_t(room.top) + room.height <= int64_t(work.top) + work.height);
    }

    // The window, placed somewhere on a screen up to 16384 pixels wide, of
    // the game's shape at a size the game may have asked for.
    const int scale = 1 + int(item(8) % 8);
    const platform::WindowBounds placed{number(9) % 16384, number(10) % 16384, kWidth * scale / 2,
                                        kHeight * scale / 2};
    const platform::WindowBounds fitted = platform::FittedIn(
        placed, kWidth, kHeight, room.left, room.top, room.width, room.height);
    if (!(fitted == placed)) {
        Must(fitted.width > 0 && fitted.height > 0);
        Must(fitted.width <= room.width && fitted.height <= room.height);
        Must(fitted.left >= room.left && fitted.top >= room.top);
        // The shape kept, to the pixel the division rounds away.
        Must(std::abs(int64_t(fitted.width) * kHeight - int64_t(fitted.height) * kWidth) <=
             std::max(kWidth, kHeight));
    }
    return 0;
}
