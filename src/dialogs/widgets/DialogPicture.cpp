/*
 * Holds one picture and draws it at Left, Top into the static layer and the cache alike. The
 * constructor sets only Visible, so the picture stays disabled.
 */
#include "dialogs/widgets/DialogPicture.h"

DialogPicture::DialogPicture(platform::PicturePtr pic, int32_t left, int32_t top, int32_t width,
                             int32_t height) {
    Visible = true;
    backgroundImage = std::move(pic);
    Left = left;
    Top = top;
    Width = width;
    Height = height;
}

void DialogPicture::Image(platform::PicturePtr pic) {
    backgroundImage = std::move(pic);
    // Without a picture, or without AutoResize, the rectangle keeps its size.
    if (AutoResize && backgroundImage) {
        Width = backgroundImage->Width();
        Height = backgroundImage->Height();
    }
    updateBackground();
}

void DialogPicture::handleCreateBackground(platform::Graphics* g) {
    // The static layer gets the same picture as the cache.
    handleDrawbackground(g);
}

void DialogPicture::handleDrawbackground(platform::Graphics* g) {
    if (g && backgroundImage) {
        g->DrawPicture(*backgroundImage, Left, Top);
    }
}
