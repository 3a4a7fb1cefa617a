/*
 * Keeps one installed BackendChoice and switches every platform facility to match it. Install
 * records the choice, then sets in turn the clock, the audio device, message boxes, system windows
 * with screen grabs, localizations, the web launcher, the display, the debug log, the file
 * settings, the picture memory limit and signal handling. BackendGuard copies the installed choice
 * before installing its own and reinstalls that copy when it is destroyed, so nested guards must
 * end in the reverse order of their making.
 */
#include "platform/Backends.h"

#include "platform/audio/AudioDevice.h"
#include "platform/base/Clock.h"
#include "platform/base/Localize.h"
#include "platform/base/RuntimeException.h"
#include "platform/base/Termination.h"
#include "platform/desktop/Alert.h"
#include "platform/desktop/ScreenGrab.h"
#include "platform/desktop/SystemWindow.h"
#include "platform/graphics/Picture.h"
#include "platform/system/DebugLog.h"
#include "platform/system/FolderItem.h"
#include "platform/system/Launcher.h"
#include "platform/video/DisplayCapture.h"

namespace platform {

namespace {

BackendChoice& Current() {
    // Made on first use, so Installed answers Real() even before any Install; only Install
    // switches the facilities themselves.
    static BackendChoice choice = BackendChoice::Real();
    return choice;
}

}  // namespace

BackendChoice BackendChoice::Real() {
    BackendChoice choice;
    // Every other field keeps its default: the sound card, SDL boxes and the real clock.
    choice.quitOnSignals = true;
    return choice;
}

BackendChoice BackendChoice::Headless() {
    BackendChoice choice;
    choice.headlessWindow = true;
    choice.audio = MakeSilentBackend();
    choice.scriptedAlerts = true;
    choice.echoAlerts = true;
    choice.scriptedSystemWindows = true;
    choice.echoSystemWindows = true;
    choice.recordedUrls = true;
    choice.echoUrls = true;
    choice.scriptedDisplay = true;
    // Smaller than the default 1280 x 1024.
    choice.scriptedScreenWidth = 800;
    choice.scriptedScreenHeight = 600;
    choice.quitOnSignals = true;
    return choice;
}

// Unlike Headless, nothing is echoed, audio stays nullptr and signals are not caught.
BackendChoice BackendChoice::Test() {
    BackendChoice choice;
    choice.headlessWindow = true;
    choice.virtualClock = true;
    choice.scriptedAlerts = true;
    choice.scriptedSystemWindows = true;
    choice.recordedUrls = true;
    choice.scriptedDisplay = true;
    choice.recordedDebugLog = true;
    return choice;
}

void Backends::Install(const BackendChoice& choice) {
    Current() = choice;
    if (choice.virtualClock) {
        Clock::UseVirtual(choice.clockStart);
    } else {
        Clock::UseReal();
    }
    AudioDevice::Install(choice.audio);
    if (choice.scriptedAlerts) {
        Alert::UseScripted(choice.echoAlerts);
    } else {
        Alert::UseReal();
    }
    // The screen's pictures come from where the system windows are shown.
    if (choice.scriptedSystemWindows) {
        SystemWindow::UseScripted(choice.echoSystemWindows);
        ScreenGrab::UseScripted();
    } else {
        SystemWindow::UseToolkit();
        ScreenGrab::UseReal();
    }
    Localizations::Clear();
    if (choice.recordedUrls) {
        Launcher::UseRecording(choice.echoUrls);
    } else {
        Launcher::UseReal();
    }
    if (choice.scriptedDisplay) {
        ScriptedDisplayCapture& display = DisplayCapture::UseScripted();
        display.screenWidth = choice.scriptedScreenWidth;
        display.screenHeight = choice.scriptedScreenHeight;
    } else {
        DisplayCapture::UseReal();
    }
    if (choice.recordedDebugLog) {
        DebugLog::StartRecording();
    } else {
        DebugLog::StopRecording();
    }
    FolderItem::UseExecutable(choice.executable);
    // These file hooks are reset to fixed values on every install, not taken from the choice.
    FolderItem::FailWritesWith(0);
    FolderItem::SaveWithoutExchange(false);
    FolderItem::WhileSaving(nullptr);
    Picture::LimitMemory(choice.pictureMemoryLimit);
    Termination::Catch(choice.quitOnSignals);
}

const BackendChoice& Backends::Installed() {
    return Current();
}

// previous_ is copied before Install overwrites Current(); a reference here would later hold the
// guard's own choice.
BackendGuard::BackendGuard(const BackendChoice& choice) : previous_(Backends::Installed()) {
    Backends::Install(choice);
}

BackendGuard::~BackendGuard() {
    Backends::Install(previous_);
}

ScriptedDisplayCapture& BackendGuard::Display() {
    ScriptedDisplayCapture* display = DisplayCapture::Scripted();
    // A choice without scriptedDisplay leaves no scripted capture, and this throws instead of
    // returning null.
    if (display == nullptr) {
        throw NilObjectException("the back ends have no scripted display");
    }
    return *display;
}

}  // namespace platform
