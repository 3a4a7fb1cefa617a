#pragma once

#include <cstdint>

#include "objects/NonTrashable.h"
#include "platform/graphics/Picture.h"

// A picture (backgroundImage) flying in a straight line across the plant to
// a target corner; on landing it leaves the game core's list and may burst
// through a fading picture effect. Eco-point cells fly this way to the
// meter: a won cell's landing plays the gain sound, a lost cell's the loss
// sound and ends the day once no eco-point is left. Prepare it with Run, set
// satisfactionValue, append it to the plant.
class FlyingExplodingObject : public NonTrashable {
public:
    // Pixels per millisecond in x and y.
    double xAdjustor = 0;
    double yAdjustor = 0;
    // Milliseconds of the landing burst.
    double explodingTime = 0;
    // The start corner.
    int32_t sourceX = 0;
    int32_t sourceY = 0;
    // Milliseconds of the flight, and flown so far.
    double flyingTime = 0;
    double animationTime = 0;
    // Size of the burst's end relative to the picture.
    double explodingScale = 0;
    // The picture bursts on landing.
    bool exploding = false;
    // 1 a cell won, -1 a cell lost, 0 nothing.
    int32_t satisfactionValue = 0;

    // Prepares a flight of pic from (sx, sy) to (tx, ty) over flyingTime
    // milliseconds and, with exploding, a burst to scale times its size over
    // explodingTime milliseconds. A flight of no time lands on its first
    // step, at its target.
    void Run(platform::PicturePtr pic, int32_t sx, int32_t sy, int32_t tx, int32_t ty,
             double flyingTime, bool exploding, double scale, double explodingTime);

protected:
    // Moves the picture; lands it once the flight time is past.
    void handleTimerUpdate(double ms) override;
    void handleDrawforeground(platform::Graphics& g) override;

private:
    // The target corner.
    int32_t targetX = 0;
    int32_t targetY = 0;
    // The share of the flight done after ms milliseconds (all of it for a
    // flight of no time).
    double flown(double ms) const;
    // The corner after ms milliseconds of flight.
    int32_t xAt(double ms) const;
    int32_t yAt(double ms) const;
};
