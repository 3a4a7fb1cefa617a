#pragma once

#include <memory>

#include "platform/video/Window.h"

struct _XDisplay;

namespace platform {

// Puts the game's picture up again on its window, drawn at the window's
// size, while SDL's own message box is up. The program's thread waits inside
// SDL for the box and draws nothing meanwhile: when the window manager
// changes the window's size (its full-screen key), or uncovers a part of it,
// the window would show its old picture cropped, or a part left unpainted.
// The lookout's thread watches the window on the lookout's own connection to
// the X server and puts the picture the window handed over (see
// Window::PictureWhileHeld), scaled and letterboxed as the window draws it,
// straight onto the window. The window's pixels do not change meanwhile:
// nothing draws into them until the box has gone and the lookout with it.
class SdlBoxPicture {
public:
    // Made on the program's own thread, before SDL shows the box.
    explicit SdlBoxPicture(const Window::HeldPicture& picture);
    ~SdlBoxPicture();
    SdlBoxPicture(const SdlBoxPicture&) = delete;
    SdlBoxPicture& operator=(const SdlBoxPicture&) = delete;

    // One look, from the lookout's thread, on its connection (nullptr until
    // SDL has made its copy of the program: nothing is allocated before)
    // at the game's window on it: the picture goes up at the window's size
    // at the first look, and again after each change of size or exposure.
    void Look(_XDisplay* x, unsigned long window);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
