#pragma once

#include "screens/GameHandlerClass.h"

// The cross-fade between two screens: a still picture of the outgoing screen
// with a still picture of the incoming one blended over it through its mask;
// when the time is up the incoming controller becomes current.
class HandlerSwitcherObject : public GameHandlerClass {
public:
    platform::PicturePtr PreviousHandler;
    platform::PicturePtr NextHandler;
    GameHandlerPtr NextHandlerObject;
    int32_t Period = 0;
    double Time = 0;
    int32_t UpdateTime = 0;
    double Adjustor = 0;

    void Prepare(const GameHandlerPtr& from, const GameHandlerPtr& to, double period);

protected:
    void handleTimerUpdate(double ms) override;
    void handleUpdateForeground(platform::Graphics& g) override;
};
