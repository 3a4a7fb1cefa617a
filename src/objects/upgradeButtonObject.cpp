/*
 * Draws the button's picture into the static background unless hidden.
 */
#include "objects/upgradeButtonObject.h"

void upgradeButtonObject::handleCreateBackground(platform::Graphics& g) {
    if (!isHidden) {
        drawPicture(g, backgroundImage, Left, Top);
    }
}
