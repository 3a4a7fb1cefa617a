#pragma once

// What the toolkit's files of the platform share; GTK types stay in here.
#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "platform/desktop/GtkDesktop.h"
#include "platform/desktop/SystemWindow.h"
#include "platform/desktop/ToolkitModule.h"

namespace platform::gtk_desktop {

// The program that loaded the toolkit: its state and its system windows
// are reached through here, never by name.
const ToolkitProgram& Program();

// Makes a toplevel one of ours: it takes the keyboard focus as soon as it
// is on the screen (also where no window manager gives it), its focus
// changes reach the main window (see Pump), and owner, when given, finds it
// as the window that shows that system window.
void Track(GtkWidget* toplevel, const SystemWindow* owner = nullptr);
// Takes the toplevel off the screen and destroys it; where no window manager
// does it, the keyboard focus goes back to where it was before the toplevel
// took it.
void Dismiss(GtkWidget* toplevel);
// Takes a toplevel off the screen without destroying it, the focus handed
// back as Dismiss does.
void HideKeepingFocus(GtkWidget* toplevel);
// The toolkit window that shows a system window, or nullptr.
GtkWindow* ToplevelOf(const SystemWindow* owner);

// Runs game code from a toolkit callback: inside the event loop's guard, so
// that an error goes to the unhandled-error handler and never through the
// toolkit's own frames.
void Deliver(const std::function<void()>& action);

// A loop of the toolkit's own that runs inside the game's (a modal box, a
// pop-up menu), for as long as this object lives: a signal asking the
// program to end calls `close`, which must end that loop as the box's
// Cancel would. The screen saver may run meanwhile: the game waits for the
// player.
class ModalRun {
public:
    explicit ModalRun(std::function<void()> close);
    ~ModalRun();
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;

private:
    bool screenWasAwake_ = false;
};

// Gives a widget (and what it holds) a face and pixel size.
void SetFont(GtkWidget* widget, const FontFace& face);
// Width in pixels of a text laid out in a face.
double MeasureText(const std::string& text, const FontFace& face);

}  // namespace platform::gtk_desktop
