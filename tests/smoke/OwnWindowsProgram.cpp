// The game on a real desktop, on its own application and real back ends,
// that raises an error when told to on its standard input ("error", one
// command a line), so that the crash dialog and the report sender come up
// over the running game. Whether the game is in the back, whether its frames
// run and what its music does go to standard error as one "own windows
// test: ..." line whenever one of them changes, for own_windows_test.sh.
//
//   own_windows_program <the game's program file, its Resources beside it> [windowed]
//
// With "windowed" the game starts in a window, as a player's saved profile
// that plays in one has it.
#include <cstdio>
#include <memory>
#include <string>

#include "RealApp.h"
#include "StandardInputCommands.h"
#include "app/App.h"
#include "app/TheMainWindow.h"
#include "audio/MusicPlayerInterface.h"
#include "diagnostics/ErrorReporter.h"
#include "services/Preferences.h"
#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"

namespace {

void Say(const std::string& line) {
    std::fprintf(stderr, "own windows test: %s\n", line.c_str());
    std::fflush(stderr);
}

// back: the application is in the back (or its window minimised); frames:
// its frame task runs; music: the current screen's music status (-1
// without a player).
std::string State() {
    TheMainWindow& w = TheMainWindow::Get();
    const bool back = App::Get().ActivatedStatus == 0 || w.PlatformWindow().IsMinimized();
    const GameHandlerPtr h = w.Currenthandler;
    const int music = h && h->MusicPlayer ? h->MusicPlayer->Status : -1;
    return "back=" + std::to_string(back ? 1 : 0) +
           " frames=" + std::to_string(App::Get().Loop().FrameTaskRunning() ? 1 : 0) +
           " music=" + std::to_string(music);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "windowed")) {
        std::fprintf(stderr, "usage: own_windows_program <game program file> [windowed]\n");
        return 2;
    }
    ReadStandardInputWithoutWaiting();
    App& app = CreateRealApp(argv[1]);
    if (argc == 3) {
        auto profile = std::make_shared<UserProfileObject>();
        profile->Name = "Ann";
        profile->fullScreen = false;
        SharedGameFunctions::UserProfiles = {profile};
        SharedGameFunctions::CurrentProfile = profile;
        SharedGameFunctions::SavePrefs();
        SharedGameFunctions::UserProfiles.clear();
        SharedGameFunctions::CurrentProfile.reset();
    }

    std::string said;
    app.Loop().AddTurnHook([&] {
        if (!TheMainWindow::Exists()) {
            return;
        }
        const std::string now = State();
        if (now != said) {
            said = now;
            Say(now);
        }
        std::string command;
        while (NextCommand(&command)) {
            if (command == "error") {
                Say("raising an error");
                ErrorReporter::CreateError("NilObjectException", "Graphics Class is void", 0);
            }
        }
    });
    const int code = app.Run();
    ErrorReporter::CloseReportSenders();
    App::Destroy();
    return code;
}
