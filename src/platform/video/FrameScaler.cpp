#include "platform/video/FrameScaler.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && defined(__SSE2__)
#define SORTOMATICA_X86_SCALE 1
#include "platform/graphics/SimdPixels.h"
#endif

namespace platform {

namespace {

// Pixels in a cache line (of 64 bytes, as on every x86-64).
constexpr size_t kPixelsPerLine = 64 / sizeof(uint32_t);
// Output rows asked for ahead of the one being written.
constexpr int kRowsAhead = 3;

// Asks for the cache lines of the pixels [x0, x1) of an output row, to be
// written: a full-screen window's surface is large, a frame's changes
// scattered over it, and each line written would otherwise be read from
// memory first, one after the other.
inline void FetchForWriting(uint32_t* row, int x0, int x1) {
    for (int x = x0; x < x1; x += int(kPixelsPerLine)) {
        __builtin_prefetch(row + x, 1, 3);
    }
    __builtin_prefetch(row + x1 - 1, 1, 3);
}

// a and b mixed, b weighing `weight` 256ths: two channels at a time. Each
// channel comes out as (a * (256 - weight) + b * weight) / 256, rounded
// down, and the top byte as 0: the forms below that mix several pixels at
// once give the same.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight) {
    const uint32_t keep = 256u - weight;
    const uint32_t redBlue = (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight) >> 8) & 0xFF00FFu;
    const uint32_t green = (((a & 0x00FF00u) * keep + (b & 0x00FF00u) * weight) >> 8) & 0x00FF00u;
    return redBlue | green;
}

// ---- Pixel by pixel, for any processor.

void plainWiden(const uint32_t* line, const FrameScaler::Tap* columns, const uint16_t*, int,
                uint32_t* out, int x0, int x1) {
    for (int x = x0; x < x1; ++x) {
        const FrameScaler::Tap& t = columns[x];
        out[x] = Mix(line[t.first], line[t.second], t.weight);
    }
}

void plainMixRows(const uint32_t* top, const uint32_t* bottom, uint32_t weight, uint32_t* out,
                  int x0, int x1) {
    for (int x = x0; x < x1; ++x) {
        out[x] = Mix(top[x], bottom[x], weight);
    }
}

#if defined(SORTOMATICA_X86_SCALE)

// ---- SSE2 (every x86-64): each channel in 16 bits, where a channel times
// a weight (at most 255 * 256) and the sum of two such fit.

// Two output columns from x: each one's pair of input pixels weighed and
// summed, divided by 256, as two pixels' channels in 16 bits.
inline __m128i sseWidenTwo(const uint32_t* line, const FrameScaler::Tap* columns,
                           const uint16_t* weights, int x) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = _mm_unpacklo_epi8(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + columns[x].first)), zero);
    const __m128i b = _mm_unpacklo_epi8(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + columns[x + 1].first)), zero);
    const __m128i wa = _mm_mullo_epi16(a, sseLoad(weights + 8 * size_t(x)));
    const __m128i wb = _mm_mullo_epi16(b, sseLoad(weights + 8 * size_t(x + 1)));
    return _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(wa, wb), _mm_unpackhi_epi64(wa, wb)), 8);
}

void sse2Widen(const uint32_t* line, const FrameScaler::Tap* columns, const uint16_t* weights,
               int paired, uint32_t* out, int x0, int x1) {
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const int end = std::min(x1, paired);
    int x = x0;
    for (; x + 4 <= end; x += 4) {
        const __m128i pixels = _mm_packus_epi16(sseWidenTwo(line, columns, weights, x),
                                                sseWidenTwo(line, columns, weights, x + 2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_and_si128(pixels, colour));
    }
    plainWiden(line, columns, weights, paired, out, x, x1);
}

void sse2MixRows(const uint32_t* top, const uint32_t* bottom, uint32_t weight, uint32_t* out,
                 int x0, int x1) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i keep = _mm_set1_epi16(short(256 - weight));
    const __m128i take = _mm_set1_epi16(short(weight));
    int x = x0;
    for (; x + 4 <= x1; x += 4) {
        const __m128i a = sseLoad(top + x);
        const __m128i b = sseLoad(bottom + x);
        const __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), keep),
                                          _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), take));
        const __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), keep),
                                           _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), take));
        const __m128i pixels = _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_and_si128(pixels, colour));
    }
    plainMixRows(top, bottom, weight, out, x, x1);
}

// ---- AVX2: the same sums, eight output pixels a step.

// Four output columns from x, as sseWidenTwo's twice: columns x and x + 2 in
// the low lane, x + 1 and x + 3 in the high one.
SORTOMATICA_AVX2 inline __m256i avxWidenFour(const uint32_t* line, const FrameScaler::Tap* columns,
                                             const uint16_t* weights, int x) {
    const auto pair = [&](int at) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + columns[at].first));
    };
    // Each column's two input pixels, a channel in 16 bits: columns x and
    // x + 1 in `low` (a lane each), x + 2 and x + 3 in `high`.
    const __m256i low = _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(pair(x), pair(x + 1)));
    const __m256i high = _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(pair(x + 2), pair(x + 3)));
    const __m256i wl = _mm256_mullo_epi16(low, avxLoad(weights + 8 * size_t(x)));
    const __m256i wh = _mm256_mullo_epi16(high, avxLoad(weights + 8 * size_t(x + 2)));
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_unpacklo_epi64(wl, wh), _mm256_unpackhi_epi64(wl, wh)), 8);
}

SORTOMATICA_AVX2 void avx2Widen(const uint32_t* line, const FrameScaler::Tap* columns,
                                const uint16_t* weights, int paired, uint32_t* out, int x0,
                                int x1) {
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    // The packed columns come as x, x + 2, x + 4, x + 6 | x + 1, x + 3, ...
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const int end = std::min(x1, paired);
    int x = x0;
    for (; x + 8 <= end; x += 8) {
        const __m256i pixels = _mm256_packus_epi16(avxWidenFour(line, columns, weights, x),
                                                   avxWidenFour(line, columns, weights, x + 4));
        avxStore(out + x,
                 _mm256_and_si256(_mm256_permutevar8x32_epi32(pixels, order), colour));
    }
    sse2Widen(line, columns, weights, paired, out, x, x1);
}

SORTOMATICA_AVX2 void avx2MixRows(const uint32_t* top, const uint32_t* bottom, uint32_t weight,
                                  uint32_t* out, int x0, int x1) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i keep = _mm256_set1_epi16(short(256 - weight));
    const __m256i take = _mm256_set1_epi16(short(weight));
    int x = x0;
    for (; x + 8 <= x1; x += 8) {
        const __m256i a = avxLoad(top + x);
        const __m256i b = avxLoad(bottom + x);
        const __m256i low =
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), keep),
                             _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), take));
        const __m256i high =
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), keep),
                             _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), take));
        const __m256i pixels =
            _mm256_packus_epi16(_mm256_srli_epi16(low, 8), _mm256_srli_epi16(high, 8));
        avxStore(out + x, _mm256_and_si256(pixels, colour));
    }
    sse2MixRows(top, bottom, weight, out, x, x1);
}

#endif

}  // namespace

FrameScaler::Rect FrameScaler::Letterbox(int fromWidth, int fromHeight, int toWidth,
                                         int toHeight) {
    Rect r{0, 0, toWidth, toHeight};
    if (int64_t(toWidth) * fromHeight > int64_t(toHeight) * fromWidth) {
        r.w = int(int64_t(toHeight) * fromWidth / fromHeight);
        r.x = (toWidth - r.w) / 2;
    } else if (int64_t(toWidth) * fromHeight < int64_t(toHeight) * fromWidth) {
        r.h = int(int64_t(toWidth) * fromHeight / fromWidth);
        r.y = (toHeight - r.h) / 2;
    }
    return r;
}

FrameScaler::FrameScaler() {
    ScaleAs(AvailableBlendForms().back());
}

void FrameScaler::ScaleAs(BlendForm form) {
#if defined(SORTOMATICA_X86_SCALE)
    widen_ = ForBlendForm<WidenFunction>(form, plainWiden, sse2Widen, avx2Widen);
    mixRows_ = ForBlendForm<MixRowsFunction>(form, plainMixRows, sse2MixRows, avx2MixRows);
#else
    (void)form;
    widen_ = plainWiden;
    mixRows_ = plainMixRows;
#endif
}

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
    columnWeights_.assign(8 * columns_.size(), 0);
    paired_ = 0;
    for (size_t x = 0; x < columns_.size(); ++x) {
        // A column at the left edge reads its pixel and the next, the next
        // weighing nothing.
        const Tap& t = columns_[x];
        std::fill_n(columnWeights_.begin() + std::ptrdiff_t(8 * x), 4, uint16_t(256 - t.weight));
        std::fill_n(columnWeights_.begin() + std::ptrdiff_t(8 * x + 4), 4, uint16_t(t.weight));
        if (t.first + 1 < fromWidth) {
            paired_ = int(x) + 1;
        }
    }
    for (std::vector<uint32_t>& row : widened_) {
        row.assign(columns_.size(), 0);
    }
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

const uint32_t* FrameScaler::Widened(const uint32_t* from, size_t fromStride, int row, int keep,
                                     int x0, int x1) {
    for (int s = 0; s < 2; ++s) {
        if (widenedRow_[s] == row) {
            return widened_[s].data();
        }
    }
    const int s = widenedRow_[0] == keep ? 1 : 0;
    // The next two rows are asked for meanwhile: a frame's changes are
    // small and scattered, and the rows they lie in are seldom in the cache.
    const size_t first = size_t(columns_[size_t(x0)].first);
    const size_t last = size_t(columns_[size_t(x1 - 1)].second);
    for (int ahead = row + 1; ahead <= std::min(row + 2, fromHeight_ - 1); ++ahead) {
        const uint32_t* line = from + size_t(ahead) * fromStride;
        for (size_t x = first; x <= last; x += kPixelsPerLine) {
            __builtin_prefetch(line + x, 0, 3);
        }
    }
    widen_(from + size_t(row) * fromStride, columns_.data(), columnWeights_.data(), paired_,
           widened_[s].data(), x0, x1);
    widenedRow_[s] = row;
    return widened_[s].data();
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
    // Rows widened for another rectangle, or from another frame, are not
    // this one's.
    widenedRow_[0] = widenedRow_[1] = -1;
    for (int y = y0; y < std::min(y1, y0 + kRowsAhead); ++y) {
        FetchForWriting(to + size_t(y) * toStride, x0, x1);
    }
    for (int y = y0; y < y1; ++y) {
        const Tap& row = rows_[size_t(y)];
        uint32_t* target = to + size_t(y) * toStride;
        if (y + kRowsAhead < y1) {
            FetchForWriting(target + size_t(kRowsAhead) * toStride, x0, x1);
        }
        const uint32_t* upper = Widened(from, fromStride, row.first, row.second, x0, x1);
        if (row.weight == 0) {
            std::memcpy(target + x0, upper + x0, size_t(x1 - x0) * sizeof(uint32_t));
            continue;
        }
        const uint32_t* lower = Widened(from, fromStride, row.second, row.first, x0, x1);
        mixRows_(upper, lower, row.weight, target, x0, x1);
    }
}

}  // namespace platform
