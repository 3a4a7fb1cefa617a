#pragma once

#include <string>
#include <vector>

namespace platform {

// Modal message boxes with one to three buttons and an optional detail text.
// The real back end is SDL's message box (standard error when no display
// can show one); tests and headless runs stand on a scripted back end that
// records every box and answers with queued button numbers, else the
// default button (see Backends).
class Alert {
public:
    struct Shown {
        std::string message;
        std::string detail;
        std::vector<std::string> buttons;
    };

    // Shows the box and returns the number (from 0) of the button pressed;
    // the last button ("OK" alone by default) is the default one.
    static int Show(const std::string& message, const std::string& detail = "",
                    const std::vector<std::string>& buttons = {"OK"});

    static bool IsScripted();
    static void QueueAnswer(int button);
    static const std::vector<Shown>& History();
    static void ClearHistory();

private:
    friend class Backends;
    // echo: each box's texts also go to standard error.
    static void UseScripted(bool echo);
    static void UseReal();
};

}  // namespace platform
