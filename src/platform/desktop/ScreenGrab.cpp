/*
 * Answers screen-size and screen-grab requests either from the desktop toolkit's module or from
 * one process-wide scripted screen. UseScripted and UseReal each reset that screen to its
 * defaults, and only UseScripted leaves it active. Script then sets what it shows. ScreenSize and
 * Take check the active flag on every call.
 */
#include "platform/desktop/ScreenGrab.h"

#include <algorithm>

#include "platform/desktop/ToolkitModule.h"
#include "platform/system/DesktopModules.h"

namespace platform {

namespace {

struct ScriptedScreen {
    bool active = false;
    PicturePtr picture;
    int width = 1280;
    int height = 1024;
};

ScriptedScreen& Scripted() {
    // Allocated once and never deleted, so no destructor runs for it at exit.
    static auto* screen = new ScriptedScreen();
    return *screen;
}

}  // namespace

void ScreenGrab::UseScripted() {
    // Resetting drops any scripted picture and restores 1280x1024 before switching the scripted
    // screen on.
    Scripted() = ScriptedScreen();
    Scripted().active = true;
}

void ScreenGrab::UseReal() {
    Scripted() = ScriptedScreen();
}

void ScreenGrab::Script(PicturePtr screen, int width, int height) {
    ScriptedScreen& scripted = Scripted();
    scripted.picture = std::move(screen);
    // A picture's own size overrides the given one. With nullptr the given size stands, so
    // ScreenSize succeeds while Take fails.
    scripted.width = scripted.picture ? scripted.picture->Width() : width;
    scripted.height = scripted.picture ? scripted.picture->Height() : height;
}

bool ScreenGrab::ScreenSize(int* width, int* height) {
    const ScriptedScreen& scripted = Scripted();
    if (!scripted.active) {
        const ToolkitModule* toolkit = DesktopModules::Toolkit();
        return toolkit != nullptr && toolkit->screenSize(width, height);
    }
    *width = scripted.width;
    *height = scripted.height;
    return true;
}

bool ScreenGrab::Take(Picture& into) {
    const ScriptedScreen& scripted = Scripted();
    if (!scripted.active) {
        const ToolkitModule* toolkit = DesktopModules::Toolkit();
        return toolkit != nullptr &&
               toolkit->grabScreen(into.Pixels(), into.Width(), into.Height());
    }
    if (!scripted.picture) {
        return false;
    }
    // Only the overlap is copied. Into 800x600 from 1280x1024 that is the top-left 800x600, and
    // pixels of `into` beyond a smaller picture keep their values.
    const int width = std::min(into.Width(), scripted.picture->Width());
    const int height = std::min(into.Height(), scripted.picture->Height());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            into.SetPixel(x, y, scripted.picture->Pixel(x, y));
        }
    }
    return true;
}

}  // namespace platform
