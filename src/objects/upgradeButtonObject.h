#pragma once

#include "objects/NonTrashable.h"

// The Upgrade button of an endless day: its picture (backgroundImage) in the
// plant's static background while it is shown. The game core opens the
// upgrade shop when it is clicked; as a drop target it takes nothing.
class upgradeButtonObject : public NonTrashable {
protected:
    void handleCreateBackground(platform::Graphics& g) override;
};
