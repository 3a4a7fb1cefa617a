#include "text/GlyphPictures.h"

#include <cmath>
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

void LayOver(const Picture& glyph, Picture& dst, int64_t dx, int64_t dy) {
    dst.EnsureMask();
    uint8_t* dmask = dst.MaskPixels();
    const uint8_t* smask = glyph.MaskPixels();
    for (int y = 0; y < glyph.Height(); ++y) {
        const int64_t ty = dy + y;
        if (ty < 0 || ty >= dst.Height()) continue;
        for (int x = 0; x < glyph.Width(); ++x) {
            const int64_t tx = dx + x;
            if (tx < 0 || tx >= dst.Width()) continue;
            const size_t from = size_t(y) * size_t(glyph.Width()) + size_t(x);
            const size_t to = size_t(ty) * size_t(dst.Width()) + size_t(tx);
            const uint32_t colour = glyph.Pixels()[from] & 0xFFFFFFu;
            const uint8_t m = smask ? smask[from] : kOpaque;
            if (dmask[to] == kTransparent || m == kOpaque) {
                dst.Pixels()[to] = colour;
                dmask[to] = m;
                continue;
            }
            // Porter-Duff "over", in opacities of 0 to 1.
            const double a = (255 - m) / 255.0;
            const double d = (255 - dmask[to]) / 255.0;
            const double out = a + d * (1 - a);
            const uint32_t under = dst.Pixels()[to];
            const auto channel = [&](int shift) {
                const double top = (colour >> shift) & 255;
                const double bottom = (under >> shift) & 255;
                return uint32_t(std::lround((top * a + bottom * d * (1 - a)) / out)) << shift;
            };
            dst.Pixels()[to] = channel(16) | channel(8) | channel(0);
            dmask[to] = uint8_t(std::lround(255 * (1 - out)));
        }
    }
}

}  // namespace GlyphPictures
