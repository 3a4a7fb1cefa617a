#pragma once

#include "platform/Picture.h"

// A dialog slider. For now only the track and knob pictures every slider shares.
class DialogSlider {
public:
    static inline platform::PicturePtr sliderTrack;
    static inline platform::PicturePtr sliderKnob;
};
