// The machine's state machine, steam and drawing.
#include "objects/TrashProcessor.h"

#include "objects/Exploder.h"
#include "objects/PlantHost.h"
#include "platform/base/Clock.h"
#include "platform/base/Numbers.h"
#include "services/PictureHelpers.h"

namespace {
// Ticks between two steam puffs of a jammed machine (more than two seconds).
constexpr double kTicksBetweenPuffs = 120.0;
// A puff starts at the steam picture's size this far below the machine's
// top and grows to three times its size over three seconds.
constexpr int32_t kPuffDrop = 50;
constexpr int32_t kPuffGrowth = 3;
constexpr double kPuffMilliseconds = 3000.0;
// The time gauge: a 48 x 48 cell, its colour rows by the share done.
constexpr int32_t kGaugeSize = 48;
constexpr int32_t kGaugeCalmPercent = 50;
constexpr int32_t kGaugeHurryPercent = 70;
}  // namespace

void TrashProcessor::ResetShared() {
    for (platform::PicturePtr* picture :
         {&washerReadyImage, &washerBusyImage, &washerHighlight, &compactingReady, &compactingBusy,
          &compactingHighlight, &compactedGlass, &compactedPaper, &compactedPlastic,
          &compactedMetal, &cleanGlass, &cleanMetal, &cleanPaper, &cleanPlastic, &steam}) {
        picture->reset();
    }
    compactorSound.reset();
    washerSound.reset();
}

void TrashProcessor::Status(int32_t value) {
    if (value == IntStatus) {
        return;
    }
    IntStatus = value;
    UpdateImage();
}

void TrashProcessor::reset() {
    Holding.reset();
    Processing.reset();
    Time = 0;
    Status(MachineStatusReady);
}

void TrashProcessor::deliver() {
    Holding = std::move(Processing);
    Processing.reset();
    Status(MachineStatusReady);
    Plant().UpdateDropLocations(nullptr);
}

void TrashProcessor::handleTimerUpdate(double ms) {
    if (Status() == MachineStatusBusy) {
        Time += ms;
        if (Time > ProcessingTime) {
            if (!Holding) {
                deliver();
                tellTutorial(TutorialEventStep);
            } else {
                lastJammedAnimation = 0;
                Status(MachineStatusJammed);
            }
            UpdateImage();
        }
    } else if (Status() == MachineStatusJammed) {
        if (double(platform::Clock::Ticks()) - lastJammedAnimation > kTicksBetweenPuffs) {
            puffSteam();
        }
        if (!Holding) {
            deliver();
            UpdateImage();
        }
    }
}

void TrashProcessor::puffSteam() {
    const int32_t sw = steam ? steam->Width() : 0;
    const int32_t sh = steam ? steam->Height() : 0;
    const int32_t x0 = platform::toInt(Left + (Width - sw) / 2.0);
    const int32_t y0 = Top + kPuffDrop;
    const int32_t x1 = platform::toInt(Left + (Width - double(kPuffGrowth) * sw) / 2.0);
    const int32_t y1 = platform::toInt(Top - (double(kPuffGrowth) * sh) / 2.0);
    auto puff = std::make_shared<Exploder>();
    puff->Host = Host;
    // The effect fades the mask of the picture it is given: a copy of its own.
    puff->Explode(SharedGameFunctions::Clone(steam), x0, y0, x1, y1, kPuffGrowth * sw,
                  kPuffGrowth * sh, kPuffMilliseconds);
    Plant().AppendUpdateableObject(puff);
    lastJammedAnimation = double(platform::Clock::Ticks());
}

platform::PicturePtr TrashProcessor::picture() const {
    const bool washer = MachineType == MachineTypeWasher;
    if (drawDropIndicator()) {
        return washer ? washerHighlight : compactingHighlight;
    }
    if (Status() != MachineStatusReady) {
        return washer ? washerBusyImage : compactingBusy;
    }
    return washer ? washerReadyImage : compactingReady;
}

void TrashProcessor::UpdateImage() {
    // Nothing to draw into before the plant has its cache (a new day resets
    // the machines before the plant's background is built).
    if (isHidden || Host == nullptr || !Host->hasBackgroundCache()) {
        return;
    }
    Host->RefreshBackgroundRect(Left, Top, Width, Height);
    if (Holding) {
        Host->DrawToBackground(Holding->Image, Holding->Left, Holding->Top, false);
    }
    Host->DrawToBackground(picture(), Left, Top, false);
}

void TrashProcessor::handleDrawforeground(platform::Graphics& g) {
    if (Status() == MachineStatusBusy) {
        const int32_t percent = platform::toInt(Time / ProcessingTime * 100.0);
        const int32_t style = percent <= kGaugeCalmPercent    ? 0
                              : percent <= kGaugeHurryPercent ? 1
                                                              : 2;
        const bool washer = MachineType == MachineTypeWasher;
        Plant().DrawTimeGauge(g, Left + (washer ? 21 : 26), Top + (washer ? 15 : 30), kGaugeSize,
                              kGaugeSize, platform::toInt(Time), platform::toInt(ProcessingTime),
                              style);
    }
    if (const ProcessedTrashPtr lot = Holding) {
        lot->Drawforeground(g);
    }
}

void TrashProcessor::handleDrawbackground(platform::Graphics& g) {
    UpdateImage();
}

void TrashProcessor::drawDropRingChanged() {
    UpdateImage();
}
