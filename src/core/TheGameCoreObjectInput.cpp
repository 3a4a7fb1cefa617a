// The game core's pointer input, hints and keys. Nothing yet: the plant
// screen takes no input so far.
#include "core/TheGameCoreObject.h"
