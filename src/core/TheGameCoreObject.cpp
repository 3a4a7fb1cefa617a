// The game core's set-up and content.
#include "core/TheGameCoreObject.h"

void TheGameCoreObject::Constructor(ScreenHost* window) {
    GameHandlerClass::Constructor(window);
}
