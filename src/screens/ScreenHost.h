#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Random.h"
#include "screens/ScreenResizer.h"

class GameHandlerClass;
class customCursorObject;
class DialogHandler;
class TheGameCoreObject;
namespace platform {
class MoviePlayer;
}

// What a screen controller may ask of the window it runs in: which screen is
// current, switching to another, the long-lived dialog host, the game core,
// where the pointer was last seen, the window's size, its full-screen
// control, the program's random generator, and quitting. The main window is the one host; the
// screens reach it through their `Parent` and never include the window.
class ScreenHost {
public:
    virtual ~ScreenHost() = default;

    // The current screen controller. Some callers assign it directly: the
    // new controller is current at once, with no fade and no music hand-over.
    std::shared_ptr<GameHandlerClass> Currenthandler;
    // The long-lived dialog host: main menu, pause, upgrade shop, quit
    // confirmation, truck pages, awards and day end.
    std::shared_ptr<DialogHandler> Dialogs;
    // The game core: the plant screen and the owner of the locations.
    std::shared_ptr<TheGameCoreObject> Game;
    // The program's one random generator, made when the window opens.
    std::unique_ptr<platform::Random> rng;
    // Full-screen play: the settings and the player list take the display or
    // give it back through it at once.
    ScreenResizer myScreenResizer;
    // The plant screen's three pointers, made when the window opens: the
    // plain one, the one over something a click would take, and the one
    // while the hand holds items.
    std::shared_ptr<customCursorObject> cursorPointer;
    std::shared_ptr<customCursorObject> cursorCanGrab;
    std::shared_ptr<customCursorObject> cursorIsHolding;

    // The fixed size of the game's screen.
    static constexpr int32_t kScreenWidth = 800;
    static constexpr int32_t kScreenHeight = 600;

    // Makes newHandler current at once (immediate), or through the 1000 ms
    // cross-fade that hands the music over.
    virtual void SwitchHandler(std::shared_ptr<GameHandlerClass> newHandler, bool immediate) = 0;
    // Prepares the main menu on Dialogs and cross-fades to it.
    virtual void returnToMainMenu() = 0;
    // The pointer's last position in the 800 x 600 screen (it may lie
    // outside the screen).
    virtual int32_t PointerX() const = 0;
    virtual int32_t PointerY() const = 0;
    // The window's size, fixed when it opens: the game's 800 x 600 screen.
    virtual int32_t Width() const { return kScreenWidth; }
    virtual int32_t Height() const { return kScreenHeight; }
    // Ends the program with the exit code once the current event is over.
    virtual void Quit(int exitCode) = 0;
    // A long load: the frame loop stands still and the window shows the
    // loading cover until updates resume.
    virtual void pauseUpdates() {}
    virtual void showLoadingCover() {}
    virtual void resumeUpdates() {}
    // The window's one movie player ("MoviePlayer1"), which plays the music
    // of every controller's music player; none for a window without music.
    virtual platform::MoviePlayer* MoviePlayer1Control() { return nullptr; }
    // Turns the frame loop's frames-per-second figure on or off.
    virtual void ToggleDisplayFrames() {}
    // The next frame counts its time from now: a modal window that stood
    // open meanwhile is no frame's time.
    virtual void RestartFrameClock() {}
};
