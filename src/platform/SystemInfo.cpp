/*
 * Reads the running user's account name and GECOS full name from the password database, and the
 * measurement system and currency symbol from the user's environment locale. Each call looks the
 * facts up afresh; locales are made and freed within the call.
 */
#include "platform/SystemInfo.h"

#include <langinfo.h>
#include <locale.h>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace platform {

namespace {

// The password database entry of the user running the game.
bool OwnEntry(std::string& name, std::string& gecos) {
    // sysconf may answer -1 when the limit is indeterminate; a fixed buffer size is used then.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0) {
        size = 16384;
    }
    std::vector<char> buffer(static_cast<size_t>(size));
    passwd entry{};
    passwd* found = nullptr;
    // Fails both on an error and when no entry exists for the uid.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
        return false;
    }
    name = found->pw_name ? found->pw_name : "";
    gecos = found->pw_gecos ? found->pw_gecos : "";
    return true;
}

// The user's locale from the environment; released by the caller.
locale_t UserLocale() {
    // The "" name takes the locale from the environment; when that cannot be made, "C" is tried,
    // and 0 may still be returned.
    locale_t loc = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) {
        loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    }
    return loc;
}

}  // namespace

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
    // For a GECOS of "A B,12,555" this gives "A B"; with no comma the whole field.
    return comma == std::string::npos ? gecos : gecos.substr(0, comma);
}

std::string SystemInfo::MeasurementSystem() {
    locale_t loc = UserLocale();
    if (loc == static_cast<locale_t>(0)) {
        return "";
    }
    // glibc answers 1 for metric and 2 for US customary units.
    const char* value = nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, loc);
    // Any answer other than 1, including no value, gives "".
    const bool metric = value && value[0] == 1;
    freelocale(loc);
    return metric ? "metric" : "";
}

std::string SystemInfo::CurrencySymbol() {
    locale_t loc = UserLocale();
    if (loc == static_cast<locale_t>(0)) {
        return "";
    }
    // CRNCYSTR starts with '-', '+' or '.' (where the symbol goes).
    const char* value = nl_langinfo_l(CRNCYSTR, loc);
    std::string symbol = value ? value : "";
    freelocale(loc);
    // A leading marker is dropped, so "+X" becomes "X".
    if (!symbol.empty() && (symbol[0] == '-' || symbol[0] == '+' || symbol[0] == '.')) {
        symbol.erase(0, 1);
    }
    return symbol;
}

}  // namespace platform
