#pragma once

#include "objects/NonTrashable.h"

// A picture drawn where its maker puts it, unless hidden: the tutorial's
// panel and arrow. Its maker sets backgroundImage, Left, Top and isHidden.
class staticPicture : public NonTrashable {
protected:
    void handleDrawforeground(platform::Graphics& g) override;
};
