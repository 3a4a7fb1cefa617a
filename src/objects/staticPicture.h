#pragma once

#include "objects/NonTrashable.h"
#include "platform/graphics/Picture.h"

// A picture drawn where its maker puts it, unless hidden: the tutorial's
// panel and arrow. Its maker sets backgroundImage, Left, Top and isHidden.
class staticPicture : public NonTrashable {
protected:
    void handleDrawforeground(platform::Graphics& g) override;
};

// pic turned by angleDegrees (positive: clockwise), its mask turned with it:
// the corners the turn uncovers are transparent. The turned mask is drawn at
// (0, 0), which fits the square arrow pictures this is made for.
platform::PicturePtr TurnedWithMask(const platform::Picture& pic, double angleDegrees);
