#pragma once

// A file for the fuzzers that read their input from disk, in a folder of the
// run's own in memory (/dev/shm, else the temporary folder), removed when the
// run ends. On a disk, rewriting one file for every input waits on the disk
// each time (the file system writes a truncated file out when it is closed),
// which slowed a fuzzer to a few dozen inputs a second.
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
        std::error_code noMemory;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", noMemory)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        folder = (base / "fuzz-XXXXXX").string();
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
