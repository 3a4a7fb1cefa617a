#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/widgets/DialogObject.h"
#include "platform/graphics/Picture.h"

// A dialog slider: a whole number between Minimum and Maximum that follows
// the pointer while the button is held (the host keeps sending the drag when
// the pointer leaves, so dragging past an end pins the value there). The
// track lies in the cache; the knob is drawn every frame, so a new value
// shows at the next frame.
class DialogSlider : public DialogObject {
public:
    // The pointer's range starts and ends this far inside the track's ends.
    static constexpr int32_t kInset = 4;

    // Kept within Minimum and Maximum by the pointer; a value given to the
    // constructor is taken as it is.
    int32_t Value = 0;
    int32_t Maximum = 100;
    int32_t Minimum = 0;

    // The track (three 20-pixel columns) and the knob every slider shares;
    // set at start-up.
    static inline platform::PicturePtr sliderTrack;
    static inline platform::PicturePtr sliderKnob;

    // Note the order: maximum before minimum, the value before the rectangle.
    DialogSlider(const std::string& name, int32_t maximum, int32_t minimum, int32_t value,
                 int32_t left, int32_t top, int32_t width, int32_t height);

    // Where the knob's centre stands for the current value.
    int32_t KnobCentreX() const;

protected:
    void handleDrawforeground(platform::Graphics* g) override;
    bool HandleMouseDown(int32_t x, int32_t y) override;
    void handleMouseDrag(int32_t x, int32_t y) override;
    void handleDrawbackground(platform::Graphics* g) override;

private:
    // Pixels of track per unit of value.
    double scale() const;
    // The value under the pointer's x, pinned to the range.
    void follow(int32_t x);
};

using DialogSliderPtr = std::shared_ptr<DialogSlider>;
