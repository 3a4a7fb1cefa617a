/*
 * Builds and combines glyph pictures whose mask bytes run from 0 (opaque) to 255 (transparent),
 * one byte per pixel beside a colour plane whose top byte is always cleared on the way in.
 * Transparent makes an empty target, and CopyRect copies a rectangle into it as it stands. LayOver
 * composites a glyph onto text that may already hold ink. MainInkColour reads the masks back to
 * find the colour at the heart of the strokes. Every writer clips pixel by pixel against both
 * pictures, so any offset, however far off, is accepted.
 */
#include "text/GlyphPictures.h"

#include <cmath>
#include <cstring>

using platform::Picture;
using platform::PicturePtr;

namespace GlyphPictures {

PicturePtr Transparent(int w, int h) {
    PicturePtr pic = platform::NewPicture(w, h);
    pic->EnsureMask();
    // One mask byte per pixel, so width times height bytes cover the whole mask; the colour plane
    // is not touched.
    std::memset(pic->MaskPixels(), kTransparent, size_t(pic->Width()) * size_t(pic->Height()));
    return pic;
}

void CopyRect(const Picture& src, int sx, int sy, int w, int h, Picture& dst, int64_t dx,
              int64_t dy) {
    // Ensures the target has a mask before it is written, so dmask can be used below.
    dst.EnsureMask();
    uint8_t* dmask = dst.MaskPixels();
    const uint8_t* smask = src.MaskPixels();
    for (int row = 0; row < h; ++row) {
        const int64_t ty = dy + row;
        const int y = sy + row;
        // The target row is a signed 64-bit sum, so an offset far outside the target is rejected
        // here before anything is cast to size_t.
        if (ty < 0 || ty >= dst.Height() || y < 0 || y >= src.Height()) continue;
        for (int col = 0; col < w; ++col) {
            const int64_t tx = dx + col;
            const int x = sx + col;
            if (tx < 0 || tx >= dst.Width() || x < 0 || x >= src.Width()) continue;
            const size_t from = size_t(y) * size_t(src.Width()) + size_t(x);
            const size_t to = size_t(ty) * size_t(dst.Width()) + size_t(tx);
            // The top byte of the colour is cleared; opacity lives only in the mask.
            dst.Pixels()[to] = src.Pixels()[from] & 0xFFFFFFu;
            // A source without a mask counts as fully opaque.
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
            // A transparent target or an opaque glyph pixel is a plain copy. Taking the
            // transparent target here keeps d above 0 below, so out is never 0.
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
                // Dividing by out turns the premultiplied sum back into a colour. A fully
                // transparent glyph pixel (a = 0) leaves bottom × d / d, the old colour.
                return uint32_t(std::lround((top * a + bottom * d * (1 - a)) / out)) << shift;
            };
            dst.Pixels()[to] = channel(16) | channel(8) | channel(0);
            // Back to the mask scale: out = 1 gives 0 (opaque), and a = 0 gives back the old mask
            // byte.
            dmask[to] = uint8_t(std::lround(255 * (1 - out)));
        }
    }
}

std::optional<uint32_t> MainInkColour(const std::vector<const Picture*>& glyphs) {
    // Mask values up to this count as opaque ink.
    constexpr uint8_t kInk = 32;
    double red = 0;
    double green = 0;
    double blue = 0;
    double count = 0;
    std::vector<uint8_t> inside;
    std::vector<uint8_t> eroded;
    for (const Picture* glyph : glyphs) {
        // Glyphs that are missing or have no mask add nothing to the mean.
        if (!glyph || !glyph->MaskPixels()) continue;
        const int w = glyph->Width();
        const int h = glyph->Height();
        const uint8_t* mask = glyph->MaskPixels();
        inside.assign(size_t(w) * size_t(h), 0);
        bool any = false;
        for (size_t i = 0; i < inside.size(); ++i) {
            // Mask values from 0 to kInk (32) count as ink.
            inside[i] = mask[i] <= kInk;
            any = any || inside[i];
        }
        if (!any) continue;
        // Peels the strokes a pixel at a time until the next peel would
        // leave nothing: what is left lies deepest inside.
        for (;;) {
            eroded.assign(inside.size(), 0);
            bool left = false;
            // Border pixels are never tested, so they never survive a peel. A pixel stays only if
            // it and its four edge neighbours are ink.
            for (int y = 1; y + 1 < h; ++y) {
                for (int x = 1; x + 1 < w; ++x) {
                    const size_t i = size_t(y) * size_t(w) + size_t(x);
                    eroded[i] = inside[i] && inside[i - 1] && inside[i + 1] &&
                                inside[i - size_t(w)] && inside[i + size_t(w)];
                    left = left || eroded[i];
                }
            }
            // A stroke 5 pixels wide keeps 3 pixels after one peel and 1 after two; a third peel
            // would leave none, so the centre line is what gets averaged. Ink that only touches
            // the border is averaged whole.
            if (!left) break;
            inside.swap(eroded);
        }
        for (size_t i = 0; i < inside.size(); ++i) {
            if (!inside[i]) continue;
            const uint32_t colour = glyph->Pixels()[i];
            red += platform::RedOf(colour);
            green += platform::GreenOf(colour);
            blue += platform::BlueOf(colour);
            count += 1;
        }
    }
    // Pixels of all glyphs are pooled, so glyphs with larger cores weigh more in the mean.
    if (count == 0) return std::nullopt;
    return platform::RGB(int(std::lround(red / count)), int(std::lround(green / count)),
                         int(std::lround(blue / count)));
}

}  // namespace GlyphPictures
