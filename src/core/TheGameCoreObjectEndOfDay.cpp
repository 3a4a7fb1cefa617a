// The end of a day and the game core's answers to the dialogs it opens.
// Nothing yet.
#include "core/TheGameCoreObject.h"
