#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PlantRig.h"
#include "objects/StorageObject.h"
#include "objects/TruckObject.h"
#include "tutorial/TutorialObject.h"

// Fixture colours: a truck's parked and moving picture per material, its
// shadow, wheels, tick, highlight and the compacted lots of the shield.
inline uint32_t ReadyColour(int material) {
    static const uint32_t kColours[] = {0xC03030, 0x3050C0, 0x30A040, 0xC0B030};
    return kColours[material];
}
inline uint32_t MovingColour(int material) {
    static const uint32_t kColours[] = {0x802020, 0x203080, 0x207030, 0x807020};
    return kColours[material];
}
constexpr uint32_t kShadowColour = 0x101010;
constexpr uint32_t kTickColour = 0x00FF7F;
constexpr uint32_t kTruckHighlightColour = 0xFFFF00;
inline uint32_t IconColour(int material) {
    static const uint32_t kColours[] = {0x600000, 0x000060, 0x006000, 0x606000};
    return kColours[material];
}

// The plant's three truck bays and three shelves as the plant lays them
// out, with fixture pictures of the real sizes (trucks 330 x 250, shelves
// 120 x 58), both fonts, the truck sounds, a day at item price 5.0 whose
// trucks wait 20 to 40 seconds for 4 items. Every truck starts out of use.
class TruckRig : public PlantRig {
protected:
    std::vector<TruckObjectPtr> trucks;
    std::vector<StorageObjectPtr> shelves;

    void SetUp() override {
        PlantRig::SetUp();
        SharedGameFunctions::mainTextLarge =
            std::make_shared<bitMapTextEnginev2>(GeneratedFont("mainText22pt.pwff"));
        ASSERT_EQ(SharedGameFunctions::mainTextLarge->ErrorMessage, "");
        PlayDay(1.0, 5.0);
        // A running day has eco-points left to lose.
        core->CurrentGame->ecoPoints = 3;
        Day().MinTruckWaitingTimeAsSeconds = 20;
        Day().MaxTruckWaitingTimeAsSeconds = 40;
        TruckObject::minLoad = 4;
        platform::PicturePtr* ready[] = {&TruckObject::redTruckReady, &TruckObject::grayTruckReady,
                                         &TruckObject::greenTruckReady,
                                         &TruckObject::yellowTruckReady};
        platform::PicturePtr* moving[] = {
            &TruckObject::redTruckMoving, &TruckObject::grayTruckMoving,
            &TruckObject::greenTruckMoving, &TruckObject::yellowTruckMoving};
        platform::PicturePtr* icons[] = {
            &TrashProcessor::compactedMetal, &TrashProcessor::compactedPlastic,
            &TrashProcessor::compactedGlass, &TrashProcessor::compactedPaper};
        for (int m = 0; m < 4; ++m) {
            *ready[m] = FlatPicture(330, 250, ReadyColour(m), 0);
            *moving[m] = FlatPicture(330, 250, MovingColour(m), 0);
            *icons[m] = FlatPicture(50, 30, IconColour(m), 0);
        }
        TruckObject::Shadow = FlatPicture(330, 60, kShadowColour, 0);
        TruckObject::satisfiedTick = FlatPicture(20, 20, kTickColour, 0);
        TruckObject::highlightedImage = FlatPicture(330, 250, kTruckHighlightColour, 0);
        for (int f = 0; f < 3; ++f) {
            TruckObject::wheelAnimation[size_t(f)] = FlatPicture(60, 40, platform::RGB(f, f, f), 0);
        }
        TruckObject::soundEffectArriving = Sound("reversing.wav");
        TruckObject::soundEffectWarning = Sound("warning.wav");
        TruckObject::soundEffectLeaving = Sound("leaving.wav");

        for (int i = 0; i < 3; ++i) {
            core->Trucks.push_back(Add(BayTruck(i)));
            trucks.push_back(core->Trucks.back());
        }
        for (int i = 0; i < 3; ++i) {
            core->StorageAreas.push_back(Add(Shelf(i)));
            shelves.push_back(core->StorageAreas.back());
        }
        core->calls.clear();
    }

    SubLevelObject& Day() { return *core->CurrentGame->CurrentLevel; }

    // Puts a truck parked in its bay, wanting material, in a state.
    void Park(TruckObject& truck, int32_t material, int32_t status) {
        truck.Reconfigure();
        truck.AcceptedType = material;
        const platform::PicturePtr* ready[] = {
            &TruckObject::redTruckReady, &TruckObject::grayTruckReady,
            &TruckObject::greenTruckReady, &TruckObject::yellowTruckReady};
        truck.readyImage = material >= 0 && material < 4 ? *ready[material] : nullptr;
        truck.Left = truck.LeftHandWall;
        truck.Status = status;
    }

    // Runs the game core's timers (no drawing) in steps of ms until the
    // truck's status is the one given; the number of steps, or -1 when it
    // is not reached within limit steps.
    int StepsUntil(const TruckObject& truck, int32_t status, double ms, int limit) {
        for (int step = 1; step <= limit; ++step) {
            core->TimerUpdate(ms);
            if (truck.Status == status) {
                return step;
            }
        }
        return -1;
    }
};
