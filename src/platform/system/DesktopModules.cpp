#include "platform/system/DesktopModules.h"

#include <dlfcn.h>

#include "platform/system/DebugLog.h"
#include "platform/system/FolderItem.h"

// A program that has a module's code linked in has its entry point; the
// game's own program has none of them and loads the modules.
#pragma weak sortomatica_toolkit_module
#pragma weak sortomatica_font_module
#pragma weak sortomatica_http_module
#pragma weak sortomatica_sound_module

namespace platform {

namespace {

std::string& InstalledFolder() {
    static auto* folder = new std::string();
    return *folder;
}

// One module: its table once it is there, and whether loading it was tried.
template <typename Table>
struct Loaded {
    const Table* table = nullptr;
    bool tried = false;
};

// Loads the module file from the installed folder beside the program, with
// every symbol bound at once, and asks its entry point for its table. Only
// that one file is ever tried: nothing in the environment chooses what code
// the game loads.
template <typename Table>
const Table* Load(Loaded<Table>& module, const Table* (*linked)(), const char* file,
                  const char* entry, bool load) {
    if (linked != nullptr) {
        return linked();
    }
    if (module.table != nullptr || module.tried || !load) {
        return module.table;
    }
    module.tried = true;
    const std::string path =
        FolderItem::ExecutableFile().Parent().Path() + "/" + InstalledFolder() + "/" + file;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        DebugLog::Print("Sortomatica cannot load " + path + ": " + (why ? why : "no reason given"));
        return nullptr;
    }
    auto* table = reinterpret_cast<const Table* (*)()>(dlsym(handle, entry));
    if (table == nullptr) {
        DebugLog::Print("Sortomatica cannot load " + path + ": it has no " + entry);
        return nullptr;
    }
    module.table = table();
    return module.table;
}

}  // namespace

const ToolkitModule* DesktopModules::Toolkit(bool load) {
    static Loaded<ToolkitModule> module;
    return Load(module, &sortomatica_toolkit_module, "toolkit.so", "sortomatica_toolkit_module",
                load);
}

const FontModule* DesktopModules::Fonts(bool load) {
    static Loaded<FontModule> module;
    return Load(module, &sortomatica_font_module, "fonts.so", "sortomatica_font_module", load);
}

const HttpModule* DesktopModules::Http(bool load) {
    static Loaded<HttpModule> module;
    return Load(module, &sortomatica_http_module, "http.so", "sortomatica_http_module", load);
}

const SoundModule* DesktopModules::Sound(bool load) {
    static Loaded<SoundModule> module;
    return Load(module, &sortomatica_sound_module, "sound.so", "sortomatica_sound_module", load);
}

void DesktopModules::SetInstalledFolder(const std::string& relative) {
    InstalledFolder() = relative;
}

}  // namespace platform
