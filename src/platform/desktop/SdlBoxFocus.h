#pragma once

#include <memory>
#include <string>

struct SDL_Window;
struct _XDisplay;

namespace platform {

// Puts SDL's own message box in front with the keyboard focus. SDL shows the
// box from a copy of the program (fork) that neither asks for the focus nor
// gives it, so without a window manager the keys stay with the game's
// window, and a box that belongs to no window stays under a game in full
// screen. The box is made a dialogue of the game's window (see
// ParentFor), and while it is up a lookout calls Look: once the copy is
// made, it finds the box on the display and activates it, and again
// whenever the focus lands on the game's window while the box is up.
class SdlBoxFocus {
public:
    // The SDL window with the X window given (a platform Window's
    // NativeHandle), for the box to stand over; nullptr where there is none.
    static SDL_Window* ParentFor(unsigned long xWindow);

    // For a box over the SDL window given (nullptr: over none) with the title
    // given. Made on the program's own thread, before SDL shows the box.
    SdlBoxFocus(SDL_Window* parent, const std::string& title);
    ~SdlBoxFocus();
    SdlBoxFocus(const SdlBoxFocus&) = delete;
    SdlBoxFocus& operator=(const SdlBoxFocus&) = delete;

    // One look, from the lookout's thread. Until SDL has made its copy of the
    // program nothing is allocated here: the copy would inherit the
    // allocator's locks as they stand.
    void Look();
    // The lookout's own connection to the X server, open once SDL has made
    // its copy of the program (nullptr before, or where it could not open),
    // and the game's window on it (0 without one). For the lookout's thread
    // alone.
    _XDisplay* Connection() const;
    unsigned long ParentWindow() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
