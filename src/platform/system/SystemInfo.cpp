#include "platform/system/SystemInfo.h"

#include <langinfo.h>
#include <locale.h>
#include <malloc.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <vector>

#include "platform/base/Numbers.h"
#include "platform/base/Text.h"
#include "platform/system/FolderItem.h"

namespace platform {

namespace {

// The password database entry of the user running the game.
bool OwnEntry(std::string& name, std::string& gecos) {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0) {
        size = 16384;
    }
    std::vector<char> buffer(static_cast<size_t>(size));
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
        return false;
    }
    name = found->pw_name ? found->pw_name : "";
    gecos = found->pw_gecos ? found->pw_gecos : "";
    return true;
}

// Times UserLocale has been called.
int64_t gLocaleOpenings = 0;

// The user's locale from the environment; released by the caller.
locale_t UserLocale() {
    ++gLocaleOpenings;
    locale_t loc = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) {
        loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    }
    return loc;
}

// The first of the named environment variables that is set and not empty,
// or nullptr.
const char* FirstSetVariable(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value && *value) {
            return value;
        }
    }
    return nullptr;
}

// The currency symbol of the user's locale, asked of the locale itself.
std::string AskCurrencySymbol() {
    locale_t loc = UserLocale();
    if (loc == static_cast<locale_t>(0)) {
        return "";
    }
    // CRNCYSTR starts with '-', '+' or '.' (where the symbol goes).
    const char* value = nl_langinfo_l(CRNCYSTR, loc);
    std::string symbol = value ? value : "";
    freelocale(loc);
    if (!symbol.empty() && (symbol[0] == '-' || symbol[0] == '+' || symbol[0] == '.')) {
        symbol.erase(0, 1);
    }
    return symbol;
}

// The currency symbol of the monetary locale (and locale folder) it was
// asked for, kept until the environment names another.
struct KeptCurrency {
    bool known = false;
    std::string locale;
    std::string localePath;
    std::string symbol;
};

// A file below the root folder, as text; "" when it cannot be read.
std::string ReadBelow(const std::string& root, const char* path) {
    return FolderItem((std::filesystem::path(root) / path).string()).ReadText();
}

// The whole number at the start of a text (after blanks); 0 when there is none.
int64_t LeadingInteger(const std::string& text) {
    const std::string t = Trimmed(text);
    int64_t value = 0;
    std::from_chars(t.data(), t.data() + t.size(), value);
    return value;
}

// The first line of a text (up to a CR or LF), trimmed: a fact is one line,
// whatever else the file holds.
std::string FirstLine(const std::string& text) {
    return Trimmed(text.substr(0, text.find_first_of("\r\n")));
}

// No machine has more CPUs than this; a list that counts more says nothing.
constexpr int64_t kMostCpus = int64_t(1) << 20;

// Counts the CPUs of a list such as "0-3,6,8-9"; 0 for a list that counts
// more than any machine has.
int32_t CountCpuList(const std::string& list) {
    int64_t count = 0;
    size_t start = 0;
    const std::string t = Trimmed(list);
    while (start < t.size()) {
        size_t end = t.find(',', start);
        if (end == std::string::npos) {
            end = t.size();
        }
        const std::string part = t.substr(start, end - start);
        const size_t dash = part.find('-');
        if (dash == std::string::npos) {
            count += part.empty() ? 0 : 1;
        } else {
            const int64_t first = LeadingInteger(part.substr(0, dash));
            const int64_t last = LeadingInteger(part.substr(dash + 1));
            // Never below 0: a range's first number holds no "-".
            if (last >= first) {
                count += last - first < kMostCpus ? last - first + 1 : kMostCpus + 1;
            }
        }
        if (count > kMostCpus) {
            return 0;
        }
        start = end + 1;
    }
    return static_cast<int32_t>(count);
}

// What /proc/cpuinfo says: the first model name and speed, the distinct
// physical ids and the number of processor entries.
void ReadCpuInfo(const std::string& text, MachineFacts& facts, int32_t& entries) {
    std::set<std::string> physicalIds;
    double mhz = 0;
    entries = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        const std::string key = Trimmed(line.substr(0, colon));
        const std::string value = Trimmed(line.substr(colon + 1));
        if (key == "processor") {
            ++entries;
        } else if (key == "model name" && facts.processorName.empty()) {
            facts.processorName = FirstLine(value);
        } else if (key == "physical id") {
            physicalIds.insert(value);
        } else if (key == "cpu MHz" && mhz == 0) {
            std::from_chars(value.data(), value.data() + value.size(), mhz);
        }
    }
    facts.processors = static_cast<int32_t>(physicalIds.size());
    if (facts.processorKHz == 0 && mhz > 0) {
        facts.processorKHz = toInt64(mhz * 1000.0);
    }
}

// The number after "MemTotal:" in /proc/meminfo, in kB.
int64_t MemTotalKB(const std::string& meminfo) {
    const size_t at = meminfo.find("MemTotal:");
    return at == std::string::npos ? 0 : LeadingInteger(meminfo.substr(at + 9, 40));
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The address checker's count of the bytes its allocator has handed out.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

MachineFacts SystemInfo::Machine(const std::string& root) {
    MachineFacts facts;
    facts.productFamily = FirstLine(ReadBelow(root, "sys/class/dmi/id/product_family"));
    facts.vendor = FirstLine(ReadBelow(root, "sys/class/dmi/id/sys_vendor"));
    facts.productName = FirstLine(ReadBelow(root, "sys/class/dmi/id/product_name"));
    facts.processorKHz =
        LeadingInteger(ReadBelow(root, "sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"));
    int32_t entries = 0;
    ReadCpuInfo(ReadBelow(root, "proc/cpuinfo"), facts, entries);
    facts.cores = CountCpuList(ReadBelow(root, "sys/devices/system/cpu/online"));
    if (facts.cores == 0) {
        facts.cores = entries;
    }
    facts.memoryKB = MemTotalKB(ReadBelow(root, "proc/meminfo"));
    return facts;
}

std::string SystemInfo::TimeZoneName(const std::string& root) {
    const char* tz = std::getenv("TZ");
    if (tz && *tz) {
        return tz[0] == ':' ? std::string(tz + 1) : std::string(tz);
    }
    const std::string line = FirstLine(ReadBelow(root, "etc/timezone"));
    if (!line.empty()) {
        return line;
    }
    std::error_code ec;
    const std::string target =
        std::filesystem::read_symlink(std::filesystem::path(root) / "etc/localtime", ec).string();
    const size_t at = ec ? std::string::npos : target.find("zoneinfo/");
    return at == std::string::npos ? "" : target.substr(at + 9);
}

std::string SystemInfo::KernelName() {
    utsname names{};
    return uname(&names) == 0 ? names.sysname : "";
}

std::string SystemInfo::KernelRelease() {
    utsname names{};
    return uname(&names) == 0 ? names.release : "";
}

LocalTime SystemInfo::LocalTimeAt(double secondsSinceEpoch) {
    // localtime_r reads $TZ only once unless asked again.
    tzset();
    const time_t seconds = static_cast<time_t>(toInt64(std::floor(secondsSinceEpoch)));
    std::tm parts{};
    LocalTime local;
    if (localtime_r(&seconds, &parts) == nullptr) {
        return local;
    }
    local.year = parts.tm_year + 1900;
    local.month = parts.tm_mon + 1;
    local.day = parts.tm_mday;
    local.hour = parts.tm_hour;
    local.minute = parts.tm_min;
    local.second = parts.tm_sec;
    local.utcOffsetSeconds = parts.tm_gmtoff;
    return local;
}

std::string SystemInfo::MessagesLocale() {
    const char* value = FirstSetVariable({"LC_ALL", "LC_MESSAGES", "LANG"});
    return value ? value : "";
}

int64_t SystemInfo::MemoryInUse() {
#if defined(__SANITIZE_ADDRESS__)
    // The address checker has an allocator of its own, which the C library
    // knows nothing of.
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<int64_t>(mallinfo2().uordblks);
#endif
}

std::string SystemInfo::UserShortName() {
    std::string name, gecos;
    return OwnEntry(name, gecos) ? name : "";
}

std::string SystemInfo::UserFullName() {
    std::string name, gecos;
    if (!OwnEntry(name, gecos)) {
        return "";
    }
    const size_t comma = gecos.find(',');
    return comma == std::string::npos ? gecos : gecos.substr(0, comma);
}

std::string SystemInfo::MeasurementSystem() {
    locale_t loc = UserLocale();
    if (loc == static_cast<locale_t>(0)) {
        return "";
    }
    // glibc answers 1 for metric and 2 for US customary units.
    const char* value = nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, loc);
    const bool metric = value && value[0] == 1;
    freelocale(loc);
    return metric ? "metric" : "";
}

std::string SystemInfo::CurrencySymbol() {
    static KeptCurrency kept;
    // Compared as they stand, without copying, as the head-up display asks
    // every frame.
    const char* locale = FirstSetVariable({"LC_ALL", "LC_MONETARY", "LANG"});
    const char* localePath = std::getenv("LOCPATH");
    locale = locale ? locale : "C";
    localePath = localePath ? localePath : "";
    if (!kept.known || kept.locale != locale || kept.localePath != localePath) {
        kept.symbol = AskCurrencySymbol();
        kept.locale = locale;
        kept.localePath = localePath;
        kept.known = true;
    }
    return kept.symbol;
}

int64_t SystemInfo::LocaleOpenings() {
    return gLocaleOpenings;
}

}  // namespace platform
