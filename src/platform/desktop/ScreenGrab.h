#pragma once

#include "platform/graphics/Picture.h"

namespace platform {

// A picture of the whole main screen (screen 0), taken in one grab. The real
// back end is the desktop's toolkit; tests and runs without a display stand
// on a scripted screen.
class ScreenGrab {
public:
    // The main screen's size; False when there is no screen to measure.
    static bool ScreenSize(int* width, int* height);
    // Copies the main screen into the picture from its top-left corner;
    // False when the display refuses to give its pixels (as Wayland does) or
    // there is none.
    static bool Take(Picture& into);

    // Tests: the scripted screen shows this picture; nullptr: a screen of
    // the given size whose display refuses every grab.
    static void Script(PicturePtr screen, int width = 1280, int height = 1024);

private:
    friend class Backends;
    static void UseScripted();
    static void UseReal();
};

}  // namespace platform
