#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

class SystemWindow;

// The picture beside an alert's message.
enum class AlertIcon { Note, Caution, Question };

// A modal alert with its buttons in roles: the action button is the default
// one (Return), the cancel button answers Escape and closing the box, the
// alternate button stands apart from both. The cancel and alternate buttons
// are there only when they have a caption.
struct AlertRequest {
    AlertIcon icon = AlertIcon::Note;
    std::string title;
    std::string message;
    // Smaller text below the message.
    std::string detail;
    std::string actionCaption = "OK";
    std::string cancelCaption;
    std::string alternateCaption;
    // The box belongs to this window (it stays in front of it); nullptr: to
    // the whole application.
    const SystemWindow* parent = nullptr;
};

enum class AlertAnswer { Action, Cancel, Alternate };

// Modal message boxes, and the desktop's alert sound. The real back end is
// the desktop's toolkit (GTK); where it cannot open a display, SDL's message
// box; where neither can show anything, standard error. Line breaks in the
// texts may be CR (the game's own) or LF. Tests and headless runs stand on a
// scripted back end that records every box and beep and answers with queued
// button numbers, else the default button (see Backends).
class Alert {
public:
    // A box as it was shown.
    struct Shown {
        AlertIcon icon = AlertIcon::Note;
        std::string title;
        std::string message;
        std::string detail;
        // The captions in the order of their numbers: as given to Show, or
        // for Run the action, cancel and alternate buttons that are there.
        std::vector<std::string> buttons;
        int defaultButton = 0;
        // -1 when there is none.
        int cancelButton = -1;
        // The title of the window the box belonged to ("" for none).
        std::string parentTitle;
        // Beeps sounded since the box before.
        int beepsBefore = 0;
    };

    // A plain box: the message, the detail text below it, and one to three
    // buttons of which the last is the default. Returns the number (from 0)
    // of the button pressed.
    static int Show(const std::string& message, const std::string& detail = "",
                    const std::vector<std::string>& buttons = {"OK"});
    // A box with an icon, a title and buttons in roles; returns the role of
    // the button pressed.
    static AlertAnswer Run(const AlertRequest& request);
    // The desktop's alert sound.
    static void Beep();
    // The application's name, which titles every box that has no title of
    // its own ("" until it is set).
    static void SetApplicationName(const std::string& name);

    static bool IsScripted();
    // The scripted back end's answer to the next box: a button number as in
    // Shown::buttons.
    static void QueueAnswer(int button);
    static const std::vector<Shown>& History();
    static void ClearHistory();
    // Beeps sounded since the back ends were installed.
    static int Beeps();
    // Called with every box as it is shown (a scripted one before it is
    // answered, a real one just before it comes up), to look at the program
    // at that moment. Installing the back ends takes it away.
    static void WhenShown(std::function<void(const Shown&)> observer);

private:
    friend class Backends;
    // echo: each box's texts also go to standard error.
    static void UseScripted(bool echo);
    static void UseReal();
};

}  // namespace platform
