/*
 * Each frame a lot adds only its hover ring over what its holder has already drawn.
 */
#include "objects/ProcessedTrashObject.h"

void ProcessedTrashObject::handleDrawforeground(platform::Graphics& g) {
    drawHoverRing(g);
}
