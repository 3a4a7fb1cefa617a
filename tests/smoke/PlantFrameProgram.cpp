// The game on the headless back ends, on the virtual clock: once the plant
// is the current screen (SORTOMATICA_DAY starts a day straight into it), its
// frame is written as a PNG, as a dialog's snapshot would take it, and the
// program ends. plant_hud_test.sh compares the real window with it.
//
//   plant_frame_program <the game's program file, its Resources beside it> <PNG to write>
#include <cstdio>
#include <string>

#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/TheMainWindow.h"
#include "core/TheGameCoreObject.h"
#include "platform/Backends.h"
#include "platform/graphics/ImageFile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: plant_frame_program <game program file> <PNG to write>\n");
        return 2;
    }
    const std::string output = argv[2];
    platform::BackendChoice choice = platform::BackendChoice::Headless();
    choice.executable = argv[1];
    choice.virtualClock = true;
    platform::Backends::Install(choice);
    App::Options options;
    // A minute of frames at the most: the logos and the fade take seconds.
    options.ticks = 60 * 60;
    App& app = App::Create(options);
    MenuBar1::Get();

    bool written = false;
    app.Loop().AddTurnHook([&] {
        if (written || !TheMainWindow::Exists()) {
            return;
        }
        TheMainWindow& window = TheMainWindow::Get();
        if (!window.Game || window.Currenthandler.get() != window.Game.get()) {
            return;
        }
        const platform::PicturePtr frame = window.Game->ScreenShot();
        written = frame && platform::ImageFile::WritePng(*frame, output);
        App::Get().Quit(written ? 0 : 1);
    });
    const int code = app.Run();
    if (!written) {
        std::fprintf(stderr, "plant_frame_program: the plant screen never came\n");
        return 1;
    }
    return code;
}
