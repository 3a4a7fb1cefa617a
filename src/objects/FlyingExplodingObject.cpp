/*
 * Moves a picture in a straight line from a start corner to a target corner over a fixed time.
 * Once the time is past, it takes the picture off the plant, may hand it to a bursting Exploder,
 * and reports an eco-point won or lost. Run stores the path and zeroes the clock.
 * handleTimerUpdate advances the clock and places the picture through xAt and yAt, which
 * interpolate by flown. satisfactionValue is read only at landing.
 */
#include "objects/FlyingExplodingObject.h"

#include "objects/CurrentGameSettings.h"
#include "objects/Exploder.h"
#include "objects/PlantHost.h"
#include "platform/base/Numbers.h"

void FlyingExplodingObject::Run(platform::PicturePtr pic, int32_t sx, int32_t sy, int32_t tx,
                                int32_t ty, double flyingTime, bool exploding, double scale,
                                double explodingTime) {
    backgroundImage = std::move(pic);
    sourceX = sx;
    sourceY = sy;
    Left = sx;
    Top = sy;
    targetX = tx;
    targetY = ty;
    this->flyingTime = flyingTime;
    // A flight of no time has no rates: it lands at once, at its target.
    xAdjustor = flyingTime > 0 ? (double(tx) - sx) / flyingTime : 0;
    yAdjustor = flyingTime > 0 ? (double(ty) - sy) / flyingTime : 0;
    this->exploding = exploding;
    explodingScale = scale;
    this->explodingTime = explodingTime;
    animationTime = 0;
}

double FlyingExplodingObject::flown(double ms) const {
    // Example: a 400 ms flight after 100 ms has flown 0.25.
    return flyingTime > 0 ? ms / flyingTime : 1.0;
}

// The share flown times the whole way: the same line as the rates draw, and
// exactly the target at the flight's end.
int32_t FlyingExplodingObject::xAt(double ms) const {
    // Example: from x 0 to 200 at share 0.25 gives 50.
    return platform::toInt(sourceX + (double(targetX) - sourceX) * flown(ms));
}

int32_t FlyingExplodingObject::yAt(double ms) const {
    return platform::toInt(sourceY + (double(targetY) - sourceY) * flown(ms));
}

void FlyingExplodingObject::handleTimerUpdate(double ms) {
    animationTime += ms;
    // The frame that reaches exactly flyingTime still places the picture at the target. Landing
    // happens on the first step past it; a flight of no time lands on its first step.
    if (animationTime <= flyingTime) {
        Left = xAt(animationTime);
        Top = yAt(animationTime);
        return;
    }

    PlantHost& plant = Plant();
    // The flight leaves the list before its burst is appended, so the two never run side by side.
    plant.Remove(this);
    if (!exploding) {
        return;
    }
    // Without a picture, the burst gets a zero size.
    const int32_t pw = backgroundImage ? backgroundImage->Width() : 0;
    const int32_t ph = backgroundImage ? backgroundImage->Height() : 0;
    const int32_t w = platform::toInt(pw * explodingScale);
    const int32_t h = platform::toInt(ph * explodingScale);
    // At the full flight time the share is 1, so the burst starts exactly at the target corner.
    const int32_t lx = xAt(flyingTime);
    const int32_t ly = yAt(flyingTime);
    Left = lx;
    Top = ly;
    // Centres the scaled burst on the landed picture, as sExplode does.
    const int32_t x1 = platform::toInt(lx + pw / 2.0 - w / 2.0);
    const int32_t y1 = platform::toInt(ly + ph / 2.0 - h / 2.0);
    // The burst takes the flight's picture over and rewrites its mask.
    auto burst = std::make_shared<Exploder>();
    burst->Host = &plant;
    burst->Explode(backgroundImage, lx, ly, x1, y1, w, h, explodingTime);
    plant.AppendUpdateableObject(burst);

    // Only a cell won or lost plays a sound and redraws the meter.
    if (satisfactionValue == 0) {
        return;
    }
    if (satisfactionValue > 0) {
        plant.playPlantSound(PlantSound::MadeSatisfaction);
    } else {
        plant.playPlantSound(PlantSound::LostSatisfaction);
        // Ends the day at once when the record shows no eco-point left. Without a record, the day
        // goes on.
        if (const CurrentGameSettings* game = plant.runningDay(); game && game->ecoPoints <= 0) {
            plant.EndGame(true);
        }
    }
    plant.drawEcoMeter();
}

void FlyingExplodingObject::handleDrawforeground(platform::Graphics& g) {
    drawPicture(g, backgroundImage, Left, Top);
}
