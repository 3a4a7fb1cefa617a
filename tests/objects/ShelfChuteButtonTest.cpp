/*
 * Tests three drop targets against the truck rig's plant: the storage shelves, the waste chute and
 * the upgrade button. The fixture swaps the shelves' static pictures and the chute's two pictures
 * for flat colours, adds the chute as the core's waste chute and paints the static background. As
 * a result, a pixel read from the background cache shows which picture a target drew. Score and
 * eco-point calls are read back from the core's recorded calls, and a recording tutorial collects
 * the events the targets send. Each test drives AcceptItem, Action and drawDropIndicator directly
 * and checks held items, positions, pixels, tooltips and money.
 */
#include <gtest/gtest.h>

#include "RecordingTutorial.h"
#include "TruckRig.h"
#include "objects/BonusItem.h"
#include "objects/NonRecyclableChuteObject.h"
#include "objects/upgradeButtonObject.h"

namespace {
constexpr uint32_t kShelfColour = 0x8A6A4A;
constexpr uint32_t kShelfHighlightColour = 0xF0E040;
constexpr uint32_t kChuteColour = 0x505050;
constexpr uint32_t kChuteLitColour = 0xE0A020;
constexpr uint32_t kLotColour = 0x40C040;  // the colour of Lot()

// The shelves with their pictures and the waste chute at its place, in a
// static background that holds them.
class ShelfChuteTest : public TruckRig {
protected:
    std::shared_ptr<RecordingTutorial> tutorial = std::make_shared<RecordingTutorial>();
    std::shared_ptr<NonRecyclableChuteObject> chute = std::make_shared<NonRecyclableChuteObject>();

    void SetUp() override {
        TruckRig::SetUp();
        // These are static members, so every test sets them afresh before painting; the highlight
        // picture is five rows taller than the 58-row shelf.
        StorageObject::emptyStorage = FlatPicture(120, 58, kShelfColour, 0);
        StorageObject::HighLightedStorage = FlatPicture(120, 63, kShelfHighlightColour, 0);
        // The chute covers columns 0 to 191 and rows 537 to 599; its centre, 96 and 537 + 63 / 2 =
        // 568 in integer division, is where its eco-point loss is shown.
        chute->Left = 0;
        chute->Top = 537;
        chute->Width = 192;
        chute->Height = 63;
        chute->backgroundImage = FlatPicture(192, 63, kChuteColour);
        chute->backgroundImageHighlighted = FlatPicture(192, 63, kChuteLitColour);
        // Registering the chute and then painting puts its plain picture into both the static
        // picture and the cache.
        core->WasteChute = Add(chute);
        PaintStatic();
        core->UpdateBackground();
        // Cleared so each test reads only the calls it makes itself.
        core->calls.clear();
    }

    uint32_t Cache(int x, int y) const { return core->BackgroundCache->Pixel(x, y); }

    // The score calls and eco-point losses in the order made.
    std::vector<std::string> Money() const {
        std::vector<std::string> found;
        for (const CoreCall& call : core->calls) {
            // rfind from position 0 can only match at the start, so this keeps each call whose
            // text begins with either name.
            if (call.text.rfind("IncrementScore", 0) == 0 ||
                call.text.rfind("decrementEcoPoints", 0) == 0) {
                found.push_back(call.text);
            }
        }
        return found;
    }
    // A hand of `count` loose items of one type.
    static HeldItems Items(int32_t type, int count) {
        HeldItems hand;
        for (int i = 0; i < count; ++i) {
            hand.push_back(Garbage(type));
        }
        return hand;
    }
};
}  // namespace

TEST_F(ShelfChuteTest, AFreeShelfStoresALotCentredAndTellsTheTutorialOnlyUnderItsRules) {
    for (bool compacted : {true, false}) {
        for (bool restrictions : {false, true}) {
            SCOPED_TRACE(testing::Message() << compacted << " " << restrictions);
            // Each pass empties shelf 0 and resets the tutorial's record, so all four combinations
            // start alike.
            StorageObject& shelf = *shelves[0];
            shelf.Holding.reset();
            core->Tutorial = tutorial;
            core->tutorialRestrictions = restrictions;
            tutorial->receivedEvents.clear();
            const ProcessedTrashPtr lot = Lot(GarbageTypePaper, compacted, 3, 60, 40);
            EXPECT_TRUE(shelf.AcceptItem(lot));
            // The shelf stores the first item of the hand; the metal lot behind it is not held.
            EXPECT_TRUE(shelf.Action({lot, Lot(GarbageTypeMetal, true)}));
            EXPECT_EQ(shelf.Holding, lot);
            // The 60 by 40 lot is centred on the 120 by 58 shelf, 30 and 9 pixels in from its
            // corner, which puts that corner at 421, 427.
            EXPECT_EQ(lot->Left, 451);
            EXPECT_EQ(lot->Top, 436);
            // Column 451 already shows the lot while 450 still shows the shelf, so the lot is
            // drawn into the cache exactly at its new place.
            EXPECT_EQ(Cache(451, 436), kLotColour);
            EXPECT_EQ(Cache(450, 436), kShelfColour);
            // A shelf that holds a lot refuses any further lot.
            EXPECT_FALSE(shelf.AcceptItem(Lot(GarbageTypePaper, compacted)));
            // The step event goes out only while tutorialRestrictions is on.
            EXPECT_EQ(tutorial->receivedEvents, restrictions
                                                    ? std::vector<int32_t>{TutorialEventStep}
                                                    : std::vector<int32_t>{});
        }
    }
    // Loose garbage is refused even by an empty shelf.
    EXPECT_FALSE(shelves[1]->AcceptItem(Garbage(GarbageTypeMetal)));
}

TEST_F(ShelfChuteTest, ARefusedShelfSaysWhereTheLoadShouldGo) {
    // HiddenFree is an empty but hidden shelf; the cases show it counts as no free shelf.
    enum { Free, Full, HiddenFree };
    struct Case {
        HeldItems hand;
        int shelf1, shelf2;
        int32_t metalTruck;
        const char* hint;
    };
    // The cases run as follows. An empty hand or a bonus gets no hint, while loose food is sent to
    // the waste and loose recyclables to the washer. A lot is sent to another visible empty shelf
    // when there is one. With no such shelf, an arriving or reminding metal truck takes the lot,
    // and a leaving truck sends it to the waste.
    const Case cases[] = {
        {{}, Full, Full, TruckStatusGone, nullptr},
        {{std::make_shared<BonusItem>()}, Full, Full, TruckStatusGone, nullptr},
        {{Garbage(GarbageTypeFood)}, Free, Free, TruckStatusGone, "Food items go to the Waste."},
        {{Garbage(GarbageTypeMetal)},
         Free,
         Free,
         TruckStatusGone,
         "Drop garbage on a washer, it needs to be cleaned."},
        {{Lot(GarbageTypeMetal, true)},
         Full,
         Free,
         TruckStatusWaiting,
         "Try empty shelf, this shelf contains an item."},
        {{Lot(GarbageTypeMetal, true)},
         HiddenFree,
         Full,
         TruckStatusArriving,
         "Drop garbage on Red truck, storage shelves are full"},
        {{Lot(GarbageTypeMetal, false)},
         Full,
         HiddenFree,
         TruckStatusReminder,
         "Drop garbage on Red truck, storage shelves are full"},
        {{Lot(GarbageTypeMetal, true)},
         HiddenFree,
         HiddenFree,
         TruckStatusLeaving,
         "Drop garbage in waste, storage shelves are full."},
    };
    const ProcessedTrashPtr stored = Lot(GarbageTypeGlass, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint ? c.hint : "-");
        // Shelf 0 always holds the glass lot, so every case is a refusal and only the hint
        // differs.
        shelves[0]->Holding = stored;
        const int states[] = {c.shelf1, c.shelf2};
        // states[0] and states[1] set up shelves 1 and 2.
        for (int i = 1; i < 3; ++i) {
            shelves[size_t(i)]->isHidden = states[i - 1] == HiddenFree;
            shelves[size_t(i)]->Holding =
                states[i - 1] == Full ? Lot(GarbageTypePaper, true) : nullptr;
        }
        // Once no shelf is free, the metal truck's status decides between the truck and the waste.
        Park(*trucks[1], GarbageTypeMetal, c.metalTruck);
        core->calls.clear();

        EXPECT_FALSE(shelves[0]->Action(c.hand));
        EXPECT_EQ(shelves[0]->Holding, stored);
        if (c.hint == nullptr) {
            EXPECT_TRUE(core->Calls("DisplayToolTip").empty());
        } else {
            // The hint is placed at 481, 456, the middle of shelf 0, not at the pointer.
            EXPECT_EQ(core->Calls("DisplayToolTip"),
                      std::vector<std::string>{"DisplayToolTip(\"" + std::string(c.hint) +
                                               "\", 481, 456)"});
        }
    }
}

TEST_F(ShelfChuteTest, TheShelfHighlightComesAndGoesWithTheLotRedrawn) {
    StorageObject& shelf = *shelves[1];
    // The 63-row highlight covers rows 360 to 422 of shelf 1, whose corner is at 421, 360.
    shelf.drawDropIndicator(true);
    EXPECT_EQ(Cache(425, 364), kShelfHighlightColour);
    EXPECT_EQ(Cache(425, 422), kShelfHighlightColour);  // 63 rows high
    // Turning it off refreshes the highlight's whole rectangle, so the shelf's own 58 rows come
    // back and the five rows under them show the plant again.
    shelf.drawDropIndicator(false);
    EXPECT_EQ(core->Calls("RefreshBackgroundRect").back(),
              "RefreshBackgroundRect(421, 360, 120, 63)");
    EXPECT_EQ(Cache(425, 364), kShelfColour);
    EXPECT_EQ(Cache(425, 422), kPlantColour);

    // A lot on the shelf is drawn again over the restored shelf.
    ASSERT_TRUE(shelf.Action({Lot(GarbageTypeGlass, false, 2, 60, 40)}));
    shelf.drawDropIndicator(true);
    shelf.drawDropIndicator(false);
    EXPECT_EQ(Cache(451, 369), kLotColour);
    EXPECT_EQ(Cache(425, 364), kShelfColour);

    // A hidden shelf draws nothing in either layer.
    StorageObject& hidden = *shelves[2];
    hidden.isHidden = true;
    // A fresh layer in the plant colour reveals any painting by the hidden shelf; finding no core
    // calls afterwards means it asked for no refresh either.
    platform::PicturePtr layer = FlatPicture(800, 600, kPlantColour);
    platform::Graphics g = layer->GetGraphics();
    hidden.CreateBackground(g);
    core->calls.clear();
    hidden.drawDropIndicator(true);
    hidden.DrawBackground(g);
    EXPECT_EQ(layer->Pixel(425, 297), kPlantColour);
    EXPECT_TRUE(core->calls.empty());
}

TEST_F(ShelfChuteTest, TheChuteTakesFoodForPayAndRecyclablesAtAPrice) {
    struct Case {
        HeldItems hand;
        bool taken, lit;
        const char* score;
        int32_t waste, wasted;
    };
    // Loose food pays 1 per item and counts into sortedWaste. Each recyclable, loose or in a lot,
    // costs 2, so 4 plastics cost 8 and a lot of 7 costs 14, compacted or not. Only food and lots
    // light the chute, yet loose recyclables are still taken. Each recyclable drop adds one to
    // WastedProcessed, not one per item.
    const Case cases[] = {
        {Items(GarbageTypeFood, 3), true, true, "IncrementScore(3, 0, -1, -1, \"\", true)", 3, 0},
        {Items(GarbageTypePlastic, 4), true, false, "IncrementScore(-8, 0, -1, -1, \"\", true)", 0,
         1},
        {{Lot(GarbageTypeMetal, true, 7)},
         true,
         true,
         "IncrementScore(-14, 0, -1, -1, \"\", true)",
         0,
         1},
        {{Lot(GarbageTypePaper, false, 7)},
         true,
         true,
         "IncrementScore(-14, 0, -1, -1, \"\", true)",
         0,
         1},
        {{}, false, false, nullptr, 0, 0},
        {{std::make_shared<BonusItem>()}, false, false, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score ? c.score : "-");
        chute->WastedProcessed = 0;
        // Resetting the game and zeroing WastedProcessed give each case the same start; a score of
        // 100 covers every penalty here.
        core->CurrentGame->Reset();
        core->CurrentGame->Score = 100;
        core->calls.clear();
        // AcceptItem is asked only about the first item, and the && skips it for an empty hand.
        EXPECT_EQ(!c.hand.empty() && chute->AcceptItem(c.hand[0]), c.lit);
        EXPECT_EQ(chute->Action(c.hand), c.taken);
        EXPECT_EQ(Money(),
                  c.score ? std::vector<std::string>{c.score} : std::vector<std::string>{});
        EXPECT_EQ(core->CurrentGame->sortedWaste, c.waste);
        EXPECT_EQ(chute->WastedProcessed, c.wasted);
    }
}

TEST_F(ShelfChuteTest, EveryFifthRecyclableDropCostsAnEcoPointBeforeTheScore) {
    core->CurrentGame->ecoPoints = 3;
    // The recyclable drops are counted as metal 1, glass lot 2, paper 3 and metal lot 4; the two
    // food drops are skipped.
    const HeldItems drops[] = {Items(GarbageTypeMetal, 1), {Lot(GarbageTypeGlass, true, 2)},
                               Items(GarbageTypeFood, 2),  Items(GarbageTypePaper, 1),
                               Items(GarbageTypeFood, 1),  {Lot(GarbageTypeMetal, false, 1)}};
    for (const HeldItems& drop : drops) {
        ASSERT_TRUE(chute->Action(drop));
    }
    EXPECT_EQ(chute->WastedProcessed, 4);  // food neither counts nor resets
    EXPECT_TRUE(core->Calls("decrementEcoPoints").empty());
    core->calls.clear();
    // The fifth recyclable drop loses one eco point, shown at the chute's centre 96, 568, before
    // the -6 for 3 plastics at 2 each, and starts the count again.
    ASSERT_TRUE(chute->Action(Items(GarbageTypePlastic, 3)));
    EXPECT_EQ(Money(), (std::vector<std::string>{"decrementEcoPoints(96, 568)",
                                                 "IncrementScore(-6, 0, -1, -1, \"\", true)"}));
    EXPECT_EQ(chute->WastedProcessed, 0);
    EXPECT_EQ(core->CurrentGame->ecoPoints, 2);
    // The count restarts at 1, and no second eco point is lost.
    ASSERT_TRUE(chute->Action(Items(GarbageTypePlastic, 1)));
    EXPECT_EQ(chute->WastedProcessed, 1);
    EXPECT_EQ(core->Calls("decrementEcoPoints").size(), 1u);
}

TEST_F(ShelfChuteTest, OnlyFoodUnderTheTutorialsRulesTellsTheTutorial) {
    core->Tutorial = tutorial;
    for (bool restrictions : {false, true}) {
        core->tutorialRestrictions = restrictions;
        tutorial->receivedEvents.clear();
        // Loose and lotted recyclables send nothing; only the food drop sends
        // TutorialEventChuteUsed, and only under restrictions.
        ASSERT_TRUE(chute->Action(Items(GarbageTypeMetal, 2)));
        ASSERT_TRUE(chute->Action({Lot(GarbageTypeMetal, true, 2)}));
        ASSERT_TRUE(chute->Action(Items(GarbageTypeFood, 2)));
        EXPECT_EQ(tutorial->receivedEvents, restrictions
                                                ? std::vector<int32_t>{TutorialEventChuteUsed}
                                                : std::vector<int32_t>{});
    }
}

TEST_F(ShelfChuteTest, TheChuteLightsUpInTheCacheAndTheStaticPictureStaysPlain) {
    EXPECT_EQ(Cache(10, 560), kChuteColour);
    // The lit picture goes only into the cache; repainting the static picture shows the static
    // layer never received it.
    chute->drawDropIndicator(true);
    EXPECT_EQ(Cache(10, 560), kChuteLitColour);
    PaintStatic();
    EXPECT_EQ(core->backgroundImage->Pixel(10, 560), kChuteColour);
    chute->drawDropIndicator(false);
    EXPECT_EQ(Cache(10, 560), kChuteColour);

    // Pictures that failed to load draw nothing.
    chute->backgroundImage.reset();
    chute->backgroundImageHighlighted.reset();
    chute->drawDropIndicator(true);
    chute->drawDropIndicator(false);
    PaintStatic();
    EXPECT_EQ(Cache(10, 560), kChuteColour);
    EXPECT_EQ(core->backgroundImage->Pixel(10, 560), kChuteColour);
}

// Uses the plain plant rig, so the button is the only object added.
TEST_F(PlantRig, TheUpgradeButtonIsPaintedOnlyWhenShownAndNeverTakesADrop) {
    auto button = Add(std::make_shared<upgradeButtonObject>());
    button->Left = 505;
    button->Top = 519;
    button->Width = 60;
    button->Height = 60;
    // A round button: its corners let the plant through.
    button->backgroundImage = FlatPicture(60, 60, 0xD04020, 0);
    platform::Graphics mask = button->backgroundImage->MaskGraphics();
    mask.ForeColor = 0xFFFFFF;
    mask.FillRect(0, 0, 10, 10);

    for (bool hidden : {true, false}) {
        button->isHidden = hidden;
        // Each pass rebuilds the static picture and floods it with the plant colour before
        // painting, so any pixel the button skips reads kPlantColour.
        core->createBackground();
        platform::Graphics plant = core->backgroundImage->GetGraphics();
        plant.ForeColor = kPlantColour;
        plant.FillRect(0, 0, 800, 600);
        PaintStatic();
        EXPECT_EQ(core->backgroundImage->Pixel(505 + 30, 519 + 30),
                  hidden ? kPlantColour : 0xD04020u);
        EXPECT_EQ(core->backgroundImage->Pixel(505 + 2, 519 + 2), kPlantColour);
        // x 504 is one column left of the button and must stay untouched.
        EXPECT_EQ(core->backgroundImage->Pixel(504, 519 + 30), kPlantColour);
    }
    for (const std::shared_ptr<InGameItem>& item :
         std::vector<std::shared_ptr<InGameItem>>{Garbage(GarbageTypeFood), Lot(0, true)}) {
        EXPECT_FALSE(button->AcceptItem(item));
        EXPECT_FALSE(button->Action({item}));
    }
    // With only the button added, a lot finds no drop location, and the button reports that it
    // drew no indicator.
    EXPECT_EQ(core->UpdateDropLocations(Lot(0, true)), 0);
    EXPECT_FALSE(button->drawDropIndicator());

    // A picture that failed to load paints nothing.
    button->backgroundImage.reset();
    platform::Graphics plant = core->backgroundImage->GetGraphics();
    plant.ForeColor = kPlantColour;
    plant.FillRect(0, 0, 800, 600);
    PaintStatic();
    EXPECT_EQ(core->backgroundImage->Pixel(505 + 30, 519 + 30), kPlantColour);
}
