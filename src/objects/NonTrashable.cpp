/*
 * Implements the shared gatekeeping of plant objects that are never carried. Each public call
 * skips its handler while the object is hidden, and the helpers reach the plant through Host.
 */
#include "objects/NonTrashable.h"

#include "objects/PlantHost.h"
#include "platform/base/RuntimeException.h"
#include "screens/ScreenHost.h"

void NonTrashable::drawDropIndicator(bool value) {
    // Handlers run only on a real change, so repeated settings cost no redraw.
    if (value == intDrawDropIndicator) {
        return;
    }
    intDrawDropIndicator = value;
    drawDropRingChanged();
}

void NonTrashable::DrawBackground(platform::Graphics& g) {
    if (!isHidden) {
        handleDrawbackground(g);
    }
}

void NonTrashable::TimerUpdate(double ms) {
    if (!isHidden) {
        handleTimerUpdate(ms);
    }
}

bool NonTrashable::AcceptItem(const std::shared_ptr<InGameItem>& item) {
    // A missing item is refused here, so handleAcceptItem never sees one.
    if (!item || isHidden) {
        return false;
    }
    return handleAcceptItem(item);
}

bool NonTrashable::Action(const HeldItems& items) {
    if (isHidden) {
        return false;
    }
    return handleAction(items);
}

PlantHost& NonTrashable::Plant() const {
    // Throws a NilObjectException rather than returning a dangling reference.
    return platform::NotNil(Host, "a plant object without a game core");
}

void NonTrashable::tellTutorial(int32_t event) const {
    Plant().tellTutorial(event);
}

int32_t NonTrashable::WindowWidth() const {
    // Falls back to the fixed screen size, so effects prepared before they get a Host can still
    // clamp.
    return Host != nullptr ? Host->windowWidth() : ScreenHost::kScreenWidth;
}

int32_t NonTrashable::WindowHeight() const {
    return Host != nullptr ? Host->windowHeight() : ScreenHost::kScreenHeight;
}

void NonTrashable::drawPicture(platform::Graphics& g, const platform::PicturePtr& pic, int32_t x,
                               int32_t y) {
    // A picture that failed to load is skipped silently.
    if (pic) {
        g.DrawPicture(*pic, x, y);
    }
}
