#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/EventLoop.h"
#include "platform/video/Window.h"

// The application object: starts the game, owns the event loop, makes the
// main window (on the installed back ends, see platform::Backends) and is
// where every error that no code handled ends up.
class App {
public:
    struct Options {
        // The developer trace: one line on standard error at every change of
        // what the screen shows and at the first frame (SORTOMATICA_TRACE).
        bool trace = false;
        // Runs this many frames, one tick (1/60 s) of the virtual clock
        // each, then ends with exit code 0; 0 runs until the program quits.
        int64_t ticks = 0;
    };

    // The registered application object; Create must have run.
    static App& Get();
    static bool Exists();
    static App& Create(const Options& options);
    // Drops the application and its main window.
    static void Destroy();

    // The program entry: install the back ends, make the application, open
    // it and run the event loop until the application quits. Returns the
    // process's exit code.
    //   --headless      no display, no sound: until SIGTERM, SIGINT or SIGHUP
    //   --ticks N       with --headless: N frames on the virtual clock
    //   --help          the options and the environment variables; 0
    //   --version       the version and the build number; 0
    // Anything else prints the usage on standard error and gives 2.
    // Where the installed game keeps its data and its modules, as the build
    // sets them from its install folders.
    struct Installed {
        // Relative to the program's folder, where the program looks: the
        // data (nullptr: the default, ../share/sortomatica) and the modules
        // (see DesktopModules).
        const char* data = nullptr;
        const char* modules = nullptr;
        // The Resources folder and the modules' folder as --help (and so the
        // manual page) names them: under the install prefix, "<prefix>/...",
        // or where the build put them for good. nullptr: not named.
        const char* resourcesNamed = nullptr;
        const char* modulesNamed = nullptr;
    };
    static int Main(int argc, char** argv, const Installed& installed);
    static int Main(int argc, char** argv) { return Main(argc, argv, Installed()); }

    // What the command line asks for, read as Main reads it.
    struct CommandLine {
        enum class Action { Run, Help, Version, Refuse };
        Action action = Action::Run;
        bool headless = false;
        Options options;
        // Why the command line is refused (Refuse), as standard error says it.
        std::string problem;
    };
    static CommandLine ReadCommandLine(const std::vector<std::string>& arguments);

    bool useOldRenderer = false;

    // The build's version facts: the short version text, its three numbers,
    // the build number and the stage (0 development, 1 alpha, 2 beta, 3 final).
    static const std::string ShortVersion;
    static const int32_t MajorVersion;
    static const int32_t MinorVersion;
    static const int32_t BugVersion;
    static const int32_t NonReleaseVersion;
    static const int32_t StageCode;

    // Going to the back and coming to the front.
    // The program itself put the window away when it went to the back.
    bool iMinimizedIt = false;
    // The program released the captured display on going to the back and
    // captures it again on coming to the front.
    bool iResizedTheScreen = false;
    bool deactivating = false;
    // A deactivation arrived during performActivation; done after it.
    bool deactivationRequest = false;
    bool activating = false;
    // An activation arrived during performDeactivation; done after it.
    bool activationRequest = false;
    // 1 in front, 0 in the back.
    int32_t ActivatedStatus = 0;

    // Raised once when the event loop starts.
    void Open();
    // Every error that no code caught. True: handled, the program goes on.
    bool UnhandledException(std::exception_ptr error);
    // The application came to the front / went to the back.
    void Event_Activate();
    void Event_Deactivate();
    // Coming to the front: undoes what going to the back did.
    void performActivation();
    // Going to the back: gives the display back, puts the window away,
    // stops the frame loop and pauses the music.
    void performDeactivation();

    // Runs the event loop until the application quits (or for the frames
    // the options count); the exit code.
    int Run();
    // Writes one line of the developer trace, when it is on.
    void Trace(const std::string& line) const;
    // Whether the developer trace is on (SORTOMATICA_TRACE).
    bool Tracing() const { return options_.trace; }
    void Quit(int exitCode = 0);
    void MainWindowClosed();

    platform::EventLoop& Loop() { return loop_; }
    // The main window's platform window, or nullptr before it exists.
    platform::Window* GetWindow();
    // Makes the platform window for the main window, by the installed back end.
    std::unique_ptr<platform::Window> MakePlatformWindow(int width, int height);

private:
    explicit App(const Options& options);
    // The counted run: a tick of the virtual clock, then a turn, N times.
    void RunTicks();

    Options options_;
    platform::EventLoop loop_;
    bool quitWhenLastWindowCloses_ = false;
};
