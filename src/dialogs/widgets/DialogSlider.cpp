/*
 * Maps the pointer's x to a value, and the value back to the knob's x, through one scale of pixels
 * per unit. The track goes once into the cache; the knob is drawn every frame.
 */
#include "dialogs/widgets/DialogSlider.h"

#include "dialogs/widgets/ThreeSlices.h"
#include "platform/base/Numbers.h"

using platform::toInt;

namespace {
// The track's columns: caps and the stretched middle are each this wide.
constexpr int32_t kSliderSlice = 20;
}  // namespace

DialogSlider::DialogSlider(const std::string& name, int32_t maximum, int32_t minimum, int32_t value,
                           int32_t left, int32_t top, int32_t width, int32_t height)
    : Value(value), Maximum(maximum), Minimum(minimum) {
    setUp(name, left, top, width, height);
}

double DialogSlider::scale() const {
    // Width 108 over a range of 0 to 100 gives (108 - 8) / 100 = 1 pixel per unit.
    return double(Width - 2 * kInset) / double(Maximum - Minimum);
}

void DialogSlider::follow(int32_t x) {
    // With Left 0 and scale 1, a pointer at x 54 gives 50; past either end the value is pinned.
    Value = toInt((x - (Left + kInset)) / scale() + Minimum);
    if (Value < Minimum) {
        Value = Minimum;
    }
    if (Value > Maximum) {
        Value = Maximum;
    }
}

bool DialogSlider::HandleMouseDown(int32_t x, int32_t) {
    follow(x);
    return true;
}

void DialogSlider::handleMouseDrag(int32_t x, int32_t) {
    follow(x);
}

int32_t DialogSlider::KnobCentreX() const {
    // This is the inverse of follow: value 50 with scale 1 and Left 0 puts the centre at 54.
    return Left + kInset + toInt((Value - Minimum) * scale());
}

void DialogSlider::handleDrawbackground(platform::Graphics* g) {
    if (g && sliderTrack) {
        DrawThreeSlices(*g, *sliderTrack, Left, Top, Width, kSliderSlice);
    }
}

void DialogSlider::handleDrawforeground(platform::Graphics* g) {
    if (g && sliderKnob) {
        // A 16-pixel knob centred on 54 starts at 46.
        const int32_t left = toInt(KnobCentreX() - sliderKnob->Width() / 2.0);
        g->DrawPicture(*sliderKnob, left, Top);
    }
}
