#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/graphics/BlendRows.h"
#include "platform/graphics/DamageList.h"
#include "platform/graphics/Picture.h"

namespace platform {

// The frame a window shows, kept to tell what a new frame changes: a window
// puts only that on the screen. A new frame is compared with the kept one
// where it may differ, the differences are copied over (and, where the
// window asks, into a copy of the kept frame of its own, its screen), and
// where they lie is noted as bands of rows (with at most kJoinedRows
// unchanged rows inside a band), each as wide as its changes reach (to the
// next eight pixels); the last band takes in whatever comes after
// kMostBands.
//
// Where a frame may differ is the whole frame, or the list of changes its
// producer hands over with it (Picture::ChangesSinceShown) when the kept
// frame is surely the one that list counts from: the same list of the same
// picture took the frame before, and nothing since made the kept frame
// doubtful (Forget).
class ShownFrame {
public:
    // [x, x + w) x [y, y + h).
    struct Band {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
    };
    static constexpr int kMostBands = 16;
    static constexpr int kJoinedRows = 8;

    // The columns [first, last] of a row that a frame changed; first < 0
    // when it changed none.
    struct RowChange {
        int first = -1;
        int last = -1;
    };
    // Takes one row of a frame over the runs a band has: `in` to `kept`, and
    // to `shown` when given.
    using TakeRowFunction = RowChange (*)(const uint32_t* in, uint32_t* kept, uint32_t* shown,
                                          const DamageBands::Run* run, const DamageBands::Run* end);

    // Compares in the fastest form this processor has (see BlendForm).
    ShownFrame(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Takes a frame of the kept frame's size whole, without comparing: no
    // bands. `changes`, when given, is cleared and counts from here. The
    // kept frame is a copy of its own afterwards.
    void Replace(const Picture& frame, DamageList* changes);
    // Takes a frame of the kept frame's size, comparing it where it may
    // differ (see above) and noting the bands. `changes`, when given, is
    // cleared and counts from here. `mirror`, when given, holds the kept
    // frame too (rows `mirrorStride` pixels apart) and gets the same
    // changes.
    void Take(const Picture& frame, DamageList* changes, uint32_t* mirror = nullptr,
              size_t mirrorStride = 0);
    // The next frame is compared whole, whatever list it brings.
    void Forget() { list_ = nullptr; }

    // The kept frame is the one in the caller's memory from here on (a
    // window's surface that shows it one to one, rows `stride` pixels
    // apart), which holds it already: the copy of its own goes. Take then
    // compares with that memory and writes what changed there (no mirror).
    void KeepIn(uint32_t* pixels, size_t stride);
    // The kept frame in a copy of its own again, taken from the caller's
    // memory when `copy` (which must still hold it), else left as it is for
    // Replace to fill.
    void KeepOwn(bool copy);
    bool KeptOutside() const { return outside_ != nullptr; }
    const uint32_t* Outside() const { return outside_; }
    // Compares in the given form from now on (the plain one when this
    // processor does not have it): every form finds the same bands and
    // writes the same pixels.
    void CompareAs(BlendForm form);

    // The bands the last Take found changed.
    int BandCount() const { return bandCount_; }
    const Band* Bands() const { return bands_.data(); }
    // Pixels the last Take compared (for the benchmarks).
    int64_t Compared() const { return compared_; }

    // The copy of its own (not while the kept frame is outside).
    const Picture& Frame() const { return *kept_; }
    const uint32_t* Pixels() const { return kept_->Pixels(); }
    // Writable, for a window's surface over the kept pixels.
    uint32_t* Pixels() { return kept_->Pixels(); }

private:
    // Notes the list a frame was taken with, and clears it.
    void Remember(const Picture& frame, DamageList* changes);
    // Adds the changed pixels [x0, x1) of row y to the bands.
    void NoteChange(int x0, int x1, int y);

    int width_;
    int height_;
    // The kept frame's own copy; null while it is kept outside.
    std::unique_ptr<Picture> kept_;
    uint32_t* outside_ = nullptr;
    size_t outsideStride_ = 0;
    // The picture and list the kept frame was taken from, only compared.
    const Picture* frame_ = nullptr;
    const DamageList* list_ = nullptr;
    std::array<Band, kMostBands> bands_{};
    int bandCount_ = 0;
    int64_t compared_ = 0;
    TakeRowFunction takeRow_;
};

}  // namespace platform
