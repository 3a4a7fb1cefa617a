#include "platform/system/DesktopModules.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>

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

// Why each module file that was tried could not be loaded, by file name.
std::map<std::string, std::string>& Failures() {
    static auto* failures = new std::map<std::string, std::string>();
    return *failures;
}

// One module: its table once it is there, and whether loading it was tried.
template <typename Table>
struct Loaded {
    const Table* table = nullptr;
    bool tried = false;
};

// Notes why the module file could not be loaded and says it on standard
// error, in one line: "Sortomatica cannot load <path>: <reason>".
void Failed(const char* file, const std::string& path, std::string why) {
    // The loader's own words name the file again first.
    if (why.rfind(path + ": ", 0) == 0) {
        why.erase(0, path.size() + 2);
    }
    Failures()[file] = path + ": " + why;
    DebugLog::Print("Sortomatica cannot load " + Failures()[file]);
}

// Loads the module file from the installed folder beside the program, with
// every symbol bound at once, and asks its entry point for its table,
// handing it the program's table where it takes one. Only that one file is
// ever tried: nothing in the environment chooses what code the game loads.
template <typename Table, typename... Program>
const Table* Load(Loaded<Table>& module, const Table* (*linked)(Program...), const char* file,
                  const char* entry, bool load, Program... program) {
    if (linked != nullptr) {
        return linked(program...);
    }
    if (module.table != nullptr || module.tried || !load) {
        return module.table;
    }
    module.tried = true;
    const std::string path = std::filesystem::path(FolderItem::ExecutableFile().Parent().Path() +
                                                   "/" + InstalledFolder() + "/" + file)
                                 .lexically_normal()
                                 .string();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        Failed(file, path, why != nullptr ? why : "no reason given");
        return nullptr;
    }
    auto* enter = reinterpret_cast<const Table* (*)(Program...)>(dlsym(handle, entry));
    if (enter == nullptr) {
        Failed(file, path, std::string("it has no ") + entry);
        return nullptr;
    }
    module.table = enter(program...);
    return module.table;
}

}  // namespace

const ToolkitModule* DesktopModules::Toolkit(bool load) {
    static Loaded<ToolkitModule> module;
    return Load(module, &sortomatica_toolkit_module, "toolkit.so", "sortomatica_toolkit_module",
                load, ProgramForToolkit());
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
    return Load(module, &sortomatica_sound_module, "sound.so", "sortomatica_sound_module", load,
                ProgramForSound());
}

std::string DesktopModules::WhyNotLoaded(const std::string& file) {
    const auto found = Failures().find(file);
    return found != Failures().end() ? found->second : "";
}

void DesktopModules::SetInstalledFolder(const std::string& relative) {
    InstalledFolder() = relative;
}

}  // namespace platform
