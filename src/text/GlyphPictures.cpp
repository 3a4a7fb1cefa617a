#include "text/GlyphPictures.h"

#include <cstring>

using platform::Picture;
using platform::PicturePtr;

namespace GlyphPictures {

PicturePtr Transparent(int w, int h) {
    PicturePtr pic = platform::NewPicture(w, h);
    pic->EnsureMask();
    std::memset(pic->MaskPixels(), kTransparent, size_t(pic->Width()) * size_t(pic->Height()));
    return pic;
}

void CopyRect(const Picture& src, int sx, int sy, int w, int h, Picture& dst, int64_t dx,
              int64_t dy) {
    dst.EnsureMask();
    uint8_t* dmask = dst.MaskPixels();
    const uint8_t* smask = src.MaskPixels();
    for (int row = 0; row < h; ++row) {
        const int64_t ty = dy + row;
        const int y = sy + row;
        if (ty < 0 || ty >= dst.Height() || y < 0 || y >= src.Height()) continue;
        for (int col = 0; col < w; ++col) {
            const int64_t tx = dx + col;
            const int x = sx + col;
            if (tx < 0 || tx >= dst.Width() || x < 0 || x >= src.Width()) continue;
            const size_t from = size_t(y) * size_t(src.Width()) + size_t(x);
            const size_t to = size_t(ty) * size_t(dst.Width()) + size_t(tx);
            dst.Pixels()[to] = src.Pixels()[from] & 0xFFFFFFu;
            dmask[to] = smask ? smask[from] : kOpaque;
        }
    }
}

}  // namespace GlyphPictures
