/*
 * Checks the eco meter. IncrementEcoPoints counts a streak in ecoPointBreak and wins a point on
 * the tenth call, and decrementEcoPoints takes one away. Each call sends a FlyingExplodingObject
 * from the truck position to a meter cell, and the meter, sounds and day end change only when it
 * lands. SetUp gives flat full and empty cell pictures and two sound names, starts at 3 points,
 * draws the meter and then clears the call log so tests see only their own calls. Endless days
 * also unhide trucks as satisfied customers grow.
 */
#include <gtest/gtest.h>

#include "TruckRig.h"
#include "objects/Exploder.h"
#include "objects/FlyingExplodingObject.h"

namespace {
// CellFull reads a cell's state by comparing one background pixel with kFullCell.
constexpr uint32_t kFullCell = 0x30B030;
constexpr uint32_t kEmptyCell = 0x909090;
// Where a truck in the middle bay sends its cells from.
constexpr int32_t kFromX = 689;
constexpr int32_t kFromY = 333;
}  // namespace

// The eco meter over the plain plant with flat full and empty cells, the
// trucks of the rig, the eco-point sounds.
class EcoPointsTest : public TruckRig {
protected:
    void SetUp() override {
        TruckRig::SetUp();
        core->satisfactionMeterFull = FlatPicture(24, 28, kFullCell, 0);
        core->satisfactionMeterEmpty = FlatPicture(24, 28, kEmptyCell, 0);
        core->soundEffectMadeSatisfaction = Sound("madeSatisfaction.wav");
        core->soundEffectLostSatisfaction = Sound("lostSatisfaction.wav");
        Game().ecoPoints = 3;
        core->drawEcoMeter();
        core->calls.clear();
    }
    CurrentGameSettings& Game() { return *core->CurrentGame; }
    std::vector<std::shared_ptr<FlyingExplodingObject>> Flyers() const {
        return Listed<FlyingExplodingObject>();
    }
    // Whether the meter's k-th cell (1 to 5) shows full.
    bool CellFull(int k) const {
        // Left edges of the five cells; adding 12, half the 24-pixel cell width, samples each
        // cell's centre on row 556.
        static const int kCellX[] = {370, 395, 420, 445, 471};
        return core->BackgroundCache->Pixel(kCellX[k - 1] + 12, 556) == kFullCell;
    }
    // Flies everything in the air to its target, then lands it.
    void FlyAndLand() {
        // 2000 ms brings every flyer to its target, and the following 1 ms frame lands it.
        Frame(2000);
        Frame(1);
    }
};

TEST_F(EcoPointsTest, NineSatisfiedTrucksSendPaleCellsAndTheTenthWinsAPointOnLanding) {
    // The streak climbs from 1 to 9 while the points stay 3; these flyers are half transparent
    // (mask about 128), carry value 0 and do not explode.
    for (int i = 1; i <= 9; ++i) {
        core->IncrementEcoPoints(kFromX, kFromY);
        EXPECT_EQ(Game().ecoPointBreak, i);
    }
    EXPECT_EQ(Game().ecoPoints, 3);
    ASSERT_EQ(Flyers().size(), 9u);
    for (const auto& flyer : Flyers()) {
        EXPECT_FALSE(flyer->exploding);
        EXPECT_EQ(flyer->satisfactionValue, 0);
        EXPECT_EQ(flyer->Left, kFromX);
        EXPECT_NEAR(flyer->backgroundImage->MaskValue(5, 5), 128, 1);
    }
    // The source cell keeps its own look.
    EXPECT_EQ(core->satisfactionMeterFull->MaskValue(5, 5), 0);
    Frame(2000);
    for (const auto& flyer : Flyers()) {
        // With 3 points the pale flyers aim at cell 4, x 445.
        EXPECT_EQ(flyer->Left, 445);
        EXPECT_EQ(flyer->Top, 542);
    }
    Frame(1);
    EXPECT_TRUE(Flyers().empty());
    EXPECT_TRUE(Listed<Exploder>().empty());
    EXPECT_FALSE(CellFull(4));
    EXPECT_TRUE(SoundsPlayed().empty());

    core->IncrementEcoPoints(kFromX, kFromY);
    // The tenth call wins point 4 and resets the streak to 0.
    EXPECT_EQ(Game().ecoPoints, 4);
    EXPECT_EQ(Game().ecoPointBreak, 0);
    ASSERT_EQ(Flyers().size(), 1u);
    EXPECT_TRUE(Flyers()[0]->exploding);
    EXPECT_EQ(Flyers()[0]->satisfactionValue, 1);
    EXPECT_EQ(Flyers()[0]->backgroundImage->MaskValue(5, 5), 0);
    // The meter waits for the landing.
    EXPECT_FALSE(CellFull(4));
    Frame(2000);
    EXPECT_EQ(Flyers()[0]->Left, 445);
    Frame(1);
    EXPECT_TRUE(CellFull(4));
    EXPECT_EQ(Listed<Exploder>().size(), 1u);
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"madeSatisfaction.wav once"});
}

TEST_F(EcoPointsTest, CellsAimAtTheCellOfTheCountAndTheMeterHoldsFive) {
    struct Case {
        int32_t points;
        int32_t streak;
        int32_t pointsAfter;
        int32_t targetX;
    };
    // The target cell is min(points before + 1, 5): {1, 3, 1, 395} wins nothing and aims at cell
    // 2, x 395; {5, 9, 5, 470} is held at five points and still aims at cell 5.
    const Case cases[] = {{5, 9, 5, 470}, {4, 9, 5, 470}, {0, 9, 1, 370}, {4, 0, 4, 470},
                          {5, 0, 5, 470}, {0, 0, 0, 370}, {1, 3, 1, 395}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " points, " << c.streak << " counted");
        // Emptied per case so Flyers() returns only this case's flyer.
        core->UpdateAbleObjects.clear();
        Game().ecoPoints = c.points;
        Game().ecoPointBreak = c.streak;
        core->IncrementEcoPoints(kFromX, kFromY);
        EXPECT_EQ(Game().ecoPoints, c.pointsAfter);
        ASSERT_EQ(Flyers().size(), 1u);
        Frame(2000);
        EXPECT_EQ(Flyers()[0]->Left, c.targetX);
    }
}

TEST_F(EcoPointsTest, ALossFliesAnEmptyCellToTheCellItEmpties) {
    struct Case {
        int32_t points;
        int32_t targetX;
    };
    for (const Case& c : {Case{5, 470}, Case{3, 420}, Case{2, 395}, Case{1, 370}}) {
        SCOPED_TRACE(c.points);
        core->UpdateAbleObjects.clear();
        Game().ecoPoints = c.points;
        // Redrawn so the cell about to empty shows full before the flight.
        core->drawEcoMeter();
        core->decrementEcoPoints(kFromX, kFromY);
        EXPECT_EQ(Game().ecoPoints, c.points - 1);
        ASSERT_EQ(Flyers().size(), 1u);
        EXPECT_EQ(Flyers()[0]->satisfactionValue, -1);
        EXPECT_TRUE(Flyers()[0]->exploding);
        Frame(2000);
        EXPECT_EQ(Flyers()[0]->Left, c.targetX);
        // The cell stays full while its flyer is in the air and empties on landing; 3 points aims
        // at cell 3, x 420.
        EXPECT_TRUE(CellFull(c.points));
        Frame(1);
        EXPECT_FALSE(CellFull(c.points));
    }
    // Only the landing at no eco-points left ends the day.
    EXPECT_EQ(core->Calls("EndGame"), std::vector<std::string>{"EndGame(true)"});
}

TEST_F(EcoPointsTest, TwoLossesInFlightAtOneEcoPointEndTheDayOnce) {
    Game().ecoPoints = 1;
    // Both losses subtract at once, taking 1 to -1, yet nothing ends before landing; each landing
    // then calls EndGame(true).
    core->decrementEcoPoints(kFromX, kFromY);
    core->decrementEcoPoints(kFromX, kFromY);
    EXPECT_EQ(Game().ecoPoints, -1);
    EXPECT_TRUE(core->Calls("EndGame").empty());
    FlyAndLand();
    EXPECT_EQ(core->Calls("EndGame"), (std::vector<std::string>{"EndGame(true)", "EndGame(true)"}));
    EXPECT_TRUE(core->dayEndedAtOnce);
    EXPECT_EQ(SoundsPlayed(),
              (std::vector<std::string>{"lostSatisfaction.wav once", "lostSatisfaction.wav once"}));
    EXPECT_FALSE(CellFull(1));
}

TEST_F(EcoPointsTest, WithoutAnEmptyCellPictureTheLastLossEndsTheDayAtOnce) {
    core->satisfactionMeterEmpty.reset();
    // With no empty picture no flyer is sent, so the count drops at once and the loss from 1 to 0
    // ends the day on the spot.
    core->decrementEcoPoints(kFromX, kFromY);
    EXPECT_EQ(Game().ecoPoints, 2);
    EXPECT_TRUE(core->Calls("EndGame").empty());

    Game().ecoPoints = 1;
    core->decrementEcoPoints(kFromX, kFromY);
    EXPECT_EQ(Game().ecoPoints, 0);
    EXPECT_TRUE(Flyers().empty());
    EXPECT_EQ(core->Calls("EndGame"), std::vector<std::string>{"EndGame(true)"});

    // Without a full cell a won point still counts.
    core->satisfactionMeterFull.reset();
    // A streak of 9 makes the next increment the winning tenth.
    Game().ecoPointBreak = 9;
    core->IncrementEcoPoints(kFromX, kFromY);
    EXPECT_EQ(Game().ecoPoints, 1);
    EXPECT_TRUE(Flyers().empty());
}

TEST_F(EcoPointsTest, AnEndlessDayOpensTheSecondTruckAfterSixAndTheThirdAfterElevenCustomers) {
    Day().isFreePlay = true;
    trucks[1]->isHidden = true;
    trucks[2]->isHidden = true;
    // satisfiedCustomers decides the unhiding: truck 2 from customer 6 on, truck 3 from customer
    // 11 on, each set arriving.
    for (int customer = 1; customer <= 11; ++customer) {
        Game().satisfiedCustomers = customer;
        core->IncrementEcoPoints(kFromX, kFromY);
        EXPECT_EQ(trucks[1]->isHidden, customer < 6) << customer;
        EXPECT_EQ(trucks[2]->isHidden, customer < 11) << customer;
    }
    EXPECT_EQ(trucks[1]->Status, TruckStatusArriving);
    EXPECT_EQ(trucks[2]->Status, TruckStatusArriving);

    // A loss past the count opens a truck still closed; a career day never.
    trucks[2]->isHidden = true;
    trucks[2]->Status = TruckStatusGone;
    // At 11 customers a loss on an endless day reopens the closed third truck.
    core->decrementEcoPoints(kFromX, kFromY);
    EXPECT_FALSE(trucks[2]->isHidden);
    Day().isFreePlay = false;
    trucks[2]->isHidden = true;
    core->IncrementEcoPoints(kFromX, kFromY);
    core->decrementEcoPoints(kFromX, kFromY);
    EXPECT_TRUE(trucks[2]->isHidden);
}
