#include "platform/video/ShownFrame.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__x86_64__) && defined(__SSE2__)
#define SORTOMATICA_X86_TAKE 1
#include "platform/graphics/SimdPixels.h"
#endif

namespace platform {

namespace {

// Pixels compared and copied at a time: what differs is copied, and noted,
// in chunks of this many pixels from the start of each run.
constexpr int kChunk = 8;
// Pixels looked at in one step before the chunks one by one: most of a run
// is unchanged, and a stretch of it costs one test.
constexpr int kStretch = 4 * kChunk;
// Rows whose runs reach this many pixels are first compared whole with the
// C library's widest compare: on a frame compared whole most rows are the
// same, and such a row then costs one pass at the widest the processor has.
constexpr int64_t kWideRow = 256;

using Change = ShownFrame::RowChange;
using Run = DamageBands::Run;

// Notes that pixels [first, last] of a run changed.
inline void noteChanged(Change& change, int first, int last) {
    change.first = change.first < 0 ? first : change.first;
    change.last = last;
}

// The last pixels of a run, fewer than a chunk, one by one from x.
inline void takeTail(const uint32_t* in, uint32_t* kept, uint32_t* shown, int x, int n,
                     Change& change) {
    for (; x < n; ++x) {
        if (in[x] != kept[x]) {
            kept[x] = in[x];
            if (shown) {
                shown[x] = in[x];
            }
            noteChanged(change, x, x);
        }
    }
}

// Copies what differs in one run of n pixels from `in` to `kept` (and to
// `shown`, when given), a chunk at a time; pixel by pixel, the portable form.
inline Change plainRun(const uint32_t* in, uint32_t* kept, uint32_t* shown, int n) {
    constexpr size_t kBytes = kChunk * sizeof(uint32_t);
    Change change;
    int x = 0;
    for (; x + kChunk <= n; x += kChunk) {
        if (std::memcmp(in + x, kept + x, kBytes) != 0) {
            std::memcpy(kept + x, in + x, kBytes);
            if (shown) {
                std::memcpy(shown + x, in + x, kBytes);
            }
            noteChanged(change, x, x + kChunk - 1);
        }
    }
    takeTail(in, kept, shown, x, n, change);
    return change;
}

// A row's runs through one form's run, each run's changes noted at its
// place in the row.
template <Change (*TakeRun)(const uint32_t*, uint32_t*, uint32_t*, int)>
inline Change overRuns(const uint32_t* in, uint32_t* kept, uint32_t* shown, const Run* run,
                       const Run* end) {
    Change row;
    for (; run != end; ++run) {
        const Change change =
            TakeRun(in + run->first, kept + run->first, shown ? shown + run->first : nullptr,
                    run->second - run->first);
        if (change.first >= 0) {
            noteChanged(row, run->first + change.first, run->first + change.last);
        }
    }
    return row;
}

Change plainRow(const uint32_t* in, uint32_t* kept, uint32_t* shown, const Run* run,
                const Run* end) {
    return overRuns<plainRun>(in, kept, shown, run, end);
}

#if defined(SORTOMATICA_X86_TAKE)

// ---- SSE2: a chunk in two registers.

// Whether the chunk at x differs; when it does, it is copied and noted.
inline void sseChunk(const uint32_t* in, uint32_t* kept, uint32_t* shown, int x, Change& change) {
    const __m128i a0 = sseLoad(in + x);
    const __m128i a1 = sseLoad(in + x + 4);
    const __m128i same = _mm_and_si128(_mm_cmpeq_epi32(a0, sseLoad(kept + x)),
                                       _mm_cmpeq_epi32(a1, sseLoad(kept + x + 4)));
    if (_mm_movemask_epi8(same) == 0xFFFF) {
        return;
    }
    sseStore(kept + x, a0);
    sseStore(kept + x + 4, a1);
    if (shown) {
        sseStore(shown + x, a0);
        sseStore(shown + x + 4, a1);
    }
    noteChanged(change, x, x + kChunk - 1);
}

inline Change sse2Run(const uint32_t* in, uint32_t* kept, uint32_t* shown, int n) {
    Change change;
    int x = 0;
    for (; x + kStretch <= n; x += kStretch) {
        __m128i differ = _mm_setzero_si128();
        for (int i = 0; i < kStretch; i += 4) {
            differ =
                _mm_or_si128(differ, _mm_xor_si128(sseLoad(in + x + i), sseLoad(kept + x + i)));
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(differ, _mm_setzero_si128())) == 0xFFFF) {
            continue;
        }
        for (int i = 0; i < kStretch; i += kChunk) {
            sseChunk(in, kept, shown, x + i, change);
        }
    }
    for (; x + kChunk <= n; x += kChunk) {
        sseChunk(in, kept, shown, x, change);
    }
    takeTail(in, kept, shown, x, n, change);
    return change;
}

Change sse2Row(const uint32_t* in, uint32_t* kept, uint32_t* shown, const Run* run,
               const Run* end) {
    return overRuns<sse2Run>(in, kept, shown, run, end);
}

// ---- AVX2: a chunk in one register; a stretch of four compared at once.

// The chunk `pixels` at x, which differs from the kept one by `differ`:
// copied and noted where it does.
SORTOMATICA_AVX2 inline void avxChunk(__m256i pixels, __m256i differ, uint32_t* kept,
                                      uint32_t* shown, int x, Change& change) {
    if (_mm256_testz_si256(differ, differ)) {
        return;
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(kept + x), pixels);
    if (shown) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(shown + x), pixels);
    }
    noteChanged(change, x, x + kChunk - 1);
}

SORTOMATICA_AVX2 inline Change avx2Run(const uint32_t* in, uint32_t* kept, uint32_t* shown, int n) {
    Change change;
    int x = 0;
    for (; x + kStretch <= n; x += kStretch) {
        const __m256i a0 = avxLoad(in + x);
        const __m256i a1 = avxLoad(in + x + kChunk);
        const __m256i a2 = avxLoad(in + x + 2 * kChunk);
        const __m256i a3 = avxLoad(in + x + 3 * kChunk);
        const __m256i d0 = _mm256_xor_si256(a0, avxLoad(kept + x));
        const __m256i d1 = _mm256_xor_si256(a1, avxLoad(kept + x + kChunk));
        const __m256i d2 = _mm256_xor_si256(a2, avxLoad(kept + x + 2 * kChunk));
        const __m256i d3 = _mm256_xor_si256(a3, avxLoad(kept + x + 3 * kChunk));
        const __m256i differ = _mm256_or_si256(_mm256_or_si256(d0, d1), _mm256_or_si256(d2, d3));
        if (_mm256_testz_si256(differ, differ)) {
            continue;
        }
        avxChunk(a0, d0, kept, shown, x, change);
        avxChunk(a1, d1, kept, shown, x + kChunk, change);
        avxChunk(a2, d2, kept, shown, x + 2 * kChunk, change);
        avxChunk(a3, d3, kept, shown, x + 3 * kChunk, change);
    }
    for (; x + kChunk <= n; x += kChunk) {
        const __m256i a = avxLoad(in + x);
        avxChunk(a, _mm256_xor_si256(a, avxLoad(kept + x)), kept, shown, x, change);
    }
    takeTail(in, kept, shown, x, n, change);
    return change;
}

// Flattened, so that the run loop and the runs are one function of AVX2 code.
SORTOMATICA_AVX2 __attribute__((flatten)) Change avx2Row(const uint32_t* in, uint32_t* kept,
                                                         uint32_t* shown, const Run* run,
                                                         const Run* end) {
    return overRuns<avx2Run>(in, kept, shown, run, end);
}


#endif

// The row in a form this processor has.
ShownFrame::TakeRowFunction takeRowFunction(BlendForm form) {
#if defined(SORTOMATICA_X86_TAKE)
    return ForBlendForm<ShownFrame::TakeRowFunction>(form, plainRow, sse2Row, avx2Row);
#else
    return plainRow;
#endif
}

}  // namespace

ShownFrame::ShownFrame(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      kept_(std::make_unique<Picture>(width, height)),
      takeRow_(takeRowFunction(AvailableBlendForms().back())) {}

void ShownFrame::KeepIn(uint32_t* pixels, size_t stride) {
    outside_ = pixels;
    outsideStride_ = stride;
    kept_.reset();
}

void ShownFrame::KeepOwn(bool copy) {
    if (!outside_) {
        return;
    }
    kept_ = std::make_unique<Picture>(width_, height_);
    if (copy) {
        for (int y = 0; y < height_; ++y) {
            std::memcpy(kept_->Pixels() + size_t(y) * size_t(width_),
                        outside_ + size_t(y) * outsideStride_, size_t(width_) * sizeof(uint32_t));
        }
    }
    outside_ = nullptr;
    outsideStride_ = 0;
}

void ShownFrame::CompareAs(BlendForm form) {
    takeRow_ = takeRowFunction(form);
}

void ShownFrame::Replace(const Picture& frame, DamageList* changes) {
    KeepOwn(false);
    std::memcpy(kept_->Pixels(), frame.Pixels(),
                size_t(Width()) * size_t(Height()) * sizeof(uint32_t));
    bandCount_ = 0;
    compared_ = 0;
    Remember(frame, changes);
}

void ShownFrame::Take(const Picture& frame, DamageList* changes, uint32_t* mirror,
                      size_t mirrorStride) {
    bandCount_ = 0;
    compared_ = 0;
    const bool sure = changes != nullptr && changes == list_ && &frame == frame_;
    static const DamageList kWhole = [] {
        DamageList whole;
        whole.AddWhole();
        return whole;
    }();
    const int width = Width();
    const size_t stride = size_t(width);
    DamageBands bands(sure ? *changes : kWhole, width, Height());
    // The kept frame: its own copy, or the caller's memory (see KeepIn).
    uint32_t* const kept = outside_ ? outside_ : kept_->Pixels();
    const size_t keptStride = outside_ ? outsideStride_ : stride;
    if (outside_) {
        mirror = nullptr;
    }
    while (bands.Next()) {
        int64_t runWidth = 0;
        for (const Run& run : bands) {
            runWidth += run.second - run.first;
        }
        compared_ += runWidth * (bands.Bottom() - bands.Top());
        for (int y = bands.Top(); y < bands.Bottom(); ++y) {
            if (runWidth >= kWideRow &&
                std::all_of(bands.begin(), bands.end(), [&](const Run& run) {
                    return std::memcmp(frame.Pixels() + size_t(y) * stride + size_t(run.first),
                                       kept + size_t(y) * keptStride + size_t(run.first),
                                       size_t(run.second - run.first) * sizeof(uint32_t)) == 0;
                })) {
                continue;
            }
            const RowChange change = takeRow_(
                frame.Pixels() + size_t(y) * stride, kept + size_t(y) * keptStride,
                mirror ? mirror + size_t(y) * mirrorStride : nullptr, bands.begin(), bands.end());
            if (change.first >= 0) {
                NoteChange(change.first, change.last + 1, y);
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
