// Feeds arbitrary file contents to the reading of the machine's facts that a
// crash report states: the firmware's product names, the processor's speed,
// /proc/cpuinfo, the CPUs online, /proc/meminfo and the time zone, as files
// of a folder that stands for "/". A crash report is made on machines of
// every kind, from whatever their system says. Whatever the files hold, the
// facts come out one line each, the counts and sizes are not negative, and
// nothing one file holds passes for another fact.
//
// The input: the files' contents one after another, each ended by a NUL.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "ScratchFile.h"
#include "diagnostics/MachineInformation.h"

namespace fs = std::filesystem;

namespace {

void Must(bool promise) {
    if (!promise) {
        std::abort();
    }
}

// The files the facts are read from, below the folder that stands for "/".
const char* const kFiles[] = {
    "sys/class/dmi/id/product_family",
    "sys/class/dmi/id/sys_vendor",
    "sys/class/dmi/id/product_name",
    "sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq",
    "proc/cpuinfo",
    "sys/devices/system/cpu/online",
    "proc/meminfo",
    "etc/timezone",
};

bool OneLine(const std::string& text) {
    return text.find('\n') == std::string::npos && text.find('\r') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The time zone from the files, not from the environment.
    ::unsetenv("TZ");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string root = fuzz_support::ScratchFile("root");
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (const char* name : kFiles) {
        const fs::path path = fs::path(root) / name;
        std::error_code ignored;
        fs::remove(path, ignored);
        if (rest.empty()) {
            continue;
        }
        const size_t end = std::min(rest.find('\0'), rest.size());
        fs::create_directories(path.parent_path(), ignored);
        std::ofstream(path, std::ios::binary).write(rest.data(), std::streamsize(end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }

    MachineInformation::ResetShared();
    MachineInformation::SystemRoot = root;
    MachineInformation facts;
    facts.Constructor();
    // Seven facts at the most, one line each: a name that held a line
    // break would slip in a fact of its own.
    size_t lines = 0;
    for (const char c : MachineInformation::MIS) {
        lines += c == '\n';
    }
    Must(lines <= 7);
    for (const std::string* text : {&facts.MachineName, &facts.MachineModel, &facts.CPUType,
                                    &facts.CPUSpeed, &facts.InstalledMemory}) {
        Must(OneLine(*text));
    }
    Must(facts.NumberOfCores >= 0 && facts.NumberOfProcessors >= 0);
    Must(facts.InstalledMemoryAsBytes >= 0 && facts.CPUSpeedAsHertz >= 0);
    Must(OneLine(facts.TimeZone()));
    MachineInformation::ResetShared();
    return 0;
}
