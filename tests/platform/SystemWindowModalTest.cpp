// A system window waited for: the loop runs for it, the game stands still.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Backends.h"
#include "platform/desktop/EventLoop.h"
#include "platform/desktop/GtkDesktop.h"
#include "platform/desktop/SystemWindow.h"
#include "platform/system/DebugLog.h"
#include "platform/video/Window.h"

using namespace platform;

namespace {

// Pass only counts and always returns true, so passes measures how many frames the loop has run,
// which is how the test sees whether frames stopped while the window was open.
class PassCountingTask : public FrameTask {
public:
    int passes = 0;
    void Begin() override {}
    bool Pass() override {
        ++passes;
        return true;
    }
};

// Records everything the game's window hands its listener: typed keys, mouse-downs and full-screen
// asks. The test can then check which of these were held back during the modal wait and which got
// through.
class KeyListener : public WindowListener {
public:
    std::vector<std::string> keys;
    int presses = 0;
    std::vector<bool> fullScreenAsks;
    bool KeyDown(const std::string& key) override {
        keys.push_back(key);
        return false;
    }
    bool MouseDown(int, int) override {
        ++presses;
        return true;
    }
    void MouseDrag(int, int) override {}
    void MouseMove(int, int) override {}
    void MouseUp(int, int) override {}
    bool CancelClose(bool) override { return false; }
    void Close() override {}
    void FullScreenAsked(bool on) override { fullScreenAsks.push_back(on); }
};

ControlSetup OkButton() {
    ControlSetup ok;
    ok.kind = ControlKind::PushButton;
    ok.name = "ok";
    ok.width = 80;
    ok.height = 20;
    return ok;
}

}  // namespace

TEST(SystemWindowModal, TheLoopServesTheWindowWithoutFramesOrMainWindowInputUntilItCloses) {
    BackendGuard backends;
    EventLoop loop;
    loop.MakeCurrent();
    auto main = Window::CreateHeadless(800, 600);
    auto* headless = static_cast<HeadlessWindow*>(main.get());
    KeyListener game;
    main->SetListener(&game);
    loop.SetWindow(main.get());
    PassCountingTask task;
    loop.StartFrameTask(&task);
    // One turn before the window opens proves the task does get frames. Without it, the later
    // equality check on passes would prove nothing.
    loop.RunOnce();
    const int passesBefore = task.passes;
    ASSERT_GT(passesBefore, 0);

    SystemWindow window("Ask", 200, 80);
    bool pressed = false;
    // The action both records the press and closes the window. Closing is what lets ShowModal
    // return.
    window.AddControl(OkButton()).Action = [&] {
        pressed = true;
        window.Close();
    };
    int turnsWhileOpen = 0;
    // The user types into the game's window first, then answers on a later
    // turn. The window manager's full-screen key, pressed meanwhile, has
    // changed the game's window already: the game follows it.
    ScriptedWindowBackend::QueueModalAnswer([&](SystemWindow& w) {
        // The key and the mouse-down go to the game's window while the system window is up. Checks
        // below expect the game never to see them, but the full-screen request still to reach it.
        headless->InjectKey("a");
        headless->InjectMouseDown(10, 10);
        headless->InjectFullScreenRequest(true);
        // A zero-delay timer fires on a later loop turn, not inside this call. The press therefore
        // only happens if ShowModal keeps turning the loop, and turnsWhileOpen must end at exactly
        // 1.
        loop.AddTimer(0, [&] {
            ++turnsWhileOpen;
            w.Control("ok")->UserPressed();
        });
    });
    window.ShowModal();

    EXPECT_TRUE(pressed);
    EXPECT_TRUE(window.IsClosed());
    EXPECT_EQ(turnsWhileOpen, 1);
    // Equal counts mean the loop served the system window without a single frame pass.
    EXPECT_EQ(task.passes, passesBefore) << "no frame while the window was open";
    EXPECT_TRUE(game.keys.empty());
    EXPECT_EQ(game.presses, 0);
    EXPECT_EQ(game.fullScreenAsks, std::vector<bool>{true});
    EXPECT_EQ(ScriptedWindowBackend::ModalWindowsShown(), std::vector<std::string>{"Ask"});

    // Afterwards the game gets its frames and its input again.
    EXPECT_FALSE(loop.FrameTaskSuspended());
    EXPECT_EQ(main->Listener(), &game);
    loop.RunOnce();
    EXPECT_GT(task.passes, passesBefore);
    headless->InjectKey("b");
    EXPECT_EQ(game.keys, std::vector<std::string>{"b"});
    // Stops the frame task while the local task it points at still exists.
    loop.KillFrameTask();
}

TEST(SystemWindowModal, WithNothingToAnswerItTheWindowClosesAtOnce) {
    BackendGuard backends;
    {
        // The script is empty: the user closes the window.
        EventLoop loop;
        loop.MakeCurrent();
        SystemWindow window("Ask", 200, 80);
        int closed = 0;
        window.Closed = [&] { ++closed; };
        window.ShowModal();
        EXPECT_TRUE(window.IsClosed());
        EXPECT_EQ(closed, 1);
    }
    // No loop to wait in: the answer comes at once.
    SystemWindow window("Ask", 200, 80);
    window.AddControl(OkButton());
    // The queued answer runs inside ShowModal and closes the window through UserClosed, as a user
    // would.
    ScriptedWindowBackend::QueueModalAnswer([](SystemWindow& w) { w.UserClosed(); });
    window.ShowModal();
    EXPECT_TRUE(window.IsClosed());
}

TEST(SystemWindowModal, WithoutADisplayTheWindowClosesWithOneLogLine) {
    // Once the toolkit holds a display, clearing the environment variables below would not take it
    // away, so the test could not hold.
    if (gtk_desktop::IsUp()) {
        GTEST_SKIP() << "the toolkit already has a display in this run";
    }
    const char* display = std::getenv("DISPLAY");
    // Copied into a string because the pointer from getenv may not stay valid after unsetenv.
    const std::string saved = display != nullptr ? display : "";
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    BackendChoice choice = BackendChoice::Test();
    // Turns off the scripted windows so the real desktop path is tried. Without a display, that
    // path has to close the window.
    choice.scriptedSystemWindows = false;
    {
        BackendGuard backends(choice);
        DebugLog::ClearRecorded();
        EventLoop loop;
        loop.MakeCurrent();
        SystemWindow window("Ask", 200, 80);
        window.ShowModal();
        EXPECT_TRUE(window.IsClosed());
        int lines = 0;
        for (const std::string& line : DebugLog::Recorded()) {
            // Counts the log lines that name the window by its quoted title. Exactly one such line
            // is expected.
            lines += line.find("\"Ask\"") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(lines, 1);
    }
    if (display != nullptr) {
        ::setenv("DISPLAY", saved.c_str(), 1);
    }
}
