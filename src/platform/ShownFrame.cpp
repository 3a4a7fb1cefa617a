/*
 * Keeps a copy of the last frame shown and, for each new frame, copies only the pixels that differ
 * into it and into an optional mirror, noting the changed rows as a short list of merged bands.
 * Replace copies a whole frame in; Take compares either the rows named by the caller's damage list
 * or the whole frame. Both end in Remember, which records the frame and list and clears the list.
 */
#include "platform/ShownFrame.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

// Pixels compared and copied at a time.
constexpr int kChunk = 8;
// Runs wider than this are first compared whole: most rows of a whole frame
// are unchanged.
constexpr int kWideRun = 8 * kChunk;

// Whether a chunk of `in` differs from `kept`; when it does, it is copied
// there and to `shown` (when given).
inline bool TakeChunk(const uint32_t* in, uint32_t* kept, uint32_t* shown) {
#if defined(__SSE2__)
    const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4));
    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kept));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kept + 4));
    // The two lane-wise equality masks are ANDed, so movemask gives 0xFFFF only when all 32 bytes
    // of the chunk match.
    const __m128i same = _mm_and_si128(_mm_cmpeq_epi32(a0, b0), _mm_cmpeq_epi32(a1, b1));
    if (_mm_movemask_epi8(same) == 0xFFFF) {
        return false;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(kept), a0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(kept + 4), a1);
    if (shown) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(shown), a0);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(shown + 4), a1);
    }
    return true;
#else
    if (std::memcmp(in, kept, kChunk * sizeof(uint32_t)) == 0) {
        return false;
    }
    std::memcpy(kept, in, kChunk * sizeof(uint32_t));
    if (shown) {
        std::memcpy(shown, in, kChunk * sizeof(uint32_t));
    }
    return true;
#endif
}

// Copies what differs in one run of n pixels from `in` to `kept` (and to
// `shown`, when given), a chunk at a time; returns the first and last pixel
// of the chunks that differed, or -1, -1 when none did.
std::pair<int, int> TakeRun(const uint32_t* in, uint32_t* kept, uint32_t* shown, int n) {
    int first = -1;
    int last = -1;
    int x = 0;
    // Whole chunks first, then the rest pixel by pixel: for n = 19, chunks cover 0-15 and the
    // second loop takes 16-18.
    for (; x + kChunk <= n; x += kChunk) {
        if (TakeChunk(in + x, kept + x, shown ? shown + x : nullptr)) {
            // first keeps the start of the earliest changed chunk; last moves to the end of each
            // later one, so a change in the chunk at x = 8 gives last = 15.
            first = first < 0 ? x : first;
            last = x + kChunk - 1;
        }
    }
    for (; x < n; ++x) {
        if (in[x] != kept[x]) {
            kept[x] = in[x];
            if (shown) {
                shown[x] = in[x];
            }
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return {first, last};
}

}  // namespace

void ShownFrame::Replace(const Picture& frame, DamageList* changes) {
    std::memcpy(kept_.Pixels(), frame.Pixels(),
                size_t(Width()) * size_t(Height()) * sizeof(uint32_t));
    bandCount_ = 0;
    compared_ = 0;
    Remember(frame, changes);
}

void ShownFrame::Take(const Picture& frame, DamageList* changes, uint32_t* mirror,
                      size_t mirrorStride) {
    bandCount_ = 0;
    compared_ = 0;
    // The damage list is used only when it is the list and frame passed last time, which Remember
    // then cleared; any other call compares every row through kWhole.
    const bool sure = changes != nullptr && changes == list_ && &frame == frame_;
    static const DamageList kWhole = [] {
        DamageList whole;
        whole.AddWhole();
        return whole;
    }();
    const int width = Width();
    const size_t stride = size_t(width);
    DamageBands bands(sure ? *changes : kWhole, width, Height());
    while (bands.Next()) {
        for (int y = bands.Top(); y < bands.Bottom(); ++y) {
            const uint32_t* in = frame.Pixels() + size_t(y) * stride;
            uint32_t* kept = kept_.Pixels() + size_t(y) * stride;
            // mirrorStride counts pixels, not bytes, since it steps a uint32_t pointer.
            uint32_t* shown = mirror ? mirror + size_t(y) * mirrorStride : nullptr;
            int left = -1;
            int right = -1;
            for (const DamageBands::Run& run : bands) {
                const int n = run.second - run.first;
                // Counts every pixel of a damaged run, including runs the check below finds
                // unchanged.
                compared_ += n;
                if (n > kWideRun && std::memcmp(in + run.first, kept + run.first,
                                                size_t(n) * sizeof(uint32_t)) == 0) {
                    continue;
                }
                const auto [first, last] = TakeRun(in + run.first, kept + run.first,
                                                   shown ? shown + run.first : nullptr, n);
                if (first >= 0) {
                    // left keeps the first changed pixel met in the row; right follows the last
                    // changed pixel of the latest run with changes.
                    left = left < 0 ? run.first + first : left;
                    right = run.first + last;
                }
            }
            if (left >= 0) {
                // right is inclusive, so right + 1 makes the span half-open.
                NoteChange(left, right + 1, y);
            }
        }
    }
    Remember(frame, changes);
}

void ShownFrame::Remember(const Picture& frame, DamageList* changes) {
    frame_ = &frame;
    list_ = changes;
    if (changes) {
        changes->Clear();
    }
}

void ShownFrame::NoteChange(int x0, int x1, int y) {
    if (bandCount_ > 0) {
        Band& last = bands_[size_t(bandCount_ - 1)];
        // Joins the last band when at most kJoinedRows unchanged rows lie between, or when the
        // array is full, so there are never more than kMostBands bands. A band at y = 10, h = 2
        // and a change at y = 13 leave a gap of 1; joined, h becomes 4.
        if (y - (last.y + last.h) <= kJoinedRows || bandCount_ == kMostBands) {
            const int left = std::min(last.x, x0);
            const int right = std::max(last.x + last.w, x1);
            last.x = left;
            last.w = right - left;
            last.h = y + 1 - last.y;
            return;
        }
    }
    bands_[size_t(bandCount_++)] = Band{x0, y, x1 - x0, 1};
}

}  // namespace platform
