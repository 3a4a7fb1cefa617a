// The game core's frame update and drawing layers. Nothing yet: the plant
// screen draws nothing so far.
#include "core/TheGameCoreObject.h"
