#pragma once

#include <array>
#include <cstddef>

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

}  // namespace platform
