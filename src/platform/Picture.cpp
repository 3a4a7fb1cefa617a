/*
 * Pictures of at least 1×1 pixels: a colour plane of one uint32_t per pixel that starts as
 * 0xFFFFFF, and a mask plane of one byte per pixel that exists only once something asks for it.
 * Every pixel write goes through NoteDrawn, so a damage list, once TrackDamage has set one up, can
 * learn which areas changed. A process-wide byte limit on the colour plane makes oversized
 * pictures throw bad_alloc, which TryNewPicture turns into nullptr. CopyPixels copies only the
 * damaged rectangles, in bands of rows, and reports them drawn on the target.
 */
#include "platform/Picture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <utility>
#include <stdexcept>

#include "platform/Graphics.h"

namespace platform {

namespace {
// Process-wide limit in bytes on one picture's colour plane, where 0 means no limit; LimitMemory
// sets it and only pictures made afterwards are checked against it.
size_t gMemoryLimit = 0;

// The pixel count of a picture, refused when it is beyond the limit.
size_t PixelsFor(int width, int height) {
    // Sizes below 1 count as 1, the same clamp as the constructor, so 0×5 gives 5 pixels.
    const size_t pixels = size_t(std::max(width, 1)) * size_t(std::max(height, 1));
    // Only the colour plane counts, at 4 bytes a pixel: with a limit of 400, 10×10 needs exactly
    // 400 and passes, while 11×10 needs 440 and throws before any memory is taken.
    if (gMemoryLimit != 0 && pixels * sizeof(uint32_t) > gMemoryLimit) {
        throw std::bad_alloc();
    }
    return pixels;
}
}  // namespace

// colour_ is sized through PixelsFor, so a picture over the limit throws here, before anything is
// allocated.
Picture::Picture(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      colour_(PixelsFor(width, height), 0xFFFFFFu) {}

void Picture::LimitMemory(size_t colourBytes) {
    gMemoryLimit = colourBytes;
}

void Picture::EnsureMask() {
    // Made on first need as one zero byte per pixel; an existing mask is left untouched.
    if (mask_.empty()) {
        mask_.assign(size_t(width_) * size_t(height_), 0);
    }
}

void Picture::RemoveMask() {
    // Swapping with an empty vector gives the storage back, which clear() would keep; since the
    // mask is gone, the whole picture counts as drawn.
    std::vector<uint8_t>().swap(mask_);
    NoteDrawnWhole();
}

void Picture::TrackDamage(const void* keeper) {
    // An existing list is cleared and reused, otherwise one is made sized to the picture; the
    // keeper pointer is only stored here.
    if (damage_) {
        damage_->Clear();
    } else {
        damage_ = std::make_unique<DamageList>(width_, height_);
    }
    damageKeeper_ = keeper;
}

uint32_t Picture::Pixel(int x, int y) const {
    // Reads outside the picture give 0 rather than failing.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    return colour_[size_t(y) * size_t(width_) + size_t(x)];
}

void Picture::SetPixel(int x, int y, uint32_t colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    colour_[size_t(y) * size_t(width_) + size_t(x)] = colour;
    NoteDrawn(x, y, x + 1, y + 1);
}

uint8_t Picture::MaskValue(int x, int y) const {
    // Without a mask every position reads 0, the same as a freshly made mask.
    if (mask_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    return mask_[size_t(y) * size_t(width_) + size_t(x)];
}

void Picture::SetMaskValue(int x, int y, uint8_t value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    // Out-of-bounds writes return before this point, so they never create a mask.
    EnsureMask();
    mask_[size_t(y) * size_t(width_) + size_t(x)] = value;
    NoteDrawn(x, y, x + 1, y + 1);
}

Graphics Picture::GetGraphics() {
    return Graphics(*this, Graphics::Plane::Colour);
}

Graphics Picture::MaskGraphics() {
    // The mask must exist before a Graphics for that plane is handed out.
    EnsureMask();
    return Graphics(*this, Graphics::Plane::Mask);
}

PicturePtr NewPicture(int width, int height) {
    return std::make_shared<Picture>(width, height);
}

PicturePtr TryNewPicture(int width, int height) {
    // bad_alloc covers both the memory limit and a real allocation failure, and length_error
    // covers a vector too large; either gives nullptr, while any other exception passes through.
    try {
        return NewPicture(width, height);
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {
        return nullptr;
    }
}

void CopyPixels(const Picture& from, Picture& to, const DamageList& where) {
    // Only the area both pictures share is copied; whatever lies beyond it in either picture is
    // left alone.
    const int width = std::min(from.Width(), to.Width());
    const int height = std::min(from.Height(), to.Height());
    const auto copyRun = [&](int y, int x0, int x1) {
        std::memcpy(to.Pixels() + size_t(y) * size_t(to.Width()) + size_t(x0),
                    from.Pixels() + size_t(y) * size_t(from.Width()) + size_t(x0),
                    size_t(x1 - x0) * sizeof(uint32_t));
    };
    if (where.Whole()) {
        for (int y = 0; y < height; ++y) {
            copyRun(y, 0, width);
        }
        to.NoteDrawn(0, 0, width, height);
        return;
    }
    // The rectangles from left to right, and the rows where one starts or
    // ends: between two such rows every row crosses the same rectangles, so
    // a band of rows copies the same runs.
    constexpr size_t kMost = DamageList::kCapacity;
    // These arrays hold kCapacity entries, so the list must not hold more rectangles; sorting by
    // left edge lets the band loop merge runs in a single pass.
    std::array<DamageList::Rect, kMost> rects;
    const size_t count = where.Count();
    std::copy(where.begin(), where.end(), rects.begin());
    std::sort(rects.begin(), rects.begin() + count,
              [](const DamageList::Rect& a, const DamageList::Rect& b) { return a.x0 < b.x0; });
    std::array<int, 2 * kMost> edges;
    for (size_t i = 0; i < count; ++i) {
        to.NoteDrawn(rects[i].x0, rects[i].y0, rects[i].x1, rects[i].y1);
        // Edges are cut to the shared height, so after sorting and unique no band reaches past the
        // last shared row.
        edges[2 * i] = std::min(rects[i].y0, height);
        edges[2 * i + 1] = std::min(rects[i].y1, height);
    }
    std::sort(edges.begin(), edges.begin() + 2 * count);
    const size_t edgeCount = size_t(std::unique(edges.begin(), edges.begin() + 2 * count) -
                                    edges.begin());
    std::array<std::pair<int, int>, kMost> runs;
    // Example: A spans x 0–10, y 0–4 and B spans x 5–20, y 2–6, giving edges 0,2,4,6; band 0–2
    // copies 0–10, band 2–4 merges A and B into 0–20, and band 4–6 copies 5–20.
    for (size_t e = 0; e + 1 < edgeCount; ++e) {
        const int top = edges[e];
        const int bottom = edges[e + 1];
        // The runs of this band: the crossing rectangles joined where they
        // overlap or touch.
        size_t runCount = 0;
        for (size_t i = 0; i < count; ++i) {
            const DamageList::Rect& r = rects[i];
            // Band edges include every y0 and y1, so a rectangle covering the band's top row
            // covers all of its rows.
            if (top < r.y0 || top >= r.y1) {
                continue;
            }
            const int x1 = std::min(r.x1, width);
            // Because the rectangles come by x0, one starting at or before the last run's end
            // overlaps or touches it and extends it.
            if (runCount > 0 && r.x0 <= runs[runCount - 1].second) {
                runs[runCount - 1].second = std::max(runs[runCount - 1].second, x1);
            } else {
                runs[runCount++] = {r.x0, x1};
            }
        }
        for (int y = top; y < bottom; ++y) {
            for (size_t k = 0; k < runCount; ++k) {
                // A run whose left edge lies at or past the shared width ends up empty or reversed
                // after clamping, and is skipped.
                if (runs[k].second > runs[k].first) {
                    copyRun(y, runs[k].first, runs[k].second);
                }
            }
        }
    }
}

uint8_t GreyOf(uint32_t colour) {
    // Weights in thousandths plus 500 for rounding: pure red 255 gives (76245 + 500) / 1000 = 76,
    // and white gives 255.
    return uint8_t((299u * uint32_t(RedOf(colour)) + 587u * uint32_t(GreenOf(colour)) +
                    114u * uint32_t(BlueOf(colour)) + 500u) /
                   1000u);
}

}  // namespace platform
