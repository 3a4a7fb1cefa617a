/*
 * Each public operation hands over to its protected event, adding only a flag change or a Visible
 * check on the way. Widget classes override the events, so these checks hold for every widget. The
 * drawing calls skip an invisible widget. The focus and pointer calls set their flag before the
 * event, so a handler already sees the new state.
 */
#include "dialogs/widgets/DialogObject.h"

#include "dialogs/host/DialogHandler.h"
#include "platform/base/Numbers.h"

using platform::toInt;

void DialogObject::TimerUpdate(double ms) {
    HandleTimerUpdate(ms);
}

void DialogObject::DrawBackground(platform::Graphics* g) {
    if (Visible) {
        handleDrawbackground(g);
    }
}

void DialogObject::Drawforeground(platform::Graphics* g) {
    if (Visible) {
        handleDrawforeground(g);
    }
}

bool DialogObject::isWithin(int32_t x, int32_t y) const {
    // In 64 bits: a widget near the ends of the Integer range must not wrap.
    const int64_t right = int64_t(Left) + Width;
    const int64_t bottom = int64_t(Top) + Height;
    // x and y widen to 64 bits against right and bottom; with Left 10 and Width 20, both x 10 and
    // x 30 hit.
    return Left <= x && x <= right && Top <= y && y <= bottom;
}

int32_t DialogObject::CenterX() const {
    // Halving in double keeps the half pixel for toInt: Left 10 and Width 25 give 22.5 before it.
    return toInt(Left + Width / 2.0);
}

int32_t DialogObject::CenterY() const {
    return toInt(Top + Height / 2.0);
}

bool DialogObject::KeyDown(const std::string& key) {
    return handleKeyDown(key);
}

bool DialogObject::MouseDown(int32_t x, int32_t y) {
    return HandleMouseDown(x, y);
}

void DialogObject::MouseDrag(int32_t x, int32_t y) {
    handleMouseDrag(x, y);
}

void DialogObject::MouseUP(int32_t x, int32_t y) {
    HandleMouseUP(x, y);
}

void DialogObject::updateBackground() {
    if (!parent) {
        return;
    }
    // The static layer goes back first, so the widget's look lands on a clean rectangle rather
    // than over its old one.
    parent->RefreshBackgroundRect(Left, Top, Width, Height);
    // Without a cache only the static layer is restored.
    if (parent->BackgroundCache) {
        platform::Graphics g = parent->BackgroundCache->GetGraphics();
        DrawBackground(&g);
    }
}

void DialogObject::createBackground(platform::Graphics* g) {
    handleCreateBackground(g);
}

void DialogObject::mouseIn() {
    mouseOver = true;
    handleMouseIn();
}

void DialogObject::mouseOut() {
    mouseOver = false;
    handleMouseOut();
}

void DialogObject::CenterX(int32_t v) {
    // Centring on 400 with Width 100 puts Left at 350.
    Left = toInt(v - Width / 2.0);
}

void DialogObject::centerY(int32_t v) {
    Top = toInt(v - Height / 2.0);
}

void DialogObject::GotFocus() {
    // The flag is set first so HasFocus answers true inside handleGotFocus.
    mHasfocus = true;
    handleGotFocus();
}

void DialogObject::LostFocus() {
    mHasfocus = false;
    handleLostFocus();
}

void DialogObject::setUp(const std::string& name, int32_t left, int32_t top, int32_t width,
                         int32_t height) {
    // Enabled and Visible default to false, so every maker that calls this turns them on.
    Enabled = true;
    Visible = true;
    Name = name;
    Left = left;
    Top = top;
    Width = width;
    Height = height;
}
