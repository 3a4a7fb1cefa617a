// The game on a real desktop that fails on purpose: once it has drawn some
// frames, an error escapes into its event loop, as any unforeseen fault of
// the game's would. What the program's own state does meanwhile goes to
// standard error as "crash test: ..." lines, for crash_dialog_test.sh.
//
//   crash_dialog_program <the game's program file, its Resources beside it>
#include <cstdio>
#include <string>

#include "RealApp.h"
#include "app/App.h"
#include "app/TheMainWindow.h"
#include "diagnostics/ErrorReporter.h"

namespace {

void Say(const std::string& line) {
    std::fprintf(stderr, "crash test: %s\n", line.c_str());
    std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: crash_dialog_program <game program file>\n");
        return 2;
    }
    App& app = CreateRealApp(argv[1]);

    bool raised = false;
    int minimized = -1;
    int running = -1;
    app.Loop().AddTurnHook([&] {
        if (!TheMainWindow::Exists()) {
            return;
        }
        // Put away by the program (going to the back) or by the desktop.
        const int nowMinimized =
            App::Get().iMinimizedIt || TheMainWindow::Get().PlatformWindow().IsMinimized();
        const int nowRunning = App::Get().Loop().FrameTaskRunning();
        if (nowMinimized != minimized || nowRunning != running) {
            minimized = nowMinimized;
            running = nowRunning;
            Say("minimized=" + std::to_string(minimized) + " frames=" + std::to_string(running));
        }
        if (!raised && App::Get().Loop().PassesRun() >= 30) {
            raised = true;
            Say("raising the error");
            ErrorReporter::CreateError("NilObjectException", "Graphics Class is void", 0);
        }
    });
    const int code = app.Run();
    ErrorReporter::CloseReportSenders();
    App::Destroy();
    return code;
}
