/*
 * Runs the tutorial day as a numbered stage machine. NextStageAfter maps a stage and a plant event
 * to the next stage, and nextStage calls update only when that stage differs. update applies the
 * new stage in one pass: the panel text, the arrow's place and turn, the pick and drop rules, and
 * the customer truck's clock and status. run must come first, after gameCore is set: it creates
 * the arrow and panel pictures, puts them on the core's update list and applies stage 0, and kill
 * takes them off again.
 */
#include "tutorial/TutorialObject.h"

#include <array>
#include <vector>

#include "core/TheGameCoreObject.h"
#include "dialogs/host/DialogHandler.h"
#include "dialogs/screens/DialogCodes.h"
#include "objects/CurrentGameSettings.h"
#include "objects/NonRecyclableChuteObject.h"
#include "objects/StorageObject.h"
#include "objects/SubLevelObject.h"
#include "objects/TrashProcessor.h"
#include "objects/TrashableItem.h"
#include "objects/TruckObject.h"
#include "objects/staticPicture.h"
#include "platform/base/Numbers.h"
#include "platform/data/Dictionary.h"
#include "platform/graphics/Graphics.h"
#include "platform/system/DebugLog.h"
#include "screens/ScreenHost.h"
#include "services/SharedGameFunctions.h"
#include "text/bitMapTextEnginev2.h"

namespace {

// Where the panel stands, and the size of its stand-in picture.
constexpr int32_t kPanelLeft = 312;
constexpr int32_t kPanelTop = 224;
constexpr int kPanelWidth = 360;
constexpr int kPanelHeight = 220;
// The arrow's stand-in: a square as large as the arrow.
constexpr int kArrowSize = 224;

// The panel's text area: a white rounded rectangle inside its frame.
constexpr int kPanelInset = 8;
constexpr int kPanelCorner = 32;
constexpr uint32_t kTutorialWhite = 0xFFFFFF;
constexpr int32_t kTutorialTextLeft = 15;
constexpr int32_t kTextTop = 25;
// The samples' tops stand this far above the panel's bottom edge.
constexpr int kSampleRise = 63;
// Left edges of the metal samples drawn on the panel; drawSamples draws only as many as both this
// list and the core's picture list hold, so three metal pictures would fill only the first three
// places.
constexpr std::array<int, 5> kMetalSampleX = {15, 77, 140, 203, 268};
constexpr std::array<int, 3> kFoodSampleX = {15, 77, 140};

// The pages of the truck introduction the tutorial opens.
constexpr int32_t kTruckPageCustomer = 0;
constexpr int32_t kTruckPageClock = 3;
// The tutorial customer's minimum load.
constexpr int32_t kTutorialMinLoad = 5;
// The truck clock's fixed steps, in ms.
constexpr double kClockStepShort = 4000;
constexpr double kClockStepLong = 5000;

// One of the tutorial's pictures; a blank stand-in when the file is missing
// or unreadable, so that the day still plays.
platform::PicturePtr LoadTutorialPicture(const char* name, int width, int height,
                                         bool transparent) {
    platform::PicturePtr pic = SharedGameFunctions::OpenAsPNG(
        SharedGameFunctions::ResourcesFolder().Child("Tutorial").Child(name), false);
    if (pic) {
        return pic;
    }
    platform::DebugLog::Write(std::string(name) +
                              " is missing or unreadable: the tutorial uses a blank one.");
    pic = platform::NewPicture(width, height);
    // For a transparent picture, the mask is created and set to 255 at every pixel.
    if (transparent) {
        pic->EnsureMask();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                pic->SetMaskValue(x, y, 255);
            }
        }
    }
    return pic;
}

// Turns a direction code into degrees; 0 and 4 both give 0, since 4 is the arrow as loaded, and
// any unknown code also gives 0.
double ArrowAngle(int32_t direction) {
    switch (direction) {
        case 1:
            return 90;
        case 2:
            return 180;
        case 3:
            return 270;
        default:
            return 0;
    }
}

}  // namespace

// Stages that wait check one event and otherwise return themselves; stages 2, 4 to 8, 300, 20 to
// 22 and 33 to 41 move on at any event. Stage 2 goes to 4 and 8 to 300, so 3 and 9 are never
// reached. For example, (0, WasherLoaded) stays 0, and (0, ItemsPicked) gives 1.
int32_t TutorialObject::NextStageAfter(int32_t stage, int32_t event) {
    switch (stage) {
        case 0:
            return event == TutorialEventItemsPicked ? 1 : 0;
        case 1:
            return event == TutorialEventWasherLoaded ? 2 : 1;
        case 2:
            return 4;
        case 4:
        case 5:
        case 6:
        case 7:
            return stage + 1;
        case 8:
            return 300;
        case 300:
            return 301;
        case 301:
            return event == TutorialEventChuteUsed ? 20 : 301;
        case 20:
            return 21;
        case 21:
            return 22;
        case 22:
            return 32;
        case 32:
            return event == TutorialEventWasherLoaded ? 33 : 32;
        case 33:
        case 34:
        case 35:
        case 36:
        case 37:
        case 38:
        case 39:
        case 40:
            return stage + 1;
        case 41:
            // After 41 the machine stops: TutorialStageFinished falls to default and returns
            // itself.
            return TutorialStageFinished;
        default:
            return stage;
    }
}

// Both pictures start hidden; update then shows the panel when the stage has text and the arrow
// when the stage sets a direction.
void TutorialObject::run() {
    myArrow = std::make_shared<staticPicture>();
    myArrow->backgroundImage =
        LoadTutorialPicture("westFacingArrow.png", kArrowSize, kArrowSize, true);
    myArrow->isHidden = true;
    gameCore->UpdateAbleObjects.push_back(myArrow);

    myDisplay = std::make_shared<staticPicture>();
    myDisplay->backgroundImage =
        LoadTutorialPicture("informationPanel.png", kPanelWidth, kPanelHeight, false);
    myDisplay->isHidden = true;
    myDisplay->Left = kPanelLeft;
    myDisplay->Top = kPanelTop;
    gameCore->UpdateAbleObjects.push_back(myDisplay);

    // Setting Stage directly and calling update skips the change check in nextStage, so stage 0 is
    // applied even when Stage already held 0.
    Stage = 0;
    update();
}

// Each pointer is checked and reset after removal, so a second call, or a call before run, does
// nothing.
void TutorialObject::kill() {
    if (myArrow) {
        gameCore->Remove(myArrow.get());
        myArrow.reset();
    }
    if (myDisplay) {
        gameCore->Remove(myDisplay.get());
        myDisplay.reset();
    }
}

void TutorialObject::nextStage(int32_t event) {
    const int32_t old = Stage;
    Stage = NextStageAfter(Stage, event);
    // Calling update only on a real change stops events that a waiting stage ignores from moving
    // the truck clock again in stages 32 to 35.
    if (Stage != old) {
        update();
    }
}

void TutorialObject::update() {
    TheGameCoreObject& core = *gameCore;
    std::string text;
    // direction starts at 0 on each call, so any stage that does not call arrowAt hides the arrow;
    // the arrow's position carries over from the last stage that set it.
    int32_t direction = 0;
    int32_t arrowLeft = myArrow ? myArrow->Left : 0;
    int32_t arrowTop = myArrow ? myArrow->Top : 0;
    const auto arrowAt = [&](int32_t d, int32_t x, int32_t y) {
        direction = d;
        arrowLeft = x;
        arrowTop = y;
    };
    // Only one drop target is lit at a time; ringOff clears the ring on the old target and empties
    // onlyDropHere.
    const auto ringOn = [&](std::shared_ptr<NonTrashable> target) {
        onlyDropHere = std::move(target);
        onlyDropHere->drawDropIndicator(true);
    };
    const auto ringOff = [&]() {
        if (onlyDropHere) {
            onlyDropHere->drawDropIndicator(false);
        }
        onlyDropHere.reset();
    };
    // Stage 20, stages 32 to 35, stage 37 and the finished stage use this pointer directly, so
    // they expect core.Trucks to hold a truck at that point.
    TruckObject* truck = core.Trucks.empty() ? nullptr : core.Trucks[0].get();
    // Adds a quarter of the truck's WaitingTime to its visible time, rounded by toInt; with a
    // WaitingTime of 60000 each call adds 15000.
    const auto clockQuarter = [&]() {
        truck->TotalTruckVisibleTime =
            platform::toInt(truck->TotalTruckVisibleTime + truck->WaitingTime / 4);
    };
    // Shows the truck introduction dialog at the given page through the key "What" and hands input
    // to the dialog handler; when there is no window or dialog host, nothing happens and the stage
    // simply has no text.
    const auto showTruckPage = [&](int32_t page) {
        ScreenHost* window = core.Parent;
        if (!window || !window->Dialogs) {
            return;
        }
        auto data = platform::Dictionary::Create();
        data->SetValue("What", page);
        window->Dialogs->ShowDialog(DialogCodes::TruckIntroDialog, data, nullptr);
        window->SwitchHandler(window->Dialogs, false);
    };

    // Stages 21 and 39 leave text empty, so the panel hides while their dialog is up.
    switch (Stage) {
        case 0:
            text =
                JoinLines({"Pick 3 or more Red", "(Metal) items from", "the conveyer on the", "left."});
            pickMinCount = 3;
            pickRestriction = GarbageTypeMetal;
            arrowAt(4, 189, 238);
            break;
        case 1:
            text = JoinLines({"Now drop the items", "into the washer."});
            pickRestriction = PickNothing;
            // Machines[0] is the machine the stage text calls the washer, and Machines[1] is the
            // one it calls the compactor.
            ringOn(core.Machines[0]);
            arrowAt(1, 183, 260);
            break;
        case 2:
            text = JoinLines({"Please wait while", "the items are ", "cleaned."});
            ringOff();
            break;
        case 4:
            text = JoinLines({"Pick up the clean", "items from under", "the washer."});
            canPickCleanTrash = true;
            arrowAt(1, 183, 260);
            break;
        case 5:
            text = JoinLines({"Now drop the items", "into the compactor."});
            canPickCleanTrash = false;
            pickRestriction = PickNothing;
            ringOn(core.Machines[1]);
            arrowAt(3, 183, 61);
            break;
        case 6:
            text = JoinLines({"Please wait while", "the items are ", "compacted."});
            ringOff();
            break;
        case 7:
            text = JoinLines({"Pick up the items", "from under the", "compactor."});
            canPickCompactedTrash = true;
            arrowAt(3, 183, 61);
            break;
        case 8:
            text = JoinLines({"As the RED truck is", "not here right now,", "drop the items into",
                          "the storage to use", "later."});
            canPickCompactedTrash = false;
            ringOn(core.StorageAreas[0]);
            arrowAt(4, 561, 371);
            break;
        case 300:
            text = JoinLines(
                {"While you wait,", "earn extra points by", "sorting the brown", "(food) items."});
            pickMinCount = 3;
            pickRestriction = GarbageTypeFood;
            arrowAt(4, 189, 238);
            break;
        case 301:
            text = JoinLines({"Now Drop the food", "into the Waste Chute"});
            ringOn(core.WasteChute);
            arrowAt(3, 28, 313);
            break;
        case 20:
            text = JoinLines({"Here comes your", "First Customer..."});
            if (onlyDropHere) {
                ringOff();
            }
            pickRestriction = GarbageTypeMetal;
            // The minimum load is written only when a game and level exist; the truck is then
            // reconfigured, so the new minimum is set before Reconfigure runs.
            if (core.CurrentGame && core.CurrentGame->CurrentLevel) {
                core.CurrentGame->CurrentLevel->minLoad = kTutorialMinLoad;
            }
            truck->Reconfigure();
            truck->isHidden = false;
            pickRestriction = PickNothing;
            break;
        case 21:
            showTruckPage(kTruckPageCustomer);
            break;
        case 22:
            text =
                JoinLines({"Pick 5 or more RED", "(Metal) items from", "the conveyer on the", "left."});
            pickMinCount = 5;
            pickRestriction = GarbageTypeMetal;
            arrowAt(4, 189, 238);
            break;
        case 32:
            text = JoinLines({"Now drop the items", "into the washer."});
            pickRestriction = PickNothing;
            ringOn(core.Machines[0]);
            // In stage 32 the clock moves a quarter of WaitingTime plus 4000 ms. UpdateInfoPanel
            // follows each clock or status change so the truck's panel shows the new value.
            clockQuarter();
            truck->TotalTruckVisibleTime += kClockStepShort;
            truck->UpdateInfoPanel(nullptr);
            arrowAt(1, 183, 260);
            break;
        case 33:
            text = JoinLines({"Please wait while", "the items are ", "cleaned."});
            ringOff();
            clockQuarter();
            truck->UpdateInfoPanel(nullptr);
            break;
        case 34:
            text = JoinLines({"Pick up the clean", "items from under", "the washer."});
            canPickCleanTrash = true;
            clockQuarter();
            truck->UpdateInfoPanel(nullptr);
            arrowAt(1, 183, 260);
            break;
        case 35:
            text = JoinLines({"Now drop the items", "into the compactor."});
            canPickCleanTrash = false;
            pickRestriction = PickNothing;
            ringOn(core.Machines[1]);
            truck->Status = TruckStatusReminder;
            clockQuarter();
            truck->UpdateInfoPanel(nullptr);
            arrowAt(3, 183, 61);
            break;
        case 36:
            text = JoinLines({"Please wait while", "the items are ", "compacted."});
            ringOff();
            break;
        case 37:
            text = JoinLines({"Pick up the items", "from under the", "compactor."});
            canPickCompactedTrash = true;
            // Written straight in: the truck's own warning sound is not played.
            truck->Status = TruckStatusWarning;
            truck->TotalTruckVisibleTime += kClockStepLong;
            truck->UpdateInfoPanel(nullptr);
            arrowAt(3, 183, 61);
            break;
        case 38:
            text = JoinLines({"Now Drop the items", "into the truck to", "earn points."});
            ringOn(core.Trucks[0]);
            arrowAt(2, 357, 92);
            break;
        case 39:
            showTruckPage(kTruckPageClock);
            break;
        case 40:
            text = JoinLines({"pick up the red", "(metal) compressed", "item from storage."});
            canPickFromStorage = true;
            arrowAt(4, 561, 371);
            break;
        case 41:
            text = JoinLines({"Now Drop The Items", "Into the truck to", "earn extra points."});
            ringOn(core.Trucks[0]);
            arrowAt(2, 357, 92);
            break;
        case TutorialStageFinished:
            // Setting the time-up status and sending the truck away ends the tutorial day; the
            // panel hides because text stays empty.
            core.status = StatusTimeUp;
            truck->RunLeavingRoutine();
            break;
        default:
            break;
    }

    // The position is written before turnArrow, so a newly shown arrow appears at the new spot.
    if (myArrow) {
        myArrow->Left = arrowLeft;
        myArrow->Top = arrowTop;
    }
    turnArrow(direction);
    drawPanel(text);
}

void TutorialObject::turnArrow(int32_t d) {
    // An unchanged direction returns early, so the image is not rotated again.
    if (d == lastArrowDirection || !myArrow || !myArrow->backgroundImage) {
        return;
    }
    // Rotates by the difference from the last applied angle, not from the loaded image. For
    // example, going from 1 (90) to 3 (270) turns the current image 180 degrees, and going back to
    // 0 turns it by -270 and hides it.
    const double turn = ArrowAngle(d) - ArrowAngle(lastArrowDirection);
    myArrow->backgroundImage = TurnedWithMask(*myArrow->backgroundImage, turn);
    myArrow->isHidden = d == 0;
    lastArrowDirection = d;
}

void TutorialObject::drawPanel(const std::string& text) {
    if (!myDisplay || !myDisplay->backgroundImage) {
        return;
    }
    platform::Picture& panel = *myDisplay->backgroundImage;
    platform::Graphics g = panel.GetGraphics();
    g.ForeColor = kTutorialWhite;
    // Repaints the white area before every draw, so the old stage's text and samples are covered.
    // For a 360 by 220 panel, the area is 344 by 204, starting at (8, 8).
    g.FillRoundRect(kPanelInset, kPanelInset, panel.Width() - 2 * kPanelInset,
                    panel.Height() - 2 * kPanelInset, kPanelCorner, kPanelCorner);
    if (text.empty()) {
        myDisplay->isHidden = true;
        return;
    }
    // The text's top sits at kTextTop, so the baseline is placed one ascent lower; with no large
    // font loaded, the panel shows only the blank area.
    if (SharedGameFunctions::mainTextLarge) {
        const int32_t ascent = platform::toInt(g.TextAscent());
        SharedGameFunctions::mainTextLarge->DrawString(g, text, kTutorialTextLeft, kTextTop + ascent,
                                                       NoWrap, 0);
    }
    myDisplay->isHidden = false;

    // With a 220 pixel panel, the samples' tops stand at 157.
    const int sampleTop = panel.Height() - kSampleRise;
    const auto drawSamples = [&](const std::vector<platform::PicturePtr>& pictures,
                                 const auto& xs) {
        for (size_t i = 0; i < xs.size() && i < pictures.size(); ++i) {
            if (pictures[i]) {
                g.DrawPicture(*pictures[i], xs[i], sampleTop);
            }
        }
    };
    // Only the picking stages 0, 22 and 300 show the material's sample pictures; null entries in
    // the core's lists are skipped.
    if (Stage == 0 || Stage == 22) {
        drawSamples(gameCore->trashImagesMetal, kMetalSampleX);
    } else if (Stage == 300) {
        drawSamples(gameCore->trashImagesFood, kFoodSampleX);
    }
}
