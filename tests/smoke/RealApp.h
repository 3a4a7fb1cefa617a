#pragma once

// The game's own application on the real back ends, with the developer
// trace on, for the test programs that run it in a real window and look at
// it from a turn hook.
#include <string>

#include "app/App.h"
#include "app/MenuBar1.h"
#include "platform/Backends.h"

// Made as the program's main makes it; programFile is the game's program,
// its Resources folder beside its own folder.
inline App& CreateRealApp(const std::string& programFile) {
    platform::BackendChoice choice = platform::BackendChoice::Real();
    choice.executable = programFile;
    platform::Backends::Install(choice);
    App::Options options;
    options.trace = true;
    App& app = App::Create(options);
    MenuBar1::Get();
    return app;
}
