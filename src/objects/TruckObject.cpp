// The truck's customer cycle: the state machine, a new customer, the end of
// a visit.
#include "objects/TruckObject.h"

#include <algorithm>
#include <utility>

#include "objects/CurrentGameSettings.h"
#include "objects/PlantHost.h"
#include "objects/ProcessedTrashObject.h"
#include "objects/SubLevelObject.h"
#include "objects/TrashableItem.h"
#include "platform/base/Numbers.h"
#include "platform/base/Random.h"
#include "platform/base/RuntimeException.h"

namespace {
// Phase lengths in milliseconds; a phase ends once its time is past them.
constexpr double kArrivingTime = 4000;
constexpr double kReminderTime = 5000;
constexpr double kWarningTime = 15000;
constexpr double kLeavingTime = 2000;
// The glow flashes, the wheels turn and the reversing sound repeats at these
// intervals.
constexpr double kFlashInterval = 200;
constexpr double kWheelIntervalArriving = 125;
constexpr double kWheelIntervalLeaving = 150;
constexpr double kReversingSoundInterval = 1000;
// The wheel frame index cycles through 0 to 2, forward while arriving and backward while leaving.
constexpr int32_t kWheelFrames = 3;
// Materials a truck can want: metal to paper.
constexpr int32_t kTruckMaterials = 4;
}  // namespace

void TruckObject::ResetShared() {
    for (platform::PicturePtr& wheel : wheelAnimation) {
        wheel.reset();
    }
    for (platform::PicturePtr* picture :
         {&highlightedImage, &greenTruckMoving, &greenTruckReady, &grayTruckMoving, &grayTruckReady,
          &redTruckMoving, &redTruckReady, &yellowTruckMoving, &yellowTruckReady, &infoShield,
          &Shadow, &orangeHighlight, &redHighlight, &satisfiedTick}) {
        picture->reset();
    }
    for (SoundEffectPtr* sound : {&soundEffectArriving, &soundEffectWarning, &soundEffectLeaving}) {
        sound->reset();
    }
    // Besides dropping pictures and sounds, the reset zeroes the shared load and drawing counters
    // and turns the shadow switch back on.
    minLoad = 0;
    TruckDrawingTimeLastValue = 0;
    truckDrawingTime = 0;
    disableShadow = false;
}

bool TruckObject::isParked() const {
    // Waiting, reminder and warning are the parked phases; a truck that is arriving, leaving or
    // gone is not parked.
    return Status == TruckStatusWaiting || Status == TruckStatusReminder ||
           Status == TruckStatusWarning;
}

bool TruckObject::standsStill() const {
    // Unlike isParked, this also holds for gone and for any other state that is not driving.
    return !isHidden && Status != TruckStatusArriving && Status != TruckStatusLeaving;
}

void TruckObject::handleTimerUpdate(double dt) {
    PlantHost& plant = Plant();
    const bool moving = Status == TruckStatusArriving || Status == TruckStatusLeaving;
    // Parked phases pause when the plant's clocks stop, but a moving truck keeps driving so it
    // never halts halfway.
    if (plant.clocksRun() || moving) {
        Time += dt;
        TotalTruckVisibleTime += dt;
    }
    // The flash timer runs even while the clocks are stopped.
    lastflashupdate += dt;
    if (lastflashupdate > kFlashInterval) {
        flashOn = !flashOn;
        lastflashupdate = 0;
    }

    switch (Status) {
        case TruckStatusArriving:
            // The truck slides in from one width right of the wall. At Time 0 it stands at
            // LeftHandWall + Width, and with DistancePerFrame = Width / 4000 it reaches the wall
            // at 4000 ms.
            Left = platform::toInt((LeftHandWall + Width) - DistancePerFrame * Time);
            lastwheelupdate += dt;
            if (lastwheelupdate > kWheelIntervalArriving) {
                // Frames step forward 0, 1, 2, 0, once every 125 ms.
                currentWheelFrame = (currentWheelFrame + 1) % kWheelFrames;
                lastwheelupdate = 0;
            }
            // The sound plays when the counter is 0: on the first arriving tick and after each
            // wrap past 1000 ms.
            if (reversingSoundPlayTime == 0) {
                PlaySound(soundEffectArriving);
            }
            reversingSoundPlayTime += dt;
            if (reversingSoundPlayTime > kReversingSoundInterval) {
                reversingSoundPlayTime = 0;
            }
            if (Time > kArrivingTime) {
                Time = 0;
                Status = TruckStatusWaiting;
                plant.UpdateDropLocations(nullptr);
                // Snapping to the wall removes the rounding left over from the last step.
                Left = LeftHandWall;
                UpdateImage(nullptr, true, false);
                tellTutorial(TutorialEventStep);
            }
            break;
        case TruckStatusWaiting:
            // WaitingTime is the value drawn from the day's range in Reconfigure.
            if (Time > WaitingTime) {
                Time = 0;
                Status = TruckStatusReminder;
                UpdateInfoPanel(nullptr);
            }
            break;
        case TruckStatusReminder:
            if (Time > kReminderTime) {
                Time = 0;
                Status = TruckStatusWarning;
                UpdateInfoPanel(nullptr);
                lastflashupdate = 0;
                PlaySound(soundEffectWarning);
            }
            break;
        case TruckStatusWarning:
            if (Time > kWarningTime) {
                RunLeavingRoutine();
            }
            break;
        case TruckStatusLeaving:
            Left = platform::toInt(LeftHandWall + DistancePerFrame * Time);
            lastwheelupdate += dt;
            if (lastwheelupdate > kWheelIntervalLeaving) {
                // Adding kWheelFrames - 1 steps backward without a negative remainder, so frame 0
                // goes to 2.
                currentWheelFrame = (currentWheelFrame + kWheelFrames - 1) % kWheelFrames;
                lastwheelupdate = 0;
            }
            if (Time > kLeavingTime) {
                // While the day plays, the truck at once starts over as the next customer. At time
                // up it is marked gone and ends the game. Under any other day status it stays here
                // and rechecks on every tick.
                if (plant.dayStatus() == StatusPlaying) {
                    Time = 0;
                    Left = LeftHandWall + Width;
                    Reconfigure();
                } else if (plant.dayStatus() == StatusTimeUp) {
                    Status = TruckStatusGone;
                    plant.EndGame(false);
                }
            }
            break;
        default:
            break;
    }
}

void TruckObject::Reconfigure() {
    PlantHost& plant = Plant();
    // Speed is per millisecond: a 200-wide truck moves 0.05 per ms and covers its width in 4000
    // ms.
    DistancePerFrame = Width / kArrivingTime;
    CurrentLoad = 0;
    Time = 0;
    lastflashupdate = 0;
    Left = LeftHandWall + Width;
    Status = TruckStatusArriving;

    platform::Random& rng = plant.dice();

    // A material that neither this truck's last customer nor any other
    // truck wants; at most three of the four are taken, so a draw stands.
    int32_t material = 0;
    if (plant.tutorialRunning()) {
        material = plant.tutorialMaterial();
    } else {
        bool taken = true;
        while (taken) {
            // Draws repeat until the material matches neither this truck's previous AcceptedType
            // nor the AcceptedType of any truck in the plant's list.
            material = platform::toInt(rng.Number() * kTruckMaterials);
            taken = material == AcceptedType;
            for (const TruckObjectPtr& truck : plant.trucks()) {
                taken = taken || (truck && truck->AcceptedType == material);
            }
        }
    }

    const std::pair<platform::PicturePtr, platform::PicturePtr> pictures[] = {
        {redTruckMoving, redTruckReady},
        {grayTruckMoving, grayTruckReady},
        {greenTruckMoving, greenTruckReady},
        {yellowTruckMoving, yellowTruckReady}};
    // An out-of-range material keeps the previous pictures.
    if (material >= 0 && material < kTruckMaterials) {
        movingImage = pictures[material].first;
        readyImage = pictures[material].second;
    }

    // A waiting time with which no other truck leaves at the same moment.
    // With a tutorial only the first truck, the tutorial's own, is compared.
    const CurrentGameSettings& game = platform::NotNil(plant.runningDay(), "no running day");
    const SubLevelObject& day = platform::NotNil(game.CurrentLevel, "no day being played");
    const std::vector<TruckObjectPtr>& trucks = plant.trucks();
    const size_t compared =
        plant.tutorialRunning() ? std::min<size_t>(1, trucks.size()) : trucks.size();
    bool clash = true;
    while (clash) {
        // Whole seconds from the day's range, turned into ms: a draw of 12 gives 12000.
        WaitingTime = 1000.0 * double(rng.InRange(day.MinTruckWaitingTimeAsSeconds,
                                                  day.MaxTruckWaitingTimeAsSeconds));
        // Status is still Arriving here, so LeavingTime returns the full WaitingTime + 20000.
        const double leaving = LeavingTime();
        clash = false;
        for (size_t i = 0; i < compared; ++i) {
            const TruckObjectPtr& other = trucks[i];
            // A truck skips itself by comparing the index with its ID; drawing repeats until no
            // other truck has exactly the same leaving time.
            clash = clash || (int32_t(i) != ID && other && other->LeavingTime() == leaving);
        }
    }

    constructInfoShield();

    // The total leaves out the leaving drive: a WaitingTime of 12000 gives 12000 + 4000 + 15000 +
    // 5000 = 36000.
    TotalTruckTime = platform::toInt(WaitingTime + kArrivingTime + kWarningTime + kReminderTime);
    TotalTruckVisibleTime = 0;
    // AcceptedType is set last, so the material draw above compared against this truck's previous
    // customer.
    AcceptedType = material;
    playedReversingSound = false;
    reversingSoundPlayTime = 0;
}

void TruckObject::RunLeavingRoutine() {
    PlantHost& plant = Plant();
    CurrentGameSettings& game = platform::NotNil(plant.runningDay(), "no running day");
    // The load is measured as a share of minLoad: 3 of 4 gives 75 and an unsatisfied customer,
    // while 4 of 4 gives 100 and a satisfied one.
    const int32_t percentage = platform::toInt(CurrentLoad / double(minLoad) * 100.0);
    if (percentage >= 100) {
        game.satisfiedCustomers += 1;
        plant.IncrementEcoPoints(CenterX(), CenterY());
    } else {
        game.unSatisfiedCustomers += 1;
        plant.decrementEcoPoints(CenterX(), CenterY());
    }
    lastflashupdate = 0;
    Time = 0;
    Status = TruckStatusLeaving;
    // Leaving covers the truck's width in 2000 ms, twice as fast as arriving.
    DistancePerFrame = Width / kLeavingTime;
    plant.UpdateDropLocations(nullptr);
    UpdateImage(nullptr, true, true);
    PlaySound(soundEffectLeaving);
}

double TruckObject::LeavingTime() const {
    // Gives the ms left until departure. Example: with WaitingTime 10000 and 3000 ms into the
    // reminder, 30000 - 13000 = 17000, which is the 2000 of reminder left plus the 15000 of
    // warning.
    const double base = WaitingTime + kReminderTime + kWarningTime;
    switch (Status) {
        case TruckStatusWaiting:
            return base - Time;
        case TruckStatusReminder:
            return base - (Time + WaitingTime);
        case TruckStatusWarning:
            return base - (Time + WaitingTime + kReminderTime);
        // Arriving, leaving and gone trucks return the full parked span, whatever their Time.
        default:
            return base;
    }
}

bool TruckObject::canTakeGarbage(int32_t type) const {
    // An arriving truck also counts, so a shelf hint can point to a truck still driving in, while
    // handleAcceptItem takes a drop only once the truck is parked.
    return !isHidden && AcceptedType == type && (Status == TruckStatusArriving || isParked());
}

bool TruckObject::handleAcceptItem(const std::shared_ptr<InGameItem>& item) {
    const auto* lot = dynamic_cast<const ProcessedTrashObject*>(item.get());
    // Takes only a compacted lot of the wanted material, and only while the truck is parked.
    return isParked() && lot != nullptr && lot->isCompacted && lot->Type == AcceptedType;
}

std::shared_ptr<TruckObject> TruckObject::neighbour(int32_t offset) const {
    if (Host == nullptr) {
        return nullptr;
    }
    const std::vector<TruckObjectPtr>& trucks = Host->trucks();
    // Widened to 64 bits so ID plus offset cannot overflow before the bounds check; ID 0 with an
    // offset of -1 gives nothing.
    const int64_t index = int64_t(ID) + offset;
    if (index < 0 || index >= int64_t(trucks.size())) {
        return nullptr;
    }
    return trucks[size_t(index)];
}
