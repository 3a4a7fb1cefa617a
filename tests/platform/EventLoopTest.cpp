#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/Backends.h"
#include "platform/base/Clock.h"
#include "platform/desktop/EventLoop.h"
#include "platform/video/Window.h"

using namespace platform;

namespace {

// Records each step of its runs; can be told to fail or to end.
class CountingTask : public FrameTask {
public:
    int begins = 0;
    int passes = 0;
    int failAtPass = -1;
    int endAtPass = -1;

    void Begin() override { ++begins; }
    bool Pass() override {
        ++passes;
        if (passes == failAtPass) {
            throw std::runtime_error("pass failed");
        }
        return passes != endAtPass;
    }
};

class EventLoopTest : public ::testing::Test {
protected:
    BackendGuard backends;
    EventLoop loop;
};

}  // namespace

TEST_F(EventLoopTest, OneShotTimersFireOnceInDueOrder) {
    std::vector<int> fired;
    loop.AddTimer(20, [&] { fired.push_back(20); });
    loop.AddTimer(1, [&] { fired.push_back(1); });
    const int cancelled = loop.AddTimer(5, [&] { fired.push_back(5); });
    loop.CancelTimer(cancelled);
    loop.RunOnce();
    EXPECT_TRUE(fired.empty());
    Clock::AdvanceMilliseconds(1);
    loop.RunOnce();
    EXPECT_EQ(fired, std::vector<int>{1});
    Clock::AdvanceMilliseconds(30);
    loop.RunOnce();
    loop.RunOnce();
    EXPECT_EQ(fired, (std::vector<int>{1, 20}));
    EXPECT_EQ(loop.PendingTimers(), 0);
}

TEST_F(EventLoopTest, TimerAddedByATimerWaitsForItsOwnTime) {
    int inner = 0;
    loop.AddTimer(1, [&] { loop.AddTimer(1, [&] { ++inner; }); });
    Clock::AdvanceMilliseconds(1);
    loop.RunOnce();
    EXPECT_EQ(inner, 0);
    Clock::AdvanceMilliseconds(1);
    loop.RunOnce();
    EXPECT_EQ(inner, 1);
}

TEST_F(EventLoopTest, FrameTaskStartsSuspendsResumesAndRestartsFromItsFirstStep) {
    CountingTask task;
    loop.StartFrameTask(&task);
    loop.RunOnce();
    loop.RunOnce();
    EXPECT_EQ(task.begins, 1);
    EXPECT_EQ(task.passes, 2);
    loop.SuspendFrameTask();
    loop.RunOnce();
    EXPECT_EQ(task.passes, 2);
    loop.ResumeFrameTask();
    loop.RunOnce();
    EXPECT_EQ(task.begins, 1);
    EXPECT_EQ(task.passes, 3);
    loop.KillFrameTask();
    loop.RunOnce();
    EXPECT_EQ(task.passes, 3);
    loop.StartFrameTask(&task);
    loop.RunOnce();
    EXPECT_EQ(task.begins, 2);
    EXPECT_EQ(task.passes, 4);
}

TEST_F(EventLoopTest, TaskThatEndsItsRunStopsRunning) {
    CountingTask task;
    task.endAtPass = 2;
    loop.StartFrameTask(&task);
    loop.RunOnce();
    loop.RunOnce();
    loop.RunOnce();
    EXPECT_EQ(task.passes, 2);
    EXPECT_FALSE(loop.FrameTaskRunning());
}

TEST_F(EventLoopTest, EscapingErrorsReachTheHandlerAndTheLoopGoesOn) {
    std::vector<std::string> errors;
    int failedRuns = 0;
    loop.SetUnhandledExceptionHandler([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            errors.push_back(ex.what());
        }
    });
    loop.SetFrameTaskFailedHandler([&] { ++failedRuns; });
    loop.AddTimer(0, [] { throw std::runtime_error("timer failed"); });
    CountingTask task;
    task.failAtPass = 1;
    loop.StartFrameTask(&task);
    loop.RunOnce();
    EXPECT_EQ(errors, (std::vector<std::string>{"timer failed", "pass failed"}));
    EXPECT_EQ(failedRuns, 1);
    EXPECT_FALSE(loop.FrameTaskRunning());
    loop.Guard([] { throw std::logic_error("dispatch failed"); });
    EXPECT_EQ(errors.back(), "dispatch failed");
}

namespace {

// A frame task whose passes take the given time, as a present that waits for
// the display's refresh does; it counts its passes and the time they took.
class TimedTask : public FrameTask {
public:
    explicit TimedTask(double passMs) : passMs_(passMs) {}
    int passes = 0;
    double busyMs = 0;
    void Begin() override {}
    bool Pass() override {
        ++passes;
        const auto start = std::chrono::steady_clock::now();
        if (passMs_ > 0) {
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(passMs_));
        }
        busyMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        return true;
    }

private:
    double passMs_;
};

// The loop on the real clock and the headless window until the task made
// the given number of passes (or, should the loop stall, a generous limit
// passed). The checks compare the loop's own figures with each other, never
// with what a second of a quiet machine holds.
struct PacedRun {
    int passes;
    double busyMs;
    double waitedMs;
    double elapsedMs;
};

PacedRun RunPasses(double passMs, int passes) {
    BackendChoice choice = BackendChoice::Test();
    choice.virtualClock = false;
    BackendGuard backends(choice);
    const std::unique_ptr<Window> window = Window::CreateHeadless(800, 600);
    EventLoop loop;
    loop.SetWindow(window.get());
    TimedTask task(passMs);
    loop.StartFrameTask(&task);
    const auto start = std::chrono::steady_clock::now();
    const auto limit = start + std::chrono::seconds(60);
    while (task.passes < passes && std::chrono::steady_clock::now() < limit) {
        loop.RunOnce();
    }
    const double elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return PacedRun{task.passes, task.busyMs, loop.WaitedMilliseconds(), elapsed};
}

}  // namespace

namespace {

// A window's listener that records its close and, when told, refuses a
// close that is not the application quitting.
class ClosingListener : public WindowListener {
public:
    std::vector<bool> asked;
    bool closed = false;
    bool KeyDown(const std::string&) override { return false; }
    bool MouseDown(int, int) override { return false; }
    void MouseDrag(int, int) override {}
    void MouseMove(int, int) override {}
    void MouseUp(int, int) override {}
    bool CancelClose(bool appQuitting) override {
        asked.push_back(appQuitting);
        return !appQuitting;
    }
    void Close() override { closed = true; }
};

}  // namespace

// A signal asking the program to end closes the window as the application
// quitting does (nothing asks first), once, and ends the loop with 0.
TEST(EventLoopSignalTest, ARequestToEndClosesTheWindowOnceAndEndsTheLoop) {
    BackendChoice choice = BackendChoice::Test();
    choice.quitOnSignals = true;
    BackendGuard backends(choice);
    const std::unique_ptr<Window> window = Window::CreateHeadless(800, 600);
    ClosingListener listener;
    window->SetListener(&listener);
    EventLoop loop;
    loop.SetWindow(window.get());
    CountingTask task;
    loop.StartFrameTask(&task);
    loop.RunOnce();
    ASSERT_FALSE(loop.QuitRequested());

    ::kill(::getpid(), SIGHUP);
    loop.RunOnce();
    EXPECT_EQ(listener.asked, std::vector<bool>{true});
    EXPECT_TRUE(listener.closed);
    EXPECT_TRUE(window->IsClosed());
    EXPECT_TRUE(loop.QuitRequested());
    EXPECT_EQ(loop.ExitCode(), 0);
    loop.RunOnce();
    EXPECT_EQ(listener.asked.size(), 1u) << "the request was acted on twice";
}

TEST(EventLoopPacingTest, WithNothingToDoTheLoopSleepsBetweenFrames) {
    const PacedRun run = RunPasses(0, 30);
    ASSERT_EQ(run.passes, 30) << "the loop stopped drawing";
    // The time goes into waiting, and the passes come no faster than the
    // display's 60 Hz: 29 periods at least lie between the first and the last.
    EXPECT_GT(run.waitedMs, 0.9 * run.elapsedMs);
    EXPECT_GE(run.elapsedMs, 29 * 1000.0 / 61);
}

TEST(EventLoopPacingTest, PassesThatTakeTheWholePeriodAreNotHeldBack) {
    // As with vsync: each pass already lasts a refresh, so nothing is added:
    // the passes themselves take (nearly) all the time, the loop waits none.
    const PacedRun run = RunPasses(17, 30);
    ASSERT_EQ(run.passes, 30) << "the loop stopped drawing";
    EXPECT_LT(run.waitedMs, 0.1 * run.elapsedMs);
    EXPECT_GT(run.busyMs, 0.85 * run.elapsedMs);
}

namespace {
// A task that rests while told to, for as long as it says, and counts its
// passes.
class RestingTask : public FrameTask {
public:
    bool resting = true;
    double limitMs = 100;
    int passes = 0;
    void Begin() override {}
    bool Pass() override {
        ++passes;
        return true;
    }
    bool Resting() const override { return resting; }
    double RestLimitMs() const override { return limitMs; }
};
}  // namespace

// A resting task is passed once its rest is over, in the turn a timer fires
// (when its next frame is due by then), or, on the virtual clock, every
// turn; the loop sleeps meanwhile. A rest lasts as long as the task asks,
// and a second at the most.
TEST(EventLoopPacingTest, ARestingTaskIsPassedAfterARestOrATimer) {
    BackendChoice choice = BackendChoice::Test();
    choice.virtualClock = false;
    {
        BackendGuard backends(choice);
        const std::unique_ptr<Window> window = Window::CreateHeadless(800, 600);
        EventLoop loop;
        loop.SetWindow(window.get());
        RestingTask task;
        loop.StartFrameTask(&task);
        const auto start = std::chrono::steady_clock::now();
        const auto limit = start + std::chrono::seconds(60);
        while (task.passes < 4 && std::chrono::steady_clock::now() < limit) {
            loop.RunOnce();
        }
        ASSERT_EQ(task.passes, 4);
        const double elapsed =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        // Three rests lie between the first pass and the fourth.
        EXPECT_GE(elapsed, 3 * task.limitMs);
        EXPECT_GT(loop.WaitedMilliseconds(), 0.9 * elapsed);
        // As long as the task asks, and no longer than the loop's limit,
        // counted from the last pass.
        for (const double askedMs : {250.0, 1e9}) {
            task.limitMs = askedMs;
            const int passed = task.passes;
            while (task.passes == passed && std::chrono::steady_clock::now() < limit) {
                loop.RunOnce();
            }
            const double restMs = std::min(askedMs, EventLoop::kRestMs);
            const double ahead = loop.WaitAhead();
            EXPECT_LE(ahead, restMs);
            EXPECT_GT(ahead, restMs / 2);
        }

        // A timer due within the rest, later than the next frame would be.
        int passesWhenFired = -1;
        loop.AddTimer(EventLoop::kRestMs / 2, [&] { passesWhenFired = task.passes; });
        while (passesWhenFired < 0 && std::chrono::steady_clock::now() < limit) {
            loop.RunOnce();
        }
        ASSERT_GE(passesWhenFired, 0);
        EXPECT_EQ(task.passes, passesWhenFired + 1) << "not passed in the timer's turn";
    }
    BackendGuard backends(BackendChoice::Test());
    EventLoop loop;
    RestingTask task;
    loop.StartFrameTask(&task);
    for (int i = 0; i < 5; ++i) {
        Clock::AdvanceMilliseconds(1);
        loop.RunOnce();
    }
    EXPECT_EQ(task.passes, 5);
}
