/*
 * Tests the player profile: the defaults of a new profile, its conversion to a dictionary and
 * back, how stored values are read and brought into range, the recycled-garbage text, and the
 * award constructor. FilledProfile sets every field to a value unlike its default, so a round trip
 * that dropped or swapped a field would fail. The dictionary form stores the awards dictionary
 * itself rather than a copy, so a profile read back from it shares that dictionary with the
 * original.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/data/Dictionary.h"
#include "services/AwardObject.h"
#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"

using platform::Dictionary;
using platform::DictionaryPtr;
using platform::Variant;

namespace {

UserProfileObject FilledProfile() {
    UserProfileObject p;
    p.Level = 3;
    p.Score = 12345.5;
    p.myAwards->SetValue("Tin Collector", true);
    p.Poster = "poster";
    p.ID = "0A1B2C3D-0001-0002-0304-05060708090A";
    p.Name = "Ada";
    p.musicVolume = 40;
    p.subLevel = 7;
    p.ecoPoints = 5;
    p.fullScreen = false;
    p.effectsVolume = 60;
    p.satisfiedCustomers = 77;
    p.sortedMetal = 1;
    p.sortedGlass = 2;
    p.sortedPlastic = 3;
    p.sortedPaper = 4;
    p.expertAwards = 5;
    p.sortedWaste = 6;
    p.seenTutorial = true;
    p.useiTunes = true;
    p.playTime = 98765.25;
    p.tempECOpoints = 8;
    return p;
}

}  // namespace

// A new profile starts with 3 eco points, while a profile read from a dictionary without that key
// gets 0, as the missing-keys test shows, so the two constructors differ here.
TEST(UserProfileObject, NewProfileStartsInFullScreenAtFullVolumeWithThreeEcoPoints) {
    const UserProfileObject p;
    EXPECT_TRUE(p.fullScreen);
    EXPECT_EQ(p.musicVolume, 100);
    EXPECT_EQ(p.effectsVolume, 100);
    EXPECT_EQ(p.ecoPoints, 3);
    EXPECT_EQ(p.Level, 0);
    EXPECT_EQ(p.Score, 0);
    EXPECT_FALSE(p.seenTutorial);
    EXPECT_TRUE(p.ID.empty());
    ASSERT_TRUE(p.myAwards);
    EXPECT_EQ(p.myAwards->Count(), 0);
}

// Keys come out in the fixed order listed, which is not the order the fields are set in
// FilledProfile. Level is an Integer, while Score and playTime are Doubles even when whole. Poster
// is written under its key although reading it back leaves it empty.
TEST(UserProfileObject, DictionaryFormHasEveryFieldInItsOrderAndKind) {
    const UserProfileObject p = FilledProfile();
    const DictionaryPtr d = p.AsDictionary();
    std::vector<std::string> keys;
    for (const Variant& key : d->Keys()) {
        keys.push_back(key.StringValue());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"myAwards",
                                              "ID",
                                              "Level",
                                              "SubLevel",
                                              "Poster",
                                              "Score",
                                              "Name",
                                              "musicVolume",
                                              "ecoPoints",
                                              "FullScreen",
                                              "effectsVolume",
                                              "expertAwards",
                                              "satisfiedCustomers",
                                              "sortedGlass",
                                              "sortedMetal",
                                              "sortedPaper",
                                              "sortedPlastic",
                                              "sortedWaste",
                                              "seenTutorial",
                                              "useiTunes",
                                              "playTime",
                                              "tempECOpoints"}));
    EXPECT_EQ(d->Value("myAwards").DictionaryValue(), p.myAwards);  // not a copy
    EXPECT_EQ(d->Value("Level").GetKind(), Variant::Kind::Integer);
    EXPECT_EQ(d->Value("Score").GetKind(), Variant::Kind::Double);
    EXPECT_EQ(d->Value("playTime").GetKind(), Variant::Kind::Double);
    EXPECT_EQ(d->Value("FullScreen").GetKind(), Variant::Kind::Boolean);
    EXPECT_EQ(d->Value("Name").GetKind(), Variant::Kind::String);
    EXPECT_EQ(d->Value("SubLevel"), Variant(7));
}

// Poster is the one field not restored. myAwards is compared as a pointer, so the profile read
// back holds the very dictionary the original put into AsDictionary.
TEST(UserProfileObject, ComesBackFromItsDictionaryExceptThePoster) {
    const UserProfileObject p = FilledProfile();
    const UserProfileObject q(p.AsDictionary());
    EXPECT_EQ(q.Level, p.Level);
    EXPECT_EQ(q.Score, p.Score);
    EXPECT_EQ(q.myAwards, p.myAwards);
    EXPECT_EQ(q.Poster, "");
    EXPECT_EQ(q.ID, p.ID);
    EXPECT_EQ(q.Name, p.Name);
    EXPECT_EQ(q.musicVolume, p.musicVolume);
    EXPECT_EQ(q.subLevel, p.subLevel);
    EXPECT_EQ(q.ecoPoints, p.ecoPoints);
    EXPECT_EQ(q.fullScreen, p.fullScreen);
    EXPECT_EQ(q.effectsVolume, p.effectsVolume);
    EXPECT_EQ(q.satisfiedCustomers, p.satisfiedCustomers);
    EXPECT_EQ(q.sortedMetal, p.sortedMetal);
    EXPECT_EQ(q.sortedGlass, p.sortedGlass);
    EXPECT_EQ(q.sortedPlastic, p.sortedPlastic);
    EXPECT_EQ(q.sortedPaper, p.sortedPaper);
    EXPECT_EQ(q.expertAwards, p.expertAwards);
    EXPECT_EQ(q.sortedWaste, p.sortedWaste);
    EXPECT_EQ(q.seenTutorial, p.seenTutorial);
    EXPECT_EQ(q.useiTunes, p.useiTunes);
    EXPECT_EQ(q.playTime, p.playTime);
    EXPECT_EQ(q.tempECOpoints, p.tempECOpoints);
}

// A myAwards value that is not a dictionary is replaced by a new empty one, so the field is still
// non-null. The missing keys give 0 eco points but still full screen and full volumes.
TEST(UserProfileObject, StoredProfileWithoutKeysTakesTheMissingValues) {
    DictionaryPtr d = Dictionary::Create();
    d->SetValue("myAwards", "not a dictionary");
    const UserProfileObject p(d);
    EXPECT_EQ(p.ecoPoints, 0);  // a new profile would have 3
    EXPECT_TRUE(p.fullScreen);
    EXPECT_EQ(p.musicVolume, 100);
    EXPECT_EQ(p.effectsVolume, 100);
    ASSERT_TRUE(p.myAwards);
    EXPECT_EQ(p.myAwards->Count(), 0);
}

// Each case stores one key and checks the resulting field. Level is kept in 0..4, SubLevel at most
// 9, ecoPoints in 0..5, tempECOpoints at most 9, and volumes in 0..100. Keys match without regard
// to case ("level"). A real loses its fraction (55.9 gives 55), numeric text is parsed ("3"), and
// values beyond 32 bits, whether text, 64-bit integers or huge reals, stop at INT_MAX or INT_MIN.
TEST(UserProfileObject, StoredValuesAreBroughtIntoRange) {
    struct Case {
        const char* key;
        Variant stored;
        // A pointer to member lets one loop check a different int32 field in each case.
        int32_t UserProfileObject::*field;
        int32_t expected;
    };
    const Case cases[] = {
        {"Level", Variant(99), &UserProfileObject::Level, 4},
        {"level", Variant(-1), &UserProfileObject::Level, 0},
        {"SubLevel", Variant(10), &UserProfileObject::subLevel, 9},
        {"ecoPoints", Variant(6), &UserProfileObject::ecoPoints, 5},
        {"ecoPoints", Variant(-3), &UserProfileObject::ecoPoints, 0},
        {"tempECOpoints", Variant(10), &UserProfileObject::tempECOpoints, 9},
        {"musicVolume", Variant(250), &UserProfileObject::musicVolume, 100},
        {"effectsVolume", Variant(-5), &UserProfileObject::effectsVolume, 0},
        {"effectsVolume", Variant(55.9), &UserProfileObject::effectsVolume, 55},
        {"sortedMetal", Variant("99999999999"), &UserProfileObject::sortedMetal, INT_MAX},
        {"sortedPaper", Variant(int64_t(-1) << 40), &UserProfileObject::sortedPaper, INT_MIN},
        {"satisfiedCustomers", Variant(1e300), &UserProfileObject::satisfiedCustomers, INT_MAX},
        {"Level", Variant("3"), &UserProfileObject::Level, 3},
    };
    for (const Case& c : cases) {
        DictionaryPtr d = Dictionary::Create();
        d->SetValue(c.key, c.stored);
        const UserProfileObject p(d);
        EXPECT_EQ(p.*c.field, c.expected) << c.key << " = " << c.stored.StringValue();
    }
}

// The weight sums metal, glass, paper and plastic; waste is left out. Up to 2000 it is shown in
// whole pounds, with "lb" only for exactly 1. Above 2000 it is tons of 2000 lbs with two decimals:
// 2001 gives 1.00, and 1000+1000+500 = 2500 gives 1.25. Metric text is rounded kilograms: 100 lbs
// gives 45 and 2 lbs gives 1, still written "kgs". With two INT_MAX values the sum 4294967294 does
// not overflow and gives 2147483.647, shown as 2147483.65.
TEST(UserProfileObject, RecycledGarbageInPoundsTonsOrKilograms) {
    struct Case {
        int32_t metal, glass, paper, plastic, waste;
        bool metric;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, false, "0 lbs"},
        {0, 0, 0, 0, 0, true, "0 kgs"},
        {1, 0, 0, 0, 0, false, "1 lb"},
        {0, 0, 0, 0, 5000, false, "0 lbs"},  // waste is not recycled
        {500, 500, 500, 500, 0, false, "2000 lbs"},
        {0, 2001, 0, 0, 0, false, "1.00 tons"},
        {1000, 0, 1000, 500, 0, false, "1.25 tons"},
        {0, 0, 0, 4000, 0, false, "2.00 tons"},
        {100, 0, 0, 0, 0, true, "45 kgs"},
        {0, 0, 2, 0, 0, true, "1 kgs"},
        {INT_MAX, INT_MAX, 0, 0, 0, false, "2147483.65 tons"},
    };
    for (const Case& c : cases) {
        UserProfileObject p;
        p.sortedMetal = c.metal;
        p.sortedGlass = c.glass;
        p.sortedPaper = c.paper;
        p.sortedPlastic = c.plastic;
        p.sortedWaste = c.waste;
        EXPECT_EQ(p.recycledGarbage(c.metric), c.text) << c.text;
    }
    // With no argument the unit follows isMetric().
    UserProfileObject p;
    p.sortedPaper = 100;
    EXPECT_EQ(p.recycledGarbage(), p.recycledGarbage(SharedGameFunctions::isMetric()));
}

// The constructor takes name, title, short message, message, type, value, image and thumbnail, in
// that order; all arguments differ, so any two swapped would fail a check.
TEST(AwardObject, ConstructorTakesItsArgumentsInTheirOwnOrder) {
    const AwardObject award("Glass Act", "Glass Act!", "100 lbs of glass",
                            "You sorted 100 lbs of glass.", 2, 100,
                            platform::FolderItem("/r/awards/glass.png"),
                            platform::FolderItem("/r/awards/glass_small.png"));
    EXPECT_EQ(award.Name, "Glass Act");
    EXPECT_EQ(award.Title, "Glass Act!");
    EXPECT_EQ(award.shortMessage, "100 lbs of glass");
    EXPECT_EQ(award.Message, "You sorted 100 lbs of glass.");
    EXPECT_EQ(award.Type, 2);
    EXPECT_EQ(award.value, 100);
    EXPECT_EQ(award.image.Path(), "/r/awards/glass.png");
    EXPECT_EQ(award.thumbnail.Path(), "/r/awards/glass_small.png");
}
