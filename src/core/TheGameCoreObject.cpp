#include "core/TheGameCoreObject.h"

void TheGameCoreObject::Constructor(TheMainWindow* window) {
    GameHandlerClass::Constructor(window);
}
