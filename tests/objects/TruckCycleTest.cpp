/*
 * Drives the truck visit cycle through the rig's clock and checks each phase change, the sounds,
 * the scoring when a truck leaves, the choice of material and waiting time, and which items a
 * truck accepts. Time moves in two ways. StepsUntil steps in frames of a given length until a
 * status is reached. core->TimerUpdate advances by an exact amount, so boundaries can be tested to
 * half a millisecond. Each test resets whatever truck, game or call state it reads, because the
 * trucks and core are shared within the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "RecordingTutorial.h"
#include "TruckRig.h"
#include "platform/base/Numbers.h"

namespace {
using TruckCycleTest = TruckRig;

// Counts exact matches; sound entries carry their mode, as in "warning.wav once", so a looped play
// of the same file would not count.
int Count(const std::vector<std::string>& list, const std::string& value) {
    return int(std::count(list.begin(), list.end(), value));
}
}  // namespace

TEST_F(TruckCycleTest, AVisitEndsEachPhaseOnlyPastItsTimeAndComesBackWhileTheDayRuns) {
    TruckObject& truck = *trucks[0];
    // Reconfigure starts a visit: the truck is placed 330 px right of its parking place at 524 and
    // begins arriving.
    truck.Reconfigure();
    ASSERT_EQ(truck.Status, TruckStatusArriving);
    EXPECT_EQ(truck.Left, 524 + 330);
    // Taken before parking so the waiting phase can be run to exactly its length below.
    const double waiting = truck.WaitingTime;

    // 250 frames of 16 ms are 4000 ms: still reversing; the next one parks.
    EXPECT_EQ(StepsUntil(truck, TruckStatusWaiting, 16, 251), 251);
    // Parked, the truck sits at its place and its phase clock starts again from 0.
    EXPECT_EQ(truck.Left, 524);
    EXPECT_EQ(truck.Time, 0);
    EXPECT_EQ(core->Calls("UpdateDropLocations"),
              std::vector<std::string>{"UpdateDropLocations(nil)"});

    // Each phase is run to exactly its length and then 0.5 ms further: the status changes only
    // strictly past the time, so waiting, then 5000 ms of reminder and 15000 ms of warning, each
    // hold at their boundary.
    core->TimerUpdate(waiting);
    EXPECT_EQ(truck.Status, TruckStatusWaiting);
    core->TimerUpdate(0.5);
    EXPECT_EQ(truck.Status, TruckStatusReminder);
    core->TimerUpdate(5000);
    EXPECT_EQ(truck.Status, TruckStatusReminder);
    // The warning and leaving sounds each play once, on entering their phase, not on every frame.
    EXPECT_EQ(Count(SoundsPlayed(), "warning.wav once"), 0);
    core->TimerUpdate(0.5);
    EXPECT_EQ(truck.Status, TruckStatusWarning);
    EXPECT_EQ(Count(SoundsPlayed(), "warning.wav once"), 1);
    core->TimerUpdate(15000);
    EXPECT_EQ(truck.Status, TruckStatusWarning);
    EXPECT_EQ(Count(SoundsPlayed(), "leaving.wav once"), 0);
    core->TimerUpdate(0.5);
    EXPECT_EQ(truck.Status, TruckStatusLeaving);
    EXPECT_EQ(Count(SoundsPlayed(), "leaving.wav once"), 1);
    // Nothing delivered: an unsatisfied customer, scored at the centre.
    EXPECT_EQ(core->Calls("decrementEcoPoints"),
              std::vector<std::string>{"decrementEcoPoints(689, 185)"});
    // The load was never raised from 0, so leaving scores the customer as unsatisfied.
    EXPECT_EQ(core->CurrentGame->unSatisfiedCustomers, 1);

    // Leaving covers 330 px in 2000 ms, so 1000 ms in the truck is about 165 px out; 0.5 ms past
    // 2000 a new visit starts with an empty load, because the day still runs.
    core->TimerUpdate(1000);
    EXPECT_NEAR(truck.Left, 524 + 165, 1);  // half way out at 330 px in 2000 ms
    core->TimerUpdate(1000);
    EXPECT_EQ(truck.Status, TruckStatusLeaving);
    core->TimerUpdate(0.5);
    EXPECT_EQ(truck.Status, TruckStatusArriving);
    EXPECT_EQ(truck.Left, 524 + 330);
    EXPECT_EQ(truck.CurrentLoad, 0);
    EXPECT_TRUE(core->Calls("EndGame").empty());
}

TEST_F(TruckCycleTest, AtClosingTimeAVisitUnderWayCompletesAndTheTruckGoesOutOfUseOnce) {
    TruckObject& truck = *trucks[1];
    truck.Reconfigure();
    // Time is up only once the visit is under way, so this visit still runs to its end before the
    // truck is gone.
    core->TimerUpdate(100);
    core->status = StatusTimeUp;

    std::vector<int32_t> phases{truck.Status};
    // 2000 steps of 100 ms are far longer than one visit; only changes of status are recorded, so
    // a second visit would show up as a repeated Arriving.
    for (int step = 0; step < 2000; ++step) {
        core->TimerUpdate(100);
        if (truck.Status != phases.back()) {
            phases.push_back(truck.Status);
        }
    }
    EXPECT_EQ(phases,
              (std::vector<int32_t>{TruckStatusArriving, TruckStatusWaiting, TruckStatusReminder,
                                    TruckStatusWarning, TruckStatusLeaving, TruckStatusGone}));
    EXPECT_EQ(core->Calls("EndGame"), std::vector<std::string>{"EndGame(false)"});
    // It keeps the place of its last leaving frame.
    EXPECT_GT(truck.Left, 531 + 330 - 20);
    // Leaving moves about 16.5 px per 100 ms step (330 px over 2000 ms), so the last frame lies
    // within 20 px of the full distance from 531.
    EXPECT_LE(truck.Left, 531 + 330 + 20);
}

// The load is compared with the minimum, 4, which counts as enough: a load of 4 or 9 scores a
// satisfied customer and 3 an unsatisfied one.
TEST_F(TruckCycleTest, ACustomerIsSatisfiedFromExactlyTheMinimumLoad) {
    struct Case {
        int32_t load;
        const char* call;
        int32_t satisfied, unsatisfied;
    };
    for (const Case& c : {Case{4, "IncrementEcoPoints(689, 185)", 1, 0},
                          Case{3, "decrementEcoPoints(689, 185)", 0, 1},
                          Case{9, "IncrementEcoPoints(689, 185)", 1, 0}}) {
        SCOPED_TRACE(c.load);
        // Counters and calls are cleared per case, so each case expects exactly one eco call and a
        // single count.
        core->CurrentGame->Reset();
        core->calls.clear();
        TruckObject& truck = *trucks[0];
        Park(truck, GarbageTypeMetal, TruckStatusWarning);
        truck.CurrentLoad = c.load;
        // A warning clock at 15000 plus 1 ms crosses into leaving, which is where the customer is
        // judged.
        truck.Time = 15000;
        core->TimerUpdate(1);
        EXPECT_EQ(truck.Status, TruckStatusLeaving);
        std::vector<std::string> eco = core->Calls("IncrementEcoPoints");
        for (const std::string& call : core->Calls("decrementEcoPoints")) {
            eco.push_back(call);
        }
        EXPECT_EQ(eco, std::vector<std::string>{c.call});
        EXPECT_EQ(core->CurrentGame->satisfiedCustomers, c.satisfied);
        EXPECT_EQ(core->CurrentGame->unSatisfiedCustomers, c.unsatisfied);
    }
}

TEST_F(TruckCycleTest, ANewCustomerWantsAMaterialNoTruckWants) {
    // Three trucks want metal, plastic and glass: whichever comes back
    // wants paper, whatever the generator draws.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        host.rng->Seed(seed);
        for (int k = 0; k < 3; ++k) {
            for (int i = 0; i < 3; ++i) {
                // All three trucks are given materials 0, 1 and 2 before one of them is
                // reconfigured, so only paper is left free; 20 seeds show the choice does not rest
                // on the generator's draw.
                trucks[size_t(i)]->AcceptedType = i;
            }
            trucks[size_t(k)]->Reconfigure();
            EXPECT_EQ(trucks[size_t(k)]->AcceptedType, GarbageTypePaper) << seed << " " << k;
            // A paper truck takes the yellow pictures.
            EXPECT_EQ(trucks[size_t(k)]->readyImage, TruckObject::yellowTruckReady);
            EXPECT_EQ(trucks[size_t(k)]->movingImage, TruckObject::yellowTruckMoving);
        }
    }
}

TEST_F(TruckCycleTest, TheDaysTrucksWantDifferentMaterialsAndLeaveAtDifferentTimes) {
    // Three whole seconds to share among three trucks: only different
    // draws stand.
    Day().MinTruckWaitingTimeAsSeconds = 20;
    Day().MaxTruckWaitingTimeAsSeconds = 22;
    std::set<int32_t> materialsSeen;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        host.rng->Seed(seed);
        for (const TruckObjectPtr& truck : trucks) {
            // Every truck is cleared to no material and Gone first, so no choice from the previous
            // seed blocks a draw.
            truck->AcceptedType = -1;
            truck->Status = TruckStatusGone;
        }
        for (const TruckObjectPtr& truck : trucks) {
            truck->Reconfigure();
            materialsSeen.insert(truck->AcceptedType);
        }
        std::set<int32_t> materials;
        std::set<double> leaving;
        for (const TruckObjectPtr& truck : trucks) {
            materials.insert(truck->AcceptedType);
            leaving.insert(truck->LeavingTime());
            const double seconds = truck->WaitingTime / 1000.0;
            EXPECT_EQ(seconds, double(int(seconds)));
            EXPECT_GE(seconds, 20);
            EXPECT_LE(seconds, 22);
            // The total visit is the waiting time plus a fixed 24000 ms.
            EXPECT_EQ(truck->TotalTruckTime, int32_t(truck->WaitingTime) + 24000);
        }
        EXPECT_EQ(materials.size(), 3u) << seed;
        EXPECT_EQ(leaving.size(), 3u) << seed;
    }
    // Every material comes up, none beyond paper.
    EXPECT_EQ(materialsSeen, (std::set<int32_t>{0, 1, 2, 3}));
}

TEST_F(TruckCycleTest, OnTheTutorialDayTheTruckWantsItsMaterialAndWaitsForTheTutorial) {
    auto tutorial = std::make_shared<RecordingTutorial>();
    // The tutorial's pick restriction decides the material; glass gets the green pictures.
    tutorial->pickRestriction = GarbageTypeGlass;
    core->Tutorial = tutorial;
    TruckObject& truck = *trucks[0];
    truck.Reconfigure();
    EXPECT_EQ(truck.AcceptedType, GarbageTypeGlass);
    EXPECT_EQ(truck.readyImage, TruckObject::greenTruckReady);

    // Arrival runs in real time; parked, its clocks stand still.
    EXPECT_EQ(StepsUntil(truck, TruckStatusWaiting, 16, 251), 251);
    // Parking sends the tutorial a step event, and while the tutorial runs the parked truck's
    // phase and visible clocks do not advance.
    EXPECT_EQ(tutorial->receivedEvents, std::vector<int32_t>{TutorialEventStep});
    const double visible = truck.TotalTruckVisibleTime;
    core->TimerUpdate(100000);
    EXPECT_EQ(truck.Status, TruckStatusWaiting);
    EXPECT_EQ(truck.Time, 0);
    EXPECT_EQ(truck.TotalTruckVisibleTime, visible);

    // A material the trucks have no pictures for keeps the pictures.
    tutorial->pickRestriction = 7;
    truck.Reconfigure();
    EXPECT_EQ(truck.AcceptedType, 7);
    EXPECT_EQ(truck.readyImage, TruckObject::greenTruckReady);
    EXPECT_EQ(truck.movingImage, TruckObject::greenTruckMoving);
}

TEST_F(TruckCycleTest, OnlyAParkedTruckAcceptsALotButAnArrivingOneCanTakeGarbage) {
    struct Case {
        int32_t status;
        bool hidden;
        bool accepts, canTake;
    };
    // Only a parked, visible truck (waiting, reminder or warning) accepts a lot; an arriving truck
    // can also be counted on to take garbage; a leaving, gone or hidden truck can do neither.
    const Case cases[] = {
        {TruckStatusArriving, false, false, true}, {TruckStatusWaiting, false, true, true},
        {TruckStatusReminder, false, true, true},  {TruckStatusWarning, false, true, true},
        {TruckStatusLeaving, false, false, false}, {TruckStatusGone, false, false, false},
        {TruckStatusWaiting, true, false, false},
    };
    TruckObject& truck = *trucks[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        truck.AcceptedType = GarbageTypePlastic;
        truck.Status = c.status;
        truck.isHidden = c.hidden;
        EXPECT_EQ(truck.AcceptItem(Lot(GarbageTypePlastic, true)), c.accepts);
        EXPECT_EQ(truck.canTakeGarbage(GarbageTypePlastic), c.canTake);
        // Never another material, a washed lot or raw garbage.
        EXPECT_FALSE(truck.AcceptItem(Lot(GarbageTypeMetal, true)));
        EXPECT_FALSE(truck.AcceptItem(Lot(GarbageTypePlastic, false)));
        EXPECT_FALSE(truck.AcceptItem(Garbage(GarbageTypePlastic)));
        EXPECT_FALSE(truck.canTakeGarbage(GarbageTypeMetal));
    }
}

TEST_F(TruckCycleTest, TheReversingSoundAndTheGaugeCountShortFramesAsLongOnes) {
    // Frames of 16 ms and of 0.5 ms (8000 of them, within the 20000-step limit) must both give
    // four reversing sounds and a visible time that passes 4000 ms by at most one frame.
    for (double ms : {16.0, 0.5}) {
        SCOPED_TRACE(ms);
        mixer->Calls.clear();
        TruckObject& truck = *trucks[0];
        truck.Status = TruckStatusGone;
        truck.Reconfigure();
        ASSERT_GT(StepsUntil(truck, TruckStatusWaiting, ms, 20000), 0);
        EXPECT_EQ(Count(SoundsPlayed(), "reversing.wav once"), 4);
        EXPECT_GE(platform::toInt(truck.TotalTruckVisibleTime), 4000);
        EXPECT_LE(truck.TotalTruckVisibleTime, 4000 + ms);
    }
}
