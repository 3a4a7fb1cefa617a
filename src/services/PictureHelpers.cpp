/*
 * Picture utilities. Clone makes deep copies. convertMaskto1Bit draws a masked picture into a new
 * one, has RemoveEdges whiten its light border pixels, then makes white its transparent colour.
 * drawObjectRing outlines an ItemRect without changing the context's colour or pen.
 */
#include "services/PictureHelpers.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace SharedGameFunctions {

platform::PicturePtr Clone(const platform::PicturePtr& pic) {
    return pic ? Clone(*pic) : nullptr;
}

platform::PicturePtr Clone(const platform::Picture& pic) {
    auto copy = platform::NewPicture(pic.Width(), pic.Height());
    // Colour pixels are 32-bit values, so that copy moves count * 4 bytes; the mask copy moves
    // count bytes, one per pixel.
    const size_t count = size_t(pic.Width()) * size_t(pic.Height());
    std::memcpy(copy->Pixels(), pic.Pixels(), count * sizeof(uint32_t));
    if (pic.HasMask()) {
        copy->EnsureMask();
        std::memcpy(copy->MaskPixels(), pic.MaskPixels(), count);
    }
    copy->Transparent = pic.Transparent;
    return copy;
}

platform::PicturePtr convertMaskto1Bit(const platform::Picture& pic) {
    auto result = platform::NewPicture(pic.Width(), pic.Height());
    {
        // The graphics context lives only in this block, so it is closed before RemoveEdges reads
        // and changes the pixels.
        platform::Graphics g = result->GetGraphics();
        g.DrawPicture(pic, 0, 0);
    }
    RemoveEdges(*result, 0.2);
    result->Transparent = 1;
    return result;
}

void RemoveEdges(platform::Picture& pic, double threshold) {
    constexpr uint32_t kWhite = 0xFFFFFF;
    const int w = pic.Width();
    const int h = pic.Height();
    const uint32_t* px = pic.Pixels();
    const auto white = [&](int x, int y) {
        // Only the low 24 colour bits count; the top byte is ignored in both this test and the
        // scan below.
        return x >= 0 && y >= 0 && x < w && y < h && (px[size_t(y) * w + x] & kWhite) == kWhite;
    };
    // Mark everything against the picture as it was, then paint.
    std::vector<rectInteger> marked;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = px[size_t(y) * w + x] & kWhite;
            if (c == kWhite) {
                continue;
            }
            // Only the four side neighbours count, never the diagonal ones.
            if (!(white(x - 1, y) || white(x + 1, y) || white(x, y - 1) || white(x, y + 1))) {
                continue;
            }
            const int largest =
                std::max({platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)});
            // Example with threshold 0.2: a pixel whose brightest channel is 60 gives 60 / 255 ≈
            // 0.235 and is whitened; a pixel whose brightest is 40 gives ≈ 0.157 and stays.
            if (largest / 255.0 >= threshold) {
                // The rectInteger serves as a point: left is x, top is y, and its size is unused.
                marked.emplace_back(x, y, 0, 0);
            }
        }
    }
    platform::Graphics g = pic.GetGraphics();
    for (const rectInteger& r : marked) {
        g.SetPixel(r.left, r.top, kWhite);
    }
}

void drawObjectRing(platform::Graphics& g, const ItemRect* item, uint32_t colour, int32_t pen) {
    if (item == nullptr) {
        return;
    }
    // Only ForeColor and PenWidth are saved; PenHeight is set back to the saved PenWidth.
    const uint32_t savedColour = g.ForeColor;
    const int savedPen = g.PenWidth;
    g.ForeColor = colour;
    g.PenWidth = pen;
    g.PenHeight = pen;
    g.DrawRect(item->Left, item->Top, item->Width, item->Height);
    g.ForeColor = savedColour;
    g.PenWidth = savedPen;
    g.PenHeight = savedPen;
}

}  // namespace SharedGameFunctions
