#pragma once

#include <cstdint>
#include <memory>

#include "dialogs/widgets/DialogObject.h"
#include "platform/graphics/Picture.h"

// A picture in a dialog (a frame, a form, a story page), drawn at its own
// size into the static layer and the cache, never into the frame. It is
// never Enabled, so clicks go through it to whatever lies below.
class DialogPicture : public DialogObject {
public:
    // The picture shown; null draws nothing.
    platform::PicturePtr backgroundImage;
    // Setting Image also takes the new picture's size.
    bool AutoResize = false;

    const platform::PicturePtr& Image() const { return backgroundImage; }
    // Replaces the picture and redraws the widget's rectangle of the cache.
    void Image(platform::PicturePtr pic);

    // The rectangle is for the redraw of Image; the picture always draws
    // whole, at its own size.
    DialogPicture(platform::PicturePtr pic, int32_t left, int32_t top, int32_t width,
                  int32_t height);

protected:
    void handleCreateBackground(platform::Graphics* g) override;
    void handleDrawbackground(platform::Graphics* g) override;
};

using DialogPicturePtr = std::shared_ptr<DialogPicture>;
