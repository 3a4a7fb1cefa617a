/*
 * Holds the window rules shared by every back end and the headless back end used for tests. The
 * protected Deliver functions keep the mouse state (buttonDown_, pressAccepted_) that a back end's
 * raw press, move and release go through, so that a press the listener refuses never produces a
 * drag or a release. RequestClose keeps closed_ and asks the listener first. FittedIn is a free
 * helper that shrinks bounds into a screen area, keeping the logical shape. HeadlessWindow records
 * what it is told, keeps presented frames in a ShownFrame, and turns injected input into the same
 * Deliver calls.
 */
#include "platform/video/Window.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "platform/base/Numbers.h"
#include "platform/base/Termination.h"

namespace platform {

void Window::RequestClose(bool appQuitting) {
    if (closed_) {
        return;
    }
    // A listener that cancels leaves closed_ false, so a later request asks it again.
    if (listener_ && listener_->CancelClose(appQuitting)) {
        return;
    }
    // Set before Close is called, so a request made from inside the listener's Close returns at
    // once instead of closing twice.
    closed_ = true;
    if (listener_) {
        listener_->Close();
    }
    OnClosed();
}

void Window::DeliverMouseDown(int x, int y) {
    mouseX_ = x;
    mouseY_ = y;
    if (buttonDown_) {
        return;  // another button during a press belongs to that press
    }
    buttonDown_ = true;
    // Kept for the whole press. With no listener, or one that answers false, the later moves and
    // the release of this press reach nobody.
    pressAccepted_ = listener_ && listener_->MouseDown(x, y);
}

void Window::DeliverMouseMove(int x, int y) {
    mouseX_ = x;
    mouseY_ = y;
    if (!listener_) {
        return;
    }
    // Moves without a press go out as MouseMove. Moves during a refused press go nowhere.
    if (!buttonDown_) {
        listener_->MouseMove(x, y);
    } else if (pressAccepted_) {
        listener_->MouseDrag(x, y);
    }
}

void Window::DeliverMouseUp(int x, int y) {
    mouseX_ = x;
    mouseY_ = y;
    // Read before both flags clear, so a release without a press, or a second release, reaches no
    // listener.
    const bool accepted = buttonDown_ && pressAccepted_;
    buttonDown_ = false;
    pressAccepted_ = false;
    if (accepted && listener_) {
        listener_->MouseUp(x, y);
    }
}

WindowBounds FittedIn(const WindowBounds& window, int logicalWidth, int logicalHeight, int areaLeft,
                      int areaTop, int areaWidth, int areaHeight) {
    // A window that already fits, or any size below one, comes back unchanged.
    if ((window.width <= areaWidth && window.height <= areaHeight) || logicalWidth < 1 ||
        logicalHeight < 1 || areaWidth < 1 || areaHeight < 1) {
        return window;
    }
    WindowBounds fitted;
    // Compares the area's shape with the logical one by cross-multiplying in 64 bits. For example,
    // 800x600 in a 1000x700 area gives 1000*600=600000 > 700*800=560000, so the height limits: 700
    // tall and 700*800/600 = 933 wide, placed at areaLeft+33.
    if (int64_t(areaWidth) * logicalHeight <= int64_t(areaHeight) * logicalWidth) {
        fitted.width = areaWidth;
        // The max keeps a very flat logical shape from giving a zero height.
        fitted.height = std::max(1, int(int64_t(areaWidth) * logicalHeight / logicalWidth));
    } else {
        fitted.height = areaHeight;
        fitted.width = std::max(1, int(int64_t(areaHeight) * logicalWidth / logicalHeight));
    }
    // Centres in the area. The sum is taken in 64 bits and clamped, so a far-off area origin
    // cannot overflow int.
    fitted.left = clampToInt32(int64_t(areaLeft) + (areaWidth - fitted.width) / 2);
    fitted.top = clampToInt32(int64_t(areaTop) + (areaHeight - fitted.height) / 2);
    return fitted;
}

std::unique_ptr<Window> Window::CreateHeadless(int width, int height) {
    return std::make_unique<HeadlessWindow>(width, height);
}

HeadlessWindow::HeadlessWindow(int width, int height)
    : width_(width), height_(height), bounds_{0, 0, width, height} {}

void HeadlessWindow::SetPosition(int left, int top) {
    bounds_.left = left;
    bounds_.top = top;
}

void HeadlessWindow::SetSize(int width, int height) {
    bounds_.width = width;
    bounds_.height = height;
    // The next frame is then compared whole.
    Forget();
}

void HeadlessWindow::Present(const Picture& frame, DamageList* changes) {
    bool drawn = true;
    // A first frame, or one of a new size, gets a fresh ShownFrame, is taken whole and counts as
    // drawn.
    if (!shown_ || shown_->Width() != frame.Width() || shown_->Height() != frame.Height()) {
        shown_ = std::make_unique<ShownFrame>(frame.Width(), frame.Height());
        shown_->Replace(frame, changes);
    } else if (veil_ != 0) {
        shown_->Replace(frame, changes);
    } else {
        // Only here are changes searched for. The frame counts as drawn only when Take found at
        // least one band of changed rows.
        shown_->Take(frame, changes);
        comparedPixels_ += shown_->Compared();
        drawn = shown_->BandCount() > 0;
    }
    veil_ = 0;
    ++presented_;
    drawn_ += drawn ? 1 : 0;
}

void HeadlessWindow::PumpEvents(double waitMs) {
    // A pending termination request skips the sleep so that the loop can end promptly.
    if (waitMs <= 0 || Termination::Requested()) {
        return;
    }
    // A signal cuts the sleep short.
    const double seconds = waitMs / 1000.0;
    // Splits the wait: 1500 ms becomes tv_sec 1 and tv_nsec 500000000.
    timespec pause{};
    pause.tv_sec = static_cast<time_t>(seconds);
    pause.tv_nsec = static_cast<long>((seconds - double(pause.tv_sec)) * 1e9);
    // With no remaining-time pointer, an interrupted sleep is not resumed.
    nanosleep(&pause, nullptr);
}

// Only the icon's size is kept, not its pixels.
void HeadlessWindow::SetIcon(const Picture& icon) {
    iconWidth_ = icon.Width();
    iconHeight_ = icon.Height();
}

void HeadlessWindow::Minimize() {
    // Only a change of state reaches the listener, so a repeated call is silent.
    if (!minimized_) {
        minimized_ = true;
        if (listener_) {
            listener_->Minimize();
        }
    }
}

void HeadlessWindow::Restore() {
    if (minimized_) {
        minimized_ = false;
        if (listener_) {
            listener_->Restore();
        }
    }
}

void HeadlessWindow::InjectMouseDown(int x, int y) {
    DeliverMouseDown(x, y);
}

void HeadlessWindow::InjectMouseMove(int x, int y) {
    DeliverMouseMove(x, y);
}

void HeadlessWindow::InjectMouseUp(int x, int y) {
    DeliverMouseUp(x, y);
}

void HeadlessWindow::InjectKey(const std::string& key) {
    if (listener_) {
        listener_->KeyDown(key);
    }
}

void HeadlessWindow::InjectClick(int x, int y) {
    // Press and release at the same point with no move in between, so no drag is delivered.
    InjectMouseDown(x, y);
    InjectMouseUp(x, y);
}

}  // namespace platform
