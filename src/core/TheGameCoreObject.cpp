// The game core's set-up and content.
#include "core/TheGameCoreObject.h"

#include "core/CurrentGameSettings.h"

void TheGameCoreObject::Constructor(ScreenHost* window) {
    GameHandlerClass::Constructor(window);
    CurrentGame = std::make_shared<CurrentGameSettings>();
}

void TheGameCoreObject::StartGame(const std::shared_ptr<SubLevelObject>& day) {
    dayEndedAtOnce = false;
}

void TheGameCoreObject::StartQuickGame(int32_t locationIndex) {}

platform::PicturePtr TheGameCoreObject::loadGraphic(const std::string& fileName) {
    return nullptr;
}

void TheGameCoreObject::loadGraphics(bool force) {}
