#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Full screen for the game: makes the main display 800 x 600 and lets the
// main window cover it, either by capturing the display in a mode of that
// size, or, when the display already has it, by a pseudo capture that
// changes no mode. The main window hears of it through screenResized and
// covers the screen or goes back to its place.
class ScreenResizer {
public:
    // Declared for the display's earlier mode; nothing sets or reads them.
    int32_t PreviousWidth = 0;
    int32_t previousDepth = 0;
    int32_t previousHeight = 0;
    // A mode chosen by captureScreen holds (a real capture).
    bool capturedScreens = false;
    // The last captureScreen or releaseScreen reported an error.
    bool Error = false;
    std::string ErrorMessage;
    // Full screen holds without a mode change: the display had the size.
    bool pSuedoCaptured = false;
    // A real capture or release fades the display to black and back; not
    // while the window follows the desktop's own switch, made already.
    bool fades = true;

    // Events, handled by the owner; an unhandled one is skipped.
    // screenResized(width, height, fullScreen): full screen began or ended.
    std::function<void(int32_t, int32_t, bool)> screenResized;
    // ErrorOccured(message): an operation reported an error.
    std::function<void(const std::string&)> ErrorOccured;

    // Full screen at width x height, by a pseudo or a real capture. True
    // when full screen holds afterwards.
    virtual bool captureScreen(int32_t width, int32_t height);
    // Ends a pseudo capture, or releases a real one.
    virtual void releaseScreen();
    // Changes the primary display's mode through the Windows display
    // settings. There are none here: it always reports
    // "eNumDisplaySettings Error: " and answers False.
    virtual bool SetScreenResolution(int32_t width, int32_t height, int32_t depth);

    void resetError();
    void ErrorHappened(const std::string& message);
    // The published name of a Windows display-change result code.
    static std::string retValAsString(int32_t code);

    virtual ~ScreenResizer() = default;

private:
    // One of the display's fades, where the resizer fades.
    void fadeDisplay(void (*fade)(int ticks)) const;
    void RaiseScreenResized(int32_t width, int32_t height, bool fullScreen);
};
