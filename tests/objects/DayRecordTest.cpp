/*
 * Pins down the day record's small calculations and the core's material tables: the word, truck
 * colour and drawing colour per material, the recycled weight in pounds, tons or kilograms, which
 * day counts as the career's last, and what Reset clears. The last-level check goes through the
 * core that built the record, so a record made on its own knows no locations.
 */
#include <gtest/gtest.h>

#include <string>

#include "PlantRig.h"
#include "objects/BonusItem.h"
#include "objects/bouncerObject.h"

namespace {

TEST(DayRecordTest, EachMaterialHasAWordATruckColourAndADrawingColour) {
    TheGameCoreObject core;
    const struct {
        int32_t type;
        const char* word;
        const char* truckColour;
        uint32_t colour;
    } cases[] = {
        {-1, "", "", 0x000000},
        {0, "Metal", "Red", 0xFF0000},
        {1, "Plastic", "Blue", 0x646464},
        {2, "Glass", "Green", 0x008000},
        {3, "Paper", "Yellow", 0xFFFFFF},
        {4, "Food", "Brown", 0xA35B1E},
        {5, "", "", 0x000000},
        {-2147483647 - 1, "", "", 0x000000},
    };
    // Out-of-range types, down to the smallest int32, give empty words and black; the truck word
    // and the drawing colour need not agree, as plastic shows.
    for (const auto& c : cases) {
        EXPECT_EQ(core.GarbageTypeAsString(c.type), c.word) << c.type;
        EXPECT_EQ(core.GarbageColorAsString(c.type), c.truckColour) << c.type;
        EXPECT_EQ(core.GarbageTypeAsColor(c.type), c.colour) << c.type;
    }
}

TEST(DayRecordTest, TheRecycledWeightIsWrittenInPoundsTonsOrKilograms) {
    FreshProgram program;
    const struct {
        int32_t metal, plastic, paper, glass;
        bool metric;
        const char* text;
    } cases[] = {
        {0, 0, 0, 0, false, "0 lbs"},
        {0, 0, 0, 0, true, "0 kgs"},
        {1, 0, 0, 0, false, "1 lb"},
        {500, 500, 500, 500, false, "2000 lbs"},
        {500, 500, 500, 501, false, "1.0 ton"},
        {1000, 1000, 1000, 1000, false, "2.0 tons"},
        {0, 0, 5999, 0, false, "2.0 tons"},
        {25, 25, 25, 25, true, "45 kgs"},
        {1, 1, 1, 0, true, "1 kg"},
        {0, 2, 0, 0, true, "0 kgs"},
    };
    CurrentGameSettings game;
    // The weight is metal, plastic, paper and glass in pounds: 2000 stays in pounds, 2001 becomes
    // 1.0 ton and 5999 gives 2.0 tons, so tons are whole divisions by 2000 shown with .0; a weight
    // of one reads lb or kg.
    for (const auto& c : cases) {
        game.sortedMetal = c.metal;
        game.sortedPlastic = c.plastic;
        game.sortedPaper = c.paper;
        game.sortedGlass = c.glass;
        game.sortedWaste = 1000;  // food is not recycled
        // Kilograms are truncated, not rounded: 100 pounds give 45, 3 give 1 and 2 give 0.
        EXPECT_EQ(game.recycledGarbage(c.metric), c.text) << c.text;
    }

    // Without a word, the user's locale decides.
    game.sortedMetal = 100;
    game.sortedPlastic = game.sortedPaper = game.sortedGlass = 0;
    // IntMetric 2 makes the call without an argument answer in kilograms, and 1 in pounds.
    SharedGameFunctions::IntMetric = 2;
    EXPECT_EQ(game.recycledGarbage(), "45 kgs");
    SharedGameFunctions::IntMetric = 1;
    EXPECT_EQ(game.recycledGarbage(), "100 lbs");
}

TEST(DayRecordTest, OnlyTheTenthDayOfTheLastLocationIsTheLastLevel) {
    FreshProgram program;
    RigHost host(1);
    TheGameCoreObject core;
    core.Constructor(&host);
    CurrentGameSettings& game = *core.CurrentGame;
    EXPECT_FALSE(game.isLastLevel());  // no day yet

    auto endless = std::make_shared<SubLevelObject>();
    endless->isFreePlay = true;
    endless->Level = core.AvailableLevels[4];
    endless->Number = 3;
    auto tutorial = std::make_shared<SubLevelObject>();
    tutorial->Level = core.AvailableLevels[0];
    // A copy of the last location is not the last location.
    auto lookalike = std::make_shared<LevelObject>();
    lookalike->Number = 5;
    auto lookalikeDay = std::make_shared<SubLevelObject>();
    lookalikeDay->Level = lookalike;
    lookalikeDay->Number = 10;
    const struct {
        const char* name;
        std::shared_ptr<SubLevelObject> day;
        bool last;
    } cases[] = {
        {"day 10 of the last location", core.AvailableLevels[4]->SubLevels[9], true},
        {"day 9 of the last location", core.AvailableLevels[4]->SubLevels[8], false},
        {"day 10 of the first location", core.AvailableLevels[0]->SubLevels[9], false},
        {"day 10 of the fourth location", core.AvailableLevels[3]->SubLevels[9], false},
        {"the tutorial day", tutorial, false},
        {"an endless day", endless, false},
        {"a look-alike of the last location", lookalikeDay, false},
    };
    // Only the tenth day of the core's fifth location passes; a location numbered 5 that the core
    // does not hold, an endless day placed on the real one and the tutorial day all fail.
    for (const auto& c : cases) {
        game.CurrentLevel = c.day;
        EXPECT_EQ(game.isLastLevel(), c.last) << c.name;
    }
    // A record of no game core knows no locations.
    CurrentGameSettings loose;
    // A record made apart from any core has nothing to match against, so even the real last day
    // answers false.
    loose.CurrentLevel = core.AvailableLevels[4]->SubLevels[9];
    EXPECT_FALSE(loose.isLastLevel());
}

TEST(DayRecordTest, ResetClearsEveryFieldButTheDayTheBonusEndAndTheArrow) {
    CurrentGameSettings game;
    auto day = std::make_shared<SubLevelObject>();
    auto arrow = std::make_shared<bouncerObject>();
    auto held = Garbage(GarbageTypeGlass);
    game.CurrentLevel = day;
    game.Time = 1;
    game.Score = 2;
    game.TimeSinceLastAward = 3;
    game.LastHighlightedObject = held;
    game.CurrentlyHolding = {held, Garbage(GarbageTypeGlass)};
    game.LastHighlightedX = 4;
    game.LastHighlightedY = 5;
    game.LastHighlightedTime = 6;
    game.CurrentBonus = std::make_shared<BonusItem>();
    game.CurrentBonusEndTime = 7;
    game.itemsAvailable = 8;
    game.ecoPoints = 9;
    game.sortedMetal = 10;
    game.sortedPlastic = 11;
    game.sortedPaper = 12;
    game.sortedGlass = 13;
    game.satisfiedCustomers = 14;
    game.sortedWaste = 15;
    game.BonusPoints = 16;
    game.endlessArrow = arrow;
    game.endlessArrowState = 2;
    game.unSatisfiedCustomers = 17;
    game.reachedExpert = true;
    game.endlessTime = 18;
    game.reachedGoal = true;
    game.ecoPointBreak = 19;
    game.endlessArrowShownTime = 20;

    // Reset keeps exactly three fields: the day, the bonus's end time and the endless arrow,
    // though the arrow's state and shown time go to zero; every other figure, flag and reference
    // is cleared.
    game.Reset();
    EXPECT_EQ(game.CurrentLevel, day);
    EXPECT_EQ(game.CurrentBonusEndTime, 7);
    EXPECT_EQ(game.endlessArrow, arrow);
    EXPECT_TRUE(game.CurrentlyHolding.empty());
    EXPECT_EQ(game.HoldingCount(), -1);
    EXPECT_EQ(game.LastHighlightedObject, nullptr);
    EXPECT_EQ(game.CurrentBonus, nullptr);
    const double doubles[] = {game.Time,
                              game.Score,
                              game.TimeSinceLastAward,
                              game.LastHighlightedTime,
                              game.endlessTime,
                              game.endlessArrowShownTime};
    for (double value : doubles) {
        EXPECT_EQ(value, 0.0);
    }
    const int32_t integers[] = {game.LastHighlightedX,     game.LastHighlightedY,
                                game.itemsAvailable,       game.ecoPoints,
                                game.sortedMetal,          game.sortedPlastic,
                                game.sortedPaper,          game.sortedGlass,
                                game.satisfiedCustomers,   game.sortedWaste,
                                game.BonusPoints,          game.endlessArrowState,
                                game.unSatisfiedCustomers, game.ecoPointBreak};
    for (int32_t value : integers) {
        EXPECT_EQ(value, 0);
    }
    EXPECT_FALSE(game.reachedExpert);
    EXPECT_FALSE(game.reachedGoal);
}

}  // namespace
