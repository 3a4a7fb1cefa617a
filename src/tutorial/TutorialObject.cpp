#include "tutorial/TutorialObject.h"

void TutorialObject::run() {
    running = true;
}

void TutorialObject::kill() {
    running = false;
}

void TutorialObject::nextStage(int32_t event) {
    receivedEvents.push_back(event);
}
