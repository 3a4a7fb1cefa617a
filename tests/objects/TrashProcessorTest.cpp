#include <gtest/gtest.h>

#include "PlantRig.h"
#include "RecordingTutorial.h"
#include "objects/Exploder.h"
#include "objects/TrashProcessor.h"
#include "platform/base/Clock.h"
#include "tutorial/TutorialObject.h"

namespace {
// A machine's picture: its colour, with a window in its lower half through
// which the lot in its output slot shows.
platform::PicturePtr MachinePicture(int width, int height, uint32_t colour) {
    platform::PicturePtr picture = FlatPicture(width, height, colour, 0);
    platform::Graphics mask = picture->MaskGraphics();
    mask.ForeColor = 0xFFFFFF;
    mask.FillRect(0, height / 2, width, height - height / 2);
    return picture;
}

// Machines with pictures of their own colours, a tutorial that keeps what
// it is told, and a day at a location of bonus scale 1.
class TrashProcessorTest : public PlantRig {
protected:
    std::shared_ptr<RecordingTutorial> tutorial = std::make_shared<RecordingTutorial>();

    void SetUp() override {
        PlantRig::SetUp();
        TrashProcessor::washerReadyImage = MachinePicture(90, 180, 0x00AA00);
        TrashProcessor::washerBusyImage = MachinePicture(90, 180, 0xAA0000);
        TrashProcessor::washerHighlight = MachinePicture(90, 180, 0xFFFF00);
        TrashProcessor::compactingReady = MachinePicture(100, 200, 0x00AA00);
        TrashProcessor::compactingBusy = MachinePicture(100, 200, 0xAA0000);
        TrashProcessor::compactingHighlight = MachinePicture(100, 200, 0xFFFF00);
        TrashProcessor::cleanMetal = FlatPicture(60, 40, 0x0000CC, 0);
        TrashProcessor::compactedMetal = FlatPicture(50, 30, 0x000066, 0);
        TrashProcessor::steam = FlatPicture(40, 30, 0xEEEEEE, 0);
        core->Tutorial = tutorial;
        PlayDay(1.0);
    }

    static HeldItems Metal(int count) {
        HeldItems hand;
        for (int i = 0; i < count; ++i) {
            hand.push_back(Garbage(GarbageTypeMetal));
        }
        return hand;
    }
    // Loads the machine with what it takes: three metal items for a washer,
    // a clean metal lot for a compactor.
    static void Load(TrashProcessor& machine) {
        const HeldItems hand = machine.MachineType == MachineTypeWasher
                                   ? Metal(3)
                                   : HeldItems{Lot(GarbageTypeMetal, false)};
        ASSERT_TRUE(machine.Action(hand));
    }
    std::vector<std::shared_ptr<Exploder>> Puffs() const { return Listed<Exploder>(); }
};
}  // namespace

TEST_F(TrashProcessorTest, AMachineFinishesOnlyPastItsTimeAndIsReadyAtOnce) {
    for (int32_t type : {MachineTypeWasher, MachineTypeCompactor}) {
        SCOPED_TRACE(type);
        core->UpdateAbleObjects.clear();
        tutorial->receivedEvents.clear();
        auto machine = type == MachineTypeWasher ? Washer() : Compactor();
        Load(*machine);
        tutorial->receivedEvents.clear();
        core->calls.clear();

        Frame(machine->ProcessingTime);  // exactly its time: still busy
        EXPECT_EQ(machine->Status(), MachineStatusBusy);
        EXPECT_EQ(machine->Holding, nullptr);
        Frame(0.5);
        EXPECT_EQ(machine->Status(), MachineStatusReady);
        ASSERT_NE(machine->Holding, nullptr);
        EXPECT_EQ(machine->Processing, nullptr);
        EXPECT_EQ(core->Calls("UpdateDropLocations"),
                  std::vector<std::string>{"UpdateDropLocations(nil)"});
        EXPECT_EQ(tutorial->receivedEvents, std::vector<int32_t>{TutorialEventStep});
        // The lot waits in the cache at its seat, under the ready machine.
        const ProcessedTrashObject& lot = *machine->Holding;
        EXPECT_EQ(core->BackgroundCache->Pixel(lot.Left + 1, lot.Top + 1),
                  type == MachineTypeWasher ? 0x0000CCu : 0x000066u);
        EXPECT_EQ(core->BackgroundCache->Pixel(machine->Left + 1, machine->Top + 1), 0x00AA00u);
        // And the machine can be loaded again at once.
        std::shared_ptr<InGameItem> next = Garbage(GarbageTypePaper);
        if (type == MachineTypeCompactor) {
            next = Lot(GarbageTypePaper, false);
        }
        EXPECT_TRUE(machine->AcceptItem(next));
    }
}

TEST_F(TrashProcessorTest, AJammedMachinePuffsSteamAndDeliversOnceTheSlotIsEmptied) {
    auto washer = Washer();
    ASSERT_TRUE(washer->Action({Lot(GarbageTypeGlass, false)}));  // the slot is taken
    Load(*washer);
    tutorial->receivedEvents.clear();
    core->calls.clear();

    Frame(8000.5);
    EXPECT_EQ(washer->Status(), MachineStatusJammed);
    EXPECT_NE(washer->Processing, nullptr);
    EXPECT_TRUE(Puffs().empty());
    Frame(16);  // the first puff comes at once
    ASSERT_EQ(Puffs().size(), 1u);
    const Exploder& puff = *Puffs()[0];
    EXPECT_EQ(puff.Host, core.get());
    EXPECT_EQ(puff.Left, 234);
    EXPECT_EQ(puff.Top, 124);
    EXPECT_EQ(puff.Width, 40);
    EXPECT_EQ(puff.Height, 30);
    EXPECT_EQ(puff.targetX, 194);
    EXPECT_EQ(puff.targetY, 29);
    EXPECT_EQ(puff.targetW, 120);
    EXPECT_EQ(puff.targetH, 90);
    EXPECT_EQ(puff.LastUpdateTime, 3000);
    // Each puff fades a copy: the shared steam keeps its mask.
    EXPECT_NE(puff.backgroundImage, TrashProcessor::steam);

    // The next puff after more than 120 ticks.
    const int64_t firstPuff = platform::Clock::Ticks();
    int64_t ticksAtNext = 0;
    for (int i = 0; i < 200 && ticksAtNext == 0; ++i) {
        const int64_t before = platform::Clock::Ticks();
        Frame(16);
        if (core->Calls("AppendUpdateableObject").size() == 2) {
            ticksAtNext = platform::Clock::Ticks();
            EXPECT_LE(before - firstPuff, 120);
        }
    }
    EXPECT_GT(ticksAtNext - firstPuff, 120);
    EXPECT_EQ(washer->Status(), MachineStatusJammed);

    // The player takes the waiting lot; the next frame delivers, untold.
    washer->Holding.reset();
    washer->UpdateImage();
    core->calls.clear();
    Frame(16);
    EXPECT_EQ(washer->Status(), MachineStatusReady);
    ASSERT_NE(washer->Holding, nullptr);
    EXPECT_EQ(washer->Holding->Name, "Clean Metal");
    EXPECT_EQ(core->Calls("UpdateDropLocations"),
              std::vector<std::string>{"UpdateDropLocations(nil)"});
    EXPECT_TRUE(tutorial->receivedEvents.empty());
}

TEST_F(TrashProcessorTest, TheGaugeStandsOnTheMachineInTheColourOfTheShareDone) {
    auto washer = Washer();
    auto compactor = Compactor();
    Load(*washer);
    Load(*compactor);
    const struct {
        double washerTime;
        int style;
    } cases[] = {{4000, 0}, {4080, 1}, {5600, 1}, {5680, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.washerTime);
        washer->Time = c.washerTime;
        compactor->Time = c.washerTime * 3000.0 / 8000.0;
        core->calls.clear();
        Frame(0);
        const std::string style = std::to_string(c.style) + ")";
        EXPECT_EQ(core->Calls("DrawTimeGauge"),
                  (std::vector<std::string>{
                      "DrawTimeGauge(230, 89, 48, 48, " + std::to_string(int(c.washerTime)) +
                          ", 8000, " + style,
                      "DrawTimeGauge(230, 315, 48, 48, " + std::to_string(int(compactor->Time)) +
                          ", 3000, " + style}));
    }
}

TEST_F(TrashProcessorTest, TheCacheShowsTheMachineByStateAndRingOverItsWaitingLot) {
    auto washer = Washer();
    ASSERT_TRUE(washer->Action({Lot(GarbageTypeGlass, false, 1, 60, 40)}));
    const auto probe = [this](int x, int y) { return core->BackgroundCache->Pixel(x, y); };
    EXPECT_EQ(probe(212, 77), 0x00AA00u);  // ready
    washer->drawDropIndicator(true);
    EXPECT_EQ(probe(212, 77), 0xFFFF00u);  // a drop target
    washer->drawDropIndicator(false);
    washer->Status(MachineStatusJammed);
    EXPECT_EQ(probe(212, 77), 0xAA0000u);  // jammed looks busy
    // The lot was drawn first: the machine's picture covers it.
    EXPECT_EQ(core->Objects("DrawToBackground").back(), TrashProcessor::washerBusyImage.get());

    // Hidden: nothing drawn, the clock stands still.
    washer->Status(MachineStatusBusy);
    washer->Time = 100;
    washer->isHidden = true;
    core->calls.clear();
    washer->UpdateImage();
    Frame(500);
    EXPECT_TRUE(core->Calls("DrawToBackground").empty());
    EXPECT_TRUE(core->Calls("RefreshBackgroundRect").empty());
    EXPECT_EQ(washer->Time, 100);

    // Machines without pictures yet only restore their rectangle; without
    // the core's cache (a new day before its background) nothing happens.
    TrashProcessor::ResetShared();
    washer->isHidden = false;
    washer->UpdateImage();
    EXPECT_EQ(probe(212, 77), kPlantColour);
    core->BackgroundCache.reset();
    EXPECT_NO_THROW(washer->reset());
    EXPECT_EQ(washer->Status(), MachineStatusReady);
}

TEST_F(TrashProcessorTest, WithoutSteamOrALotPictureNothingShowsAndNothingBreaks) {
    TrashProcessor::steam.reset();
    auto washer = Washer();
    auto bare = Lot(GarbageTypeGlass, false);
    bare->Image.reset();
    ASSERT_TRUE(washer->Action({bare}));  // a lot without a picture waits in the slot
    Load(*washer);
    Frame(8000.5);
    Frame(16);
    // The puff without a picture is there, shows nothing, and lasts its time.
    ASSERT_EQ(Puffs().size(), 1u);
    EXPECT_EQ(Puffs()[0]->backgroundImage, nullptr);
    EXPECT_EQ(frame->Pixel(250, 130), 0xAA0000u);
    for (int i = 0; i < 187; ++i) {
        Frame(16);
    }
    EXPECT_EQ(Puffs().size(), 2u);  // the second puff has come
    Frame(16);
    EXPECT_EQ(Puffs().size(), 1u);  // the first has left
}
