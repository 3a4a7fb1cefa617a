#include "core/TheGameCoreObject.h"

void TheGameCoreObject::Constructor(ScreenHost* window) {
    GameHandlerClass::Constructor(window);
}
