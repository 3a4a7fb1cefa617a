#include "platform/desktop/ManagerDialogue.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace platform {

namespace {

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", v);
    return text;
}

std::string Four(int a, int b, int c, int d) {
    char text[64];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", a, b, c, d);
    return text;
}

std::string BoundsText(const WindowBounds& b) {
    return Four(b.left, b.top, b.width, b.height);
}

std::string SidesText(const ManagerDialogue::Sides& s) {
    return Four(s.left, s.right, s.top, s.bottom);
}

}  // namespace

WindowBounds ManagerDialogue::ContentArea(const WindowBounds& workArea, const Sides& frame) {
    // In 64 bits: the work area's right end may lie near the end of an int.
    const auto inRange = [](int64_t v) {
        return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    const int64_t width = std::max<int64_t>(0, int64_t(workArea.width));
    const int64_t height = std::max<int64_t>(0, int64_t(workArea.height));
    WindowBounds area;
    area.left = inRange(int64_t(workArea.left) + std::min<int64_t>(frame.left, width));
    area.top = inRange(int64_t(workArea.top) + std::min<int64_t>(frame.top, height));
    area.width = int(std::max<int64_t>(0, width - frame.left - frame.right));
    area.height = int(std::max<int64_t>(0, height - frame.top - frame.bottom));
    return area;
}

std::string ManagerDialogue::Describe(const View& v, const View* before) {
    std::string text;
    const auto field = [&text](const char* key, const std::string& value, bool changed) {
        if (changed) {
            text += std::string(text.empty() ? "" : " ") + key + "=" + value;
        }
    };
    const View none;
    const View& b = before != nullptr ? *before : none;
    const bool all = before == nullptr;
    field("wm", v.managed ? "1" : "0", all || v.managed != b.managed);
    field("fs", v.takesFullScreen ? "1" : "0", all || v.takesFullScreen != b.takesFullScreen);
    field("held", v.held ? "1" : "0", all || v.held != b.held);
    field("shown", v.shown ? "1" : "0", all || v.shown != b.shown);
    field("at", BoundsText(v.content), all || !(v.content == b.content));
    field("frame", SidesText(v.frame), all || !(v.frame == b.frame));
    field("said", SidesText(v.said), all || !(v.said == b.said));
    field("outer",
          v.outerKnown ? std::to_string(v.outerLeft) + "," + std::to_string(v.outerTop) : "-",
          all || v.outerKnown != b.outerKnown || v.outerLeft != b.outerLeft ||
              v.outerTop != b.outerTop);
    field("screen", BoundsText(v.screen), all || !(v.screen == b.screen));
    field("area", BoundsText(v.workArea), all || !(v.workArea == b.workArea));
    return text;
}

std::string ManagerDialogue::Seen(const View& view) const {
    if (!trace_) {
        return {};
    }
    std::string text = Describe(view, traced_ ? &*traced_ : nullptr);
    traced_ = view;
    return text.empty() ? text : " " + text;
}

std::string ManagerDialogue::Describe(const Order& o) {
    const std::string size = std::to_string(o.bounds.width) + "x" + std::to_string(o.bounds.height);
    const std::string at = std::to_string(o.bounds.left) + "," + std::to_string(o.bounds.top);
    const char* onOff = o.on ? "on" : "off";
    switch (o.kind) {
        case Order::Kind::AskFullScreen:
            return std::string("ask ") + onOff;
        case Order::Kind::FixSize:
            return o.on ? "fix " + size : "free";
        case Order::Kind::Resize:
            return "resize " + size;
        case Order::Kind::Move:
            return "move " + at;
        case Order::Kind::Cover:
            return "cover " + BoundsText(o.bounds);
        case Order::Kind::Decorate:
            return std::string("decorate ") + onOff;
        case Order::Kind::TellGame:
            return std::string("tell ") + onOff + (o.following ? " following" : "");
        case Order::Kind::Redraw:
            return "redraw";
        case Order::Kind::WriteState:
            return std::string("write-state ") + onOff;
        case Order::Kind::TakeFocus:
            return "take-focus";
    }
    return "?";
}

void ManagerDialogue::Trace(std::string event, const Orders& orders) const {
    if (!trace_) {
        return;
    }
    if (telling_) {
        // The game's answer to a TellGame: a test plays the game's part.
        const size_t word = event.find(' ');
        event.insert(word == std::string::npos ? event.size() : word, " told");
    }
    std::string line = event;
    if (!orders.empty()) {
        line += " ->";
        for (size_t i = 0; i < orders.size(); ++i) {
            line += (i == 0 ? " " : "; ") + Describe(orders[i]);
        }
    }
    trace_(line);
}

ManagerDialogue::Snapshot ManagerDialogue::Taken() const {
    return {fullScreen_,        placed_,           placing_,       placeDue_,
            answerAwaited_,     sizeAsks_,         placeMoves_,    covering_,
            coverSteps_,        undecorated_,      awaited_,       awaitedUntil_,
            desktopAsks_,       heldAsk_,          heldByDesktop_, windowed_,
            windowedFrameLeft_, windowedFrameTop_, fixed_,         managerGone_,
            askAgain_,          rejoining_};
}

bool ManagerDialogue::Worth(const Orders& orders, const Snapshot& before, const View& view) const {
    return trace_ && (!orders.empty() || Taken() != before || !traced_ || !(view == *traced_));
}

std::optional<WindowBounds> ManagerDialogue::KnownBounds(const View& view) const {
    if (fullScreen_ || placing_) {
        return placed_;
    }
    if ((heldByDesktop_ || view.held) && windowed_.width > 0) {
        return windowed_;
    }
    return std::nullopt;
}

ManagerDialogue::Orders ManagerDialogue::Switch(bool on, const WindowBounds& from,
                                                const View& view) {
    Orders out;
    if (on == fullScreen_) {
        return out;
    }
    desktopAsks_.reset();
    if (on) {
        // Where the window was, to go back there afterwards.
        placed_ = from;
        heldByDesktop_ = false;
        StopPlacing();
        fullScreen_ = true;
        covering_ = true;
        coverSteps_ = 0;
        // The size let free for full screen, and the manager asked, unless
        // the game follows the desktop's own switch: the manager has
        // switched already, and a request now could undo a later one.
        out.push_back({Order::Kind::FixSize, false, placed_});
        fixed_.reset();
        if (!following_) {
            AskManager(view, true, out);
        }
        CoverScreen(view, out);
    } else {
        fullScreen_ = false;
        covering_ = false;
        if (undecorated_) {
            out.push_back({Order::Kind::Decorate, true, {}});
        }
        undecorated_ = false;
        // The size fixed again, at the place's as it stands (the game gives
        // the window its place after this switch): the change lets a
        // manager take off the grip it gave the window while its size was
        // free (openbox). Placing fixes it at the place's own size before
        // it ends (see GoOnPlacing): held at this one, a manager would
        // give the window that size later (openbox, an 800x600 window on an
        // 800x600 screen, off the screen by its title bar).
        out.push_back({Order::Kind::FixSize, true, placed_});
        fixed_ = WindowBounds{0, 0, placed_.width, placed_.height};
        if (!following_) {
            AskManager(view, false, out);
        }
        Place();
    }
    Trace(std::string("switch ") + (on ? "on" : "off") + " from=" + BoundsText(from) + Seen(view),
          out);
    return out;
}

ManagerDialogue::Orders ManagerDialogue::MoveTo(int left, int top) {
    placed_.left = left;
    placed_.top = top;
    if (!fullScreen_) {
        Place();
    }
    Trace("move " + std::to_string(left) + "," + std::to_string(top), {});
    return {};
}

ManagerDialogue::Orders ManagerDialogue::SizeTo(int width, int height) {
    if (width < 1 || height < 1) {
        return {};
    }
    placed_.width = width;
    placed_.height = height;
    if (!fullScreen_) {
        Place();
    }
    Trace("size " + std::to_string(width) + "x" + std::to_string(height), {});
    return {};
}

ManagerDialogue::Orders ManagerDialogue::PlaceAt(const WindowBounds& bounds) {
    placed_ = bounds;
    if (!fullScreen_) {
        Place();
    }
    Trace("place " + BoundsText(bounds), {});
    return {};
}

// At least one move of our own, answered, before the place counts as
// reached: SDL may have asked for one of its own before. The first step
// waits for the end of the turn: the place and the size often change one
// after the other.
void ManagerDialogue::Place() {
    placing_ = true;
    placeMoves_ = 0;
    sizeAsks_ = 0;
    placeDue_ = true;
}

void ManagerDialogue::StopPlacing() {
    placeDue_ = false;
    placing_ = false;
    answerAwaited_ = false;
}

// Asks the manager to put the window into full screen or take it out: its
// state changes that follow are its answer, not a request of the desktop's,
// until it holds the window as asked, or for kAnswerWaitMs at the most (a
// manager that refuses, or a request of the player's that crossed ours).
// Nothing is asked where it holds the window so already or no manager takes
// the request.
void ManagerDialogue::AskManager(const View& view, bool on, Orders& out) {
    awaited_.reset();
    if (!view.managed || !view.takesFullScreen || view.held == on) {
        return;
    }
    out.push_back({Order::Kind::AskFullScreen, on, {}});
    awaited_ = on;
    awaitedUntil_ = now_ + kAnswerWaitMs;
}

// Full screen as the manager holds it, looked at whenever its state of the
// window changes. After a request of ours a change is its answer until the
// state is the one asked for. Else a state that differs from the game's is
// the desktop's own request (the manager's full-screen key, a task bar's
// menu): the game hears of it at the end of the turn and switches as its own
// switch does, asking the manager nothing. The game thus follows the
// manager's last state, however fast the requests come.
void ManagerDialogue::ManagerStateChanged(const View& view) {
    const bool held = view.held;
    if (awaited_) {
        if (held != *awaited_) {
            return;
        }
        awaited_.reset();
    }
    if (held == fullScreen_ || !view.managed || !view.takesFullScreen) {
        heldByDesktop_ = false;
        desktopAsks_.reset();
        return;
    }
    // Held so, the window's place is where it was before the manager moved
    // it (see NoteWindowed): it goes back there.
    heldByDesktop_ = held;
    desktopAsks_ = held;
    // A newer request of the desktop's than one held while a box was up.
    heldAsk_.reset();
}

// Full screen as the manager made it, looked at after the request and at
// each of its answers: the content must cover the screen. A manager that
// answers with its frame still around the window (fluxbox on a screen the
// window's own size), or none that takes the request at all, gets the window
// without decorations, moved over the whole screen by the program itself.
void ManagerDialogue::CoverScreen(const View& view, Orders& out) {
    if (!covering_ || !fullScreen_) {
        covering_ = false;
        return;
    }
    if (!view.shown || view.screen.width < 1 || view.screen.height < 1) {
        // Not on the screen yet: looked at again when it is mapped.
        return;
    }
    if (view.content == view.screen) {
        covering_ = false;
        out.push_back({Order::Kind::Redraw, false, {}});
        return;
    }
    const bool requestTaken = view.managed && view.takesFullScreen;
    if (requestTaken && coverSteps_ == 0 && !view.held) {
        // The manager has not answered yet.
        return;
    }
    if (coverSteps_ >= kMostCoverSteps) {
        // It puts the window elsewhere whatever is asked: its choice stands.
        covering_ = false;
        return;
    }
    ++coverSteps_;
    if (view.managed && !undecorated_) {
        undecorated_ = true;
        out.push_back({Order::Kind::Decorate, false, {}});
    }
    out.push_back({Order::Kind::Cover, true, view.screen});
}

// One step towards placed_, taken whenever the manager has answered:
// nothing while it still holds the window in full screen, has not yet shown
// it, or has not answered the last request; then the size, when it differs;
// then a move of the frame to where the content lands on the place (a
// manager that says its frame extents puts the frame's top-left corner where
// a client asks, the content inside it by those; one that says none, i3,
// puts the content there). The place is reached when the content stands
// there after an answered move of ours.
void ManagerDialogue::GoOnPlacing(const View& view, Orders& out) {
    if (!placing_ || fullScreen_ || answerAwaited_ || !view.shown || view.held) {
        return;
    }
    FitWorkArea(view);
    // A manager that is still taking the window out of full screen may give
    // it a size of its own after the one asked for: asked again.
    const bool sized = view.content.width == placed_.width && view.content.height == placed_.height;
    const WindowBounds size{0, 0, placed_.width, placed_.height};
    if (!sized && sizeAsks_ < kMostPlaceMoves) {
        ++sizeAsks_;
        answerAwaited_ = true;
        fixed_ = size;
        out.push_back({Order::Kind::FixSize, true, placed_});
        out.push_back({Order::Kind::Resize, true, placed_});
        return;
    }
    if (fixed_ != size) {
        // The size the manager holds the window at is the place's.
        fixed_ = size;
        out.push_back({Order::Kind::FixSize, true, placed_});
    }
    if ((sized && view.content.left == placed_.left && view.content.top == placed_.top &&
         placeMoves_ > 0) ||
        placeMoves_ >= kMostPlaceMoves) {
        // There, or the manager puts it elsewhere: its choice stands.
        StopPlacing();
        NoteWindowed(view);
        return;
    }
    answerAwaited_ = true;
    out.push_back({Order::Kind::Move,
                   true,
                   {placed_.left - view.said.left, placed_.top - view.said.top, placed_.width,
                    placed_.height}});
    ++placeMoves_;
}

// Notes the window's place and size as the player has them in a window, once
// it is placed and after a move or a change of size: not while the game or
// the manager holds the window in full screen, nor while it is being placed.
// Nor without the manager's frame around it, or with the frame at the
// screen's top-left corner: managers take the frame off and move the window
// there on their way into full screen, some a good while before they say so.
// Nor when only the frame's border has changed: the frame stands where it
// stood, the content a border's width away (fluxbox takes its border off on
// its way into full screen).
void ManagerDialogue::NoteWindowed(const View& view) {
    if (fullScreen_ || placing_ || heldByDesktop_ || view.held || !view.shown ||
        view.screen.width < 1 || !view.outerKnown) {
        return;
    }
    const Sides& frame = view.frame;
    const WindowBounds& b = view.content;
    if (frame == Sides{} ||
        (b.left - frame.left <= view.screen.left && b.top - frame.top <= view.screen.top)) {
        return;
    }
    if (windowed_.width == b.width && windowed_.height == b.height &&
        windowedFrameLeft_ == view.outerLeft && windowedFrameTop_ == view.outerTop) {
        return;
    }
    // Only a size the work area holds with the frame's sides and title bar:
    // a window the manager gave a size of its own, too large for a small
    // screen, is no place to go back to. (The frame's bottom is left out:
    // right after full screen it may still be a taller one, with a grip; and
    // the player may put a window that fits partly off the screen.)
    const Sides titled{frame.left, frame.right, frame.top, 0};
    const WindowBounds room = ContentArea(view.workArea, titled);
    if (view.workArea.width > 0 && (b.width > room.width || b.height > room.height)) {
        return;
    }
    windowed_ = b;
    windowedFrameLeft_ = view.outerLeft;
    windowedFrameTop_ = view.outerTop;
}

// A window too large for the screen's work area with its frame around it is
// made smaller, its shape kept and its content scaled as in full screen, and
// put in the middle of the work area: its title bar on the screen. A window
// that fits keeps its size and place, and so does one of the size it last
// had in a window (see NoteWindowed): it fitted then. (Right after full
// screen the manager's frame may still be the taller one of a window it let
// be resized, with a grip, until the window's size changes.)
void ManagerDialogue::FitWorkArea(const View& view) {
    if (placed_.width == windowed_.width && placed_.height == windowed_.height) {
        return;
    }
    const WindowBounds& area = view.workArea;
    if (area.width < 1 || area.height < 1) {
        return;
    }
    const WindowBounds content = ContentArea(area, view.frame);
    const WindowBounds fitted = FittedIn(placed_, width_, height_, content.left, content.top,
                                         content.width, content.height);
    if (fitted.width != placed_.width || fitted.height != placed_.height) {
        placed_ = fitted;
    }
}

// The manager's answer to a request while the window is placed or covers
// the screen.
void ManagerDialogue::Answer(const View& view, Orders& out) {
    if (covering_) {
        CoverScreen(view, out);
    } else {
        GoOnPlacing(view, out);
    }
}

ManagerDialogue::Orders ManagerDialogue::StateChanged(const View& view) {
    Orders out;
    const Snapshot before = Taken();
    ManagerStateChanged(view);
    if (Answering()) {
        Answer(view, out);
    }
    if (Worth(out, before, view)) {
        Trace("state" + Seen(view), out);
    }
    return out;
}

ManagerDialogue::Orders ManagerDialogue::PropertyChanged(const View& view) {
    Orders out;
    if (Answering()) {
        const Snapshot before = Taken();
        Answer(view, out);
        if (Worth(out, before, view)) {
            Trace("property" + Seen(view), out);
        }
    }
    return out;
}

ManagerDialogue::Orders ManagerDialogue::Configured(const View& view, bool answered) {
    Orders out;
    if (Answering()) {
        const Snapshot before = Taken();
        if (answered) {
            answerAwaited_ = false;
        }
        Answer(view, out);
        if (Worth(out, before, view)) {
            Trace(std::string("configure") + (answered ? " answered" : "") + Seen(view), out);
        }
    }
    return out;
}

ManagerDialogue::Orders ManagerDialogue::Mapped(const View& view) {
    Orders out;
    if (Answering()) {
        const Snapshot before = Taken();
        Answer(view, out);
        if (Worth(out, before, view)) {
            Trace("map" + Seen(view), out);
        }
    }
    return out;
}

ManagerDialogue::Orders ManagerDialogue::Moved(const View& view) {
    const WindowBounds before = windowed_;
    NoteWindowed(view);
    if (!(windowed_ == before)) {
        Trace("moved" + Seen(view), {});
    }
    return {};
}

// A manager that went leaves nobody to answer or to focus the window, and
// its state of the window behind (its own ABOVE, say), which the next
// manager would read as the window's wish (and i3 adds its own FULLSCREEN
// to one there already): the window clears it, takes the focus where nobody
// has it, and covers the screen itself in full screen. A manager that comes
// is asked for the game's full screen, or has the window placed where it
// was.
ManagerDialogue::Orders ManagerDialogue::ManagerChanged(const View& view) {
    Orders out;
    const Snapshot before = Taken();
    if (!view.managed && !managerGone_) {
        managerGone_ = true;
        awaited_.reset();
        desktopAsks_.reset();
        heldAsk_.reset();
        heldByDesktop_ = false;
        answerAwaited_ = false;
        out.push_back({Order::Kind::WriteState, false, {}});
        out.push_back({Order::Kind::TakeFocus, true, {}});
        if (fullScreen_) {
            covering_ = true;
            coverSteps_ = 0;
            CoverScreen(view, out);
        }
    } else if (view.managed && managerGone_) {
        managerGone_ = false;
        // The manager says it runs before it takes the window in, and
        // answers no request before: asked again as it does.
        rejoining_ = fullScreen_;
        if (fullScreen_) {
            AskManager(view, true, out);
            covering_ = true;
            coverSteps_ = 0;
            CoverScreen(view, out);
        } else {
            Place();
        }
    } else if (view.managed && rejoining_) {
        rejoining_ = false;
        if (fullScreen_) {
            AskManager(view, true, out);
        }
    }
    if (Worth(out, before, view)) {
        Trace("manager" + Seen(view), out);
    }
    return out;
}

// A manager that takes a full-screen window out of full screen as a box of
// ours comes up over it (i3, whose box is not the full-screen window) makes
// room for the box: the game stays in full screen.
bool ManagerDialogue::MadeRoomForBox(const View& view) const {
    return fullScreen_ && !awaited_ && view.managed && view.takesFullScreen && !view.held;
}

// Full screen is asked for again once the box has gone and the loop turns
// (asked while the box is up, the manager would cover the box again), the
// manager's states meanwhile taken as on the way there.
void ManagerDialogue::AskAgainAfterBox() {
    askAgain_ = true;
    awaited_ = true;
    awaitedUntil_ = now_ + kAnswerWaitMs;
}

ManagerDialogue::Orders ManagerDialogue::BoxLostFocus(const View& view, bool* held) {
    Orders out;
    // The manager answering our request focuses the window (i3 puts the
    // focus on a window it makes full screen): the box takes it back.
    *held = awaited_.has_value() && view.managed;
    if (!awaited_ && view.managed && view.held != fullScreen_) {
        // The manager made room for the box (see MadeRoomForBox), or the
        // desktop asked for a switch, which the game makes after the box.
        if (MadeRoomForBox(view)) {
            AskAgainAfterBox();
        } else {
            heldAsk_ = view.held;
            AskManager(view, fullScreen_, out);
        }
        *held = true;
    }
    Trace("box-lost" + Seen(view), out);
    return out;
}

ManagerDialogue::Orders ManagerDialogue::BoxOpened(const View& view) {
    Trace("box-up" + Seen(view), {});
    return {};
}

// The box has gone. A manager that made room for it while it kept the
// focus (nothing told the window then) is asked for full screen again as
// when the box lost the focus: the game's full screen stands, and no switch
// of the desktop's is heard, nor saved. (The desktop's own switch out of
// full screen while the box was up cannot be told from it: the loop stood
// still, and only the state the manager holds now is known.)
ManagerDialogue::Orders ManagerDialogue::BoxClosed(const View& view) {
    if (!heldAsk_ && MadeRoomForBox(view)) {
        AskAgainAfterBox();
    }
    Trace("box-gone" + Seen(view), {});
    return {};
}

// At the end of each turn: placing goes on where it is due; a request of
// ours unanswered for too long counts as answered, and the state the
// manager holds is looked at again; the desktop's request is told the game,
// as one the window follows; a request held while a box was up, once the
// manager has answered our taking it back, is told the game as one to make.
ManagerDialogue::Orders ManagerDialogue::Turn(double nowMs, const std::function<View()>& look) {
    now_ = nowMs;
    Orders out;
    std::optional<View> seen;
    const auto view = [&]() -> const View& {
        if (!seen) {
            seen = look();
        }
        return *seen;
    };
    if (placeDue_) {
        placeDue_ = false;
        GoOnPlacing(view(), out);
    }
    if (askAgain_) {
        askAgain_ = false;
        if (awaited_ && view().held != *awaited_) {
            AskManager(view(), *awaited_, out);
        }
    }
    if (awaited_ && nowMs >= awaitedUntil_) {
        awaited_.reset();
        ManagerStateChanged(view());
    }
    if (desktopAsks_) {
        const bool on = *desktopAsks_;
        desktopAsks_.reset();
        if (on != fullScreen_) {
            out.push_back({Order::Kind::TellGame, on, {}, true});
        }
    }
    if (heldAsk_ && !awaited_) {
        const bool on = *heldAsk_;
        heldAsk_.reset();
        if (on != fullScreen_) {
            // The game's own request now: the manager is asked.
            out.push_back({Order::Kind::TellGame, on, {}, false});
        }
    }
    if (seen || !out.empty()) {
        Trace("turn " + Number(nowMs) + (seen ? " look" + Seen(*seen) : std::string()), out);
    }
    return out;
}

}  // namespace platform
