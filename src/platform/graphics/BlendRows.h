#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Drawing one row of a picture through its mask onto a colour row: the
// partly transparent work of Graphics, and most of what a busy frame or a
// cross-fade costs. Mask value m blends source and target as
//   dst = (src * (255 - m) + dst * m + 127) / 255, on each of the four bytes,
// so 0 copies the source pixel and 255 leaves the target pixel as it is.
//
// The same results come in several forms: pixel by pixel for any processor,
// and several pixels at once where the processor has the means: SSE2 (every
// x86-64), AVX2 (most of them, found out at run time). A run of equal mask
// values, as a picture through one uniform level has throughout, is blended
// with weights worked out once for the run.
enum class BlendForm { Plain, Sse2, Avx2 };

// The forms this build has on this processor, the fastest last.
const std::vector<BlendForm>& AvailableBlendForms();
// The form itself when this processor has it, the plain one when not.
BlendForm UsableBlendForm(BlendForm form);
// "plain", "SSE2" or "AVX2", for messages.
const char* BlendFormName(BlendForm form);

// Of one function written in each form, the one for `form` when this
// processor has that form, the plain one when not.
template <typename Function>
Function ForBlendForm(BlendForm form, Function plain, Function sse2, Function avx2) {
    switch (UsableBlendForm(form)) {
        case BlendForm::Sse2:
            return sse2;
        case BlendForm::Avx2:
            return avx2;
        default:
            return plain;
    }
}

// One row: dst, src and mask each hold n pixels.
using BlendRowFunction = void (*)(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int n);

// The row in the fastest form available.
BlendRowFunction FastestBlendRow();

// A block of rows of n pixels: each target row lies dstStride pixels after
// the one above it, each source row and its mask row srcStride after theirs.
// A picture drawn one to one through its mask (a glyph above all, whose rows
// are few pixels wide) goes this way in one call.
using BlendRectFunction = void (*)(uint32_t* dst, size_t dstStride, const uint32_t* src,
                                   const uint8_t* mask, size_t srcStride, int n, int rows);

// The block in the fastest form available.
BlendRectFunction FastestBlendRect();

// The row in a given form (the plain one when that form is not available).
void BlendMaskedRowAs(BlendForm form, uint32_t* dst, const uint32_t* src, const uint8_t* mask,
                      int n);

}  // namespace platform
