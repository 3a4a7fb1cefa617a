#pragma once

#include <string>

// The parts of the platform that stand on the desktop's heavier libraries
// live in modules of their own, installed beside the program: the toolkit's
// windows (GTK 3), system-font text (Pango and cairo), form posts (libcurl)
// and the sound card's mixer (SDL2_mixer with its decoders). Each is loaded
// the first time the game needs it, so that the start, and a run that never
// shows a toolkit window, draws system-font text, sends a report or plays a
// sound, never loads those libraries. The program reaches each
// module through its table of functions, which the facility's own room
// declares (ToolkitModule.h, FontModule.h, HttpTransfer.h, SoundModule.h);
// nothing else of it names the module's code. A module that needs the
// program's own state (its debug log, its event loop, its request to end)
// reaches it through the table the program hands it on loading, declared
// beside the module's: a module holds no second copy of that state, and
// the program shows none of its own functions to the modules. Programs
// that have a module's code linked in (the tests, the tools, the
// benchmarks) use it from there, through the same tables, and load nothing.
namespace platform {

struct ToolkitModule;
struct ToolkitProgram;
struct FontModule;
struct HttpModule;
struct SoundModule;
struct SoundProgram;

class DesktopModules {
public:
    // The module, loaded now when it is not yet (load false: only when it
    // is); nullptr when it is not loaded, or cannot be: a module that cannot
    // be loaded is said once on standard error (the module and the reason),
    // and the program goes on without what it offers.
    static const ToolkitModule* Toolkit(bool load = true);
    static const FontModule* Fonts(bool load = true);
    static const HttpModule* Http(bool load = true);
    static const SoundModule* Sound(bool load = true);

    // Why the module file ("toolkit.so") could not be loaded: its path and
    // the reason, as standard error said it; "" when it was not tried or
    // it loaded.
    static std::string WhyNotLoaded(const std::string& file);

    // Where the modules are installed, relative to the program's folder;
    // the build sets it for the game's program.
    static void SetInstalledFolder(const std::string& relative);
};

// The program's side of the tables, handed to the modules that need it;
// each is defined in its facility's room.
const ToolkitProgram* ProgramForToolkit();
const SoundProgram* ProgramForSound();
}  // namespace platform

// Each module's one entry point, under these names: the module's table, for
// the program's table given where the module needs one.
extern "C" {
const platform::ToolkitModule* sortomatica_toolkit_module(const platform::ToolkitProgram* program);
const platform::FontModule* sortomatica_font_module();
const platform::HttpModule* sortomatica_http_module();
const platform::SoundModule* sortomatica_sound_module(const platform::SoundProgram* program);
}
