#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace platform {

// Where a picture was drawn since someone last looked: a few rectangles, or
// the whole picture. It never allocates: when its rectangles run out, the new
// one joins the rectangle it grows least, so the list only ever says more
// than was drawn, never less.
class DamageList {
public:
    // [x0, x1) x [y0, y1), inside the picture.
    struct Rect {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;

        int64_t Area() const { return int64_t(x1 - x0) * int64_t(y1 - y0); }
    };
    static constexpr size_t kCapacity = 48;

    DamageList() = default;
    DamageList(int width, int height) : width_(width), height_(height) {}

    // Notes a rectangle; the parts outside the picture are dropped.
    void Add(int x0, int y0, int x1, int y1);
    // Notes every rectangle of another list (of a picture of the same size).
    void AddAll(const DamageList& other);
    // Notes the whole picture.
    void AddWhole() { whole_ = true; }
    void Clear() {
        count_ = 0;
        whole_ = false;
    }

    bool Whole() const { return whole_; }
    bool Empty() const { return !whole_ && count_ == 0; }
    size_t Count() const { return count_; }
    const Rect* begin() const { return rects_.data(); }
    const Rect* end() const { return rects_.data() + count_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::array<Rect, kCapacity> rects_{};
    size_t count_ = 0;
    bool whole_ = false;
};

// The rows a damage list covers, cut into bands in which every row crosses
// the same rectangles, top to bottom, each with the column ranges it covers
// (the rectangles joined where they overlap or touch, left to right): so
// that a band's rows can be worked on as runs, each pixel once. A whole list
// is one band of whole rows. Nothing is allocated.
class DamageBands {
public:
    using Run = std::pair<int, int>;  // columns [first, second)

    // The bands of `list` inside a picture of width x height.
    DamageBands(const DamageList& list, int width, int height);

    // Goes to the next band; false after the last.
    bool Next();
    // The current band's rows [Top(), Bottom()) and runs.
    int Top() const { return top_; }
    int Bottom() const { return bottom_; }
    const Run* begin() const { return runs_.data(); }
    const Run* end() const { return runs_.data() + runCount_; }

private:
    static constexpr size_t kMost = DamageList::kCapacity;
    static_assert(kMost <= 64, "a rectangle is a bit of a 64-bit set");
    int width_;
    // The list's rectangles, left edges in order.
    std::array<DamageList::Rect, kMost> rects_;
    size_t count_ = 0;
    // The rows where a rectangle starts or ends, in order, each with the
    // set of rectangles (bit i: rects_[i]) starting and ending there.
    std::array<int, 2 * kMost> edges_;
    std::array<uint64_t, 2 * kMost> starts_;
    std::array<uint64_t, 2 * kMost> ends_;
    size_t edgeCount_ = 0;
    size_t edge_ = 0;
    // The rectangles the current band crosses.
    uint64_t crossing_ = 0;
    bool whole_;
    std::array<Run, kMost> runs_;
    size_t runCount_ = 0;
    int top_ = 0;
    int bottom_ = 0;
};

}  // namespace platform
