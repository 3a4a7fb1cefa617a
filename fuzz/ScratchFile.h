#pragma once

// A file for the fuzzers that read their input from disk, in a folder of the
// run's own under the temporary folder, removed when the run ends.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz_support {

inline std::string& ScratchFolder() {
    static std::string folder;
    return folder;
}

// The path of the file `name` in the run's folder, made on the first call.
inline std::string ScratchFile(const char* name) {
    std::string& folder = ScratchFolder();
    if (folder.empty()) {
        folder = (std::filesystem::temp_directory_path() / "fuzz-XXXXXX").string();
        if (::mkdtemp(folder.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
    }
    return folder + "/" + name;
}

}  // namespace fuzz_support
