/*
 * Runs the game from the command line to its exit code. Main reads the arguments, answers help,
 * version or a refusal at once, checks for a display, installs the back ends and creates the one
 * App held in gApp. It then runs it, and afterwards closes the report senders and transfers and
 * destroys it. Run calls Open, which fills the shared names of SharedGameFunctions and
 * ErrorReporter and creates the main window, then either steps a virtual clock a given number of
 * frames or runs the loop. Activation and deactivation events change shared window, frame-task and
 * music state, so flags keep them one at a time and queue an event that arrives during the other.
 */
#include "app/App.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/GameIcon.h"
#include "app/MenuBar1.h"
#include "app/TheMainWindow.h"
#include "audio/MusicPlayerInterface.h"
#include "diagnostics/BuildSettings.h"
#include "diagnostics/ErrorReporter.h"
#include "diagnostics/MachineInformation.h"
#include "platform/Backends.h"
#include "platform/base/Clock.h"
#include "platform/desktop/Alert.h"
#include "platform/graphics/ImageFile.h"
#include "platform/net/HttpSocket.h"
#include "platform/system/DebugLog.h"
#include "platform/system/DesktopModules.h"
#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"

// The version facts come from the build (BuildSettings).
const std::string App::ShortVersion = BuildSettings::Version();
const int32_t App::MajorVersion = BuildSettings::VersionMajor();
const int32_t App::MinorVersion = BuildSettings::VersionMinor();
const int32_t App::BugVersion = BuildSettings::VersionPatch();
const int32_t App::NonReleaseVersion = BuildSettings::BuildNumber();
const int32_t App::StageCode = BuildSettings::StageCode();

namespace {
App* gApp = nullptr;  // dropped by hand only, as the main window
}

// The loop is made current first. Exceptions it does not handle go to UnhandledException, and a
// failed frame task is passed to the main window only while one exists.
App::App(const Options& options) : options_(options) {
    loop_.MakeCurrent();
    loop_.SetUnhandledExceptionHandler(
        [this](std::exception_ptr error) { UnhandledException(error); });
    loop_.SetFrameTaskFailedHandler([] {
        if (TheMainWindow::Exists()) {
            TheMainWindow::Get().FrameLoopFailed();
        }
    });
}

// Dereferences gApp as it is, so callers must know an App exists (see Exists).
App& App::Get() {
    return *gApp;
}

bool App::Exists() {
    return gApp != nullptr;
}

// The main window goes before the old App is deleted, so at most one App exists at a time and the
// new one starts without a window.
App& App::Create(const Options& options) {
    TheMainWindow::Destroy();
    delete gApp;
    gApp = new App(options);
    return *gApp;
}

// Same order as Create; gApp ends null, so Exists is false afterwards.
void App::Destroy() {
    TheMainWindow::Destroy();
    delete gApp;
    gApp = nullptr;
}

// Reads the machine's facts with error logging turned off, then names the game for message boxes
// and error reports before the main window is made.
void App::Open() {
    ErrorReporter::LoggingDisabled = true;
    MachineInformation machine;
    machine.Constructor();

    SharedGameFunctions::ApplicationName = "Sortomatica";
    platform::Alert::SetApplicationName(SharedGameFunctions::ApplicationName);
    // The trace names each message box as it comes up, with its text on
    // one line.
    if (options_.trace) {
        // The hook is installed only when tracing, so without a trace no box is reported.
        platform::Alert::WhenShown([this](const platform::Alert::Shown& box) {
            std::string text = box.message + " " + box.detail;
            std::replace_if(
                text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
            Trace("message box " + text);
        });
    }
    SharedGameFunctions::SetApplicationPublisher("Pellworks");
    SharedGameFunctions::SupportEmailAddress = BuildSettings::SupportEmail();
    SharedGameFunctions::SupportPageURL = BuildSettings::SupportPage();
    ErrorReporter::AppName = "Sortomatica";
    ErrorReporter::AppPublisher = "Pellworks";
    ErrorReporter::eMailAddress = BuildSettings::SupportEmail();
    // The mail server is always addressed on port 25.
    ErrorReporter::MailServer = std::string(BuildSettings::MailServer()) + ":25";
    ErrorReporter::AppVersion = {ShortVersion, MajorVersion,      MinorVersion,
                                 BugVersion,   NonReleaseVersion, StageCode};

    ErrorReporter::Add("App", "Open", "showing main window");
    TheMainWindow::Create();
    // Set only once the window exists, so a window closed during creation does not end the loop
    // through MainWindowClosed.
    quitWhenLastWindowCloses_ = true;
    ErrorReporter::Remove("App", "Open");
}

// Full screen is dropped before the error is handled, so the player sees it in a window; the
// profile remembers that it is no longer full screen. Always returns true.
bool App::UnhandledException(std::exception_ptr error) {
    // The player goes on in a window after an error.
    const auto& profile = SharedGameFunctions::CurrentProfile;
    if (profile && profile->fullScreen && TheMainWindow::Exists()) {
        TheMainWindow::Get().myScreenResizer.releaseScreen();
        profile->fullScreen = false;
    }
    ErrorReporter::HandleExceptionError(error);
    return true;
}

// An activation arriving during a deactivation is only recorded; Event_Deactivate runs it once its
// deactivation has finished. A deactivation recorded during this activation runs right after it.
void App::Event_Activate() {
    if (deactivating) {
        activationRequest = true;
        return;
    }
    performActivation();
    if (deactivationRequest) {
        performDeactivation();
    }
}

// Mirror of Event_Activate: the request recorded here is run by Event_Activate after its
// activation.
void App::Event_Deactivate() {
    if (activating) {
        deactivationRequest = true;
        ErrorReporter::Log("DeactivationRequestLogged");
        return;
    }
    performDeactivation();
    if (activationRequest) {
        performActivation();
    }
}

// Refused when already active or while a change is under way. The window work is done only when
// the game minimised the window itself (iMinimizedIt); otherwise it just marks the App active.
// Either way the flags end cleared and ActivatedStatus is 1.
void App::performActivation() {
    if (ActivatedStatus == 1) {
        ErrorReporter::Log("Application Activation Denied because its already activated");
        return;
    }
    if (deactivating) {
        ErrorReporter::Log("Application Activation Denied because its deactivating");
        return;
    }
    if (activating) {
        ErrorReporter::Log("Application Activation Denied because its activating");
        return;
    }
    ErrorReporter::Log("Application Activated");
    activating = true;

    if (iMinimizedIt && TheMainWindow::Exists()) {
        TheMainWindow& w = TheMainWindow::Get();
        ErrorReporter::Log("AppAct: Hiding menubar and setting updatetimer");
        if (w.hidMenuBar) {
            w.MenuBarVisible = false;
        }
        // The first frame back does not count the time spent in the back.
        w.LastTimerUpdate = platform::Clock::Microseconds();

        ErrorReporter::Log("AppAct: Begining the Thread");
        if (w.iStoppedThread) {
            // Starting runs the loop from its first step; it never makes a
            // second loop.
            if (!loop_.FrameTaskRunning()) {
                loop_.StartFrameTask(&w);
            }
            // A second attempt is made when the first start left no task running. If the first
            // start succeeds, iStoppedThread becomes false; if both fail, it stays true.
            if (!loop_.FrameTaskRunning()) {
                w.iStoppedThread = true;
                loop_.StartFrameTask(&w);
            } else {
                w.iStoppedThread = false;
            }
        }

        ErrorReporter::Log("AppAct: Restoring Window");
        w.PlatformWindow().Restore();
        w.PlatformWindow().Show();

        ErrorReporter::Log("AppAct: Resuming Music");
        const GameHandlerPtr h = w.Currenthandler;
        // Resumes only music that was playing when the game was deactivated, as musicStatus was
        // saved then.
        if (h && h->MusicPlayer && w.musicStatus == MusicPlayerInterface::MusicStatusPlaying) {
            h->MusicPlayer->Resume();
        }

        ErrorReporter::Log(std::string("AppAct: Resizing the screen; iResizedTheScreen=") +
            (iResizedTheScreen ? "True" : "False"));
        // captureScreen reports success, so iResizedTheScreen stays true only when taking the
        // screen back failed.
        if (iResizedTheScreen) {
            const platform::WindowBounds b = w.PlatformWindow().Bounds();
            iResizedTheScreen = !w.myScreenResizer.captureScreen(b.width, b.height);
        }
    }

    activating = false;
    activationRequest = false;
    ActivatedStatus = 1;
}

// Refused when already inactive or while a change is under way; ends with ActivatedStatus 0 and
// the flags cleared.
void App::performDeactivation() {
    if (ActivatedStatus == 0) {
        ErrorReporter::Log("Application Deactivation Denied because its not activated");
        return;
    }
    if (deactivating) {
        ErrorReporter::Log("Application Deactivation Denied because its deactivating");
        return;
    }
    if (activating) {
        ErrorReporter::Log("Application Deactivation Denied because its activating");
        return;
    }
    ErrorReporter::Log("Application Deactivated");
    deactivating = true;

    // The player minimised the window: iMinimizedIt is cleared, so the next activation leaves the
    // window, frame task and music as they are.
    if (TheMainWindow::Exists() && TheMainWindow::Get().isMinimized) {
        iMinimizedIt = false;
    } else if (TheMainWindow::Exists()) {
        TheMainWindow& w = TheMainWindow::Get();
        ErrorReporter::Log("AppDeact: Resizing Screen");
        // The screen is released only from full screen and only once. iResizedTheScreen then
        // records whether the release worked, telling activation to capture the screen again at
        // the window's size.
        if (!iResizedTheScreen && w.PlatformWindow().IsFullScreen()) {
            w.PlatformWindow().Show();
            w.myScreenResizer.releaseScreen();
            iResizedTheScreen = !w.myScreenResizer.Error;
        } else {
            iResizedTheScreen = false;
        }

        // Minimised rather than hidden: a hidden window has no taskbar entry
        // and the player could not bring the game back.
        ErrorReporter::Log("AppDeact: Minimizing Window");
        iMinimizedIt = true;
        w.PlatformWindow().Minimize();

        ErrorReporter::Log("AppDeact: Killing Thread");
        // iStoppedThread tells performActivation to start the frame task again.
        loop_.KillFrameTask();
        w.iStoppedThread = true;

        ErrorReporter::Log("AppDeact: Pausing Music");
        const GameHandlerPtr h = w.Currenthandler;
        if (h && h->MusicPlayer) {
            // The status is saved before pausing, since the pause would change what Resume is
            // later conditioned on.
            w.musicStatus = h->MusicPlayer->Status;
            if (w.musicStatus == MusicPlayerInterface::MusicStatusPlaying) {
                h->MusicPlayer->Pause();
            }
        }
    }

    deactivating = false;
    deactivationRequest = false;
    ActivatedStatus = 0;
}

// Open runs under the loop's guard. The exit code is the loop's, except that a start that left no
// window, without a quit being asked, gives 1.
int App::Run() {
    loop_.Guard([this] { Open(); });
    if (!TheMainWindow::Exists()) {
        // Ended while it started (a signal, or missing resources), or failed.
        return loop_.QuitRequested() ? loop_.ExitCode() : 1;
    }
    if (options_.ticks > 0) {
        RunTicks();
    } else {
        loop_.Run();
    }
    return loop_.ExitCode();
}

void App::RunTicks() {
    // Each tick moves the virtual clock one 60 Hz frame (1e6 / 60 ≈ 16667 µs) and runs one step of
    // the loop, so --ticks 120 is two seconds of game time. It stops early once a quit is
    // requested.
    for (int64_t tick = 0; tick < options_.ticks && !loop_.QuitRequested(); ++tick) {
        platform::Clock::Advance(1e6 / 60.0);
        loop_.RunOnce();
    }
}

void App::Trace(const std::string& line) const {
    if (options_.trace) {
        platform::DebugLog::Print("sortomatica trace: " + line);
        // Standard error is flushed after each line.
        std::fflush(stderr);
    }
}

void App::Quit(int exitCode) {
    loop_.Quit(exitCode);
}

void App::MainWindowClosed() {
    if (quitWhenLastWindowCloses_) {
        // Quits with the exit code already set, and only after Open has finished.
        Quit(loop_.ExitCode());
    }
}

platform::Window* App::GetWindow() {
    // Null while there is no main window.
    return TheMainWindow::Exists() ? &TheMainWindow::Get().PlatformWindow() : nullptr;
}

namespace {

// True when the environment names a display a window can be opened on.
bool HasGraphicalDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        // An empty value counts as unset.
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

// Says why the game cannot run here; the result is the exit code.
int NoDisplay() {
    std::fprintf(stderr, "Sortomatica cannot open its window: it needs a graphical display\n");
    return 1;
}

}  // namespace

namespace {

// The main window's name on the desktop: its title bar and task list read it.
const char* const kWindowTitle = "Sortomatica";

// The game's icon; null when it cannot be read.
platform::PicturePtr Icon() {
    // The embedded PNG bytes are read again on each call.
    return platform::ImageFile::ReadBytes(std::string(GameIcon::PngBytes()));
}

// Gives the window its name and the game's icon.
void Dress(platform::Window& window) {
    window.SetTitle(kWindowTitle);
    if (const platform::PicturePtr icon = Icon()) {
        window.SetIcon(*icon);
    }
}

}  // namespace

// Never returns null. A headless back end gives a headless window named the same way; otherwise
// SDL opens one with title and icon (a null icon when it cannot be read). Failing that, the
// process exits with code 1.
std::unique_ptr<platform::Window> App::MakePlatformWindow(int width, int height) {
    if (platform::Backends::Installed().headlessWindow) {
        auto window = platform::Window::CreateHeadless(width, height);
        Dress(*window);
        return window;
    }
    std::string error;
    // The window is shown with its name and icon from the start.
    const platform::PicturePtr icon = Icon();
    auto window = platform::Window::CreateSdl(kWindowTitle, width, height, &error,
                                              platform::Window::PresentPath::Automatic, icon.get());
    if (!window) {
        std::fprintf(stderr, "Sortomatica cannot open its window: %s\n", error.c_str());
        std::fprintf(stderr, "It needs a graphical display (X11 or Wayland).\n");
        std::exit(1);
    }
    if (platform::Window::SdlShowsNothing()) {
        // SDL fell back to a driver that draws for nobody: a game nobody
        // sees would only burn the processor.
        window.reset();
        std::exit(NoDisplay());
    }
    return window;
}

namespace {

// Printed at the head of the help and after every refused command line.
const char* const kUsage = "usage: sortomatica [--headless [--ticks N]] [--help] [--version]\n";

// What `sortomatica --help` prints: the options, the environment variables
// the game reads, the files it keeps (then the installed folders it reads,
// see InstalledFolders) and the signals it answers. The manual page is
// written from it at build time, and the README's "Where files live" must
// name the same files (a test holds them together).
const char* const kHelp =
    "Sortomatica: run a recycling plant. Sort, wash, compact and load the garbage.\n"
    "\n"
    "Options:\n"
    "  --headless     run without a window or sound until SIGTERM, SIGINT or SIGHUP\n"
    "  --ticks N      with --headless: run N frames on a virtual clock, then end\n"
    "  --help         print this help and end\n"
    "  --version      print the version and the build number and end\n"
    "\n"
    "Environment:\n"
    "  SORTOMATICA_TRACE=1        a line on standard error whenever the screen\n"
    "                             shows something new; =manager also one for\n"
    "                             each event of the window's dialogue with the\n"
    "                             window manager\n"
    "  SORTOMATICA_DAY=L-D        start location L (1-5) on day D (1-10) after the\n"
    "                             logos; E-L: the endless game at location L\n"
    "  SORTOMATICA_RESOURCES=DIR  take the game's Resources folder from DIR\n"
    "  XDG_CONFIG_HOME            where the preferences live (~/.config when unset)\n"
    "  XDG_STATE_HOME             where the crash reports are kept\n"
    "                             (~/.local/state when unset)\n"
    "  TMPDIR                     where the private temporary folder with the\n"
    "                             debug log is made (/tmp when unset)\n"
    "  DBUS_SESSION_BUS_ADDRESS   the session bus of the player's own music\n"
    "                             program ($XDG_RUNTIME_DIR/bus when unset)\n"
    "  CURL_CA_BUNDLE             a file of certificate authorities that crash\n"
    "                             reports are sent under (else SSL_CERT_FILE,\n"
    "                             else the system's)\n"
    "  SSL_CERT_FILE              the same, where CURL_CA_BUNDLE is unset\n"
    "\n"
    "Files:\n"
    "  $XDG_CONFIG_HOME/Pellworks/garbageGame.xml\n"
    "                             the profiles, awards and high scores\n"
    "                             (~/.config/Pellworks/garbageGame.xml when\n"
    "                             XDG_CONFIG_HOME is unset); one the game cannot\n"
    "                             read, or no plain file, is kept beside it as\n"
    "                             garbageGame.xml.bad (then .bad-2, .bad-3, ...)\n"
    "  $XDG_CONFIG_HOME/Dunhollow/ErrorReporter.prefs\n"
    "                             the report sender's name, e-mail address,\n"
    "                             window size and installation identifier; one\n"
    "                             that is no file of its own is kept aside the\n"
    "                             same way (ErrorReporter.prefs.bad)\n"
    "  $XDG_STATE_HOME/sortomatica/\n"
    "                             the crash reports\n"
    "                             (~/.local/state/sortomatica/ when\n"
    "                             XDG_STATE_HOME is unset)\n"
    "  $TMPDIR/sortomatica-<uid>/sortomatica.log\n"
    "                             the debug log, in the game's private temporary\n"
    "                             folder (/tmp/sortomatica-<uid> when TMPDIR is\n"
    "                             unset)\n";

// The help's end, after the installed folders.
const char* const kHelpSignals =
    "\n"
    "Signals:\n"
    "  SIGTERM, SIGINT, SIGHUP    end the game as quitting does (exit code 0),\n"
    "                             whatever box is up\n";

// The help's items of the installed folders the game reads, each named as
// the build installs it.
std::string InstalledFolders(const App::Installed& installed) {
    const struct {
        const char* named;
        const char* description;
    } folders[] = {
        {installed.resourcesNamed,
         "                             the game's pictures, sounds, music and fonts,\n"
         "                             found from the program's own folder (another\n"
         "                             with SORTOMATICA_RESOURCES)\n"},
        {installed.modulesNamed,
         "                             the modules the game loads when it first needs\n"
         "                             them (toolkit.so, fonts.so, http.so, sound.so),\n"
         "                             found from the program's own folder alone\n"},
    };
    std::string items;
    // Folders whose name is null are left out, so the help lists only what the build installs,
    // resources first.
    for (const auto& folder : folders) {
        if (folder.named != nullptr) {
            items += std::string("  ") + folder.named + "\n" + folder.description;
        }
    }
    return items;
}

// The exit code of an answer printed on standard output: 0 once it is all
// written, 1 (said on standard error) when it could not be, as on a full disk.
int Written() {
    // fflush pushes out what printf buffered, and ferror also catches an earlier write that
    // failed. When errno is 0 the message uses EIO's text.
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) {
        return 0;
    }
    const int error = errno;
    std::fprintf(stderr, "sortomatica: cannot write to standard output: %s\n",
                 std::strerror(error != 0 ? error : EIO));
    return 1;
}

int UsageError(const std::string& problem) {
    // The argument is the user's, but a terminal must not act on it.
    platform::DebugLog::Print("sortomatica: " + problem);
    std::fputs(kUsage, stderr);
    // Exit code 2 keeps a refused command line apart from the 1 of a failed run.
    return 2;
}

}  // namespace

// Takes the arguments without the program's name. Options are read in order: the first --help or
// --version ends the reading, unless an unknown option or a bad --ticks comes before it. For
// example {"--headless", "--ticks", "120"} gives Run, headless, with 120 ticks. A repeated --ticks
// keeps the last count.
App::CommandLine App::ReadCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    const auto refuse = [&line](const std::string& problem) {
        line.action = CommandLine::Action::Refuse;
        line.problem = problem;
        return line;
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (argument == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        }
        if (argument == "--headless") {
            line.headless = true;
        } else if (argument == "--ticks") {
            // A missing count reads as empty and is refused. strtoll leaves end short of the
            // string's end on "12x", and gives values below 1 for "0" or "-3", so both are refused
            // too.
            const std::string count = i + 1 < arguments.size() ? arguments[++i] : "";
            char* end = nullptr;
            const long long n = std::strtoll(count.c_str(), &end, 10);
            if (count.empty() || *end != '\0' || n < 1) {
                return refuse("--ticks wants a number of frames, 1 or more");
            }
            line.options.ticks = n;
        } else {
            return refuse("unknown option " + argument);
        }
    }
    // Checked after the loop, so "--ticks 5 --headless" is accepted like the other order.
    if (line.options.ticks > 0 && !line.headless) {
        return refuse("--ticks counts frames of a headless run only");
    }
    return line;
}

int App::Main(int argc, char** argv, const Installed& installed) {
    // Skips argv[0] when there is one. With argc 0 (or negative, clamped to 0) the vector is empty
    // and the game runs with defaults.
    const CommandLine line = ReadCommandLine(
        std::vector<std::string>(argv + std::min(argc, 1), argv + std::max(argc, 0)));
    switch (line.action) {
        case CommandLine::Action::Help:
            std::printf("%s\n%s%s%s", kUsage, kHelp, InstalledFolders(installed).c_str(),
                        kHelpSignals);
            return Written();
        case CommandLine::Action::Version:
            std::printf("Sortomatica %s (build %d)\n", ShortVersion.c_str(), NonReleaseVersion);
            return Written();
        case CommandLine::Action::Refuse:
            return UsageError(line.problem);
        case CommandLine::Action::Run:
            break;
    }
    Options options = line.options;
    const bool headless = line.headless;
    // Only a windowed run needs DISPLAY or WAYLAND_DISPLAY; a headless one goes on without.
    if (!headless && !HasGraphicalDisplay()) {
        return NoDisplay();
    }
    const char* trace = std::getenv("SORTOMATICA_TRACE");
    // Tracing is on for any value but unset, empty or "0".
    options.trace = trace != nullptr && *trace != '\0' && std::string(trace) != "0";

    if (installed.data != nullptr) {
        SharedGameFunctions::SetInstalledDataFolder(installed.data);
    }
    if (installed.modules != nullptr) {
        platform::DesktopModules::SetInstalledFolder(installed.modules);
    }

    platform::BackendChoice choice =
        headless ? platform::BackendChoice::Headless() : platform::BackendChoice::Real();
    // Only a counted run uses the virtual clock, and ReadCommandLine allows a count only with
    // --headless.
    choice.virtualClock = options.ticks > 0;
    platform::Backends::Install(choice);
    App& app = Create(options);
    MenuBar1::Get();
    const int code = app.Run();
    // The application's other windows close with it, and a report still on
    // its way is given up.
    ErrorReporter::CloseReportSenders();
    platform::HttpSocket::EndTransfers();
    Destroy();
    return code;
}
