#pragma once

#include <limits>
#include <memory>
#include <string>

#include "platform/base/CountedObject.h"
#include "platform/graphics/FrameRecorder.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"

class ScreenHost;
class MusicPlayerInterface;
class customCursorObject;
class DialogResponse;

// What a frame draws over everything a controller draws (the pointer): drawn
// last, as part of the controller's own frame, so that a frame composed from
// its recorded drawings (see GameHandlerClass::UpdateForeground) also knows
// that nothing of it changed.
class FrameOverlay {
public:
    virtual ~FrameOverlay() = default;
    virtual void DrawOver(platform::Graphics& g) = 0;
};

// The base of every screen controller. It owns a screen's layers (the static
// layer `backgroundImage`, the cache layer `BackgroundCache`) and turns each
// public operation into an event (the handle... functions) that the concrete
// controller handles. An event a controller does not handle does nothing, and
// an operation with a result then answers False.
class GameHandlerClass : public std::enable_shared_from_this<GameHandlerClass>,
                         public platform::CountedObject {
public:
    virtual ~GameHandlerClass() = default;

    platform::PicturePtr BackgroundCache;
    std::shared_ptr<MusicPlayerInterface> MusicPlayer;
    // The window the controller runs in; set by Constructor.
    ScreenHost* Parent = nullptr;
    platform::PicturePtr backgroundImage;
    std::shared_ptr<customCursorObject> Cursor;

    virtual void Paint(platform::Graphics& g);
    virtual bool KeyDown(const std::string& key);
    virtual bool MouseDown(int x, int y);
    virtual void MouseMove(int x, int y);
    virtual void MouseUp(int x, int y);
    virtual void MouseDrag(int x, int y);
    virtual void TimerUpdate(double ms);
    // Rebuilds the cache layer from the static layer, then lets the controller
    // draw its semi-static content.
    virtual void UpdateBackground();
    // Draws the cache layer, then the controller's dynamic content; a cache
    // the controller gave away is first drawn anew (UpdateBackground). A
    // controller that sets copyChangesOnly copies the cache layer only where
    // the frame it draws into may differ from it: where that frame was drawn
    // since this controller last composed it, and where the cache changed.
    // `over`, when given, draws last, into the same frame.
    virtual void UpdateForeground(platform::Graphics& g, FrameOverlay* over = nullptr);
    // A new picture of the controller's current frame (no pointer in it).
    virtual platform::PicturePtr ScreenShot();
    virtual void DialogResponded(std::shared_ptr<DialogResponse> r);
    // Draws pic into the cache layer, first restoring its rectangle from the
    // static layer when restoreFirst is set.
    virtual void DrawToBackground(const platform::PicturePtr& pic, int x, int y, bool restoreFirst);
    // Copies a rectangle of the static layer onto the cache layer.
    virtual void RefreshBackgroundRect(int x, int y, int w, int h);
    virtual void Constructor(ScreenHost* window);
    // Makes both layers afresh and lets the controller draw the static layer.
    virtual void createBackground();
    // The screen is coming to the front with the pointer at (x, y): what lies
    // under the pointer is worked out again, as the pointer may have left or
    // reached it while another screen was in front. Nothing by default.
    virtual void ComingToFront(int x, int y) {}
    // How long what the screen shows stays as it is while nothing stirs, in
    // milliseconds from its last frame: 0 where it may change every frame
    // (an animation, a clock), the time to the next blink of a caret, kStill
    // where nothing on it moves with time. A screen that stays as it is
    // goes without frames meanwhile.
    static constexpr double kStill = std::numeric_limits<double>::infinity();
    virtual double StillForMs() const { return 0; }

    // What the screen shows, in a few words, for the developer trace: the
    // controller's class name unless the controller says more. Kept by the
    // controller and made again only when what it shows changes, so that the
    // trace can look at it every frame.
    virtual const std::string& ScreenName() const;

    // Every frame starts from the whole cache layer, as if no controller
    // copied only the changes: for the tests and benchmarks that compare the
    // two ways.
    static inline bool CopyWholeCache = false;
    // The controller's frames as recorded and composed (for the tests and
    // benchmarks).
    const platform::FrameRecorder& Recorder() const { return recorder_; }

protected:
    // Frames start from the cache layer only where something changed.
    bool copyChangesOnly = false;
    // The controller's class name as the trace writes it, and the screen
    // name last made (see ScreenName).
    const std::string& ClassName() const;
    mutable std::string screenName_;
    // Makes a cache layer in place of one the controller gave away and draws
    // it from the static layer and the controller's semi-static content,
    // without the trace's line for a cache that was never made.
    void drawCacheAnew();

    virtual bool handleKeyDown(const std::string& key) { return false; }
    virtual bool handleMouseDown(int x, int y) { return false; }
    virtual void handleMouseMove(int x, int y) {}
    virtual void handleMouseUp(int x, int y) {}
    virtual void handleMouseDrag(int x, int y) {}
    virtual void handleTimerUpdate(double ms) {}
    virtual void handleUpdateBackground(platform::Graphics& g) {}
    virtual void handleUpdateForeground(platform::Graphics& g) {}
    virtual void handleDialogResponse(std::shared_ptr<DialogResponse> r) {}
    virtual void handleCreateBackground(platform::Graphics& g) {}

private:
    // Puts the cache layer into the frame g draws into: all of it, or only
    // the rectangles that may differ (see UpdateForeground).
    void composeCache(platform::Graphics& g);

    mutable std::string className_;
    // The frame and the cache layer of the last composition; only compared
    // with, never followed.
    const platform::Picture* composedInto_ = nullptr;
    const platform::Picture* composedFrom_ = nullptr;
    // Where the frame must be composed again whatever the drawings do,
    // kept so that no frame allocates.
    platform::DamageList changed_;
    // The controller's drawings of this frame and the last.
    platform::FrameRecorder recorder_;
};

using GameHandlerPtr = std::shared_ptr<GameHandlerClass>;
