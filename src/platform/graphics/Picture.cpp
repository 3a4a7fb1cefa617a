/*
 * Keeps a picture's colour plane and optional mask plane, with per-pixel access, resizing, damage
 * notes and copying between pictures. Every write path calls changing() first, which advances the
 * stamp and interrupts a frame recording that depends on this picture; reads call reading().
 * Writes that land inside the picture are passed to NoteDrawn, which adds them to whichever of the
 * damage and unshown lists exist. Allocation sizes pass through PixelsFor, so a limit set by
 * LimitMemory makes construction and Resize throw std::bad_alloc, which TryNewPicture turns into
 * nullptr.
 */
#include "platform/graphics/Picture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/graphics/FrameRecorder.h"
#include "platform/graphics/Graphics.h"

namespace platform {

namespace {
// Colour-plane byte limit shared by every picture; 0 means no limit.
size_t gMemoryLimit = 0;

// The pixel count of a picture, refused when it is beyond the limit.
size_t PixelsFor(int width, int height) {
    // Sizes below 1 count as 1, so (0, 5) gives 5 pixels, matching the clamped width_ and height_.
    const size_t pixels = size_t(std::max(width, 1)) * size_t(std::max(height, 1));
    if (gMemoryLimit != 0 && pixels * sizeof(uint32_t) > gMemoryLimit) {
        throw std::bad_alloc();
    }
    return pixels;
}
}  // namespace

Picture::Picture(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      colour_(PixelsFor(width, height), 0xFFFFFFu) {}

Picture::~Picture() {
    // A nonzero round equal to watchedIn_ means the running recording depends on this picture, so
    // destroying it interrupts that recording.
    if (watchedIn_ == watchRound_ && watchRound_ != 0) {
        stopRecording();
    }
}

void Picture::stopRecording() {
    if (recorder_) {
        recorder_->Interrupt();
    }
}

void Picture::LimitMemory(size_t colourBytes) {
    gMemoryLimit = colourBytes;
}

void Picture::EnsureMask() {
    if (mask_.empty()) {
        changing();
        mask_.assign(size_t(width_) * size_t(height_), 0);
    }
}

void Picture::RemoveMask() {
    changing();
    // Swapping with an empty vector releases the mask memory, which clear() would keep.
    std::vector<uint8_t>().swap(mask_);
    NoteDrawnWhole();
}

void Picture::TrackDamage(const void* keeper) {
    if (damage_) {
        damage_->Clear();
    } else {
        // Later calls reuse the existing list and drop its earlier notes.
        damage_ = std::make_unique<DamageList>(width_, height_);
    }
    damageKeeper_ = keeper;
}

void Picture::TrackChangesSinceShown() {
    if (!unshown_) {
        unshown_ = std::make_unique<DamageList>(width_, height_);
        // The list starts as the whole picture, so the first present shows all of it.
        unshown_->AddWhole();
    }
}

void Picture::Resize(int width, int height) {
    changing();
    // A refused size throws here, before width_, height_ or the planes change.
    const size_t pixels = PixelsFor(width, height);
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    colour_.assign(pixels, 0xFFFFFFu);
    // clear() keeps the mask's capacity for a later EnsureMask at a size it had before.
    mask_.clear();
    for (std::unique_ptr<DamageList>* list : {&damage_, &unshown_}) {
        if (*list) {
            **list = DamageList(width_, height_);
            (*list)->AddWhole();
        }
    }
}

uint32_t Picture::Pixel(int x, int y) const {
    reading();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    return colour_[size_t(y) * size_t(width_) + size_t(x)];
}

void Picture::SetPixel(int x, int y, uint32_t colour) {
    // changing() runs before the bounds check, so even a write outside advances the stamp.
    changing();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    colour_[size_t(y) * size_t(width_) + size_t(x)] = colour;
    NoteDrawn(x, y, x + 1, y + 1);
}

uint8_t Picture::MaskValue(int x, int y) const {
    reading();
    if (mask_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    return mask_[size_t(y) * size_t(width_) + size_t(x)];
}

void Picture::SetMaskValue(int x, int y, uint8_t value) {
    changing();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    // The mask is made only after the bounds check, so a write outside never creates one.
    EnsureMask();
    mask_[size_t(y) * size_t(width_) + size_t(x)] = value;
    NoteDrawn(x, y, x + 1, y + 1);
}

Graphics Picture::GetGraphics() {
    return Graphics(*this, Graphics::Plane::Colour);
}

Graphics Picture::MaskGraphics() {
    EnsureMask();
    return Graphics(*this, Graphics::Plane::Mask);
}

PicturePtr NewPicture(int width, int height) {
    return std::make_shared<Picture>(width, height);
}

PicturePtr TryNewPicture(int width, int height) {
    try {
        return NewPicture(width, height);
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {
        return nullptr;
    }
}

void CopyPixels(const Picture& from, Picture& to, const DamageList& where) {
    // DamageBands gets the smaller of the two sizes, so every copied run lies inside both
    // pictures.
    const int width = std::min(from.Width(), to.Width());
    const int height = std::min(from.Height(), to.Height());
    const auto copyRun = [&](int y, int x0, int x1) {
        std::memcpy(to.Pixels() + size_t(y) * size_t(to.Width()) + size_t(x0),
                    from.Pixels() + size_t(y) * size_t(from.Width()) + size_t(x0),
                    size_t(x1 - x0) * sizeof(uint32_t));
    };
    if (where.Whole()) {
        to.NoteDrawn(0, 0, width, height);
    } else {
        for (const DamageList::Rect& r : where) {
            to.NoteDrawn(r.x0, r.y0, r.x1, r.y1);
        }
    }
    DamageBands bands(where, width, height);
    // Each band gives disjoint runs that hold for every row from Top to Bottom, so overlapping
    // rectangles copy each pixel once.
    while (bands.Next()) {
        for (int y = bands.Top(); y < bands.Bottom(); ++y) {
            for (const DamageBands::Run& run : bands) {
                copyRun(y, run.first, run.second);
            }
        }
    }
}

}  // namespace platform
