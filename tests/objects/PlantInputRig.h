#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PlantRig.h"
#include "RecordingTutorial.h"
#include "audio/sharedSoundEffects.h"
#include "objects/BonusItem.h"
#include "objects/ConveyerObject.h"
#include "objects/StorageObject.h"
#include "objects/TruckObject.h"
#include "platform/desktop/EventLoop.h"
#include "platform/video/Window.h"
#include "screens/customCursorObject.h"
#include "tutorial/TutorialObject.h"

// A window that also writes down every switch of screen it is asked for.
class SwitchingHost : public RigHost {
public:
    using RigHost::RigHost;
    struct Switch {
        std::shared_ptr<GameHandlerClass> to;
        bool immediate;
    };
    std::vector<Switch> switches;
    void SwitchHandler(std::shared_ptr<GameHandlerClass> to, bool immediate) override {
        switches.push_back({std::move(to), immediate});
    }
};

// The plant as the pointer meets it: the recording core in a window with
// the three pointers, the interface sounds and the core's pick-up and
// multiplier sounds going to the recording mixer, a day at a location of
// bonus scale 1.5. Each test places the objects it presses on.
class PlantInputRig : public PlantRig {
protected:
    SwitchingHost window{20240611};
    // The program's loop and its window, where the game reads the pointer.
    platform::EventLoop loop;
    platform::HeadlessWindow screen{800, 600};

    void SetUp() override {
        PlantRig::SetUp();
        loop.SetWindow(&screen);
        loop.MakeCurrent();
        for (auto* cursor :
             {&window.cursorPointer, &window.cursorCanGrab, &window.cursorIsHolding}) {
            *cursor = std::make_shared<customCursorObject>();
        }
        core->Parent = &window;
        sharedSoundEffects::click = Sound("click.wav");
        sharedSoundEffects::cantClick = Sound("cantClick.wav");
        core->soundEffectMultiplier = Sound("multiplier.wav");
        core->soundEffectPickUpProcessedGarbage = Sound("processedGarbage.wav");
        PlayDay(1.5);
    }

    // A belt in the plant's first lane with the given items, oldest first,
    // each placed at (8, top) on it.
    std::shared_ptr<ConveyerObject> Belt(std::vector<std::shared_ptr<TrashableItem>> items = {},
                                         int32_t left = 0) {
        auto belt = std::make_shared<ConveyerObject>();
        belt->Left = left;
        belt->Top = 64;
        belt->Width = 64;
        belt->Height = 474;
        int32_t top = 100;
        for (const auto& item : items) {
            item->Left = left + 8;
            item->Top = top;
            top += 60;
            belt->items.push_back(item);
        }
        return Add(belt);
    }

    std::shared_ptr<StorageObject> Shelf(int32_t top) {
        auto shelf = std::make_shared<StorageObject>();
        shelf->Left = 421;
        shelf->Top = top;
        shelf->Width = 120;
        shelf->Height = 58;
        return Add(shelf);
    }

    // A truck in its bay that wants a material, in the given state.
    std::shared_ptr<TruckObject> Truck(int32_t top, int32_t wants, int32_t status) {
        auto truck = std::make_shared<TruckObject>();
        truck->Left = 524;
        truck->Top = top;
        truck->Width = 330;
        truck->Height = 250;
        truck->LeftHandWall = 524;
        truck->AcceptedType = wants;
        truck->Status = status;
        truck->ID = int32_t(core->Trucks.size());
        core->Trucks.push_back(truck);
        return Add(truck);
    }

    std::shared_ptr<BonusItem> Cash(double value) {
        auto bonus = std::make_shared<BonusItem>();
        bonus->Type = BonusTypeCash;
        bonus->CashValue = value;
        bonus->Image = FlatPicture(30, 30, 0xE8C440, 0);
        bonus->Width = 30;
        bonus->Height = 30;
        return bonus;
    }
    std::shared_ptr<BonusItem> Multiplier(const std::string& name, int32_t factor, int32_t ms) {
        auto bonus = Cash(0.0);
        bonus->Type = BonusTypeMultiplier;
        bonus->Name = name;
        bonus->MultiplierValue = factor;
        bonus->ValidTimePeriod = ms;
        return bonus;
    }

    // A tutorial with its rules in force.
    std::shared_ptr<RecordingTutorial> Tutor(int32_t pickRestriction, int32_t pickMinCount = -1) {
        auto tutorial = std::make_shared<RecordingTutorial>();
        tutorial->pickRestriction = pickRestriction;
        tutorial->pickMinCount = pickMinCount;
        core->Tutorial = tutorial;
        core->tutorialRestrictions = true;
        return tutorial;
    }

    // The pointer, as the window and the game's host both see it.
    void PointerAt(int32_t x, int32_t y) {
        screen.InjectMouseMove(x, y);
        window.pointerX = x;
        window.pointerY = y;
    }
    HeldItems& Hand() { return core->CurrentGame->CurrentlyHolding; }
    void Hold(std::vector<std::shared_ptr<InGameItem>> items) {
        Hand().assign(items.begin(), items.end());
    }
    bool Press(int32_t x, int32_t y) { return core->MouseDown(x, y); }
    void Move(int32_t x, int32_t y) { core->MouseMove(x, y); }
    // Items of one material for the hand.
    std::vector<std::shared_ptr<InGameItem>> Carried(int32_t type, int n) {
        std::vector<std::shared_ptr<InGameItem>> items;
        for (int i = 0; i < n; ++i) {
            items.push_back(Garbage(type));
        }
        return items;
    }
    int Count(const std::vector<std::string>& list, const std::string& text) const {
        int n = 0;
        for (const std::string& entry : list) {
            n += entry == text ? 1 : 0;
        }
        return n;
    }
    std::vector<std::string> Hints() const { return core->Calls("DisplayToolTip"); }
};
