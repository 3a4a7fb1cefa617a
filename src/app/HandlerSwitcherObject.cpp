/*
 * Runs a timed cross-fade from one screen controller to another. Prepare must run first: it stores
 * still pictures of both screens and sets the incoming picture's mask to full white. Each timer
 * update accumulates elapsed milliseconds and darkens that mask in steps, from level 255 toward 0
 * over Period. The foreground handler draws the outgoing picture, then the incoming one over it.
 * Once Time passes Period, the parent is switched to the incoming controller.
 */
#include "app/HandlerSwitcherObject.h"

#include "app/TheMainWindow.h"
#include "platform/base/Numbers.h"
#include "platform/base/RuntimeException.h"

using platform::toInt;

void HandlerSwitcherObject::Prepare(const GameHandlerPtr& from, const GameHandlerPtr& to,
                                    double period) {
    if (!from || !to) {
        throw platform::NilObjectException("cross-fade without a controller");
    }
    PreviousHandler = from->ScreenShot();
    NextHandler = to->ScreenShot();
    NextHandlerObject = to;
    // Period is rounded to whole milliseconds, but Adjustor below uses the unrounded value. For a
    // 500 ms fade, Adjustor is 0.51 per millisecond.
    Period = toInt(period);
    NextHandler->EnsureMask();
    platform::Graphics mask = NextHandler->MaskGraphics();
    mask.ForeColor = 0xFFFFFF;
    mask.FillRect(0, 0, NextHandler->Width(), NextHandler->Height());
    Adjustor = 255.0 / period;
}

void HandlerSwitcherObject::handleTimerUpdate(double ms) {
    Time = Time + ms;
    UpdateTime = toInt(UpdateTime + ms);
    // Repaints the mask only after more than 33 whole milliseconds have built up, so it changes at
    // most about 30 times a second. For a 500 ms fade at Time 250, the level is 255 - 127.5, about
    // 127.
    if (UpdateTime > 33) {
        int level = toInt(255 - Time * Adjustor);
        // Below 0 only on the step that ends the fade, whose mask is never shown.
        level = level < 0 ? 0 : (level > 255 ? 255 : level);
        platform::Graphics mask = NextHandler->MaskGraphics();
        mask.ForeColor = platform::RGB(level, level, level);
        mask.FillRect(0, 0, NextHandler->Width(), NextHandler->Height());
        UpdateTime = 0;
    }
    if (Time > double(Period)) {
        Parent->SwitchHandler(NextHandlerObject, true);
    }
}

void HandlerSwitcherObject::handleUpdateForeground(platform::Graphics& g) {
    // Drawing order matters: the incoming picture must go over the outgoing one.
    if (PreviousHandler) {
        g.DrawPicture(*PreviousHandler, 0, 0);
    }
    if (NextHandler) {
        g.DrawPicture(*NextHandler, 0, 0);
    }
}
