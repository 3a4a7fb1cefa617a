#include "platform/desktop/EventLoop.h"

#include <glib.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/Termination.h"
#include "platform/desktop/ToolkitModule.h"
#include "platform/net/HttpSocket.h"
#include "platform/system/DesktopModules.h"
#include "platform/video/Window.h"

namespace platform {

namespace {
EventLoop* gCurrent = nullptr;

// While one of our toolkit windows is open, the loop waits in slices this
// long: the toolkit's events come on a connection of their own, which the
// window's wait does not watch.
constexpr double kToolkitSliceMs = 5;

// The toolkit when it is up (its module loaded and its display open), else
// nullptr.
const ToolkitModule* ToolkitUp() {
    const ToolkitModule* toolkit = DesktopModules::Toolkit(false);
    return toolkit != nullptr && toolkit->isUp() ? toolkit : nullptr;
}

// Runs what is due on GLib's main context (the answers of the music
// player's calls, say) when the toolkit does not: it runs that context
// itself once it is up. Bounded, like the toolkit's pump.
void RunGLibPending() {
    if (ToolkitUp()) {
        return;
    }
    for (int i = 0; i < 1000 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}
}  // namespace

EventLoop::~EventLoop() {
    if (gCurrent == this) {
        gCurrent = nullptr;
    }
}

EventLoop* EventLoop::Current() {
    return gCurrent;
}

void EventLoop::MakeCurrent() {
    gCurrent = this;
}

int EventLoop::AddTimer(double delayMs, std::function<void()> action) {
    const int id = nextTimerId_++;
    const double due = Clock::Microseconds() + (delayMs > 0 ? delayMs : 0) * 1000.0;
    timers_.emplace(due, Timer{id, std::move(action)});
    return id;
}

void EventLoop::CancelTimer(int id) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->second.id == id) {
            timers_.erase(it);
            return;
        }
    }
}

int EventLoop::AddTurnHook(std::function<void()> hook) {
    const int id = nextHookId_++;
    turnHooks_.emplace_back(id, std::move(hook));
    return id;
}

void EventLoop::RemoveTurnHook(int id) {
    for (auto it = turnHooks_.begin(); it != turnHooks_.end(); ++it) {
        if (it->first == id) {
            turnHooks_.erase(it);
            return;
        }
    }
}

void EventLoop::StartFrameTask(FrameTask* task) {
    task_ = task;
    needsBegin_ = true;
    suspended_ = false;
    nextPassDue_ = 0;
    restUntil_ = 0;
}

void EventLoop::KillFrameTask() {
    task_ = nullptr;
    needsBegin_ = false;
}

void EventLoop::Guard(const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
        if (unhandled_) {
            // The handler itself must not take the loop down.
            try {
                unhandled_(std::current_exception());
            } catch (...) {
            }
        }
    }
}

void EventLoop::FireDueTimers() {
    // Take the due ones out first: an action may add or cancel timers.
    const double now = Clock::Microseconds();
    if (timers_.empty() || timers_.begin()->first > now) {
        return;
    }
    std::vector<std::function<void()>> due;
    while (!timers_.empty() && timers_.begin()->first <= now) {
        due.push_back(std::move(timers_.begin()->second.action));
        timers_.erase(timers_.begin());
    }
    // What a timer does may show: a resting task is passed next.
    restUntil_ = 0;
    for (auto& action : due) {
        Guard(action);
    }
}

void EventLoop::RunTurnHooks() {
    // By id, each looked up anew: a hook may add or remove hooks. The ids
    // go into a list kept from turn to turn, and a nested turn (a hook that
    // turns the loop) takes a list of its own.
    std::vector<int> ids = std::move(hookIds_);
    ids.clear();
    for (const auto& hook : turnHooks_) {
        ids.push_back(hook.first);
    }
    for (const int id : ids) {
        for (const auto& hook : turnHooks_) {
            if (hook.first == id) {
                // A copy: the hook may remove itself while it runs.
                const std::function<void()> action = hook.second;
                Guard(action);
                break;
            }
        }
    }
    hookIds_ = std::move(ids);
}

double EventLoop::FramePeriodMs() const {
    // Half a refresh per second above the display's whole number: a display
    // that paces the presents itself (vsync) is never waited for, even when
    // its true rate lies a little above the number it reports.
    const int rate = window_ != nullptr ? window_->RefreshRate() : 0;
    return 1000.0 / ((rate > 0 ? rate : 60) + 0.5);
}

void EventLoop::WaitForWindow(double waitMs) {
    if (window_ != nullptr) {
        Guard([&] { window_->PumpEvents(waitMs); });
    } else if (waitMs > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(waitMs));
    }
}

void EventLoop::Wait(double waitMs) {
    const auto start = std::chrono::steady_clock::now();
    if (const ToolkitModule* toolkit = ToolkitUp()) {
        // The toolkit is served before, between and after the slices of
        // the wait; with none of its windows open one slice does.
        const double slice = toolkit->hasOpenWindows() ? kToolkitSliceMs : waitMs;
        do {
            Guard(toolkit->pump);
            WaitForWindow(std::clamp(waitMs - MillisecondsSince(start), 0.0, slice));
        } while (MillisecondsSince(start) < waitMs);
        Guard(toolkit->pump);
    } else {
        WaitForWindow(waitMs);
    }
    waitedMs_ += MillisecondsSince(start);
}

void EventLoop::RunFramePass() {
    if (task_ == nullptr || suspended_) {
        return;
    }
    // The passes keep to a grid of periods, so that waking up late now and
    // then costs no frames; a loop that fell a period behind starts a new
    // grid from now. A resting task waits out its rest. On the virtual clock
    // the grid and the rests are kept (WaitAhead reads them) but nothing
    // waits.
    const double now = Clock::Microseconds();
    if (!Clock::IsVirtual() && ((Rests() && now < restUntil_) || now < nextPassDue_)) {
        return;
    }
    const double period = FramePeriodMs() * 1000.0;
    nextPassDue_ = now - nextPassDue_ > period ? now + period : nextPassDue_ + period;
    ++passes_;
    FrameTask* task = task_;
    bool failed = false;
    bool keepGoing = true;
    try {
        if (needsBegin_) {
            needsBegin_ = false;
            task->Begin();
        }
        keepGoing = task->Pass();
    } catch (...) {
        failed = true;
        // The run ends where the error escaped.
        if (task_ == task) {
            KillFrameTask();
        }
        if (unhandled_) {
            try {
                unhandled_(std::current_exception());
            } catch (...) {
            }
        }
    }
    if (failed) {
        if (taskFailed_) {
            Guard(taskFailed_);
        }
        return;
    }
    if (!keepGoing && task_ == task && !needsBegin_) {
        KillFrameTask();
    }
    restUntil_ = task_ == task && task->Resting()
                     ? Clock::Microseconds() + std::min(kRestMs, task->RestLimitMs()) * 1000.0
                     : 0;
}

bool EventLoop::Rests() const {
    return restUntil_ > 0 && task_ != nullptr && !needsBegin_ && task_->Resting();
}

double EventLoop::WaitAhead(double idleWaitMs) const {
    const double now = Clock::Microseconds();
    double wait = idleWaitMs;
    if (task_ != nullptr && !suspended_) {
        const double due = Rests() ? restUntil_ : nextPassDue_;
        wait = std::max(0.0, (due - now) / 1000.0);
    }
    if (wait > 0 && !timers_.empty()) {
        wait = std::clamp((timers_.begin()->first - now) / 1000.0, 0.0, wait);
    }
    return wait;
}

void EventLoop::RunOnce(double idleWaitMs) {
    const bool paced = task_ != nullptr && !suspended_;
    const double wait = paced && Clock::IsVirtual() ? 0 : WaitAhead(idleWaitMs);
    if (wait > 0 || window_ != nullptr || ToolkitUp()) {
        Wait(wait);
    }
    Guard(RunGLibPending);
    if (Termination::Take()) {
        EndOnRequest();
    }
    Guard(HttpSocket::StepTransfers);
    RunTurnHooks();
    FireDueTimers();
    if (!quit_) {
        RunFramePass();
    }
}

void EventLoop::EndOnRequest() {
    // The window closes as when the player quits (nothing asks first), and
    // the program ends with it; without a window, or where the window
    // stayed, the loop ends all the same.
    if (window_ != nullptr && !window_->IsClosed()) {
        Guard([this] { window_->RequestClose(true); });
    }
    if (!quit_) {
        Quit(exitCode_);
    }
}

void EventLoop::Run() {
    while (!quit_) {
        RunOnce(10);
    }
}

}  // namespace platform
