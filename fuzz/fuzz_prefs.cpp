// Feeds arbitrary text to the preferences as the game takes them in at
// start-up: the document read into the player profiles, the current profile
// and both high-score tables. Whatever it makes must be what the rest of the
// game counts on (every profile there with its numbers in their ranges and
// its awards dictionary, the current one among them, two tables of ten rows),
// and saving it must give a tree that loads back to the very same tree.
// Set up by TestBackends.cpp.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "XmlRoundTrip.h"
#include "platform/data/Dictionary.h"
#include "services/HighScoreLineItem.h"
#include "services/HighScores.h"
#include "services/Preferences.h"
#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"
#include "services/XMLDictionary.h"

namespace {

using namespace SharedGameFunctions;

bool Within(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

// What the game relies on of the profiles and tables, as loading leaves them.
void CheckLoaded() {
    for (const auto& profile : UserProfiles) {
        if (!profile || !profile->myAwards || !Within(profile->Level, 0, 4) ||
            !Within(profile->subLevel, 0, 9) || !Within(profile->ecoPoints, 0, 5) ||
            !Within(profile->tempECOpoints, 0, 9) || !Within(profile->musicVolume, 0, 100) ||
            !Within(profile->effectsVolume, 0, 100) || !std::isfinite(profile->Score) ||
            !std::isfinite(profile->playTime)) {
            std::abort();
        }
        profile->recycledGarbage(false);
        profile->recycledGarbage(true);
    }
    if (CurrentProfile) {
        bool listed = false;
        for (const auto& profile : UserProfiles) {
            listed = listed || profile == CurrentProfile;
        }
        if (!listed) {
            std::abort();  // the current player is always one of the players
        }
    }
    for (const auto* table : {&highScoreCareer, &highScoreEndless}) {
        if (table->size() != size_t(kHighScoreRows)) {
            std::abort();  // the high-score screen shows exactly ten rows
        }
        for (const auto& row : *table) {
            if (!row) {
                std::abort();
            }
        }
    }
    isHighScore(0, false);
    isHighScore(INT32_MAX, true);
}

// Start-up as the game makes it: default tables, then the stored tree.
void Load(const platform::DictionaryPtr& prefs) {
    UserProfiles.clear();
    CurrentProfile.reset();
    initateHighScores();
    LoadPrefsFrom(prefs);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const platform::DictionaryPtr stored = platform::Dictionary::Create();
    // A document the reader refuses loads as a missing file: an empty tree.
    XMLDictionary::LoadXML(stored, fuzz_support::TextInput(data, size));
    Load(stored);
    CheckLoaded();
    // What the game saves it must read, back to the same profiles and tables.
    fuzz_support::ExpectRoundTrip(PrefsAsDictionary(), [](const platform::DictionaryPtr& again) {
        Load(again);
        CheckLoaded();
        return PrefsAsDictionary();
    });
    return 0;
}
