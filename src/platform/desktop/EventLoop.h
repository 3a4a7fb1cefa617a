#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

class Window;

// The game's frame loop as a cooperative task: Begin() starts a run (its
// first step), Pass() is one frame. The event loop runs one pass per turn
// while the task runs and is not suspended.
class FrameTask {
public:
    virtual ~FrameTask() = default;
    virtual void Begin() = 0;
    // One pass; False ends the run.
    virtual bool Pass() = 0;
    // Whether the task may rest: its last pass changed nothing on the
    // screen, nothing it shows changes with time before RestLimitMs, and
    // nothing has stirred since (input, say). A resting task is passed again
    // when it stops resting, when a timer has fired, or after a rest of
    // RestLimitMs or kRestMs, whichever comes first; on the virtual clock it
    // is passed every turn as ever.
    virtual bool Resting() const { return false; }
    // While it rests: the milliseconds from its last pass until what it
    // shows changes by itself (a caret's next blink); infinity where
    // nothing it shows changes with time.
    virtual double RestLimitMs() const { return std::numeric_limits<double>::infinity(); }
};

// The one loop of the program, on one thread: pump the window's events (and
// the desktop toolkit's, once it is up; GLib's main context, which carries
// the music player's answers, either way), step the HTTP transfers and raise
// their events, run the turn hooks, fire due one-shot timers, then run one
// pass of the frame task. Every dispatch and every pass runs inside one try:
// an escaping exception goes to the unhandled-exception handler and the loop
// goes on (a pass that throws also ends the task's run). A signal asking the
// program to end closes the window as the player's quitting does, and the
// loop ends.
//
// The loop never spins. Passes are paced to the display's rate (60 Hz when
// the display does not say): a pass that comes sooner than one period after
// the last one waits for the rest, with the window's events still waking
// the loop at once (while an HTTP transfer runs, its traffic wakes the loop
// instead and the window's events are taken right after). Where the present
// already waits for the display (vsync), the period is over when the next
// turn comes and nothing waits. On the virtual clock nothing waits: whoever
// moves the clock sets the pace. A frame task at rest (FrameTask::Resting)
// is not passed on time: the loop sleeps until something stirs, a timer is
// due or the rest is over.
class EventLoop {
public:
    // The longest rest between two passes of a resting frame task, in
    // milliseconds, whatever the task asks: the end of a song (noted on the
    // mixer's thread) and the answers of the player's music program (on
    // GLib's context) come to the loop without waking it, and are taken up
    // in the turn after a rest.
    static constexpr double kRestMs = 1000;

    EventLoop() = default;
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;
    ~EventLoop();

    // The program's loop: the one the application runs, made so with
    // MakeCurrent; nullptr when there is none. Code below the application
    // reaches the window, the timers and quitting through it.
    static EventLoop* Current();
    void MakeCurrent();

    void SetWindow(Window* window) { window_ = window; }
    Window* GetWindow() const { return window_; }

    // One-shot timers, fired from the loop once their time (on the platform
    // clock) has come, in the order of their due times.
    int AddTimer(double delayMs, std::function<void()> action);
    void CancelTimer(int id);
    int PendingTimers() const { return static_cast<int>(timers_.size()); }

    // Work done every turn right after the window's events, as one more
    // dispatch: what another thread left for the main thread (a song that
    // ended) is handed on here. Hooks run in the order they were added.
    int AddTurnHook(std::function<void()> hook);
    void RemoveTurnHook(int id);

    // The frame task: Start runs it from its first step (Begin) on the next
    // turn, also when it was running; Kill ends the run; Suspend/Resume skip
    // passes without ending the run.
    void StartFrameTask(FrameTask* task);
    void KillFrameTask();
    void SuspendFrameTask() { suspended_ = true; }
    void ResumeFrameTask() {
        suspended_ = false;
        restUntil_ = 0;
    }
    bool FrameTaskRunning() const { return task_ != nullptr; }
    bool FrameTaskSuspended() const { return suspended_; }

    // Called with every exception that escapes a dispatch, a timer or a pass.
    void SetUnhandledExceptionHandler(std::function<void(std::exception_ptr)> handler) {
        unhandled_ = std::move(handler);
    }
    // Called after a pass threw and the task's run ended (after the handler).
    void SetFrameTaskFailedHandler(std::function<void()> handler) {
        taskFailed_ = std::move(handler);
    }
    // Runs `action` inside the loop's try, as a dispatch.
    void Guard(const std::function<void()>& action);

    // One turn of the loop: pump (waiting until the next pass is due, or up
    // to idleWaitMs when there is no frame task, never past a timer's time),
    // turn hooks, timers, and one pass when it is due.
    void RunOnce(double idleWaitMs = 0);
    // Turns until Quit.
    void Run();
    // Milliseconds the loop spent waiting for events or the next pass.
    double WaitedMilliseconds() const { return waitedMs_; }
    // The milliseconds the next turn would wait on the real clock for the
    // next pass or the end of a rest (never past a timer's time; idleWaitMs
    // without a frame task), with nothing stirring meanwhile. On the virtual
    // clock, where nothing waits, a test moves the clock on by it and so
    // turns the loop as often as the real clock would.
    double WaitAhead(double idleWaitMs = 0) const;
    // Passes run since the loop was made.
    int64_t PassesRun() const { return passes_; }

    // Ends Run after the current turn; Run's caller reads the exit code.
    void Quit(int exitCode = 0) {
        exitCode_ = exitCode;
        quit_ = true;
    }
    bool QuitRequested() const { return quit_; }
    int ExitCode() const { return exitCode_; }

private:
    void FireDueTimers();
    // Runs the turn hooks, each once.
    void RunTurnHooks();
    // A signal asked the program to end (see Termination).
    void EndOnRequest();
    void RunFramePass();
    // Whether the frame task is resting now (see FrameTask::Resting).
    bool Rests() const;
    // Milliseconds of one pass at the display's rate.
    double FramePeriodMs() const;
    // Waits up to waitMs for the window's events (or just waits, without a
    // window), counting the time; the desktop toolkit's events are served
    // meanwhile once it is up.
    void Wait(double waitMs);
    void WaitForWindow(double waitMs);

    Window* window_ = nullptr;
    struct Timer {
        int id;
        std::function<void()> action;
    };
    std::multimap<double, Timer> timers_;
    int nextTimerId_ = 1;
    std::vector<std::pair<int, std::function<void()>>> turnHooks_;
    int nextHookId_ = 1;
    // The hooks' ids of a turn, kept so that a turn allocates nothing.
    std::vector<int> hookIds_;
    FrameTask* task_ = nullptr;
    bool needsBegin_ = false;
    bool suspended_ = false;
    // When the next pass may begin, on the platform clock (microseconds),
    // and, while the task rests, when its rest is over (0: not resting).
    double nextPassDue_ = 0;
    double restUntil_ = 0;
    double waitedMs_ = 0;
    int64_t passes_ = 0;
    bool quit_ = false;
    int exitCode_ = 0;
    std::function<void(std::exception_ptr)> unhandled_;
    std::function<void()> taskFailed_;
};

}  // namespace platform
