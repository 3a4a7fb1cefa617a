#include "tutorial/TutorialObject.h"

void TutorialObject::run() {}

void TutorialObject::kill() {}

void TutorialObject::nextStage(int32_t event) {
    receivedEvents.push_back(event);
}
