#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace platform {

class AudioBackend;
struct ScriptedDisplayCapture;

// The back ends one run stands on: a real desktop, a headless run without a
// display (`sortomatica --headless`), or a test's scripted stand-ins.
struct BackendChoice {
    // Windows are made without a display: input is injected, frames kept.
    bool headlessWindow = false;
    // The clock only moves when it is advanced, starting at clockStart
    // microseconds; otherwise it is the machine's monotonic clock.
    bool virtualClock = false;
    double clockStart = 0;
    // The mixer; nullptr opens the sound card on first use (the silent
    // mixer serves when none opens).
    std::shared_ptr<AudioBackend> audio;
    // Message boxes are recorded and answered from a queue instead of shown;
    // with echoAlerts their texts also go to standard error.
    bool scriptedAlerts = false;
    bool echoAlerts = false;
    // System windows (the report sender's) are kept as models only, shown
    // nowhere, instead of as the desktop toolkit's windows; with
    // echoSystemWindows a window that is shown writes its title and texts to
    // standard error.
    bool scriptedSystemWindows = false;
    bool echoSystemWindows = false;
    // Web addresses are recorded instead of opened; with echoUrls they also
    // go to standard error.
    bool recordedUrls = false;
    bool echoUrls = false;
    // The display is a script (see ScriptedDisplayCapture) instead of SDL's,
    // with a screen of this size.
    bool scriptedDisplay = false;
    int scriptedScreenWidth = 1280;
    int scriptedScreenHeight = 1024;
    // Debug-log lines are kept in memory instead of printed.
    bool recordedDebugLog = false;
    // The program file as the resources lookup sees it; empty for the real one.
    std::string executable;
    // Pictures whose colour plane would take more bytes than this cannot be
    // made, as when memory runs out; 0 for no limit.
    size_t pictureMemoryLimit = 0;
    // SIGTERM, SIGINT and SIGHUP end the program as the player's quitting
    // does, whatever box is up (see Termination).
    bool quitOnSignals = false;

    // A player's desktop: everything real, the signals ending the program.
    static BackendChoice Real();
    // A run without a display: headless windows, the silent mixer, message
    // boxes and web addresses written to standard error, scripted system
    // windows, a display of
    // 800 x 600 that captures at once, the signals ending the program.
    static BackendChoice Headless();
    // A test: everything headless, scripted and recorded, the clock virtual.
    static BackendChoice Test();
};

// The one place that puts back ends in place. Installing starts every
// facility afresh: a new script, empty records, the clock at its start.
class Backends {
public:
    static void Install(const BackendChoice& choice);
    static const BackendChoice& Installed();
};

// A test's back ends for its lifetime: installs the choice (the test set
// unless told otherwise) and, when it goes, the back ends that were
// installed before it.
class BackendGuard {
public:
    explicit BackendGuard(const BackendChoice& choice = BackendChoice::Test());
    ~BackendGuard();
    BackendGuard(const BackendGuard&) = delete;
    BackendGuard& operator=(const BackendGuard&) = delete;

    // The scripted display (the choice must have one).
    ScriptedDisplayCapture& Display();

private:
    BackendChoice previous_;
};

}  // namespace platform
