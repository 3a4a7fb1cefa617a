#pragma once

// The x86-64 paths of the pixel loops: unaligned loads and stores of four
// pixels (SSE2, every x86-64) and of eight (AVX2, taken where the processor
// has it), as rows start anywhere. Included where __x86_64__ and __SSE2__
// are defined.

#include <immintrin.h>

// A function compiled for AVX2 beside the program's own instruction set.
#define SORTOMATICA_AVX2 __attribute__((target("avx2")))

namespace platform {

inline __m128i sseLoad(const void* p) {
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

inline void sseStore(void* p, __m128i v) {
    _mm_storeu_si128(static_cast<__m128i*>(p), v);
}

SORTOMATICA_AVX2 inline __m256i avxLoad(const void* p) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

SORTOMATICA_AVX2 inline void avxStore(void* p, __m256i v) {
    _mm256_storeu_si256(static_cast<__m256i*>(p), v);
}

}  // namespace platform
