#pragma once

#include "platform/CountedObject.h"
#include "platform/Picture.h"

// A dialog slider. For now only the track and knob pictures every slider shares.
class DialogSlider : public platform::CountedObject {
public:
    static inline platform::PicturePtr sliderTrack;
    static inline platform::PicturePtr sliderKnob;
};
