#pragma once

// The main window's dialogue with the window manager about full screen and
// the window's place: what the game and the manager did, in, and what the
// window is to do about it, out. Nothing of X or SDL is in here: the window
// looks at the display, feeds what it saw, and carries the orders out, so
// that a sequence of events written down from a real manager can be played
// again in a test.
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/video/Window.h"

namespace platform {

class ManagerDialogue {
public:
    // How far the window's content stands inside the manager's frame.
    struct Sides {
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
        bool operator==(const Sides&) const = default;
    };

    // The display as the window saw it when something happened.
    struct View {
        // A window manager runs, and it takes requests for full screen.
        bool managed = false;
        bool takesFullScreen = false;
        // It holds the window in full screen (its _NET_WM_STATE says so).
        bool held = false;
        // The window is on the screen (viewable), its content there.
        bool shown = false;
        WindowBounds content;
        // The frame's sides: as the manager says them or as the frame lies
        // (frame), and as it says them only (said, all 0 where it says none).
        Sides frame;
        Sides said;
        // The outer corner of the manager's frame around the window.
        bool outerKnown = false;
        int outerLeft = 0;
        int outerTop = 0;
        // The whole screen and its work area (the screen less the panels).
        WindowBounds screen;
        WindowBounds workArea;
        bool operator==(const View&) const = default;
    };

    // What the window is to do, in the order given.
    struct Order {
        enum class Kind {
            // Ask the manager for full screen on or off.
            AskFullScreen,
            // Fix the window's size at bounds' (on), or let it free (off).
            FixSize,
            // Resize the window to bounds' size; its answer is awaited.
            Resize,
            // Move the frame's corner to bounds' place; its answer is awaited.
            Move,
            // Move and size the window over bounds (covering the screen).
            Cover,
            // Have the manager draw its frame (on) or none.
            Decorate,
            // Tell the game that the desktop switched full screen on or off:
            // the game switches as its own switch does, the setting saved.
            // following: the manager has switched already, and the game's
            // switch asks it nothing (see Following); else a request held
            // while a box was up, made now as the game's own.
            TellGame,
            // Show the picture again at the window's size, now known.
            Redraw,
            // Write the window's state for the next manager to read
            // (_NET_WM_STATE): full screen (on) or nothing (off).
            WriteState,
            // Take the keyboard focus where it went to no window at all.
            TakeFocus,
        };
        Kind kind;
        bool on = false;
        WindowBounds bounds;
        bool following = false;
        bool operator==(const Order&) const = default;
    };
    using Orders = std::vector<Order>;

    // For a window whose picture is width x height.
    ManagerDialogue(int width, int height) : width_(width), height_(height) {}

    // Each event returns what to do about it.
    // The game switches full screen (`from`: where the window is now).
    Orders Switch(bool on, const WindowBounds& from, const View& view);
    // The game asks for the window's place or size (outside full screen).
    Orders MoveTo(int left, int top);
    Orders SizeTo(int width, int height);
    // The game puts the window at its first place.
    Orders PlaceAt(const WindowBounds& bounds);
    // The manager changed its state of the window (_NET_WM_STATE).
    Orders StateChanged(const View& view);
    // Another property of the window changed (its frame's extents, say).
    Orders PropertyChanged(const View& view);
    // The window was configured; answered: after our last request.
    Orders Configured(const View& view, bool answered);
    // The window was mapped.
    Orders Mapped(const View& view);
    // The window moved or changed size (as SDL says).
    Orders Moved(const View& view);
    // A manager may have come or gone: the window was taken into another
    // window or given back to the root, or the root names another manager.
    Orders ManagerChanged(const View& view);
    // A message box of ours lost the focus (see Window::HoldDesktopRequest);
    // *held is set when the box is to take the focus back: the window took
    // a switch of the desktop's back, or the manager's answer to a request
    // of ours took the focus.
    Orders BoxLostFocus(const View& view, bool* held);
    // A message box of ours came up over the window, and went. The loop
    // stands still meanwhile: what the manager did while the box was up is
    // heard after it has gone. (The box's coming changes nothing by itself:
    // the trace notes it, where a row reads as the player saw it.)
    Orders BoxOpened(const View& view);
    Orders BoxClosed(const View& view);
    // The end of a turn of the loop, at nowMs (a clock's milliseconds):
    // look gives the view when the dialogue needs one.
    Orders Turn(double nowMs, const std::function<View()>& look);
    // The game is told of the desktop's switch (see Order::TellGame) from
    // Tell until Told: what it does meanwhile is its answer (traced as
    // "told"), and a switch that follows the manager's asks it nothing.
    void Tell(const Order& order) {
        telling_ = true;
        following_ = order.following;
    }
    void Told() { telling_ = following_ = false; }

    // What the dialogue holds.
    bool FullScreen() const { return fullScreen_; }
    // Where the window is to be outside full screen; in full screen, where
    // it goes back to.
    const WindowBounds& Placed() const { return placed_; }
    // Where the window is known to be in a window, the display as `view`
    // shows it: the place asked while it is placed or in full screen, the
    // place it had in a window while the manager holds it in full screen
    // (also where the dialogue has not heard of it yet: the content covers
    // the screen then, no place of a window).
    std::optional<WindowBounds> KnownBounds(const View& view) const;
    // The manager's answers are looked at (the window is placed or covers
    // the screen): configures and maps are fed, not only state changes.
    bool Answering() const { return placing_ || covering_; }
    // The full screen asked of the manager and not answered yet.
    std::optional<bool> Awaited() const { return awaited_; }
    // A request of the desktop's held while a box was up.
    std::optional<bool> HeldAsk() const { return heldAsk_; }
    // The window's place in a window, as last noted.
    const WindowBounds& Windowed() const { return windowed_; }

    // Each event as one line ("switch on from=...", "state held=1 ..."), in
    // the words a test's row is written in, the orders it gave after "->";
    // none by default. A view is written whole the first time, then only
    // where it differs from the one written before.
    void SetTrace(std::function<void(const std::string&)> trace) { trace_ = std::move(trace); }
    static std::string Describe(const View& view, const View* before = nullptr);
    static std::string Describe(const Order& order);

    // Where a window's content may lie in the screen's work area with its
    // frame around it: inside the work area, empty (0 wide or high) where
    // the frame leaves no room.
    static WindowBounds ContentArea(const WindowBounds& workArea, const Sides& frame);

    // How long a request of ours is awaited at the most.
    static constexpr double kAnswerWaitMs = 2000;
    static constexpr int kMostPlaceMoves = 4;
    static constexpr int kMostCoverSteps = 3;

private:
    void Trace(std::string event, const Orders& orders) const;
    // What the dialogue holds, to tell an event that changed nothing.
    using Snapshot =
        std::tuple<bool, WindowBounds, bool, bool, bool, int, int, bool, int, bool,
                   std::optional<bool>, double, std::optional<bool>, std::optional<bool>, bool,
                   WindowBounds, int, int, std::optional<WindowBounds>, bool, bool, bool>;
    Snapshot Taken() const;
    // Whether an event is worth a line of the trace: it gave orders, changed
    // what the dialogue holds, or came with a view other than the last one
    // written. Events that are none of these change nothing when played
    // again.
    bool Worth(const Orders& orders, const Snapshot& before, const View& view) const;
    // The view for the trace (see SetTrace), noted as the last one written.
    std::string Seen(const View& view) const;
    void Place();
    void StopPlacing();
    void AskManager(const View& view, bool on, Orders& out);
    void ManagerStateChanged(const View& view);
    void CoverScreen(const View& view, Orders& out);
    void GoOnPlacing(const View& view, Orders& out);
    void NoteWindowed(const View& view);
    void FitWorkArea(const View& view);
    void Answer(const View& view, Orders& out);
    bool MadeRoomForBox(const View& view) const;
    void AskAgainAfterBox();

    int width_;
    int height_;
    bool fullScreen_ = false;
    WindowBounds placed_;
    // Placing the window (see GoOnPlacing): under way, due at the end of the
    // turn, an answer of the manager awaited, the sizes and moves asked.
    bool placing_ = false;
    bool placeDue_ = false;
    bool answerAwaited_ = false;
    int sizeAsks_ = 0;
    int placeMoves_ = 0;
    // The size the window's size is fixed at (its hints), none while free.
    std::optional<WindowBounds> fixed_;
    // Making full screen cover the screen (see CoverScreen).
    bool covering_ = false;
    int coverSteps_ = 0;
    bool undecorated_ = false;
    // The full screen asked of the manager whose answer has not come yet,
    // and until when it is awaited; the desktop's own request, to be told
    // the game at the end of the turn, and whether the game is following
    // one; a request of the desktop's held while a box was up; whether the
    // manager holds the window in full screen on the desktop's request while
    // the game has not switched yet.
    std::optional<bool> awaited_;
    double awaitedUntil_ = 0;
    double now_ = 0;
    std::optional<bool> desktopAsks_;
    bool following_ = false;
    bool telling_ = false;
    std::optional<bool> heldAsk_;
    // Our request made while a box was up, to be made again at the next
    // turn (see BoxLostFocus).
    bool askAgain_ = false;
    bool heldByDesktop_ = false;
    // The window's place in a window, and its frame's corner then.
    WindowBounds windowed_;
    int windowedFrameLeft_ = 0;
    int windowedFrameTop_ = 0;
    // The manager went and none has come since; one came and has not taken
    // the window in yet.
    bool managerGone_ = false;
    bool rejoining_ = false;
    std::function<void(const std::string&)> trace_;
    mutable std::optional<View> traced_;
};

}  // namespace platform
