#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/Alert.h"

// The desktop's toolkit (GTK 3) inside the platform: message boxes and
// ordinary windows. It starts on first need and, once up, the event loop
// pumps it. Nothing here names a GTK type; only the platform includes this.
namespace platform {

class SystemWindow;
class SystemWindowBackend;
class Window;

namespace gtk_desktop {

// Starts the toolkit on the default display, once; True when it is up.
// False for good where it cannot open a display.
bool Start();
bool IsUp();

// Runs the toolkit's pending events, and tells the main window about focus
// changes of our own windows. Called by the event loop.
void Pump();
// Whether one of our toolkit windows is open (the loop then wakes often
// enough to serve it).
bool HasOpenWindows();

// Whether the keyboard focus is on one of our toolkit windows. The main
// window asks it when it loses the focus where it cannot follow the focus
// itself (no X display): the application stays active while one of its
// own windows has the focus.
bool OwnWindowHasFocus();
// The window system's ids (X windows) of our toolkit windows on the screen.
std::vector<unsigned long> OwnWindowIds();

// A message box of the toolkit, in front of parent's window when given;
// False when the toolkit is not up. pressed gets the number of the button
// pressed (closing the box presses the cancel button, or the default one
// when there is none).
bool ShowAlert(const Alert::Shown& box, const SystemWindow* parent, int* pressed);

// The desktop's alert sound; False when the toolkit is not up.
bool Beep();

// The size of the default screen (screen 0); False when the toolkit is not
// up.
bool ScreenSize(int* width, int* height);
// Copies the default screen into the pixels (0x00RRGGBB, width x height,
// row after row) from its top-left corner, in one grab of the root window;
// False when the toolkit is not up or the display refuses to give its pixels
// (as Wayland does).
bool GrabScreen(uint32_t* pixels, int width, int height);

// A toolkit window for a system window; nullptr when the toolkit is not up.
std::unique_ptr<SystemWindowBackend> MakeWindowBackend(SystemWindow& window);

}  // namespace gtk_desktop
}  // namespace platform
