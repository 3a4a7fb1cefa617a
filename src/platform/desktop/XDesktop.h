#pragma once

// What the platform asks an X display about the windows on it: who holds
// the keyboard focus (to tell the game's own windows taking it from another
// program taking it), window properties and frames. Only the platform
// includes this.
#include <X11/Xlib.h>

#include <vector>

#include "platform/desktop/ManagerDialogue.h"
#include "platform/video/Window.h"

namespace platform::x_desktop {

// Who holds the keyboard focus.
enum class Holder {
    // No window in particular: none, the root, or one of the window
    // manager's own windows (the focus on its way from one window to the
    // next).
    Nobody,
    // A window of this program.
    Ours,
    // A window of another program.
    Foreign,
};

// Who holds the keyboard focus of the display. ours: the program's own
// windows; any window this process made counts as ours as well. Another
// program's window is a client window: under a window manager one that
// carries WM_STATE, without one any other top-level window.
Holder WhoHasFocus(Display* x, const std::vector<::Window>& ours);

// The window that has the keyboard focus: the focus window, or under a
// focus that follows the pointer the top-level window under the pointer;
// None when nobody in particular has it.
::Window FocusWindow(Display* x);

// The window's ancestor right below the root (a window manager's frame
// around a client window): the window itself when it is one; None for the
// root or a window that is gone.
::Window TopLevelOf(Display* x, ::Window window);

// Whether one of the two windows is the other or lies inside it.
bool Related(Display* x, ::Window a, ::Window b);

// The 32-bit items of a window's property (as Xlib hands them over, one
// long each); empty when the window has no such property.
std::vector<unsigned long> PropertyItems(Display* x, ::Window window, const char* name);

// Whether a window manager runs: the window the root names as its check
// window names itself again.
bool WindowManagerRuns(Display* x);

// Whether the running window manager says it supports the hint or state
// (an atom's name, "_NET_WM_STATE_FULLSCREEN" say) in _NET_SUPPORTED.
bool Supports(Display* x, const char* name);

// Where a window's content stands on the screen (its top-left corner) and
// its size there; false when the window is gone or not on the screen.
bool ContentOnScreen(Display* x, ::Window window, int* left, int* top, int* width, int* height);

// How far a window's content stands inside its window manager's frame on
// each side: as the manager says (_NET_FRAME_EXTENTS), else as the frame
// (the window's ancestor right below the root) lies around it; 0 without a
// frame.
using FrameSides = ManagerDialogue::Sides;
FrameSides FrameExtents(Display* x, ::Window window);
// The frame's sides as the manager says them (_NET_FRAME_EXTENTS), and only
// so; all 0 where it says nothing. A manager that says them puts a frame
// where the window asks to be moved; one that does not (i3) may put the
// window's content there instead.
FrameSides SaidFrameExtents(Display* x, ::Window window);

// Whether the window manager holds the window in full screen
// (_NET_WM_STATE_FULLSCREEN in its _NET_WM_STATE).
bool HeldInFullScreen(Display* x, ::Window window);
// Asks the window manager to put the window into full screen or take it out
// of it, as an application does (the desktop's request to change
// _NET_WM_STATE_FULLSCREEN, sent to the root window).
void AskFullScreen(Display* x, ::Window window, bool on);
// Writes the window's state as a window with no manager keeps it for the
// next one: full screen (_NET_WM_STATE holding _NET_WM_STATE_FULLSCREEN
// alone) or nothing (the property gone).
void WriteFullScreenState(Display* x, ::Window window, bool on);
// Lets the window manager give the window any size (for full screen), or
// fixes its size at width x height (its minimum and maximum size hints).
void SetSizeFixed(Display* x, ::Window window, bool fixed, int width, int height);

// What the properties the window manager sets say, read from their items
// as Xlib hands them over (no display needed):
// The widest a side of a frame is taken to be, in pixels.
constexpr int kMostFrameSide = 4096;
// The sides of a frame from _NET_FRAME_EXTENTS (left, right, top, bottom:
// 32-bit numbers), each within 0 and kMostFrameSide whatever the property
// holds; false unless it holds four.
bool FrameSidesFrom(const std::vector<unsigned long>& items, FrameSides* sides);
// Whether a list of atoms (_NET_WM_STATE, _NET_SUPPORTED) holds the atom.
bool HoldsAtom(const std::vector<unsigned long>& atoms, unsigned long atom);
// Where a window's content may lie in the screen's work area (the screen
// less the desktop's panels, _NET_WORKAREA) with its frame around it:
// inside the work area, empty (0 wide or high) where the frame leaves no
// room.
inline WindowBounds ContentArea(const WindowBounds& workArea, const FrameSides& frame) {
    return ManagerDialogue::ContentArea(workArea, frame);
}

// Asks the window manager to draw its frame and title bar around the window,
// or nothing at all (the Motif hints every manager reads).
void SetDecorated(Display* x, ::Window window, bool decorated);

// Whether the X server lets its clients draw with OpenGL straight on a
// graphics card: it offers DRI3, DRI2 or NVIDIA's own GLX. Without any of
// them OpenGL can only draw on the processor (Mesa's llvmpipe, as on Xvfb or
// over a remote connection). One request to the server; nothing of OpenGL
// is loaded.
bool OffersDirectRendering(Display* x);

// A message box that another process put up for us (SDL's own box is
// shown by a copy of the program): a window on the screen that stands over
// the parent given (WM_TRANSIENT_FOR), or without a parent one titled as
// given that no program of ours claims (_NET_WM_PID); None while there is
// none. Looked for among the window manager's clients where one runs, else
// among the top-level windows.
::Window FindBox(Display* x, ::Window parent, const char* title);
// Brings the window to the front with the keyboard focus: a window manager
// is asked as a task bar asks it (_NET_ACTIVE_WINDOW); without one the
// window is raised and given the focus itself.
void Activate(Display* x, ::Window window);

// One of the program's windows other than the main window lost the focus
// to a window not yet known. The main window takes the note and asks
// WhoHasFocus at each turn of the loop until the answer is settled.
void NoteFocusLeft();
// True once after NoteFocusLeft.
bool TakeFocusLeft();

// Keeps X errors of the requests made while it lives (windows that went
// away meanwhile) from ending the program.
class IgnoredErrors {
public:
    explicit IgnoredErrors(Display* x);
    ~IgnoredErrors();
    IgnoredErrors(const IgnoredErrors&) = delete;
    IgnoredErrors& operator=(const IgnoredErrors&) = delete;

private:
    Display* x_;
    int (*previous_)(Display*, XErrorEvent*);
};

}  // namespace platform::x_desktop
