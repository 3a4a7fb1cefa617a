// The game core's score, multipliers, goals and eco-points. Nothing yet.
#include "core/TheGameCoreObject.h"
