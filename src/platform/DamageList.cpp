#include "platform/DamageList.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {
int64_t area(const DamageList::Rect& r) {
    return int64_t(r.x1 - r.x0) * int64_t(r.y1 - r.y0);
}

DamageList::Rect joined(const DamageList::Rect& a, const DamageList::Rect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool contains(const DamageList::Rect& outer, const DamageList::Rect& inner) {
    return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 &&
           outer.y1 >= inner.y1;
}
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
    for (size_t i = 0; i < count_;) {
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
        const int64_t growth = area(joined(rects_[i], r)) - area(rects_[i]);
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
    for (size_t i = 0; i < count_; ++i) {
        edges_[2 * i] = std::min(rects_[i].y0, height);
        edges_[2 * i + 1] = std::min(rects_[i].y1, height);
    }
    std::sort(edges_.begin(), edges_.begin() + 2 * count_);
    edgeCount_ = size_t(std::unique(edges_.begin(), edges_.begin() + 2 * count_) - edges_.begin());
}

bool DamageBands::Next() {
    while (edge_ + 1 < edgeCount_) {
        top_ = edges_[edge_];
        bottom_ = edges_[++edge_];
        runCount_ = 0;
        if (whole_) {
            if (width_ > 0) {
                runs_[runCount_++] = {0, width_};
            }
        } else {
            for (size_t i = 0; i < count_; ++i) {
                const DamageList::Rect& r = rects_[i];
                if (top_ < r.y0 || top_ >= r.y1) {
                    continue;
                }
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
