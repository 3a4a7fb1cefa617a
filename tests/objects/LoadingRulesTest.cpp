/*
 * Checks how a washer or compactor answers something dropped on it, and what it then holds. The
 * rule table sets up one machine per row by type, status and output slot, drops a hand on it, and
 * checks every outcome: whether Action took it, the hint shown, status, the lot inside, the output
 * slot, tutorial events and sounds. The other tests check the lot a load produces and where it
 * stands, the reload bonus paid when the output slot is already taken, and which items make a
 * ready machine light up. The fixture sets TrashProcessor's shared pictures and sounds before any
 * machine is made, then starts the day.
 */
#include <gtest/gtest.h>

#include "FakePlant.h"
#include "objects/BonusItem.h"
#include "objects/TrashProcessor.h"

namespace loading_rules {

namespace {
// The hints are compared word for word against the DisplayToolTip calls the plant records.
const char* const kFood = "Food items go to the Waste.";
const char* const kFull =
    "This machine is full, you need to empty it before you can put more into it.";
const char* const kBusy =
    "This machine is busy, you need to wait until it has finished before putting more in.";
const char* const kWashFirst = "Drop garbage on a washer, it needs to be cleaned.";

enum class Hand { Empty, Food, Metal3, CleanPaper, CompactedGlass };

// Metal3 is three separate loose pieces, while CleanPaper and CompactedGlass are each a single
// lot, of weight 4 and 2; Lot's second argument is the compacted flag, as the isCompacted checks
// below show.
HeldItems MakeHand(Hand hand) {
    switch (hand) {
        case Hand::Empty:
            return {};
        case Hand::Food:
            return {Garbage(GarbageTypeFood)};
        case Hand::Metal3:
            return {Garbage(GarbageTypeMetal), Garbage(GarbageTypeMetal),
                    Garbage(GarbageTypeMetal)};
        case Hand::CleanPaper:
            return {Lot(GarbageTypePaper, false, 4)};
        case Hand::CompactedGlass:
            return {Lot(GarbageTypeGlass, true, 2)};
    }
    // Reached only if a value outside the enum is cast in; the hand is then empty.
    return {};
}

// One row per case: the machine is built from type, status and slotTaken, the hand is dropped on
// it, and the remaining fields are what every check expects afterwards.
struct Rule {
    const char* name;
    int32_t type;
    int32_t status;
    bool slotTaken;
    Hand hand;
    bool taken;
    const char* hint;  // nullptr: silent
    int32_t statusAfter;
    const char* processingAfter;  // the name of the lot inside afterwards, "" for none
    bool handStored;              // the carried lot went into the output slot
    int32_t tutorialEvent;        // -1: not told
    const char* sound;            // nullptr: silent
};

// Machines in a plant of the test's own, a tutorial that keeps what it is
// told, and a day at a location of bonus scale 1.
class LoadingRulesTest : public FakePlantRig {
protected:
    // The pictures must be in place before a machine is built, because the lots tests check
    // compare their Image against these same pointers; the tutorial is switched on so the loading
    // events a machine sends end up in plant->tutorialEvents.
    void SetUp() override {
        TrashProcessor::cleanMetal = FlatPicture(60, 40, 0x0000CC);
        TrashProcessor::compactedPaper = FlatPicture(50, 36, 0xCCCC00);
        TrashProcessor::washerSound = Sound("washer.wav");
        TrashProcessor::compactorSound = Sound("compactor.wav");
        plant->tutorial = true;
        PlayDay(1.0);
    }
};
}  // namespace

// The rows run from the most general refusal to acceptance, so a later row only holds when no
// earlier rule applies: food is refused with its own hint even on a busy washer or a jammed
// compactor, before the full or busy hints are considered.
TEST_F(LoadingRulesTest, EveryDropOnAMachineFollowsTheFirstRuleThatApplies) {
    const int32_t W = MachineTypeWasher;
    const int32_t C = MachineTypeCompactor;
    const int32_t Ready = MachineStatusReady;
    const int32_t Busy = MachineStatusBusy;
    const int32_t Jammed = MachineStatusJammed;
    const Rule rules[] = {
        {"an empty hand", W, Ready, false, Hand::Empty, false, nullptr, Ready, "", false, -1,
         nullptr},
        {"food on a ready washer", W, Ready, false, Hand::Food, false, kFood, Ready, "", false, -1,
         nullptr},
        {"food on a busy washer", W, Busy, true, Hand::Food, false, kFood, Busy, "Clean Glass",
         false, -1, nullptr},
        {"food on a jammed compactor", C, Jammed, true, Hand::Food, false, kFood, Jammed,
         "Clean Glass", false, -1, nullptr},
        {"garbage on a busy machine, slot taken", W, Busy, true, Hand::Metal3, false, kFull, Busy,
         "Clean Glass", false, -1, nullptr},
        {"garbage on a busy machine, slot empty", W, Busy, false, Hand::Metal3, false, kBusy, Busy,
         "Clean Glass", false, -1, nullptr},
        {"a lot on a busy machine, slot empty", C, Busy, false, Hand::CleanPaper, false, nullptr,
         Busy, "Clean Glass", false, -1, nullptr},
        {"a lot on a busy machine, slot taken", C, Busy, true, Hand::CleanPaper, false, kFull, Busy,
         "Clean Glass", false, -1, nullptr},
        {"a lot on a jammed washer", W, Jammed, true, Hand::CleanPaper, false, kFull, Jammed,
         "Clean Glass", false, -1, nullptr},
        {"garbage on a ready compactor", C, Ready, false, Hand::Metal3, false, kWashFirst, Ready,
         "", false, -1, nullptr},
        {"garbage on a ready washer", W, Ready, false, Hand::Metal3, true, nullptr, Busy,
         "Clean Metal", false, TutorialEventWasherLoaded, "washer.wav once"},
        {"a clean lot on a ready compactor", C, Ready, false, Hand::CleanPaper, true, nullptr, Busy,
         "Compacted Paper", false, TutorialEventStep, "compactor.wav once"},
        {"a compacted lot on a ready compactor, slot empty", C, Ready, false, Hand::CompactedGlass,
         true, nullptr, Ready, "", true, -1, nullptr},
        {"a compacted lot on a ready compactor, slot taken", C, Ready, true, Hand::CompactedGlass,
         false, nullptr, Ready, "", false, -1, nullptr},
        {"a clean lot on a ready washer, slot empty", W, Ready, false, Hand::CleanPaper, true,
         nullptr, Ready, "", true, -1, nullptr},
        {"a clean lot on a ready washer, slot taken", W, Ready, true, Hand::CleanPaper, false,
         nullptr, Ready, "", false, -1, nullptr},
    };
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.name);
        // Emptying the plant first leaves this row's machine as the only object in it.
        plant->objects.clear();
        auto machine = rule.type == W ? Washer() : Compactor();
        // A compacted metal lot of weight 5 that sits in the output slot only when slotTaken is
        // set; it is kept for comparison so a refusal can be shown to leave the slot as it was.
        const auto waiting = Lot(GarbageTypeMetal, true, 5);
        if (rule.slotTaken) {
            machine->Holding = waiting;
        }
        // A machine that is not ready gets a lot named "Clean Glass" inside before its status is
        // set, so a processingAfter of "Clean Glass" shows that a refusal left that lot in place.
        if (rule.status != Ready) {
            auto inside = Lot(GarbageTypeGlass, false, 2);
            inside->Name = "Clean Glass";
            machine->Processing = inside;
            machine->Status(rule.status);
        }
        plant->calls.clear();
        plant->tutorialEvents.clear();
        mixer->Calls.clear();
        const HeldItems hand = MakeHand(rule.hand);

        EXPECT_EQ(machine->Action(hand), rule.taken);
        std::vector<std::string> hints;
        if (rule.hint != nullptr) {
            // The hint is expected at the machine's own centre, as CenterX and CenterY compute it.
            hints.push_back("DisplayToolTip(\"" + std::string(rule.hint) + "\", " +
                            std::to_string(machine->CenterX()) + ", " +
                            std::to_string(machine->CenterY()) + ")");
        }
        EXPECT_EQ(plant->Calls("DisplayToolTip"), hints);
        EXPECT_EQ(machine->Status(), rule.statusAfter);
        EXPECT_EQ(machine->Processing ? machine->Processing->Name : "", rule.processingAfter);
        if (rule.handStored) {
            // A stored hand puts the very same lot pointer into Holding, with its compacted flag
            // unchanged.
            EXPECT_EQ(machine->Holding, hand[0]);
            EXPECT_EQ(machine->Holding->isCompacted, rule.hand == Hand::CompactedGlass);
        } else {
            EXPECT_EQ(machine->Holding, rule.slotTaken ? waiting : nullptr);
        }
        EXPECT_EQ(plant->tutorialEvents, rule.tutorialEvent < 0
                                             ? std::vector<int32_t>{}
                                             : std::vector<int32_t>{rule.tutorialEvent});
        EXPECT_EQ(SoundsPlayed(),
                  rule.sound ? std::vector<std::string>{rule.sound} : std::vector<std::string>{});
        // No row pays anything, because each row where the machine takes the hand has an empty
        // output slot; the reload bonus test covers a taken slot.
        EXPECT_TRUE(plant->Calls("IncrementScore").empty());
        if (!rule.taken && !hand.empty()) {
            // A refusal leaves a carried lot as it was.
            if (auto lot = std::dynamic_pointer_cast<ProcessedTrashObject>(hand[0])) {
                EXPECT_EQ(lot->Name, "");
                EXPECT_EQ(lot->isCompacted, rule.hand == Hand::CompactedGlass);
            }
        }
    }
}

// A wash builds a new lot out of the loose pieces, weighing one per piece, while a compaction
// changes the carried lot itself and loads that same object.
TEST_F(LoadingRulesTest, AWashedLotIsNewAndACompactedLotIsTheCarriedOne) {
    auto washer = Washer();
    ASSERT_TRUE(washer->Action(MakeHand(Hand::Metal3)));
    const ProcessedTrashObject& washed = *washer->Processing;
    EXPECT_FALSE(washed.isCompacted);
    EXPECT_EQ(washed.Type, GarbageTypeMetal);
    EXPECT_EQ(washed.Weight, 3);
    EXPECT_EQ(washed.Image, TrashProcessor::cleanMetal);
    // A 60 x 40 lot stands on the washer's bottom edge, centred.
    EXPECT_EQ(washed.Width, 60);
    // Both lots end up centred on x 254: the washed lot at 224 plus half of 60, the compacted one
    // at 229 plus half of 50.
    EXPECT_EQ(washed.Left, 224);
    EXPECT_EQ(washed.Top, 214);
    EXPECT_EQ(washer->Time, 0);

    auto compactor = Compactor();
    auto lot = Lot(GarbageTypePaper, false, 4);
    lot->isHighLighted = true;
    ASSERT_TRUE(compactor->Action({lot}));
    EXPECT_EQ(compactor->Processing, lot);
    EXPECT_TRUE(lot->isCompacted);
    EXPECT_FALSE(lot->isHighLighted);
    EXPECT_EQ(lot->Type, GarbageTypePaper);
    EXPECT_EQ(lot->Weight, 4);
    EXPECT_EQ(lot->Image, TrashProcessor::compactedPaper);
    EXPECT_EQ(lot->Width, 50);
    EXPECT_EQ(lot->Height, 36);
    EXPECT_EQ(lot->Left, 229);
    EXPECT_EQ(lot->Top, 449);
}

TEST_F(LoadingRulesTest, LoadingWhileTheSlotIsTakenPaysTheLocationsReloadBonus) {
    const struct {
        double bonusValue;
        int32_t bonus;
    } cases[] = {{0.5, 5}, {0.75, 7}, {1.0, 10}, {1.25, 12}, {1.5, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bonusValue);
        // Each case starts its own day so the machine reads that day's bonus value.
        PlayDay(c.bonusValue);
        plant->calls.clear();
        auto washer = Washer();
        washer->Holding = Lot(GarbageTypeMetal, false);
        ASSERT_TRUE(washer->Action(MakeHand(Hand::Metal3)));
        EXPECT_EQ(plant->Calls("IncrementScore"),
                  std::vector<std::string>{"IncrementScore(0, " + std::to_string(c.bonus) +
                                           ", -1, -1, \"\", true)"});
    }
    // A compactor pays it too; with the slot empty nobody is paid.
    auto compactor = Compactor();
    compactor->Holding = Lot(GarbageTypeGlass, true);
    plant->calls.clear();
    ASSERT_TRUE(compactor->Action(MakeHand(Hand::CleanPaper)));
    EXPECT_EQ(plant->Calls("IncrementScore").size(), 1u);
    auto fresh = Washer();
    plant->calls.clear();
    ASSERT_TRUE(fresh->Action(MakeHand(Hand::Metal3)));
    EXPECT_TRUE(plant->Calls("IncrementScore").empty());
}

// A washer lights up only for loose garbage that is not food, and a compactor only for a lot that
// is not yet compacted; a bonus item, food and a compacted lot light up neither.
TEST_F(LoadingRulesTest, AReadyMachineLightsUpOnlyForWhatItWouldStart) {
    auto washer = Washer();
    auto compactor = Compactor();
    auto bonus = std::make_shared<BonusItem>();
    bonus->Type = BonusTypeCash;
    const struct {
        std::shared_ptr<InGameItem> item;
        bool washer;
        bool compactor;
    } cases[] = {
        {Garbage(GarbageTypeMetal), true, false},    {Garbage(GarbageTypePaper), true, false},
        {Garbage(GarbageTypeFood), false, false},    {bonus, false, false},
        {Lot(GarbageTypeGlass, false), false, true}, {Lot(GarbageTypeGlass, true), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(washer->AcceptItem(c.item), c.washer);
        EXPECT_EQ(compactor->AcceptItem(c.item), c.compactor);
    }
    // Once a machine is busy or jammed it refuses even the items it accepted above.
    washer->Status(MachineStatusBusy);
    compactor->Status(MachineStatusJammed);
    EXPECT_FALSE(washer->AcceptItem(Garbage(GarbageTypeMetal)));
    EXPECT_FALSE(compactor->AcceptItem(Lot(GarbageTypeGlass, false)));
}

}  // namespace loading_rules
