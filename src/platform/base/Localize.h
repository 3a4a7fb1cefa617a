#pragma once

#include <map>
#include <string>

namespace platform {

// The localised text for a key ("ReportSender.SendCaption"), or the given
// default when no table of translations holds the key. The game ships no
// translations, so the defaults are what players see; keys match exactly.
std::string Localize(const std::string& key, const std::string& fallback);

// The table Localize looks in: empty until someone installs one. Installing
// back ends empties it again (see Backends).
class Localizations {
public:
    static void Install(std::map<std::string, std::string> table);
    static void Clear();
};

}  // namespace platform
