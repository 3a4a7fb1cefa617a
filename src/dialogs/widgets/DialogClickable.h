#pragma once

#include <cstdint>
#include <string>

#include "dialogs/widgets/DialogObject.h"

// What the push button and the picture button share: an answer code and the
// pressed look. A press is taken (with the click) while the widget is
// visible and enabled, else refused (with the refusal sound); the pressed
// look follows the pointer while it is dragged and ends on release. Whether
// a release counts as a click is for the host (or the game core) to say.
class DialogClickable : public DialogObject {
public:
    // The answer code the host puts into the dialog's answer.
    int32_t ButtonID = 0;
    bool Down = false;

protected:
    // Enabled and visible, with its name, rectangle and answer code.
    DialogClickable(const std::string& name, int32_t left, int32_t top, int32_t width,
                    int32_t height, int32_t buttonID);

    bool HandleMouseDown(int32_t x, int32_t y) override;
    void HandleMouseUP(int32_t x, int32_t y) override;
    void handleMouseDrag(int32_t x, int32_t y) override;
};
