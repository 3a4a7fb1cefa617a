#include "objects/NonTrashable.h"

#include "core/TheGameCoreObject.h"
#include "platform/RuntimeException.h"
#include "screens/ScreenHost.h"
#include "tutorial/TutorialObject.h"

void NonTrashable::drawDropIndicator(bool value) {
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

TheGameCoreObject& NonTrashable::Core() const {
    return platform::NotNil(GameCore, "a plant object without a game core");
}

void NonTrashable::tellTutorial(int32_t event) const {
    if (const std::shared_ptr<TutorialObject> tutorial = Core().Tutorial) {
        tutorial->nextStage(event);
    }
}

int32_t NonTrashable::WindowWidth() const {
    if (GameCore != nullptr && GameCore->Parent != nullptr) {
        return GameCore->Parent->Width();
    }
    return ScreenHost::kScreenWidth;
}

int32_t NonTrashable::WindowHeight() const {
    if (GameCore != nullptr && GameCore->Parent != nullptr) {
        return GameCore->Parent->Height();
    }
    return ScreenHost::kScreenHeight;
}

void NonTrashable::drawPicture(platform::Graphics& g, const platform::PicturePtr& pic, int32_t x,
                               int32_t y) {
    if (pic) {
        g.DrawPicture(*pic, x, y);
    }
}
