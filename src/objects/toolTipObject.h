#pragma once

#include <cstdint>
#include <string>

#include "objects/NonTrashable.h"
#include "platform/graphics/Picture.h"

// The hint bubble: a short sentence in a small rounded panel just above the
// pointer, telling the player why a drop was refused. It stands for four
// seconds, collapses to a bar and to nothing in two quarter-second steps and
// takes itself out of the game core's list. There is at most one: the game
// core's DisplayToolTip finds it or makes it, and a new hint restarts it.
class toolTipObject : public NonTrashable {
public:
    // 0 shown, 1 collapsing vertically, 2 collapsing horizontally, 3 gone.
    int32_t stage = 0;
    // The bubble's picture: the panel and, under it, an 8-pixel shadow band.
    platform::PicturePtr toolTipImage;
    // Milliseconds spent in the current stage.
    double timerCount = 0;
    // Pixels of width lost per millisecond in stage 2.
    double WidthAdjustor = 0;
    // Pixels of height lost per millisecond in stage 1.
    double HeightAdjustor = 0;

    // Builds the bubble for text, stands its panel centred above (x, y)
    // inside the window, and shows it afresh.
    void Display(const std::string& text, int32_t x, int32_t y);

protected:
    // Moves through the stages; leaves the list at the end.
    void handleTimerUpdate(double ms) override;
    // The bubble as its stage shows it.
    void handleDrawforeground(platform::Graphics& g) override;
};
