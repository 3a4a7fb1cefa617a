/*
 * Keeps a bounded list of changed rectangles of a picture and turns it into horizontal bands of
 * row runs. Add clips each rectangle to the picture, drops it when a noted one holds it, removes
 * noted ones it holds, and when all 48 slots are full merges it with the rectangle its union grows
 * least. DamageBands copies a list, sorts its rectangles by left edge and indexes their top and
 * bottom edges, so that each Next call yields one band of rows with the merged x runs its
 * rectangles cover.
 */
#include "platform/DamageList.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {
int64_t area(const DamageList::Rect& r) {
    // Widened to 64 bits before multiplying, so a 50000 by 50000 rectangle gives 2500000000
    // instead of overflowing int.
    return int64_t(r.x1 - r.x0) * int64_t(r.y1 - r.y0);
}

DamageList::Rect joined(const DamageList::Rect& a, const DamageList::Rect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool contains(const DamageList::Rect& outer, const DamageList::Rect& inner) {
    // Edges compare inclusively, so two equal rectangles hold each other.
    return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 &&
           outer.y1 >= inner.y1;
}

// Whether any of n rectangles holds r, and whether r holds any of them:
// every rectangle looked at, without a branch on each.
struct Holding {
    bool holdsNew = false;
    bool heldByNew = false;
};

Holding holding(const DamageList::Rect* rects, size_t n, const DamageList::Rect& r) {
    Holding found;
#if defined(__SSE2__)
    // With the left and top edges' bits inverted, a rectangle holds another
    // where each of its four numbers is at least the other's.
    const __m128i flip = _mm_set_epi32(0, 0, -1, -1);
    // The four ints x0, y0, x1, y1 load as one vector; NOT reverses order, so x0 values 3 and 5
    // become -4 and -6.
    const __m128i key = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&r)), flip);
    for (size_t i = 0; i < n; ++i) {
        const __m128i other =
            _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rects + i)), flip);
        // cmpgt sets a lane only where the new rectangle's number is greater, so no lane set means
        // this one holds the new one; equal rectangles set both flags.
        found.holdsNew |= _mm_movemask_epi8(_mm_cmpgt_epi32(key, other)) == 0;
        found.heldByNew |= _mm_movemask_epi8(_mm_cmpgt_epi32(other, key)) == 0;
    }
#else
    for (size_t i = 0; i < n; ++i) {
        const DamageList::Rect& o = rects[i];
        // Bitwise & on the comparisons keeps the loop free of short-circuit branches.
        found.holdsNew |= (o.x0 <= r.x0) & (o.y0 <= r.y0) & (o.x1 >= r.x1) & (o.y1 >= r.y1);
        found.heldByNew |= (r.x0 <= o.x0) & (r.y0 <= o.y0) & (r.x1 >= o.x1) & (r.y1 >= o.y1);
    }
#endif
    return found;
}
}  // namespace

void DamageList::Add(int x0, int y0, int x1, int y1) {
    // Once the whole picture is noted, no rectangle can add anything.
    if (whole_) {
        return;
    }
    // With a 100 by 50 picture, Add(-5, 10, 30, 80) notes {0, 10, 30, 50}.
    Rect r{std::max(x0, 0), std::max(y0, 0), std::min(x1, width_), std::min(y1, height_)};
    if (r.x0 >= r.x1 || r.y0 >= r.y1) {
        return;
    }
    if (r.x0 == 0 && r.y0 == 0 && r.x1 == width_ && r.y1 == height_) {
        whole_ = true;
        return;
    }
    // Nothing new where a noted rectangle holds it already; noted ones that
    // the new one holds make room. Mostly neither is so, which one look at
    // every rectangle tells.
    const Holding found = holding(rects_.data(), count_, r);
    if (found.holdsNew && !found.heldByNew) {
        return;
    }
    // Runs only when some noted rectangle lies inside the new one. Removal moves the last
    // rectangle into slot i and leaves i as it is, so the moved one is checked too. Returning on a
    // holder after removing some loses nothing: each removed one lies inside the new one, which
    // lies inside the holder.
    for (size_t i = 0; found.heldByNew && i < count_;) {
        if (contains(rects_[i], r)) {
            return;
        }
        if (contains(r, rects_[i])) {
            rects_[i] = rects_[--count_];
        } else {
            ++i;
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
        // Joining {0,0,10,10} with a new {10,0,20,10} gives {0,0,20,10}, a growth of 100; the
        // strict < keeps the earliest slot on a tie.
        const int64_t growth = area(joined(rects_[i], r)) - area(rects_[i]);
        if (growth < bestGrowth) {
            bestGrowth = growth;
            best = i;
        }
    }
    const Rect merged = joined(rects_[best], r);
    // The chosen slot is freed first, so the nested Add finds room; it also drops rectangles the
    // larger union now holds, or sets the whole picture.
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
    // A whole list gives one band spanning every row, or none when height is not positive, since
    // Next needs two edges.
    if (whole_) {
        edges_[0] = 0;
        edges_[1] = height;
        edgeCount_ = height > 0 ? 2 : 0;
        return;
    }
    count_ = list.Count();
    std::copy(list.begin(), list.end(), rects_.begin());
    // Sorting by left edge makes bit i stand for the i-th rectangle from the left, which the run
    // merging in Next relies on.
    std::sort(rects_.begin(), rects_.begin() + count_,
              [](const DamageList::Rect& a, const DamageList::Rect& b) { return a.x0 < b.x0; });
    for (size_t i = 0; i < count_; ++i) {
        edges_[2 * i] = std::min(rects_[i].y0, height);
        edges_[2 * i + 1] = std::min(rects_[i].y1, height);
    }
    std::sort(edges_.begin(), edges_.begin() + 2 * count_);
    // Sorted unique edges: y ranges [0,10) and [5,10) give edges 0, 5, 10.
    edgeCount_ = size_t(std::unique(edges_.begin(), edges_.begin() + 2 * count_) - edges_.begin());
    std::fill(starts_.begin(), starts_.begin() + edgeCount_, 0);
    std::fill(ends_.begin(), ends_.begin() + edgeCount_, 0);
    const auto edgeOf = [&](int y) {
        return size_t(std::lower_bound(edges_.begin(), edges_.begin() + edgeCount_, y) -
                      edges_.begin());
    };
    for (size_t i = 0; i < count_; ++i) {
        // Bit i marks rectangle i starting (or ending) at that edge; a uint64_t holds all 48 bits,
        // and lower_bound hits the exact slot since every value is an edge.
        starts_[edgeOf(std::min(rects_[i].y0, height))] |= uint64_t(1) << i;
        ends_[edgeOf(std::min(rects_[i].y1, height))] |= uint64_t(1) << i;
    }
}

bool DamageBands::Next() {
    // The last edge only closes a band, so the loop stops one short of it.
    while (edge_ + 1 < edgeCount_) {
        if (!whole_) {
            // Rectangles ending at this edge leave the set before those starting there join it, so
            // the set covers the rows up to the next edge.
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
                // A rectangle starting at or past width_ clamps to nothing and adds no run.
                const int x1 = std::min(r.x1, width_);
                // In x0 order each rectangle touches or overlaps the last run and widens it, or
                // starts a new one: x ranges [0,10), [5,20), [20,30), [40,50) give runs [0,30) and
                // [40,50).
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
