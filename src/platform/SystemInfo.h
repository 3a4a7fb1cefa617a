#pragma once

#include <string>

namespace platform {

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
    static std::string MeasurementSystem();
    static std::string CurrencySymbol();
};

}  // namespace platform
