#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tutorial/TutorialObject.h"

// A tutorial that keeps the events it is told and moves no stage: for tests
// of the senders, which need no panel, arrow or plant script.
struct RecordingTutorial : TutorialObject {
    std::vector<int32_t> receivedEvents;
    void nextStage(int32_t event) override { receivedEvents.push_back(event); }
};

// The recording tutorial a test put into the game core.
inline RecordingTutorial& Recorded(const std::shared_ptr<TutorialObject>& tutorial) {
    return static_cast<RecordingTutorial&>(*tutorial);
}
