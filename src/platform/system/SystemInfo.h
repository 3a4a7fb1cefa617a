#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The machine's hardware as the system describes it; "" or 0 for whatever it
// does not say. It never holds the host name or a serial number.
struct MachineFacts {
    // Of the firmware's product table: the product family, the maker and the
    // product's name.
    std::string productFamily;
    std::string vendor;
    std::string productName;
    // The processor's model name.
    std::string processorName;
    // Its highest speed (as frequency scaling gives it, else its current speed).
    int64_t processorKHz = 0;
    // Processor packages (distinct physical ids) and CPUs online.
    int32_t processors = 0;
    int32_t cores = 0;
    // The memory installed, as the kernel counts it.
    int64_t memoryKB = 0;
};

// A moment in local time, with the local offset from UTC.
struct LocalTime {
    int32_t year = 1970;
    int32_t month = 1;
    int32_t day = 1;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int64_t utcOffsetSeconds = 0;
};

// Facts about the user and the machine, as the operating system gives them.
class SystemInfo {
public:
    // The account name, and the full name (the GECOS field up to its first
    // ","); "" when the system has none.
    static std::string UserShortName();
    static std::string UserFullName();
    // The user's locale (from the environment, as setlocale(LC_ALL, "")
    // would take it, without changing the program's own locale):
    // "metric" or "" for the measurement system, and the currency symbol.
    // The currency symbol is asked of the locale once for each monetary
    // locale the environment names (the first of LC_ALL, LC_MONETARY and
    // LANG that is set and not empty, with LOCPATH), and kept, no symbol
    // included.
    static std::string MeasurementSystem();
    static std::string CurrencySymbol();
    // How many times the user's locale has been opened from the environment
    // so far in this run (each answer above that is not kept opens it once).
    static int64_t LocaleOpenings();

    // The readers below take the folder that stands for "/" (tests give a
    // tree of their own).
    // The hardware, from the firmware's product table, /proc/cpuinfo,
    // cpufreq, the CPUs online and /proc/meminfo.
    static MachineFacts Machine(const std::string& root = "/");
    // The name of the time zone: $TZ without a leading ":", else the line of
    // /etc/timezone, else the zone /etc/localtime links to (the part after
    // "zoneinfo/"); "" when none says.
    static std::string TimeZoneName(const std::string& root = "/");

    // The kernel's name ("Linux") and release ("6.1.0-18-amd64"); "" when
    // the system does not answer.
    static std::string KernelName();
    static std::string KernelRelease();
    // The local time at a moment given in seconds since 1970 UTC, by the
    // time zone $TZ (read again at every call) or the system's.
    static LocalTime LocalTimeAt(double secondsSinceEpoch);
    // The locale that names the language of messages: the first of LC_ALL,
    // LC_MESSAGES and LANG that is set and not empty; "" when none is.
    static std::string MessagesLocale();
    // Bytes of memory the program has taken from the allocator and not given back.
    static int64_t MemoryInUse();
};

}  // namespace platform
