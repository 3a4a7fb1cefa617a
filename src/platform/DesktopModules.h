#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Alert.h"
#include "platform/SystemFont.h"

// The parts of the platform that stand on the desktop's heavier libraries
// live in modules of their own, installed beside the program: the toolkit's
// windows (GTK 3), system-font text (Pango and cairo), form posts (libcurl)
// and the sound card's mixer (SDL2_mixer with its decoders). Each is loaded
// the first time the game needs it, so that the start, and a run that never
// shows a toolkit window, draws system-font text, sends a report or plays a
// sound, never loads those libraries. The program reaches each
// module through its table of functions below; nothing else of it names the
// module's code. Programs that have a module's code linked in (the tests,
// the tools, the benchmarks) use it from there and load nothing.
namespace platform {

class AudioBackend;
class HttpSocket;
class HttpTransfer;
class Picture;
class SystemWindow;
class SystemWindowBackend;

// The toolkit: message boxes and ordinary windows (see GtkDesktop.h, whose
// functions these are).
struct ToolkitModule {
    bool (*start)();
    bool (*isUp)();
    void (*pump)();
    bool (*hasOpenWindows)();
    bool (*ownWindowHasFocus)();
    std::vector<unsigned long> (*ownWindowIds)();
    bool (*showAlert)(const Alert::Shown& box, const SystemWindow* parent, int* pressed);
    bool (*beep)();
    bool (*screenSize)(int* width, int* height);
    bool (*grabScreen)(Picture& into);
    std::unique_ptr<SystemWindowBackend> (*makeWindowBackend)(SystemWindow& window);
};

// System-font text (see SystemFont, which hands its calls on to these).
struct FontModule {
    double (*stringWidth)(const std::string& utf8, const SystemFont::Style& style);
    double (*ascent)(const SystemFont::Style& style);
    double (*lineHeight)(const SystemFont::Style& style);
    void (*draw)(Picture& target, bool mask, const std::string& utf8, double x, double y,
                 uint32_t colour, const SystemFont::Style& style);
    bool (*embeddingLevels)(const char32_t* text, size_t count, uint8_t* levels);
    void (*clusterStarts)(const char32_t* text, size_t count, std::vector<bool>& starts);
};

// Form posts (see HttpSocket): a transfer for a new socket, the loop's step
// over every live transfer, and the end of every transfer at the program's.
struct HttpModule {
    std::shared_ptr<HttpTransfer> (*newTransfer)(HttpSocket* socket);
    void (*stepTransfers)();
    void (*endTransfers)();
};

// The mixer on the sound card (see OpenSdlMixerBackend in AudioDevice.h).
struct SoundModule {
    std::shared_ptr<AudioBackend> (*openMixer)(std::string* error);
};

class DesktopModules {
public:
    // The module, loaded now when it is not yet (load false: only when it
    // is); nullptr when it is not loaded, or cannot be: a module that cannot
    // be loaded is said once on standard error, and the program goes on
    // without what it offers.
    static const ToolkitModule* Toolkit(bool load = true);
    static const FontModule* Fonts(bool load = true);
    static const HttpModule* Http(bool load = true);
    static const SoundModule* Sound(bool load = true);

    // Where the modules are installed, relative to the program's folder;
    // the build sets it for the game's program.
    static void SetInstalledFolder(const std::string& relative);
};

}  // namespace platform

// Each module's one entry point, under these names: the module's table.
extern "C" {
const platform::ToolkitModule* sortomatica_toolkit_module();
const platform::FontModule* sortomatica_font_module();
const platform::HttpModule* sortomatica_http_module();
const platform::SoundModule* sortomatica_sound_module();
}
