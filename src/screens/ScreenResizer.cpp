/*
 * Puts the main display into full screen at a requested size and takes it back, reporting through
 * two optional callbacks. captureScreen first checks whether the main screen already has the size;
 * if so it only announces full screen. Otherwise it starts display capture, picks a mode and fades
 * around the capture. releaseScreen undoes whichever kind of capture pSuedoCaptured or
 * capturedScreens records, so it acts only after a captureScreen that succeeded. Each call clears
 * the error state first, so Error and ErrorMessage describe only the latest call.
 */
#include "screens/ScreenResizer.h"

#include "platform/video/DisplayCapture.h"

using platform::DisplayCapture;

namespace {
constexpr int kFadeTicks = 20;
}  // namespace

bool ScreenResizer::captureScreen(int32_t width, int32_t height) {
    resetError();
    if (DisplayCapture::MainScreenWidth() == width &&
        DisplayCapture::MainScreenHeight() == height) {
        // No mode changes here: full screen is only announced, and a later releaseScreen only
        // announces the return.
        pSuedoCaptured = true;
        RaiseScreenResized(width, height, true);
        return true;
    }
    pSuedoCaptured = false;
    if (DisplayCapture::Startup(false, false) == 0) {
        // The first mode of the size, unless a later one of the size is
        // stretched: then the last such stretched one.
        bool found = false;
        platform::DisplayMode choice;
        const int32_t count = DisplayCapture::ModeCount();
        // Example: with matches at indices 2 (plain), 5 (stretched) and 7 (plain), choice ends as
        // index 5.
        for (int32_t i = 0; i < count; ++i) {
            const platform::DisplayMode mode = DisplayCapture::Mode(i);
            if (mode.Width == width && mode.Height == height) {
                if (!found || mode.Stretched) {
                    choice = mode;
                }
                found = true;
            }
        }
        if (found) {
            // The screen goes black before the mode switch and comes back after it; fadeDisplay
            // skips both fades when fades is false.
            fadeDisplay(&DisplayCapture::FadeAllToBlack);
            capturedScreens = DisplayCapture::Capture(choice);
            if (capturedScreens) {
                fadeDisplay(&DisplayCapture::FadeFromBlack);
            } else {
                fadeDisplay(&DisplayCapture::FadeAllFromBlack);
                ErrorHappened("Unable to capture screens to resize.");
            }
        }
    }
    // Also true when a capture from an earlier call still holds, which then announces full screen
    // again. When startup fails or no mode fits, nothing new is captured.
    if (capturedScreens) {
        RaiseScreenResized(width, height, true);
    }
    return capturedScreens;
}

void ScreenResizer::releaseScreen() {
    resetError();
    // A pseudo capture changed no mode, so only the return to the main screen's own size is
    // announced.
    if (pSuedoCaptured) {
        pSuedoCaptured = false;
        RaiseScreenResized(DisplayCapture::MainScreenWidth(), DisplayCapture::MainScreenHeight(),
                           false);
        return;
    }
    if (!capturedScreens) {
        return;
    }
    fadeDisplay(&DisplayCapture::FadeToBlack);
    DisplayCapture::Release();
    fadeDisplay(&DisplayCapture::FadeAllFromBlack);
    const int32_t code = DisplayCapture::ShutDown();
    // On a nonzero code capturedScreens stays set and no screenResized is raised.
    if (code != 0) {
        ErrorHappened("DOVError on Shutdown: " + std::to_string(code));
        return;
    }
    capturedScreens = false;
    RaiseScreenResized(DisplayCapture::MainScreenWidth(), DisplayCapture::MainScreenHeight(),
                       false);
}

bool ScreenResizer::SetScreenResolution(int32_t, int32_t, int32_t) {
    // The display settings it changes exist on Windows only; here the first
    // step, reading the current settings, already fails.
    ErrorHappened("eNumDisplaySettings Error: ");
    return false;
}

void ScreenResizer::resetError() {
    Error = false;
    ErrorMessage = "";
}

// The error is recorded before ErrorOccured runs, so a handler already sees Error and ErrorMessage
// set.
void ScreenResizer::ErrorHappened(const std::string& message) {
    Error = true;
    ErrorMessage = message;
    if (ErrorOccured) {
        ErrorOccured(message);
    }
}

// Any code not listed gives an empty string.
std::string ScreenResizer::retValAsString(int32_t code) {
    switch (code) {
        case 0:
            return "DISP_CHANGE_SUCCESSFUL";
        case 1:
            return "DISP_CHANGE_RESTART";
        case -1:
            return "DISP_CHANGE_FAILED";
        case -2:
            return "DISP_CHANGE_BADMODE";
        case -3:
            return "DISP_CHANGE_NOTUPDATED";
        case -4:
            return "DISP_CHANGE_BADFLAGS";
        case -5:
            return "DISP_CHANGE_BADPARAM";
        default:
            return "";
    }
}

// Runs one of DisplayCapture's fade functions for kFadeTicks, and only when fades is set.
void ScreenResizer::fadeDisplay(void (*fade)(int ticks)) const {
    if (fades) {
        fade(kFadeTicks);
    }
}

void ScreenResizer::RaiseScreenResized(int32_t width, int32_t height, bool fullScreen) {
    if (screenResized) {
        screenResized(width, height, fullScreen);
    }
}
