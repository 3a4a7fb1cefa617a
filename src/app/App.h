#pragma once

#include <exception>
#include <memory>
#include <string>

#include "platform/EventLoop.h"
#include "platform/Window.h"

// The application object: starts the game, owns the event loop and the way
// windows are made (a real SDL window, or headless for tests), and is where
// every error that no code handled ends up.
class App {
public:
    struct Options {
        bool headless = false;
    };

    // The registered application object; Create must have run.
    static App& Get();
    static bool Exists();
    static App& Create(const Options& options);
    // Drops the application and its main window (tests).
    static void Destroy();

    // The program entry: make the application, open it and run the event
    // loop until the application quits. Returns the process's exit code.
    static int Main(int argc, char** argv);

    bool useOldRenderer = false;

    // Raised once when the event loop starts.
    void Open();
    // Every error that no code caught. True: handled, the program goes on.
    bool UnhandledException(std::exception_ptr error);

    // Runs the event loop until the application quits.
    int Run();
    void Quit(int exitCode = 0);
    void MainWindowClosed();

    platform::EventLoop& Loop() { return loop_; }
    // The main window's platform window, or nullptr before it exists.
    platform::Window* GetWindow();
    // Makes the platform window for the main window, by the chosen back end.
    std::unique_ptr<platform::Window> MakePlatformWindow(int width, int height);
    bool IsHeadless() const { return options_.headless; }

private:
    explicit App(const Options& options);

    Options options_;
    platform::EventLoop loop_;
    bool quitWhenLastWindowCloses_ = false;
    int exitCode_ = 0;
};
