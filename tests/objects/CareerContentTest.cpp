/*
 * Checks what the game core builds when it is constructed and what it does when a day starts. The
 * first tests read the five locations and their fifty days, the sixteen plant objects with the
 * typed lists that share them, and the award table. Later tests start career, endless and tutorial
 * days through StartGame and StartQuickGame, then read the equipment shown, the first screen left
 * on the rig host, the music, and the pictures and sounds loaded, with their fallbacks and fatal
 * failures. The fixture owns the core through a shared pointer and binds it to the host in SetUp;
 * most tests that start a day first install a player profile.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ButtonFaces.h"
#include "PlantRig.h"
#include "RecordingTutorial.h"
#include "TestFiles.h"
#include "audio/MusicPlayerInterface.h"
#include "dialogs/host/DialogHandler.h"
#include "dialogs/widgets/DialogButton.h"
#include "objects/ConveyerObject.h"
#include "objects/Exploder.h"
#include "objects/FlyingExplodingObject.h"
#include "objects/NonRecyclableChuteObject.h"
#include "objects/StorageObject.h"
#include "objects/TruckObject.h"
#include "objects/bouncerObject.h"
#include "objects/staticPicture.h"
#include "objects/toolTipObject.h"
#include "objects/upgradeButtonObject.h"
#include "platform/desktop/Alert.h"
#include "platform/graphics/ImageFile.h"
#include "platform/graphics/PictureObject.h"
#include "platform/system/DebugLog.h"
#include "services/AwardObject.h"
#include "services/PictureHelpers.h"
#include "services/UserProfileObject.h"
#include "tutorial/TutorialObject.h"

namespace {

// The five locations with their fifty days, as the game core builds them.
class CareerContent : public ::testing::Test {
protected:
    void SetUp() override {
        // The day's first screens have buttons, drawn with the shared faces.
        test_support::GiveButtonsFace(platform::NewPicture(156, 37));
        // Builds the locations, days and plant objects the tests read, and binds them to this
        // host.
        core.Constructor(&host);
    }

    // l is a zero-based location index and d a one-based day, so Day(2, 10) is Leipzig's tenth;
    // at() throws when either is out of range.
    const SubLevelObject& Day(int l, int d) const {
        return *core.AvailableLevels.at(size_t(l))->SubLevels.at(size_t(d - 1));
    }

    FreshProgram program;
    RigHost host{1};
    // Shared, as the window holds it: the day's dialogs answer to it.
    std::shared_ptr<TheGameCoreObject> coreOwner = std::make_shared<TheGameCoreObject>();
    // Declared after coreOwner, so the reference binds to an object that already exists; it stays
    // valid for the fixture's life.
    TheGameCoreObject& core = *coreOwner;
};

}  // namespace

TEST_F(CareerContent, FiveLocationsInMapOrderWithTenNumberedDaysEach) {
    const struct {
        const char* name;
        const char* id;
        int32_t x, y;
        double bonus;
    } rows[] = {{"Hawaii", "HI", 75, 308, 0.5},
                {"New York", "NY", 234, 256, 0.75},
                {"Leipzig", "DE", 403, 232, 1.0},
                {"Taipei", "TW", 618, 294, 1.25},
                {"Sydney", "AU", 666, 415, 1.5}};
    // Locations are numbered 1 to 5 in the table's order, where map x rises from 75 to 666 and the
    // bonus scale climbs by 0.25 from 0.5.
    ASSERT_EQ(core.AvailableLevels.size(), 5u);
    for (int l = 0; l < 5; ++l) {
        const auto& location = core.AvailableLevels[size_t(l)];
        EXPECT_EQ(location->Number, l + 1);
        EXPECT_EQ(location->Name, rows[l].name);
        EXPECT_EQ(location->ID, rows[l].id);
        EXPECT_EQ(location->MapLocationX, rows[l].x);
        EXPECT_EQ(location->MapLocationY, rows[l].y);
        EXPECT_EQ(location->BonusValue, rows[l].bonus);
        ASSERT_EQ(location->SubLevels.size(), 10u);
        for (int d = 1; d <= 10; ++d) {
            const SubLevelObject& day = Day(l, d);
            EXPECT_EQ(day.Number, d);
            EXPECT_EQ(day.Name, std::string(rows[l].name) + " " + std::to_string(d));
            // Level is a weak back-pointer; locking it yields the very location that holds the
            // day.
            EXPECT_EQ(day.Level.lock(), location);
            // Every career day runs 240000 with a 60000 bonus release delay, whatever its number.
            EXPECT_EQ(day.Time, 240000.0);
            EXPECT_EQ(day.BonusReleaseDelay, 60000.0);
            EXPECT_FALSE(day.isFreePlay);
            // The price rises half a unit a day and one per location: Hawaii's day 1 is 4 + 0.5 +
            // 0 = 4.5, and Sydney's day 10 is 4 + 5 + 4 = 13.
            EXPECT_EQ(day.itemPrice, 4.0 + d / 2.0 + l);
        }
    }
    EXPECT_EQ(Day(2, 10).Name, "Leipzig 10");
    EXPECT_EQ(Day(2, 10).Level.lock().get(), core.AvailableLevels[2].get());
}

TEST_F(CareerContent, GoalsAndLoadsAreTakenWholeByTruncationInTwoSteps) {
    const struct {
        int l, d;
        double price;
        int32_t quota, expert, minLoad, minWait, maxWait;
    } cases[] = {
        {0, 1, 4.5, 139, 209, 2, 45, 60},       // 139.5, 209.25, 2.25
        {0, 3, 5.5, 426, 682, 3, 45, 60},       // last day of 45 to 60
        {0, 4, 6.0, 604, 976, 3, 30, 60},       // 604.5 truncated, not rounded
        {0, 6, 7.0, 1030, 1681, 4, 30, 60},     // last day of 30 to 60
        {0, 7, 7.5, 1278, 2092, 5, 30, 45},     // first day of 30 to 45; 1278.75
        {3, 10, 12.0, 2883, 4743, 12, 30, 45},  // exact products
        {4, 10, 13.0, 3123, 5138, 13, 30, 45},  // 3123.25, 5138.25, 13.75
    };
    // The notes give the untruncated values; each is cut toward zero, never rounded, so 604.5
    // gives 604 and the load 13.75 gives 13. The waits fall in bands: 45 to 60 through day 3, 30
    // to 60 on days 4 to 6, and 30 to 45 from day 7.
    for (const auto& c : cases) {
        const SubLevelObject& day = Day(c.l, c.d);
        SCOPED_TRACE(day.Name);
        EXPECT_EQ(day.itemPrice, c.price);
        EXPECT_EQ(day.Quota, c.quota);
        EXPECT_EQ(day.ExpertQuota, c.expert);
        EXPECT_EQ(day.minLoad, c.minLoad);
        EXPECT_EQ(day.MinTruckWaitingTimeAsSeconds, c.minWait);
        EXPECT_EQ(day.MaxTruckWaitingTimeAsSeconds, c.maxWait);
    }
}

TEST_F(CareerContent, MessagesKeepTheirLinesBlanksAndApostrophesByteForByte) {
    // Lines are split by carriage returns, and the curly apostrophe is compared as its three UTF-8
    // bytes.
    EXPECT_EQ(Day(0, 1).BeginingMessage,
              "Today we start your first\rday of work. Remember\ryour training and keep A\r"
              "cool head as you work to\rplease all your customers");
    EXPECT_EQ(Day(1, 1).BeginingMessage,
              "Welcome to the new plant.\rNow there\xE2\x80\x99s all kinds of\r"
              "Garbage coming through,\rmake sure to only process\rthe right kind.");
    // Leipzig, Taipei and Sydney share one opening text for their first day, while New York's
    // differs.
    for (int l = 2; l < 5; ++l) {
        EXPECT_EQ(Day(l, 1).BeginingMessage,
                  "Good luck on your first\rday at the new plant.\rNot that you will need\r"
                  "it with your skills.");
    }
    EXPECT_EQ(Day(0, 4).BeginingMessage,
              "More customers will be\rcoming in today, let\xE2\x80\x99s make\r"
              "sure we fill each truck to\rits minimum to make them\rhappy.");
    EXPECT_EQ(Day(0, 2).BeginingMessage,
              "Another conveyer has been\rinstalled. It doubles the\rgarbage coming through.");
    EXPECT_EQ(Day(0, 5).BeginingMessage,
              "Another conveyer has been\rinstalled. Increasing the\rgarbage coming through.");
    // Padding spaces before a break, as after "getting" and "might", belong to the expected text.
    EXPECT_EQ(Day(0, 2).EndofLevelMessage,
              "Brilliant work, getting \ranother washer might   \rhelp shift more garbage.");
    EXPECT_EQ(Day(0, 9).EndofLevelMessage,
              "In a couple of days your\rreplacement will be\rhere, and you can take \ra break.");
    EXPECT_EQ(Day(0, 10).EndofLevelMessage,
              "Congratulations for     \rsetting up this amazing\rrecycling center, Time  \r"
              "for a well earned trip.");

    // Every day after the first, and every closing text, is the same at all
    // five locations; the ten days' texts all differ.
    for (int d = 1; d <= 10; ++d) {
        for (int l = 1; l < 5; ++l) {
            // Day 1 is left out because the first days' openings differ by location.
            if (d > 1) {
                EXPECT_EQ(Day(l, d).BeginingMessage, Day(0, d).BeginingMessage) << l << " " << d;
            }
            EXPECT_EQ(Day(l, d).EndofLevelMessage, Day(0, d).EndofLevelMessage) << l << " " << d;
        }
        // Each day is compared with every earlier one, so all ten closing texts, and all ten
        // Leipzig openings, are distinct.
        for (int other = 1; other < d; ++other) {
            EXPECT_NE(Day(0, d).EndofLevelMessage, Day(0, other).EndofLevelMessage);
            EXPECT_NE(Day(2, d).BeginingMessage, Day(2, other).BeginingMessage);
        }
    }
}

TEST_F(CareerContent, TheSixteenPlantObjectsStandInOrderAndTheTypedListsShareThem) {
    const struct {
        const char* name;
        int32_t left, top, width, height;
    } rows[] = {
        {"Trash Conveyer", 128, 64, 64, 474},
        {"Trash Washer", 209, 74, 90, 180},
        {"Trash Compactor", 204, 285, 100, 200},
        {"Truck", 0, 60, 330, 250},
        {"Storage 0", 421, 427, 120, 58},
        {"Trash Conveyer", 64, 64, 64, 474},
        {"Trash Washer", 319, 74, 90, 180},
        {"Trash Compactor", 315, 285, 100, 200},
        {"Truck", 0, 208, 330, 250},
        {"Storage 1", 421, 360, 120, 58},
        {"Trash Conveyer", 0, 64, 64, 474},
        {"Trash Washer", 429, 74, 90, 180},
        {"Truck", 0, 359, 330, 250},
        {"Storage 2", 421, 293, 120, 58},
        {"wasteChute", 0, 537, 192, 63},
        {"Upgrade Button", 505, 519, 60, 60},
    };
    // The list holds sixteen objects while the reported count is one less, as it is again after a
    // new day in the start test.
    ASSERT_EQ(core.UpdateAbleObjects.size(), 16u);
    EXPECT_EQ(core.UpdateableObjectCount(), 15);
    for (size_t i = 0; i < 16; ++i) {
        const NonTrashable& object = *core.UpdateAbleObjects[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(object.Name, rows[i].name);
        EXPECT_EQ(object.Left, rows[i].left);
        EXPECT_EQ(object.Top, rows[i].top);
        EXPECT_EQ(object.Width, rows[i].width);
        EXPECT_EQ(object.Height, rows[i].height);
        EXPECT_FALSE(object.isHidden);
        // Only the upgrade button, last in the list, has no host; every other object has the core
        // as its host.
        EXPECT_EQ(object.Host, i == 15 ? nullptr : &core);
    }
    const auto& all = core.UpdateAbleObjects;
    // The typed lists hold the same shared objects as the main list, compared by pointer, so a
    // change made through either is seen by both.
    EXPECT_EQ(core.Conveyers, (std::vector<std::shared_ptr<ConveyerObject>>{
                                  std::dynamic_pointer_cast<ConveyerObject>(all[0]),
                                  std::dynamic_pointer_cast<ConveyerObject>(all[5]),
                                  std::dynamic_pointer_cast<ConveyerObject>(all[10])}));
    // Machines interleave in list order: even entries (list indexes 1, 6, 11) are washers taking
    // 8000, odd ones (2, 7) are compactors taking 3000.
    const size_t machineAt[] = {1, 2, 6, 7, 11};
    ASSERT_EQ(core.Machines.size(), 5u);
    for (size_t m = 0; m < 5; ++m) {
        EXPECT_EQ(core.Machines[m], all[machineAt[m]]);
        const bool washer = m % 2 == 0;
        EXPECT_EQ(core.Machines[m]->MachineType, washer ? MachineTypeWasher : MachineTypeCompactor);
        EXPECT_EQ(core.Machines[m]->ProcessingTime, washer ? 8000.0 : 3000.0);
    }
    const size_t truckAt[] = {3, 8, 12}, shelfAt[] = {4, 9, 13};
    const int32_t walls[] = {524, 531, 542};
    ASSERT_EQ(core.Trucks.size(), 3u);
    ASSERT_EQ(core.StorageAreas.size(), 3u);
    for (size_t t = 0; t < 3; ++t) {
        EXPECT_EQ(core.Trucks[t], all[truckAt[t]]);
        // Trucks number 0 to 2 in list order, each with its own left wall.
        EXPECT_EQ(core.Trucks[t]->ID, int32_t(t));
        EXPECT_EQ(core.Trucks[t]->LeftHandWall, walls[t]);
        EXPECT_EQ(core.StorageAreas[t], all[shelfAt[t]]);
    }
    EXPECT_EQ(core.WasteChute, all[14]);
    EXPECT_EQ(core.UpgradeButton, all[15]);
    EXPECT_NE(std::dynamic_pointer_cast<upgradeButtonObject>(core.UpgradeButton), nullptr);

    // The lanes' shared rows, from the positions.
    const int32_t overlaps[3][3] = {{0, 102, 148}, {102, 99, 151}, {99, 0, 0}};
    // Each truck is 250 tall: truck 0 spans 60 to 310 and truck 1 starts at 208, so they share 310
    // − 208 = 102 rows, and truck 1 begins 208 − 60 = 148 rows below truck 0's top; likewise 458 −
    // 359 = 99 and 359 − 208 = 151.
    for (size_t t = 0; t < 3; ++t) {
        EXPECT_EQ(core.Trucks[t]->OverLapTop, overlaps[t][0]) << t;
        EXPECT_EQ(core.Trucks[t]->OverLapBottom, overlaps[t][1]) << t;
        EXPECT_EQ(core.Trucks[t]->overlapBottomY, overlaps[t][2]) << t;
    }

    ASSERT_NE(core.CurrentGame, nullptr);
    // -1 is the same value a new day leaves after it clears a held item.
    EXPECT_EQ(core.CurrentGame->HoldingCount(), -1);
    ASSERT_NE(core.pauseButton, nullptr);
    ASSERT_NE(core.skipButton, nullptr);
    // The caption starts with the two UTF-8 bytes of a plus-minus sign. The pause button answers
    // with ID 0 and the skip button with ID 1.
    EXPECT_EQ(core.pauseButton->Caption(), "\xC2\xB1 Pause");
    EXPECT_EQ(core.pauseButton->Left, 616);
    EXPECT_EQ(core.pauseButton->Top, 555);
    EXPECT_EQ(core.pauseButton->ButtonID, 0);
    EXPECT_EQ(core.skipButton->Caption(), "Skip Tutorial");
    EXPECT_EQ(core.skipButton->Left, 594);
    EXPECT_EQ(core.skipButton->ButtonID, 1);
    EXPECT_EQ(core.pauseButton->Height, 31);
    EXPECT_EQ(core.skipButton->Height, 31);
}

TEST_F(CareerContent, TheTwentyAwardsInTableOrderLocateTheirPicturesOnly) {
    const auto& awards = SharedGameFunctions::availableAwards;
    ASSERT_EQ(awards.size(), 20u);
    const char* names[] = {
        "basicSatisfied", "bronzeSatisfied",  "silverSatisfied", "goldSatisfied",
        "saved1Tree",     "glazedSmallHouse", "500TuppaWare",    "6Bicycles",
        "2Mopeds",        "5PoolLiners",      "5Trees",          "smallApartment",
        "1Motorbike",     "gardenFurniture",  "1400Magazines",   "largeApartment",
        "11PoolLiners",   "aSmallCar",        "saved15Trees",    "hugeOffice"};
    for (size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(awards[i]->Name, names[i]);
        // The first four are the satisfied-customer awards and share one title; the other sixteen
        // share the recycling title.
        EXPECT_EQ(awards[i]->Title, i < 4 ? "Congratulations, you served your"
                                          : "Excellent, you have recycled enough");
        if (i < 4) {
            EXPECT_EQ(awards[i]->Type, AwardObject::SatisfiedCustomersAwardType);
        } else {
            EXPECT_GE(awards[i]->Type, 0);
            EXPECT_LE(awards[i]->Type, 3);  // no award for food
        }
    }
    const AwardObject& bikes = *awards[7];
    EXPECT_EQ(bikes.shortMessage, "6 Bicycles");
    EXPECT_EQ(bikes.Message, "to make 6 Mountain Bikes");
    EXPECT_EQ(bikes.Type, 0);
    EXPECT_EQ(bikes.value, 150);
    EXPECT_EQ(bikes.image.Name(), "sixBicyclesLarge.png");
    EXPECT_EQ(bikes.thumbnail.Name(), "sixBicyclesSmall.png");
    // Only picture file names are compared, and the last award names its large picture as its
    // thumbnail too.
    EXPECT_EQ(awards[1]->image.Name(), "satisfiedCustomerl116Large.png");
    EXPECT_EQ(awards[19]->image.Name(), "OfficeBlockLarge.png");
    EXPECT_EQ(awards[19]->thumbnail.Name(), "OfficeBlockLarge.png");
    // Capitals are compared exactly: "trees" in one message, "Trees" in the other.
    EXPECT_EQ(awards[10]->shortMessage, "Saved 5 trees");
    EXPECT_EQ(awards[18]->shortMessage, "Saved 15 Trees");
}

namespace {

// How many of a list the day shows.
template <class T>
int Shown(const std::vector<std::shared_ptr<T>>& list) {
    // Counts the entries whose isHidden is false, for any list of shared pointers to a type with
    // that field.
    int shown = 0;
    for (const auto& object : list) {
        shown += object->isHidden ? 0 : 1;
    }
    return shown;
}

// A player who has seen the tutorial, with the given eco-points.
void PlayerWith(int32_t ecoPoints) {
    auto profile = std::make_shared<UserProfileObject>();
    profile->seenTutorial = true;
    profile->ecoPoints = ecoPoints;
    // The day-start test reads this 4 back as ecoPointBreak.
    profile->tempECOpoints = 4;
    SharedGameFunctions::CurrentProfile = profile;
}

}  // namespace

TEST_F(CareerContent, TheDayNumberDecidesTheEquipmentAndEveryBeltRunsAt30) {
    PlayerWith(2);
    const struct {
        int day;  // 0: an endless day
        int belts, washers, compactors, shelves, trucks;
    } cases[] = {
        {0, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1},  {2, 2, 1, 1, 1, 1}, {3, 2, 2, 1, 1, 1},
        {4, 2, 2, 1, 2, 2}, {5, 3, 2, 1, 2, 2},  {6, 3, 2, 1, 3, 2}, {7, 3, 3, 1, 3, 3},
        {8, 3, 3, 2, 3, 3}, {10, 3, 3, 2, 3, 3}, {1, 1, 1, 1, 1, 1},  // and back down
    };
    // Equipment grows with the day: a second belt on day 2, a second washer on day 3, a second
    // shelf and truck on day 4, and so on up to day 8. The final day-1 case shows that a lower day
    // hides again what a higher day showed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        if (c.day == 0) {
            // The argument is a location index, here Leipzig, as the endless-day test confirms
            // with AvailableLevels[3].
            core.StartQuickGame(2);
        } else {
            core.StartGame(core.AvailableLevels[0]->SubLevels[size_t(c.day - 1)]);
        }
        EXPECT_EQ(Shown(core.Conveyers), c.belts);
        // Washers are Machines 0, 2 and 4 and compactors are 1 and 3, matching the layout test.
        const std::vector<std::shared_ptr<TrashProcessor>> washers = {
            core.Machines[0], core.Machines[2], core.Machines[4]};
        const std::vector<std::shared_ptr<TrashProcessor>> compactors = {core.Machines[1],
                                                                         core.Machines[3]};
        EXPECT_EQ(Shown(washers), c.washers);
        EXPECT_EQ(Shown(compactors), c.compactors);
        EXPECT_EQ(Shown(core.StorageAreas), c.shelves);
        EXPECT_EQ(Shown(core.Trucks), c.trucks);
        for (const auto& belt : core.Conveyers) {
            EXPECT_EQ(belt->pixelsPerSecond(), 30);
        }
        for (size_t t = 0; t < 3; ++t) {
            const TruckObject& truck = *core.Trucks[t];
            // A hidden truck is gone and accepts no type (-1); shown trucks each accept a
            // different type.
            if (truck.isHidden) {
                EXPECT_EQ(truck.Status, TruckStatusGone);
                EXPECT_EQ(truck.AcceptedType, -1);
                continue;
            }
            EXPECT_NE(truck.Status, TruckStatusGone);
            EXPECT_GE(truck.AcceptedType, 0);
            for (size_t other = 0; other < t; ++other) {
                EXPECT_NE(truck.AcceptedType, core.Trucks[other]->AcceptedType);
            }
        }
        const bool endless = c.day == 0;
        EXPECT_EQ(core.UpgradeButton->isHidden, !endless);
        // A career day takes the profile's 2 eco-points, while the endless day starts with 3.
        EXPECT_EQ(core.CurrentGame->ecoPoints, endless ? 3 : 2);
        EXPECT_EQ(core.status, StatusPlaying);
        // The shared truck minimum load is copied from the started day.
        EXPECT_EQ(TruckObject::minLoad, core.CurrentGame->CurrentLevel->minLoad);
    }
}

TEST_F(CareerContent, AnEndlessDayIsNewEachTimeWithItsStartingValues) {
    core.StartQuickGame(3);
    auto first = core.CurrentGame->CurrentLevel;
    ASSERT_NE(first, nullptr);
    // The first day's record is altered to show that the next start does not reuse it.
    first->Number = 9;
    first->itemPrice = 20.0;
    core.StartQuickGame(3);
    const auto& day = core.CurrentGame->CurrentLevel;
    ASSERT_NE(day, first);
    EXPECT_TRUE(day->isFreePlay);
    // StartQuickGame(3) puts the endless day at the location with index 3.
    EXPECT_EQ(day->Level.lock(), core.AvailableLevels[3]);
    EXPECT_EQ(day->Number, 0);
    EXPECT_EQ(day->itemPrice, 4.0);
    // An endless day runs 180000 against a career day's 240000, starting at price 4 and load 2.
    EXPECT_EQ(day->Time, 180000.0);
    EXPECT_EQ(day->BonusReleaseDelay, 60000.0);
    EXPECT_EQ(day->minLoad, 2);
    EXPECT_EQ(day->MinTruckWaitingTimeAsSeconds, 45);
    EXPECT_EQ(day->MaxTruckWaitingTimeAsSeconds, 60);
    EXPECT_EQ(day->Name, "");
    EXPECT_EQ(day->BeginingMessage,
              "        The Endless Game\r\rTrucks will keep coming.\rYou need to Fill them for\r"
              "as long as you can, each\runfilled Truck will cost an\rEco-Point, If you lose all\r"
              "your eco-points the game\rwill end. Use the \xE2\x80\x9C"
              "Buy\xE2\x80\x9D\rbutton to purchase more\requipment. Good Luck and\rHave Fun.");
    core.StartQuickGame(5);  // no such location: nothing starts
    EXPECT_EQ(core.CurrentGame->CurrentLevel, day);
}

TEST_F(CareerContent, ADayStartsOnAnEmptyPlantWithTheBuiltBonusAndNoEffectsOfTheLastDay) {
    PlayerWith(0);
    core.StartGame(core.AvailableLevels[2]->SubLevels[7]);
    auto tutorial = std::make_shared<RecordingTutorial>();
    tutorial->gameCore = &core;
    core.Tutorial = tutorial;
    core.tutorialRestrictions = true;
    core.AvailableLevels[2]->BonusValue = 3.0;  // raised by an endless ramp
    // Each of these is a leftover the next StartGame must undo: a lot on a shelf, a lot in a
    // machine, the held item, the chute's count and the day-ended flag.
    core.StorageAreas[1]->Holding = Lot(GarbageTypeGlass, true);
    core.Machines[0]->Processing = Lot(GarbageTypeMetal, false);
    core.CurrentGame->CurrentlyHolding = {Garbage(GarbageTypePaper)};
    core.WasteChute->WastedProcessed = 7;
    core.dayEndedAtOnce = true;
    auto still = std::make_shared<staticPicture>();
    // Of these five effects, only the still picture survives the new day.
    for (const NonTrashablePtr& effect :
         {NonTrashablePtr(std::make_shared<toolTipObject>()),
          NonTrashablePtr(std::make_shared<bouncerObject>()), NonTrashablePtr(still),
          NonTrashablePtr(std::make_shared<Exploder>()),
          NonTrashablePtr(std::make_shared<FlyingExplodingObject>())}) {
        core.AppendUpdateableObject(effect);
    }

    core.StartGame(core.AvailableLevels[2]->SubLevels[0]);
    EXPECT_EQ(core.Tutorial, nullptr);
    EXPECT_FALSE(core.tutorialRestrictions);
    // Leipzig's built bonus scale is 1.0, per the location table.
    EXPECT_EQ(core.AvailableLevels[2]->BonusValue, 1.0);
    EXPECT_EQ(core.StorageAreas[1]->Holding, nullptr);
    EXPECT_EQ(core.Machines[0]->Processing, nullptr);
    // -1, the value a new core reports, shows that the held paper was dropped.
    EXPECT_EQ(core.CurrentGame->HoldingCount(), -1);
    EXPECT_EQ(core.WasteChute->WastedProcessed, 0);
    EXPECT_FALSE(core.dayEndedAtOnce);
    EXPECT_EQ(core.CurrentGame->ecoPoints, 1);  // 0 becomes 1
    EXPECT_EQ(core.CurrentGame->ecoPointBreak, 4);
    ASSERT_EQ(core.UpdateAbleObjects.size(), 17u);  // the plant and the still picture
    EXPECT_EQ(core.UpdateAbleObjects[16], still);
    // The count is again one below the list's size: 17 − 1 = 16.
    EXPECT_EQ(core.UpdateableObjectCount(), 16);
}

TEST_F(CareerContent, TheEndlessRampRaisesTheDayAndStopsShorteningWaitsAtOneSecond) {
    core.StartQuickGame(2);
    // day is the same record through every raise; the ramp changes it in place.
    const auto day = core.CurrentGame->CurrentLevel;
    const struct {
        int32_t number;
        double price;
        int32_t minLoad;
        double bonus;
        int32_t minWait, maxWait;
    } steps[] = {{1, 5.0, 3, 1.0, 45, 60},
                 {2, 5.0, 4, 1.0, 45, 60},
                 {3, 6.0, 5, 1.0, 45, 60},
                 {4, 6.0, 6, 2.0, 44, 59}};
    // Each raise adds 1 to the number and to minLoad. The price gains 1 on odd numbers (4 to 5,
    // then 6 at step 3), and at step 4 the bonus scale becomes 2.0 and both waits first shrink by
    // one.
    for (const auto& step : steps) {
        core.RaiseEndlessDifficulty();
        SCOPED_TRACE(step.number);
        EXPECT_EQ(day->Number, step.number);
        EXPECT_EQ(day->itemPrice, step.price);
        EXPECT_EQ(day->minLoad, step.minLoad);
        EXPECT_EQ(TruckObject::minLoad, step.minLoad);
        EXPECT_EQ(core.AvailableLevels[2]->BonusValue, step.bonus);
        EXPECT_EQ(day->MinTruckWaitingTimeAsSeconds, step.minWait);
        EXPECT_EQ(day->MaxTruckWaitingTimeAsSeconds, step.maxWait);
    }
    for (int i = 0; i < 400; ++i) {
        core.RaiseEndlessDifficulty();
    }
    // The minimum stops at 1 and the maximum at 16, keeping the 15-second gap the ramp started
    // with (45 to 60).
    EXPECT_EQ(day->MinTruckWaitingTimeAsSeconds, 1);
    EXPECT_EQ(day->MaxTruckWaitingTimeAsSeconds, 16);

    // A career day at that location starts from its built bonus scale and
    // is never ramped.
    const auto leipzig10 = core.AvailableLevels[2]->SubLevels[9];
    core.StartGame(leipzig10);
    EXPECT_EQ(core.AvailableLevels[2]->BonusValue, 1.0);
    // A raise during a career day leaves it untouched: its number and minLoad stay at 10.
    core.RaiseEndlessDifficulty();
    EXPECT_EQ(leipzig10->Number, 10);
    EXPECT_EQ(leipzig10->minLoad, 10);
}

namespace {

// The dialog host the day set-up left current, or nothing.
std::shared_ptr<DialogHandler> FirstScreen(const ScreenHost& host) {
    // Null when nothing is current or when the current handler is not a dialog.
    return std::dynamic_pointer_cast<DialogHandler>(host.Currenthandler);
}

}  // namespace

TEST_F(CareerContent, TheDaysFirstScreenIsTheIntroOrANewLocationsPageAnswersTheCore) {
    PlayerWith(2);
    const struct {
        int location, day;
        int32_t kind;
        const char* page;  // the one page, for a picture page
    } cases[] = {
        {0, 1, DialogHandler::BeginningOfGameDialog, nullptr},
        {1, 1, DialogHandler::ImageViewerDialog, "NY.jpg"},
        {1, 2, DialogHandler::BeginningOfGameDialog, nullptr},
        {4, 1, DialogHandler::ImageViewerDialog, "AU.jpg"},
        {4, 10, DialogHandler::BeginningOfGameDialog, nullptr},
        {-1, 0, DialogHandler::BeginningOfGameDialog, nullptr},  // endless at New York
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.location) + "-" + std::to_string(c.day));
        // Cleared so that a screen left by the previous case cannot pass for this one.
        host.Currenthandler = nullptr;
        if (c.location < 0) {
            core.StartQuickGame(1);
        } else {
            core.StartGame(core.AvailableLevels[size_t(c.location)]->SubLevels[size_t(c.day - 1)]);
        }
        const auto shown = FirstScreen(host);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->WhichDialog, c.kind);
        // The screen's previous handler is the core's shared owner, which is why the fixture keeps
        // the core in one.
        EXPECT_EQ(shown->PreviousHandler.get(), coreOwner);
        EXPECT_EQ(core.Tutorial, nullptr);
        // The first day at New York and at Sydney shows one page of the location's picture, 800
        // wide; Hawaii's first day and every later day show the intro dialog with no parameters.
        if (c.page) {
            ASSERT_NE(shown->tParamaters, nullptr);
            EXPECT_EQ(shown->tParamaters->Count(), 1);
            const auto picture = platform::PictureOf(shown->tParamaters->Value("image0"));
            ASSERT_NE(picture, nullptr) << "the generated " << c.page;
            EXPECT_EQ(picture->Width(), 800);
        } else {
            EXPECT_EQ(shown->tParamaters, nullptr);
        }
    }
}

TEST_F(CareerContent, AnUnseenTutorialPlaysTheTutorialDayOnHawaiiButNotInTheEndlessGame) {
    // Built by hand rather than with PlayerWith, so the tutorial counts as unseen.
    auto player = std::make_shared<UserProfileObject>();
    player->seenTutorial = false;
    player->ecoPoints = 2;
    SharedGameFunctions::CurrentProfile = player;
    // Taipei's fifth day is asked for, but an unseen tutorial replaces it with a separate tutorial
    // record at Hawaii.
    const auto given = core.AvailableLevels[3]->SubLevels[4];
    const std::string givenName = given->Name;

    core.StartGame(given);
    const auto& day = core.CurrentGame->CurrentLevel;
    ASSERT_NE(day, given);
    EXPECT_EQ(day->Level.lock(), core.AvailableLevels[0]);
    EXPECT_EQ(day->Name, "Tutorial");
    EXPECT_EQ(day->Number, 0);
    EXPECT_EQ(day->Time, 30000.0);
    EXPECT_EQ(day->BonusReleaseDelay, 30000.0);
    EXPECT_EQ(day->itemPrice, 5.0);
    EXPECT_EQ(day->minLoad, 5);
    EXPECT_EQ(day->ExpertQuota, 250);
    EXPECT_EQ(day->Quota, 0);
    EXPECT_EQ(day->MinTruckWaitingTimeAsSeconds, 30);
    EXPECT_EQ(day->MaxTruckWaitingTimeAsSeconds, 0);
    EXPECT_FALSE(day->isFreePlay);
    EXPECT_EQ(day->BeginingMessage,
              "           Tutorial Level\r\reverything here is set up\rto get you started with\r"
              "the basics of running A\rRecycling center.\r\rTo jump right into the game\r"
              "without the tutorial, click\r\"Skip Tutorial\" at any time.");
    EXPECT_EQ(day->EndofLevelMessage,
              "Excellent work with your\rtraining, Next time it \rwill be for real.");
    EXPECT_EQ(given->Name, givenName) << "the given record is left as it was";
    EXPECT_EQ(TruckObject::minLoad, 5);

    ASSERT_NE(core.Tutorial, nullptr);
    EXPECT_EQ(core.Tutorial->gameCore, &core);
    EXPECT_EQ(core.Tutorial->left, 315);
    EXPECT_EQ(core.Tutorial->top, 320);
    EXPECT_NE(core.Tutorial->myArrow, nullptr) << "the tutorial runs";
    EXPECT_TRUE(core.tutorialRestrictions);
    EXPECT_EQ(Shown(core.Trucks), 0) << "the tutorial brings its truck itself";
    EXPECT_TRUE(core.UpgradeButton->isHidden);

    const auto pages = FirstScreen(host);
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->WhichDialog, DialogHandler::ImageViewerDialog);
    EXPECT_EQ(pages->PreviousHandler.get(), coreOwner);
    ASSERT_NE(pages->tParamaters, nullptr);
    EXPECT_EQ(pages->tParamaters->Value("imageCount").IntegerValue(), 1);
    for (const char* page : {"image0", "image1"}) {
        const auto picture = platform::PictureOf(pages->tParamaters->Value(page));
        ASSERT_NE(picture, nullptr) << page;
        EXPECT_EQ(picture->Width(), 800);
        EXPECT_EQ(picture->Height(), 600);
    }

    // A new day kills the running tutorial first; the endless game never
    // gets one, seen or not.
    const auto old = core.Tutorial;
    // Index 0 puts this endless day at Hawaii.
    core.StartQuickGame(0);
    // Killing clears the old tutorial's arrow, which the test reads through its own copy of the
    // pointer.
    EXPECT_EQ(old->myArrow, nullptr) << "killed";
    EXPECT_EQ(core.Tutorial, nullptr);
    EXPECT_FALSE(core.tutorialRestrictions);
    EXPECT_TRUE(core.CurrentGame->CurrentLevel->isFreePlay);
    EXPECT_EQ(core.CurrentGame->ecoPoints, 3);
}

TEST_F(CareerContent, TheDaysSongWaitsPausedAndRepeats) {
    PlayerWith(2);
    // The playlist gets a song beforehand, to show that the day's start empties it.
    core.MusicPlayer = std::make_shared<MusicPlayerInterface>();
    core.MusicPlayer->playlist.push_back(std::make_shared<platform::FolderItem>(
        SharedGameFunctions::mySoundsFolder().Child("other.mp3")));
    core.StartGame(core.AvailableLevels[0]->SubLevels[0]);
    const MusicPlayerInterface& music = *core.MusicPlayer;
    EXPECT_TRUE(music.playlist.empty()) << "reset first";
    ASSERT_NE(music.IntCurrentSong, nullptr);
    EXPECT_EQ(music.IntCurrentSong->Path(),
              SharedGameFunctions::mySoundsFolder().Child("background.mp3").Path());
    // The day's song is set to repeat but is left paused, not playing.
    EXPECT_EQ(music.IntCurrentLoopingType, MusicPlayerInterface::LoopingTypeRepeat);
    EXPECT_EQ(music.Status, MusicPlayerInterface::MusicStatusPaused);
}

namespace {

// Whether two pictures are the same size with the same colours and masks.
bool SamePicture(const platform::PicturePtr& a, const platform::PicturePtr& b) {
    // A missing picture, or two pictures of different sizes, never match.
    if (!a || !b || a->Width() != b->Width() || a->Height() != b->Height()) {
        return false;
    }
    const size_t n = size_t(a->Width()) * size_t(a->Height());
    // A picture with a mask never matches one without; masks are compared only when both have one.
    if ((a->MaskPixels() == nullptr) != (b->MaskPixels() == nullptr)) {
        return false;
    }
    if (a->MaskPixels() && !std::equal(a->MaskPixels(), a->MaskPixels() + n, b->MaskPixels())) {
        return false;
    }
    // Pixels, like masks, are compared element by element over width × height entries.
    return std::equal(a->Pixels(), a->Pixels() + n, b->Pixels());
}

// The picture loader's lines in the debug log (the sound device may write
// one of its own).
std::vector<std::string> LoaderLines() {
    std::vector<std::string> lines;
    for (const std::string& line : platform::DebugLog::Recorded()) {
        // Only lines starting "Looking for " count, so other writers to the log do not disturb the
        // comparisons.
        if (line.starts_with("Looking for ")) {
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace

TEST_F(CareerContent, ALocationsSetLoadsOnceWithTheFirstLocationAsFallback) {
    PlayerWith(2);
    const platform::FolderItem hawaii = SharedGameFunctions::ResourcesFolder().Child("HI");
    core.StartGame(core.AvailableLevels[0]->SubLevels[0]);
    // The first start at Hawaii covers the screen, pauses and resumes once each.
    EXPECT_EQ(host.covers, 1);
    EXPECT_EQ(host.pauses, 1);
    EXPECT_EQ(host.resumes, 1);
    EXPECT_EQ(core.LastLoadedLevelID, "HI");
    EXPECT_EQ(LoaderLines(), std::vector<std::string>()) << "Hawaii has every picture";
    // Hawaii holds six metal pictures, three each of glass, paper, plastic and food, and nine
    // bonus items.
    EXPECT_EQ(core.trashImagesMetal.size(), 6u);
    EXPECT_EQ(core.trashImagesGlass.size(), 3u);
    EXPECT_EQ(core.trashImagesPaper.size(), 3u);
    EXPECT_EQ(core.trashImagesPlastic.size(), 3u);
    EXPECT_EQ(core.bonusItemImages.size(), 9u);
    ASSERT_EQ(core.trashImagesFood.size(), 3u);
    EXPECT_TRUE(
        SamePicture(core.trashImagesFood[0],
                    SharedGameFunctions::OpenAsPNG(hawaii.Child("trashFooditem3.png"), false)));
    EXPECT_TRUE(
        SamePicture(core.bonusItemImages[1],
                    SharedGameFunctions::OpenAsPNG(hawaii.Child("bonusCashMoney.png"), false)));
    EXPECT_TRUE(
        SamePicture(TruckObject::grayTruckReady,
                    SharedGameFunctions::OpenAsPNG(hawaii.Child("truckBlueReady.png"), false)));
    for (size_t frame = 0; frame < 3; ++frame) {
        const auto raw = SharedGameFunctions::OpenAsPNG(
            hawaii.Child("wheelAnimation" + std::to_string(frame) + ".png"), false);
        ASSERT_NE(raw, nullptr);
        // Wheel frames are stored after their mask is converted to one bit, so they are compared
        // against the converted file.
        EXPECT_TRUE(SamePicture(TruckObject::wheelAnimation[frame],
                                SharedGameFunctions::convertMaskto1Bit(*raw)));
    }
    ASSERT_NE(core.WasteChute->backgroundImage, nullptr);
    EXPECT_EQ(core.WasteChute->backgroundImage->Width(), 192);
    for (const SoundEffectPtr& sound :
         {TruckObject::soundEffectArriving, TruckObject::soundEffectWarning,
          TruckObject::soundEffectLeaving}) {
        ASSERT_NE(sound, nullptr);
        // Truck sounds pan to 50, while the washer and the time-up sound pan to 0.
        EXPECT_EQ(sound->Panning, 50);
    }
    ASSERT_NE(TrashProcessor::washerSound, nullptr);
    EXPECT_EQ(TrashProcessor::washerSound->Panning, 0);
    ASSERT_NE(core.soundEffectTimesUp, nullptr);
    EXPECT_EQ(core.soundEffectTimesUp->Panning, 0);
    // The effects read and decode their files when they first sound, not
    // while the day's first screen stands over the plant.
    for (const SoundEffectPtr& sound :
         {TruckObject::soundEffectArriving, TrashProcessor::washerSound, core.soundEffectTimesUp}) {
        EXPECT_EQ(sound->mySound, nullptr);
    }
    // Playing one effect loads only that effect's sound.
    TrashProcessor::washerSound->Play();
    EXPECT_NE(TrashProcessor::washerSound->mySound, nullptr);
    EXPECT_EQ(core.soundEffectTimesUp->mySound, nullptr);

    // The same location again loads nothing; New York takes what it lacks
    // from Hawaii, one log line each.
    const auto steam = TrashProcessor::steam;
    core.StartGame(core.AvailableLevels[0]->SubLevels[1]);
    EXPECT_EQ(host.covers, 1);
    // A second day at the same location covers nothing and keeps the very same picture.
    EXPECT_EQ(TrashProcessor::steam, steam);
    core.StartGame(core.AvailableLevels[1]->SubLevels[1]);
    EXPECT_EQ(host.covers, 2);
    EXPECT_EQ(core.LastLoadedLevelID, "NY");
    EXPECT_NE(TrashProcessor::steam, steam);
    // New York's steam is a new object with Hawaii's pixels, loaded by fallback.
    EXPECT_TRUE(SamePicture(TrashProcessor::steam, steam));
    const auto lines = LoaderLines();
    // One line for each picture New York lacks, each taken from Hawaii; falling back raises no
    // alert.
    ASSERT_EQ(lines.size(), 61u);
    EXPECT_EQ(lines[0], "Looking for \"washingMachineReady.png\" in \"" +
                            SharedGameFunctions::ResourcesFolder().Child("NY").Path() +
                            "\" failed, resorting to primary level graphics.");
    EXPECT_TRUE(platform::Alert::History().empty());
}

TEST_F(CareerContent, ThePictureLoaderFallsBackBailsOutAndRefusesOtherTypes) {
    PlayerWith(2);
    ScratchConfigHome scratch;
    const std::filesystem::path resources = scratch.Path() / "Resources";
    const platform::FolderItem real = SharedGameFunctions::ResourcesFolder();
    test_files::WriteFile(resources / "HI" / "x.gif", "GIF89a");
    test_files::WriteFile(resources / "HI" / "Shot.PNG",
                          *real.Child("HI").Child("steam.png").ReadAll());
    test_files::WriteFile(resources / "NY" / "background.jpg",
                          *real.Child("NY").Child("background.jpg").ReadAll());
    SharedGameFunctions::UseResourcesFolder(platform::FolderItem(resources.string()));
    // Only the current level is set, without starting the day, so loadGraphic searches New York
    // first and Hawaii after.
    core.CurrentGame->CurrentLevel = core.AvailableLevels[1]->SubLevels[0];

    // background.jpg is in New York's folder, so it costs no log line.
    EXPECT_NE(core.loadGraphic("background.jpg"), nullptr);
    EXPECT_NE(core.loadGraphic("Shot.PNG"), nullptr) << "capitals are a PNG too";
    // A missing file logs twice, once on falling back and once on bailing out, and yields null.
    EXPECT_EQ(core.loadGraphic("nothing.png"), nullptr);
    const std::vector<std::string> expected = {
        "Looking for \"Shot.PNG\" in \"" + (resources / "NY").string() +
            "\" failed, resorting to primary level graphics.",
        "Looking for \"nothing.png\" in \"" + (resources / "NY").string() +
            "\" failed, resorting to primary level graphics.",
        "Looking for \"nothing.png\" in primary level graphics failed, bailing out."};
    EXPECT_EQ(LoaderLines(), expected);

    // The GIF is reached through the fallback and refused by its type, with one alert.
    EXPECT_EQ(core.loadGraphic("x.gif"), nullptr);
    ASSERT_EQ(platform::Alert::History().size(), 1u);
    EXPECT_EQ(platform::Alert::History()[0].message,
              "Unknown File Type for file " + (resources / "HI" / "x.gif").string());
    EXPECT_EQ(host.quitCode, -1) << "the game goes on";

    // Without the first location's folder a fallback is fatal: one box, a
    // failing exit, and nothing more is loaded or shown.
    std::filesystem::remove_all(resources / "HI");
    // steam.png is not in New York, and the fallback folder is gone.
    EXPECT_EQ(core.loadGraphic("steam.png"), nullptr);
    ASSERT_EQ(platform::Alert::History().size(), 2u);
    EXPECT_EQ(
        platform::Alert::History()[1].message,
        "Missing Resources Folder \"" + (resources / "HI").string() + "\" gotta quit, sorry :-(");
    EXPECT_EQ(host.quitCode, 1);
    // A later full load after the quit request adds no alert and covers nothing.
    core.loadGraphics(true);
    EXPECT_EQ(platform::Alert::History().size(), 2u);
    EXPECT_EQ(host.covers, 0);
}

TEST_F(CareerContent, AMissingLocationFolderEndsTheProgramWithAFailure) {
    PlayerWith(2);
    ScratchConfigHome scratch;
    // Only an empty Hawaii folder exists, so starting a Sydney day stops on the missing AU folder.
    std::filesystem::create_directories(scratch.Path() / "HI");
    SharedGameFunctions::UseResourcesFolder(platform::FolderItem(scratch.Path().string()));
    core.StartGame(core.AvailableLevels[4]->SubLevels[3]);
    ASSERT_EQ(platform::Alert::History().size(), 1u);
    EXPECT_EQ(platform::Alert::History()[0].message, "Missing Resources Folder \"" +
                                                         (scratch.Path() / "AU").string() +
                                                         "\" gotta quit, sorry :-(");
    EXPECT_EQ(host.quitCode, 1);
    // No location counts as loaded after the failure.
    EXPECT_EQ(core.LastLoadedLevelID, "");
    EXPECT_EQ(host.resumes, host.pauses) << "the frame loop is never left standing";
}

TEST_F(CareerContent, ThePlantsStaticBackgroundIsTheLocationsFloorUnderItsObjects) {
    PlayerWith(2);
    core.StartGame(core.AvailableLevels[3]->SubLevels[0]);  // Taipei's own floor
    // The floor is read straight from Taipei's file for comparison.
    const auto floor = platform::ImageFile::Read(
        SharedGameFunctions::ResourcesFolder().Child("TW").Child("background.jpg").Path());
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(core.backgroundImage, nullptr);
    // A corner no plant object covers shows the floor.
    EXPECT_EQ(core.backgroundImage->Pixel(2, 2), floor->Pixel(2, 2));
    EXPECT_EQ(core.backgroundImage->Pixel(797, 2), floor->Pixel(797, 2));
}
