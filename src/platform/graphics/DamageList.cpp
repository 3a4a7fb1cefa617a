#include "platform/graphics/DamageList.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {
DamageList::Rect joined(const DamageList::Rect& a, const DamageList::Rect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// How a noted rectangle and a new one stand: whether the noted one holds the
// new one, and whether the new one holds it. Made once for the new one, so
// that each noted one costs a few instructions and no branch.
class Holding {
public:
#if defined(__SSE2__)
    explicit Holding(const DamageList::Rect& r) : key_(_mm_xor_si128(load(r), flip())) {}
#else
    explicit Holding(const DamageList::Rect& r) : r_(r) {}
#endif

    // Bit 0: `noted` holds the new rectangle; bit 1: the new one holds `noted`.
    int Of(const DamageList::Rect& noted) const {
#if defined(__SSE2__)
        // With the left and top edges' bits inverted, a rectangle holds
        // another where each of its four numbers is at least the other's.
        const __m128i other = _mm_xor_si128(load(noted), flip());
        const int beyond = _mm_movemask_epi8(
            _mm_packs_epi32(_mm_cmpgt_epi32(key_, other), _mm_cmpgt_epi32(other, key_)));
        return int((beyond & 0xFF) == 0) | int((beyond & 0xFF00) == 0) << 1;
#else
        const DamageList::Rect& o = noted;
        return int(o.x0 <= r_.x0 && o.y0 <= r_.y0 && o.x1 >= r_.x1 && o.y1 >= r_.y1) |
               int(r_.x0 <= o.x0 && r_.y0 <= o.y0 && r_.x1 >= o.x1 && r_.y1 >= o.y1) << 1;
#endif
    }

private:
#if defined(__SSE2__)
    static __m128i load(const DamageList::Rect& r) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(&r));
    }
    static __m128i flip() {
        return _mm_set_epi32(0, 0, -1, -1);
    }
    __m128i key_;
#else
    DamageList::Rect r_;
#endif
};
}  // namespace

void DamageList::Add(int x0, int y0, int x1, int y1) {
    if (whole_) {
        return;
    }
    Rect r{std::max(x0, 0), std::max(y0, 0), std::min(x1, width_), std::min(y1, height_)};
    if (r.x0 >= r.x1 || r.y0 >= r.y1) {
        return;
    }
    if (r.x0 == 0 && r.y0 == 0 && r.x1 == width_ && r.y1 == height_) {
        whole_ = true;
        return;
    }
    // Nothing new where a noted rectangle holds it already; noted ones that
    // the new one holds make room.
    const Holding holding(r);
    for (size_t i = 0; i < count_;) {
        const int how = holding.Of(rects_[i]);
        if (how == 0) {
            ++i;
        } else if (how & 1) {
            return;
        } else {
            rects_[i] = rects_[--count_];
        }
    }
    if (count_ < kCapacity) {
        rects_[count_++] = r;
        return;
    }
    // Full: the new rectangle joins the one it grows least.
    size_t best = 0;
    int64_t bestGrowth = INT64_MAX;
    for (size_t i = 0; i < count_; ++i) {
        const int64_t growth = joined(rects_[i], r).Area() - rects_[i].Area();
        if (growth < bestGrowth) {
            bestGrowth = growth;
            best = i;
        }
    }
    const Rect merged = joined(rects_[best], r);
    rects_[best] = rects_[--count_];
    Add(merged.x0, merged.y0, merged.x1, merged.y1);
}

void DamageList::AddAll(const DamageList& other) {
    if (other.whole_) {
        whole_ = true;
        return;
    }
    for (const Rect& r : other) {
        Add(r.x0, r.y0, r.x1, r.y1);
    }
}

DamageBands::DamageBands(const DamageList& list, int width, int height)
    : width_(width), whole_(list.Whole()) {
    if (whole_) {
        edges_[0] = 0;
        edges_[1] = height;
        edgeCount_ = height > 0 ? 2 : 0;
        return;
    }
    count_ = list.Count();
    std::copy(list.begin(), list.end(), rects_.begin());
    std::sort(rects_.begin(), rects_.begin() + count_,
              [](const DamageList::Rect& a, const DamageList::Rect& b) { return a.x0 < b.x0; });
    // Each rectangle's first row and the row after its last, with the
    // rectangle and which of the two it is, in order of the rows.
    std::array<int64_t, 2 * kMost> marks;
    for (size_t i = 0; i < count_; ++i) {
        marks[2 * i] = int64_t(std::min(rects_[i].y0, height)) << 8 | int64_t(i);
        marks[2 * i + 1] = int64_t(std::min(rects_[i].y1, height)) << 8 | 0x80 | int64_t(i);
    }
    std::sort(marks.begin(), marks.begin() + 2 * count_);
    for (size_t m = 0; m < 2 * count_; ++m) {
        const int y = int(marks[m] >> 8);
        if (edgeCount_ == 0 || edges_[edgeCount_ - 1] != y) {
            edges_[edgeCount_] = y;
            starts_[edgeCount_] = 0;
            ends_[edgeCount_] = 0;
            ++edgeCount_;
        }
        const uint64_t bit = uint64_t(1) << (marks[m] & 0x3F);
        (marks[m] & 0x80 ? ends_ : starts_)[edgeCount_ - 1] |= bit;
    }
}

bool DamageBands::Next() {
    while (edge_ + 1 < edgeCount_) {
        if (!whole_) {
            crossing_ = (crossing_ & ~ends_[edge_]) | starts_[edge_];
        }
        top_ = edges_[edge_];
        bottom_ = edges_[++edge_];
        runCount_ = 0;
        if (whole_) {
            if (width_ > 0) {
                runs_[runCount_++] = {0, width_};
            }
        } else {
            // The rectangles the band's rows cross, left to right.
            for (uint64_t left = crossing_; left != 0; left &= left - 1) {
                const DamageList::Rect& r = rects_[size_t(std::countr_zero(left))];
                const int x1 = std::min(r.x1, width_);
                if (runCount_ > 0 && r.x0 <= runs_[runCount_ - 1].second) {
                    runs_[runCount_ - 1].second = std::max(runs_[runCount_ - 1].second, x1);
                } else if (r.x0 < x1) {
                    runs_[runCount_++] = {r.x0, x1};
                }
            }
        }
        // Rows that no rectangle crosses are no band.
        if (runCount_ > 0) {
            return true;
        }
    }
    return false;
}

}  // namespace platform
