#pragma once

#include <cstdint>
#include <string>

#include "platform/data/Dictionary.h"
#include "platform/data/Variant.h"

// One player's profile: name and identifier, where the career stands, the
// career totals the awards count, the eco-points carried between days, the
// settings and the awards earned. The preferences file keeps each profile as
// the dictionary AsDictionary makes.
class UserProfileObject : public platform::Object {
public:
    // A new player's profile (full screen, volumes at 100, three eco-points)
    // when d is nullptr; otherwise the profile stored in d. Stored values are
    // brought into the ranges the game relies on, and numbers too large for
    // 32 bits stick to its ends.
    explicit UserProfileObject(const platform::DictionaryPtr& d = nullptr);

    // All 22 entries, in the order the file has always had them; "myAwards" is
    // the profile's own award dictionary, not a copy.
    platform::DictionaryPtr AsDictionary() const;
    // The career's recycled weight as a text: pounds, tons above 2000 pounds,
    // or kilograms where the locale is metric.
    std::string recycledGarbage() const;
    // The same for a given choice of units.
    std::string recycledGarbage(bool metric) const;

    int32_t Level = 0;                 // current career location, 0 to 4
    double Score = 0;                  // career total score
    platform::DictionaryPtr myAwards;  // award name -> True
    std::string Poster;                // kept in the file only
    std::string ID;
    std::string Name;
    int32_t musicVolume = 100;  // 0 to 100
    int32_t subLevel = 0;       // next day within the location, 0 to 9
    int32_t ecoPoints = 0;      // 0 to 5
    bool fullScreen = true;
    int32_t effectsVolume = 100;  // 0 to 100
    int32_t satisfiedCustomers = 0;
    int32_t sortedMetal = 0;  // pounds
    int32_t sortedGlass = 0;
    int32_t sortedPlastic = 0;
    int32_t sortedPaper = 0;
    int32_t expertAwards = 0;
    int32_t sortedWaste = 0;
    bool seenTutorial = false;
    bool useiTunes = false;
    double playTime = 0;        // milliseconds
    int32_t tempECOpoints = 0;  // satisfied trucks towards the next eco-point, 0 to 9
};
