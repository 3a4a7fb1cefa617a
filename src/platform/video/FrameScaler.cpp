#include "platform/video/FrameScaler.h"

#include <algorithm>

namespace platform {

namespace {

// a and b mixed, b weighing `weight` 256ths: two channels at a time.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight) {
    const uint32_t keep = 256u - weight;
    const uint32_t redBlue = (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight) >> 8) & 0xFF00FFu;
    const uint32_t green = (((a & 0x00FF00u) * keep + (b & 0x00FF00u) * weight) >> 8) & 0x00FF00u;
    return redBlue | green;
}

}  // namespace

std::vector<FrameScaler::Tap> FrameScaler::TapsFor(int from, int to) {
    std::vector<Tap> taps(size_t(std::max(to, 1)));
    for (size_t o = 0; o < taps.size(); ++o) {
        // Where the output pixel's centre falls among the input pixels'
        // centres, in 256ths of an input pixel.
        const int64_t at =
            (2 * int64_t(o) + 1) * int64_t(from) * 256 / (2 * int64_t(taps.size())) - 128;
        Tap& tap = taps[o];
        const int64_t first = at < 0 ? 0 : at >> 8;
        if (at <= 0 || first >= from - 1) {
            // Beyond the outer centres the edge pixel stands alone.
            tap.first = tap.second = at <= 0 ? 0 : from - 1;
            tap.weight = 0;
        } else {
            tap.first = int(first);
            tap.second = int(first) + 1;
            tap.weight = uint32_t(at & 255);
        }
    }
    return taps;
}

void FrameScaler::SetSizes(int fromWidth, int fromHeight, int toWidth, int toHeight) {
    fromWidth = std::max(fromWidth, 1);
    fromHeight = std::max(fromHeight, 1);
    toWidth = std::max(toWidth, 1);
    toHeight = std::max(toHeight, 1);
    if (fromWidth == fromWidth_ && fromHeight == fromHeight_ && toWidth == ToWidth() &&
        toHeight == ToHeight()) {
        return;
    }
    fromWidth_ = fromWidth;
    fromHeight_ = fromHeight;
    columns_ = TapsFor(fromWidth, toWidth);
    rows_ = TapsFor(fromHeight, toHeight);
    mixed_.assign(size_t(fromWidth), 0);
}

void FrameScaler::OutputRange(const std::vector<Tap>& taps, int first, int last, int* begin,
                              int* end) {
    *begin = int(std::partition_point(taps.begin(), taps.end(),
                                      [first](const Tap& t) { return t.second < first; }) -
                 taps.begin());
    *end = int(std::partition_point(taps.begin(), taps.end(),
                                    [last](const Tap& t) { return t.first < last; }) -
               taps.begin());
    *end = std::max(*end, *begin);
}

FrameScaler::Rect FrameScaler::OutputFor(const Rect& in) const {
    const int x0 = std::max(in.x, 0);
    const int y0 = std::max(in.y, 0);
    const int x1 = std::min(in.x + in.w, fromWidth_);
    const int y1 = std::min(in.y + in.h, fromHeight_);
    if (x0 >= x1 || y0 >= y1) {
        return Rect{};
    }
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    OutputRange(columns_, x0, x1, &left, &right);
    OutputRange(rows_, y0, y1, &top, &bottom);
    if (left >= right || top >= bottom) {
        return Rect{};
    }
    return Rect{left, top, right - left, bottom - top};
}

void FrameScaler::Scale(const uint32_t* from, size_t fromStride, uint32_t* to, size_t toStride,
                        Rect out) {
    const int x0 = std::max(out.x, 0);
    const int y0 = std::max(out.y, 0);
    const int x1 = std::min(out.x + out.w, ToWidth());
    const int y1 = std::min(out.y + out.h, ToHeight());
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    // The input columns the rectangle reads.
    const int c0 = columns_[size_t(x0)].first;
    const int c1 = columns_[size_t(x1 - 1)].second + 1;
    for (int y = y0; y < y1; ++y) {
        const Tap& row = rows_[size_t(y)];
        const uint32_t* line = from + size_t(row.first) * fromStride;
        if (row.weight != 0) {
            // The two input rows mixed first, each column once.
            const uint32_t* below = from + size_t(row.second) * fromStride;
            uint32_t* mixed = mixed_.data();
            for (int c = c0; c < c1; ++c) {
                mixed[c] = Mix(line[c], below[c], row.weight);
            }
            line = mixed;
        }
        uint32_t* target = to + size_t(y) * toStride;
        const Tap* column = columns_.data();
        for (int x = x0; x < x1; ++x) {
            const Tap& t = column[x];
            target[x] = Mix(line[t.first], line[t.second], t.weight);
        }
    }
}

}  // namespace platform
