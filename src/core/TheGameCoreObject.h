#pragma once

#include "screens/GameHandlerClass.h"

// The game core: the plant screen's controller. For now it draws nothing.
class TheGameCoreObject : public GameHandlerClass {
public:
    void Constructor(ScreenHost* window) override;
};
