#include "platform/graphics/BlendRows.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && defined(__SSE2__)
#define SORTOMATICA_X86_BLEND 1
#include "platform/graphics/SimdPixels.h"
#endif

namespace platform {

namespace {

// Spreads the four bytes of a pixel into four 16-bit lanes, so that all of
// them blend in one multiplication.
inline uint64_t spread(uint32_t c) {
    return uint64_t(c & 0xFFu) | (uint64_t(c & 0xFF00u) << 8) | (uint64_t(c & 0xFF0000u) << 16) |
           (uint64_t(c & 0xFF000000u) << 24);
}

inline uint32_t gather(uint64_t v) {
    return uint32_t(v & 0xFFu) | uint32_t((v >> 8) & 0xFF00u) | uint32_t((v >> 16) & 0xFF0000u) |
           uint32_t((v >> 24) & 0xFF000000u);
}

// src * (255 - m) + dst * m, each byte rounded back to 0..255: with
// t = that sum + 128, (t + (t >> 8)) >> 8 is the rounded quotient by 255 for
// every sum up to 255 * 255. The vector forms work in 16-bit lanes, where t
// stays below 65536.
inline uint32_t blendPixel(uint32_t src, uint32_t dst, uint32_t m) {
    constexpr uint64_t kLanes = 0x00FF00FF00FF00FFull;
    uint64_t t = spread(src) * (255u - m) + spread(dst) * m + 0x0080008000800080ull;
    t = ((t + ((t >> 8) & kLanes)) >> 8) & kLanes;
    return gather(t);
}

inline uint64_t load8(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline uint32_t load4(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Pixel by pixel; opaque and transparent runs are stepped over eight at a time.
void plainRow(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int n) {
    int i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            const uint64_t m = load8(mask + i);
            if (m == 0) {
                std::memcpy(dst + i, src + i, 8 * sizeof(uint32_t));
                i += 8;
                continue;
            }
            if (m == ~uint64_t(0)) {
                i += 8;
                continue;
            }
        }
        const int end = std::min(n, i + 8);
        for (; i < end; ++i) {
            const uint32_t mv = mask[i];
            if (mv == 0) {
                dst[i] = src[i];
            } else if (mv != 255) {
                dst[i] = blendPixel(src[i], dst[i], mv);
            }
        }
    }
}

#if defined(SORTOMATICA_X86_BLEND)

// ---- SSE2: four pixels to a register, two 16-bit halves of two pixels each.

// One half: t = s * a + d * m + 128, and (t + (t >> 8)) >> 8 taken as
// (t * 257) >> 16, which is the same for every t the sum can reach.
inline __m128i sseHalf(__m128i s16, __m128i d16, __m128i a16, __m128i m16) {
    const __m128i t = _mm_add_epi16(
        _mm_add_epi16(_mm_mullo_epi16(s16, a16), _mm_mullo_epi16(d16, m16)), _mm_set1_epi16(128));
    return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}

// Four pixels with the weights of each half given (m for the target, a =
// 255 - m for the source, in every 16-bit lane of the half's pixels).
inline __m128i sseBlend4(__m128i s, __m128i d, __m128i aLo, __m128i mLo, __m128i aHi, __m128i mHi) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = sseHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), aLo, mLo);
    const __m128i hi = sseHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), aHi, mHi);
    return _mm_packus_epi16(lo, hi);
}

// Four pixels through their four mask bytes (the first in the lowest byte).
inline __m128i sseBlendMask4(__m128i s, __m128i d, uint32_t m4) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i k255 = _mm_set1_epi16(255);
    __m128i m = _mm_cvtsi32_si128(int(m4));
    m = _mm_unpacklo_epi8(m, m);   // m0 m0 m1 m1 m2 m2 m3 m3
    m = _mm_unpacklo_epi16(m, m);  // each pixel's mask in its four bytes
    const __m128i mLo = _mm_unpacklo_epi8(m, zero);
    const __m128i mHi = _mm_unpackhi_epi8(m, zero);
    return sseBlend4(s, d, _mm_sub_epi16(k255, mLo), mLo, _mm_sub_epi16(k255, mHi), mHi);
}

// Four pixels through their own four mask bytes.
inline void sseMasked4(uint32_t* dst, const uint32_t* src, const uint8_t* mask) {
    const uint32_t m4 = load4(mask);
    if (m4 == 0xFFFFFFFFu) {
        return;
    }
    if (m4 == 0) {
        sseStore(dst, sseLoad(src));
        return;
    }
    sseStore(dst, sseBlendMask4(sseLoad(src), sseLoad(dst), m4));
}

// Sixteen pixels whose mask is one value v throughout.
inline void sseUniform16(uint32_t* dst, const uint32_t* src, uint8_t v) {
    if (v == 255) {
        return;
    }
    if (v == 0) {
        for (int k = 0; k < 16; k += 4) {
            sseStore(dst + k, sseLoad(src + k));
        }
        return;
    }
    const __m128i m = _mm_set1_epi16(short(v));
    const __m128i a = _mm_set1_epi16(short(255 - v));
    for (int k = 0; k < 16; k += 4) {
        sseStore(dst + k, sseBlend4(sseLoad(src + k), sseLoad(dst + k), a, m, a, m));
    }
}

// Whether sixteen mask bytes are all the first of them.
inline bool sseUniformMask(__m128i m, uint8_t first) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(m, _mm_set1_epi8(char(first)))) == 0xFFFF;
}

void sse2Row(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int n) {
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
        if (sseUniformMask(m, mask[i])) {
            sseUniform16(dst + i, src + i, mask[i]);
            continue;
        }
        for (int k = 0; k < 16; k += 4) {
            sseMasked4(dst + i + k, src + i + k, mask + i + k);
        }
    }
    for (; i + 4 <= n; i += 4) {
        sseMasked4(dst + i, src + i, mask + i);
    }
    // The last one to three pixels.
    for (; i < n; ++i) {
        dst[i] = blendPixel(src[i], dst[i], mask[i]);
    }
}

// ---- AVX2: eight pixels to a register. The unpacking works within each
// 128-bit lane, so the halves hold pixels 0, 1, 4, 5 and 2, 3, 6, 7; weights
// made the same way line up with them.

SORTOMATICA_AVX2 inline __m256i avxHalf(__m256i s16, __m256i d16, __m256i a16, __m256i m16) {
    const __m256i t = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(s16, a16), _mm256_mullo_epi16(d16, m16)),
        _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

SORTOMATICA_AVX2 inline __m256i avxBlend8(__m256i s, __m256i d, __m256i aLo, __m256i mLo,
                                          __m256i aHi, __m256i mHi) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo =
        avxHalf(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), aLo, mLo);
    const __m256i hi =
        avxHalf(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), aHi, mHi);
    return _mm256_packus_epi16(lo, hi);
}

// Eight pixels through their eight mask bytes (the first in the lowest byte).
SORTOMATICA_AVX2 inline __m256i avxBlendMask8(__m256i s, __m256i d, uint64_t m8) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i k255 = _mm256_set1_epi16(255);
    // Each pixel's mask byte into the four bytes of that pixel: the low lane
    // takes bytes 0-3, the high lane bytes 4-7.
    const __m256i spreadBytes = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3,  //
                                                 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
    const __m256i m = _mm256_shuffle_epi8(_mm256_set1_epi64x(int64_t(m8)), spreadBytes);
    const __m256i mLo = _mm256_unpacklo_epi8(m, zero);
    const __m256i mHi = _mm256_unpackhi_epi8(m, zero);
    return avxBlend8(s, d, _mm256_sub_epi16(k255, mLo), mLo, _mm256_sub_epi16(k255, mHi), mHi);
}

SORTOMATICA_AVX2 inline void avxMasked8(uint32_t* dst, const uint32_t* src, const uint8_t* mask) {
    const uint64_t m8 = load8(mask);
    if (m8 == ~uint64_t(0)) {
        return;
    }
    if (m8 == 0) {
        avxStore(dst, avxLoad(src));
        return;
    }
    avxStore(dst, avxBlendMask8(avxLoad(src), avxLoad(dst), m8));
}

// Sixteen pixels whose mask is one value v throughout.
SORTOMATICA_AVX2 inline void avxUniform16(uint32_t* dst, const uint32_t* src, uint8_t v) {
    if (v == 255) {
        return;
    }
    if (v == 0) {
        avxStore(dst, avxLoad(src));
        avxStore(dst + 8, avxLoad(src + 8));
        return;
    }
    const __m256i m = _mm256_set1_epi16(short(v));
    const __m256i a = _mm256_set1_epi16(short(255 - v));
    avxStore(dst, avxBlend8(avxLoad(src), avxLoad(dst), a, m, a, m));
    avxStore(dst + 8, avxBlend8(avxLoad(src + 8), avxLoad(dst + 8), a, m, a, m));
}

// The last one to seven pixels of a row at least eight long: the eight
// pixels that end the row, with the mask of those before the last k (done
// already) taken as transparent, so that they stay as they are.
SORTOMATICA_AVX2 inline void avxTail(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int n,
                                     int k) {
    const int at = n - 8;
    const uint64_t m8 = load8(mask + at) | (~uint64_t(0) >> (8 * k));
    if (m8 != ~uint64_t(0)) {
        avxStore(dst + at, avxBlendMask8(avxLoad(src + at), avxLoad(dst + at), m8));
    }
}

// A narrow row, as most rows of glyphs are. From 8 to 16 pixels: the eight
// at its start and the eight at its end, both loaded before either is
// stored; the pixels the two share have the same mask bytes in both, so both
// blend them alike. From 4 to 7 pixels the same with four and four; below
// that pixel by pixel.
SORTOMATICA_AVX2 inline void avxNarrowRow(uint32_t* dst, const uint32_t* src, const uint8_t* mask,
                                          int n) {
    if (n >= 8) {
        const int at = n - 8;
        const uint64_t first = load8(mask);
        const uint64_t last = load8(mask + at);
        // An eight left transparent throughout is left alone: the pixels it
        // shares with the other are transparent in the other too.
        if (last == ~uint64_t(0)) {
            if (first != ~uint64_t(0)) {
                avxStore(dst, avxBlendMask8(avxLoad(src), avxLoad(dst), first));
            }
            return;
        }
        if (first == ~uint64_t(0)) {
            avxStore(dst + at, avxBlendMask8(avxLoad(src + at), avxLoad(dst + at), last));
            return;
        }
        const __m256i a = avxBlendMask8(avxLoad(src), avxLoad(dst), first);
        const __m256i b = avxBlendMask8(avxLoad(src + at), avxLoad(dst + at), last);
        avxStore(dst + at, b);
        avxStore(dst, a);
    } else if (n >= 4) {
        const int at = n - 4;
        const uint32_t first = load4(mask);
        const uint32_t last = load4(mask + at);
        if ((first & last) == 0xFFFFFFFFu) {
            return;
        }
        const __m128i a = sseBlendMask4(sseLoad(src), sseLoad(dst), first);
        const __m128i b = sseBlendMask4(sseLoad(src + at), sseLoad(dst + at), last);
        sseStore(dst + at, b);
        sseStore(dst, a);
    } else {
        for (int i = 0; i < n; ++i) {
            if (mask[i] != 255) {
                dst[i] = blendPixel(src[i], dst[i], mask[i]);
            }
        }
    }
}

// Sixteen pixels: when their sixteen mask bytes are one value (opaque,
// transparent, or the one grey level of a picture drawn through a uniform
// level) they are copied, left, or blended with weights made once; else
// they go eight by eight.
SORTOMATICA_AVX2 inline void avx16(uint32_t* dst, const uint32_t* src, const uint8_t* mask) {
    const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask));
    if (sseUniformMask(m, mask[0])) {
        avxUniform16(dst, src, mask[0]);
        return;
    }
    avxMasked8(dst, src, mask);
    avxMasked8(dst + 8, src + 8, mask + 8);
}

// Thirty-two pixels at a time, the same way, down to sixteen and eight where
// their mask bytes differ; then the last few. For rows over sixteen pixels.
SORTOMATICA_AVX2 inline void avxWideRow(uint32_t* dst, const uint32_t* src, const uint8_t* mask,
                                        int n) {
    int i = 0;
    for (; i + 32 <= n; i += 32) {
        const uint8_t v = mask[i];
        const __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mask + i));
        if (uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(m, _mm256_set1_epi8(char(v))))) !=
            0xFFFFFFFFu) {
            avx16(dst + i, src + i, mask + i);
            avx16(dst + i + 16, src + i + 16, mask + i + 16);
        } else if (v == 0) {
            for (int k = 0; k < 32; k += 8) {
                avxStore(dst + i + k, avxLoad(src + i + k));
            }
        } else if (v != 255) {
            avxUniform16(dst + i, src + i, v);
            avxUniform16(dst + i + 16, src + i + 16, v);
        }
    }
    if (i + 16 <= n) {
        avx16(dst + i, src + i, mask + i);
        i += 16;
    }
    if (i + 8 <= n) {
        avxMasked8(dst + i, src + i, mask + i);
        i += 8;
    }
    if (i < n) {
        avxTail(dst, src, mask, n, n - i);
    }
}

// A block of rows all of one width, narrow or wide.
SORTOMATICA_AVX2 void avx2Rect(uint32_t* dst, size_t dstStride, const uint32_t* src,
                               const uint8_t* mask, size_t srcStride, int n, int rows) {
    if (n <= 16) {
        for (int r = 0; r < rows; ++r, dst += dstStride, src += srcStride, mask += srcStride) {
            avxNarrowRow(dst, src, mask, n);
        }
    } else {
        for (int r = 0; r < rows; ++r, dst += dstStride, src += srcStride, mask += srcStride) {
            avxWideRow(dst, src, mask, n);
        }
    }
    // Leave no upper register halves in use for the SSE code that follows:
    // mixing the two costs dearly on some processors.
    _mm256_zeroupper();
}

SORTOMATICA_AVX2 void avx2Row(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int n) {
    avx2Rect(dst, 0, src, mask, 0, n, 1);
}


#endif

BlendRowFunction rowFunction(BlendForm form) {
#if defined(SORTOMATICA_X86_BLEND)
    return ForBlendForm<BlendRowFunction>(form, plainRow, sse2Row, avx2Row);
#else
    return plainRow;
#endif
}

// A block of rows one row at a time.
template <BlendRowFunction Row>
void rectByRows(uint32_t* dst, size_t dstStride, const uint32_t* src, const uint8_t* mask,
                size_t srcStride, int n, int rows) {
    for (int r = 0; r < rows; ++r, dst += dstStride, src += srcStride, mask += srcStride) {
        Row(dst, src, mask, n);
    }
}

BlendRectFunction rectFunction(BlendForm form) {
#if defined(SORTOMATICA_X86_BLEND)
    return ForBlendForm<BlendRectFunction>(form, rectByRows<plainRow>, rectByRows<sse2Row>,
                                           avx2Rect);
#else
    return rectByRows<plainRow>;
#endif
}

std::vector<BlendForm> findForms() {
    std::vector<BlendForm> forms{BlendForm::Plain};
#if defined(SORTOMATICA_X86_BLEND)
    forms.push_back(BlendForm::Sse2);
    // The processor's facts may be asked before the program's own start.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) {
        forms.push_back(BlendForm::Avx2);
    }
#endif
    return forms;
}

}  // namespace

const std::vector<BlendForm>& AvailableBlendForms() {
    static const std::vector<BlendForm> forms = findForms();
    return forms;
}

BlendRowFunction FastestBlendRow() {
    static const BlendRowFunction fastest = rowFunction(AvailableBlendForms().back());
    return fastest;
}

BlendRectFunction FastestBlendRect() {
    static const BlendRectFunction fastest = rectFunction(AvailableBlendForms().back());
    return fastest;
}

BlendForm UsableBlendForm(BlendForm form) {
    const std::vector<BlendForm>& forms = AvailableBlendForms();
    return std::find(forms.begin(), forms.end(), form) == forms.end() ? BlendForm::Plain : form;
}

const char* BlendFormName(BlendForm form) {
    switch (form) {
        case BlendForm::Plain:
            return "plain";
        case BlendForm::Sse2:
            return "SSE2";
        case BlendForm::Avx2:
            return "AVX2";
    }
    return "?";
}

void BlendMaskedRowAs(BlendForm form, uint32_t* dst, const uint32_t* src, const uint8_t* mask,
                      int n) {
    rowFunction(form)(dst, src, mask, n);
}

}  // namespace platform
