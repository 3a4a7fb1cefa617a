#pragma once

#include <memory>
#include <string>

namespace platform {
class SystemWindow;
}

// The developer console: a small ordinary window with a text field, Cancel
// and Execute, that asks for one command. Each console is a new window, so
// the field and the answer start empty every time.
class cheatWindow {
public:
    cheatWindow();
    ~cheatWindow();
    cheatWindow(const cheatWindow&) = delete;
    cheatWindow& operator=(const cheatWindow&) = delete;

    // The command handed back: the field's text once Execute was pressed.
    std::string rvalue;

    // Shows the window and waits until it closes; the command typed when
    // Execute closed it, else "". Return presses Execute; Escape and the
    // close box act as Cancel.
    std::string getCheatCode();
    // Execute: takes the field's text and closes the window.
    void PushButton1_Action();
    // Cancel: closes the window, the answer left empty.
    void PushButton2_Action();

    platform::SystemWindow& Window() { return *window_; }

private:
    std::unique_ptr<platform::SystemWindow> window_;
};
