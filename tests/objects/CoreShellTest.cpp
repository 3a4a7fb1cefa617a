/*
 * Checks the game core before and just after it is tied to a host, then runs a handful of its
 * small services on the shared plant set-up. These cover the word and colour for each material,
 * score changes under a price factor and a bonus, which machines light their drop rings, which
 * cell of the clock sheet the time gauge copies, and what the day record's Reset keeps. Each test
 * builds its own core or record, so none depends on another running first.
 */
#include <gtest/gtest.h>

#include <set>

#include "PlantRig.h"
#include "objects/BonusItem.h"
#include "objects/ConveyerObject.h"
#include "tutorial/TutorialObject.h"

TEST(CoreShellTest, ANewCoreHasEmptyListsAndNothingInItsFields) {
    TheGameCoreObject fresh;
    EXPECT_TRUE(fresh.AvailableLevels.empty());
    EXPECT_TRUE(fresh.UpdateAbleObjects.empty());
    EXPECT_TRUE(fresh.Conveyers.empty());
    EXPECT_TRUE(fresh.Machines.empty());
    EXPECT_TRUE(fresh.Trucks.empty());
    EXPECT_TRUE(fresh.StorageAreas.empty());
    EXPECT_TRUE(fresh.EndOfGameAwards.empty());
    EXPECT_TRUE(fresh.trashImagesMetal.empty() && fresh.trashImagesGlass.empty() &&
                fresh.trashImagesPaper.empty() && fresh.trashImagesPlastic.empty() &&
                fresh.bonusItemImages.empty() && fresh.trashImagesFood.empty());
    // An empty updatable list counts as -1, not 0; HoldingCount below answers -1 the same way for
    // a record holding nothing.
    EXPECT_EQ(fresh.UpdateableObjectCount(), -1);
    EXPECT_EQ(fresh.CurrentGame, nullptr);
    EXPECT_EQ(fresh.Tutorial, nullptr);
    EXPECT_EQ(fresh.WasteChute, nullptr);
    EXPECT_EQ(fresh.status, StatusPlaying);

    RigHost host(1);
    // Constructor both stores the host as Parent and creates the day record, which is null until
    // then.
    fresh.Constructor(&host);
    EXPECT_EQ(fresh.Parent, &host);
    ASSERT_NE(fresh.CurrentGame, nullptr);
    EXPECT_EQ(fresh.CurrentGame->HoldingCount(), -1);
}

TEST(CoreShellTest, MaterialWordsAndColoursAndTheStandInsThatAnswerNothingYet) {
    TheGameCoreObject core;
    const struct {
        int32_t type;
        const char* word;
        const char* colour;
    } cases[] = {{-1, "", ""},
                 {0, "Metal", "Red"},
                 {1, "Plastic", "Blue"},
                 {2, "Glass", "Green"},
                 {3, "Paper", "Yellow"},
                 {4, "Food", "Brown"},
                 {5, "", ""}};
    // Types -1 and 5 sit just outside the five materials 0 to 4 and must give empty strings rather
    // than a neighbour's word.
    for (const auto& c : cases) {
        EXPECT_EQ(core.GarbageTypeAsString(c.type), c.word) << c.type;
        EXPECT_EQ(core.GarbageColorAsString(c.type), c.colour) << c.type;
    }
    // Both calls answer null here, so callers of FindObject and loadGraphic have to cope with
    // finding nothing.
    EXPECT_EQ(core.FindObject(10, 10, true), nullptr);
    EXPECT_EQ(core.loadGraphic("background.jpg"), nullptr);
}

TEST_F(PlantRig, ScoreChangesCountTheItemPriceTheMultiplierAndNeverGoBelowZero) {
    // The day's set-up makes each unit of price count 2.5 times, the factor behind the sums in the
    // comments below.
    PlayDay(1.0, 2.5);
    CurrentGameSettings& game = *core->CurrentGame;
    core->IncrementScore(3.0, 4, -1, -1, "", true);  // 7.5 becomes 7, plus 4
    EXPECT_EQ(game.Score, 11);
    EXPECT_EQ(game.BonusPoints, 4);

    auto multiplier = std::make_shared<BonusItem>();
    multiplier->Type = BonusTypeMultiplier;
    multiplier->MultiplierValue = 3;
    game.CurrentBonus = multiplier;
    core->IncrementScore(2.0, 1, -1, -1, "", true);  // 5 x 3 + 1
    EXPECT_EQ(game.Score, 27);
    // A loss of 20 scales to -50 and is tripled by the multiplier to -150; 27 minus 150 stops at
    // zero instead of going negative.
    core->IncrementScore(-20.0, 0, -1, -1, "", true);
    EXPECT_EQ(game.Score, 0);
    // Bonus points keep adding up on their own, 4 plus 1 plus 0, even when the score was clamped.
    EXPECT_EQ(game.BonusPoints, 5);

    game.CurrentBonus->Type = BonusTypeCash;  // cash multiplies nothing
    core->IncrementScore(2.0, 0, -1, -1, "", true);
    EXPECT_EQ(game.Score, 5);
}

TEST_F(PlantRig, DropRingsFollowWhatIsCarried) {
    auto washer = Washer();
    auto compactor = Compactor();
    auto belt = Add(std::make_shared<ConveyerObject>());
    auto hiddenBelt = Add(std::make_shared<ConveyerObject>());
    hiddenBelt->isHidden = true;
    // With no argument drawDropIndicator reads the ring and with one it sets it; the washer starts
    // lit to show which calls clear it.
    washer->drawDropIndicator(true);

    // Nothing given and nothing carried: nothing changes.
    EXPECT_EQ(core->UpdateDropLocations(nullptr), 0);
    EXPECT_TRUE(washer->drawDropIndicator());

    // A glass lot is held ahead of a metal item, and only the compactor takes it; the washer's
    // ring that was lit is turned off.
    core->CurrentGame->CurrentlyHolding = {Lot(GarbageTypeGlass, false), Garbage(GarbageTypeMetal)};
    EXPECT_EQ(core->UpdateDropLocations(nullptr), 1);  // judged by the first
    EXPECT_FALSE(washer->drawDropIndicator());
    EXPECT_TRUE(compactor->drawDropIndicator());
    EXPECT_FALSE(belt->drawDropIndicator());

    // An item passed in is judged instead of what is held, and the hidden belt stays dark although
    // the shown belt of the same kind lights.
    EXPECT_EQ(core->UpdateDropLocations(Garbage(GarbageTypePaper)),
              2);  // the washer and the shown belt
    EXPECT_TRUE(washer->drawDropIndicator());
    EXPECT_TRUE(belt->drawDropIndicator());
    EXPECT_FALSE(hiddenBelt->drawDropIndicator());
    EXPECT_FALSE(compactor->drawDropIndicator());
}

TEST_F(PlantRig, TheGaugeShowsTheElapsedTenthInTheRowOfItsStyle) {
    // The sheet holds 11 cells of 48 pixels across and one 48-pixel row per style; each cell is
    // painted RGB(cell, row, 99) so a copied pixel names its source.
    core->clocks = platform::NewPicture(528, 144);
    platform::Graphics sheet = core->clocks->GetGraphics();
    for (int row = 0; row < 3; ++row) {
        for (int cell = 0; cell < 11; ++cell) {
            sheet.ForeColor = platform::RGB(cell, row, 99);
            sheet.FillRect(cell * 48, row * 48, 48, 48);
        }
    }
    const struct {
        int32_t elapsed, total, style;
        int cell;
    } cases[] = {
        {0, 8000, 0, 0},    {799, 8000, 0, 0},   {800, 8000, 1, 1},   {4800, 8000, 1, 6},
        {7999, 8000, 2, 9}, {8000, 8000, 2, 10}, {9000, 8000, 0, 10}, {-50, 8000, 0, 0},
    };
    platform::PicturePtr target = platform::NewPicture(100, 100);
    platform::Graphics g = target->GetGraphics();
    // The cell is the elapsed tenth clamped to 0..10: 4800 of 8000 is 6, 7999 is still 9, and 9000
    // or -50 stop at 10 and 0; both corners of the 48 by 48 target must match.
    for (const auto& c : cases) {
        core->DrawTimeGauge(g, 10, 20, 48, 48, c.elapsed, c.total, c.style);
        EXPECT_EQ(target->Pixel(10, 20), platform::RGB(c.cell, c.style, 99)) << c.elapsed;
        EXPECT_EQ(target->Pixel(57, 67), platform::RGB(c.cell, c.style, 99)) << c.elapsed;
    }
    // No such style, or no sheet: nothing drawn.
    g.ForeColor = 0xFFFFFF;
    g.FillRect(0, 0, 100, 100);
    // Style 3 has no row on the sheet and a cleared sheet has nothing to copy; either way the
    // white fill must survive.
    core->DrawTimeGauge(g, 10, 20, 48, 48, 100, 8000, 3);
    core->clocks.reset();
    core->DrawTimeGauge(g, 10, 20, 48, 48, 100, 8000, 0);
    EXPECT_EQ(target->Pixel(30, 40), 0xFFFFFFu);
}

TEST(CoreShellTest, ResettingTheDayKeepsOnlyTheDayTheBonusEndAndTheArrow) {
    CurrentGameSettings game;
    auto day = std::make_shared<SubLevelObject>();
    game.CurrentLevel = day;
    game.CurrentBonusEndTime = 12345;
    game.CurrentBonus = std::make_shared<BonusItem>();
    game.CurrentlyHolding = {Garbage(GarbageTypeMetal), Garbage(GarbageTypeMetal)};
    game.Score = 99;
    game.Time = 1000;
    game.ecoPoints = 4;
    game.ecoPointBreak = 3;
    game.sortedGlass = 7;
    game.reachedGoal = true;
    game.endlessArrowState = 2;
    // Two items held give a count of 1, so HoldingCount reads one less than the number held.
    EXPECT_EQ(game.HoldingCount(), 1);

    // Reset keeps the day and the bonus's end time, yet drops the bonus object and zeroes the
    // arrow's state along with the day's figures.
    game.Reset();
    EXPECT_EQ(game.CurrentLevel, day);
    EXPECT_EQ(game.CurrentBonusEndTime, 12345);
    EXPECT_EQ(game.CurrentBonus, nullptr);
    EXPECT_EQ(game.HoldingCount(), -1);
    EXPECT_EQ(game.Score, 0);
    EXPECT_EQ(game.Time, 0);
    EXPECT_EQ(game.ecoPoints, 0);
    EXPECT_EQ(game.ecoPointBreak, 0);
    EXPECT_EQ(game.sortedGlass, 0);
    EXPECT_FALSE(game.reachedGoal);
    EXPECT_EQ(game.endlessArrowState, 0);
}
