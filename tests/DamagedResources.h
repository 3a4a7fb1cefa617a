#pragma once

// A copy of the Resources the build made in which pictures are damaged, as a
// player's copy may be: the files a test picks cut to their first 100 bytes
// or left out, every other file linked to the build's own.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "TestFiles.h"

namespace test_support {

// What becomes of a file of the copy.
enum class Damage { None, Cut, Missing };

// The Resources beside the folder of the test program.
inline std::filesystem::path BuiltResources() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
           "Resources";
}

// Copies the built Resources into `to` (made if need be); `damage` decides
// for each file by its path within the folder.
inline void CopyResourcesDamaged(
    const std::filesystem::path& to,
    const std::function<Damage(const std::filesystem::path&)>& damage) {
    namespace fs = std::filesystem;
    const fs::path from = BuiltResources();
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
        const fs::path within = fs::relative(entry.path(), from);
        if (entry.is_directory()) {
            fs::create_directories(to / within);
            continue;
        }
        switch (damage(within)) {
            case Damage::None:
                fs::create_symlink(entry.path(), to / within);
                break;
            case Damage::Cut:
                std::ofstream(to / within, std::ios::binary)
                    << test_files::ReadFile(entry.path()).substr(0, 100);
                break;
            case Damage::Missing:
                break;
        }
    }
}

}  // namespace test_support
