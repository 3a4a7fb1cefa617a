/*
 * Keeps the pressed look of a clickable widget: a press taken while visible and enabled sets Down,
 * dragging makes Down follow whether the pointer is inside, and release clears it.
 */
#include "dialogs/widgets/DialogClickable.h"

#include "audio/sharedSoundEffects.h"

DialogClickable::DialogClickable(const std::string& name, int32_t left, int32_t top, int32_t width,
                                 int32_t height, int32_t buttonID) {
    setUp(name, left, top, width, height);
    ButtonID = buttonID;
}

bool DialogClickable::HandleMouseDown(int32_t, int32_t) {
    if (Visible && Enabled) {
        sharedSoundEffects::click->Play();
        Down = true;
        return true;
    }
    sharedSoundEffects::cantClick->Play();
    return false;
}

void DialogClickable::HandleMouseUP(int32_t, int32_t) {
    // Cleared wherever the release lands; whether it counts as a click is the host's to judge.
    Down = false;
}

void DialogClickable::handleMouseDrag(int32_t x, int32_t y) {
    Down = isWithin(x, y);
}
