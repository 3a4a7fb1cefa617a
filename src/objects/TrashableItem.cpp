/*
 * Draws the item's picture at its corner when it has one, then its hover ring on top.
 */
#include "objects/TrashableItem.h"

void TrashableItem::handleDrawforeground(platform::Graphics& g) {
    if (Image) {
        g.DrawPicture(*Image, Left, Top);
    }
    drawHoverRing(g);
}
