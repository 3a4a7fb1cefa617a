#include "objects/staticPicture.h"

void staticPicture::handleDrawforeground(platform::Graphics& g) {
    if (!isHidden) {
        drawPicture(g, backgroundImage, Left, Top);
    }
}
