// The blends that work on several pixels at once must give exactly what the
// pixel-by-pixel one gives, for every kind of mask, every row length (so
// every way a row ends) and every alignment, and through Graphics for
// pictures reaching past every edge of the target.
#include "platform/graphics/BlendRows.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics/Graphics.h"

namespace platform {
namespace {

// The mask kinds that take different ways through the blend.
struct MaskKind {
    const char* name;
    std::function<uint8_t(std::mt19937&, int)> value;  // (random, index) -> mask byte
};

const std::vector<MaskKind>& MaskKinds() {
    static const std::vector<MaskKind> kinds = {
        {"opaque", [](std::mt19937&, int) { return uint8_t(0); }},
        {"transparent", [](std::mt19937&, int) { return uint8_t(255); }},
        {"uniform 128", [](std::mt19937&, int) { return uint8_t(128); }},
        {"random", [](std::mt19937& r, int) { return uint8_t(r()); }},
        // Runs of 0, 255 and greys, short ones and then long ones, as
        // sprites have them.
        {"runs",
         [](std::mt19937&, int i) {
             static const uint8_t levels[] = {0, 255, 77, 0, 255, 1, 254};
             return levels[(i < 40 ? i / 3 : i / 17) % 7];
         }},
    };
    return kinds;
}

TEST(BlendRowsTest, ThisProcessorBlendsSeveralPixelsAtOnce) {
    const std::vector<BlendForm>& forms = AvailableBlendForms();
    ASSERT_FALSE(forms.empty());
    EXPECT_EQ(forms.front(), BlendForm::Plain);
#if defined(__x86_64__)
    // Every x86-64 has SSE2, so the comparisons below are never empty here.
    EXPECT_GE(forms.size(), 2u);
#endif
}

// Rows of every length up to 80 at four alignments, each in memory of its
// exact size so that the sanitizers see any pixel read or written past its end.
TEST(BlendRowsTest, EveryFormGivesThePlainResultForEveryMaskLengthAndAlignment) {
    std::mt19937 random(12);
    for (BlendForm form : AvailableBlendForms()) {
        if (form == BlendForm::Plain) {
            continue;
        }
        for (const MaskKind& kind : MaskKinds()) {
            for (int n = 0; n <= 80; ++n) {
                for (int offset = 0; offset < 4; ++offset) {
                    std::vector<uint32_t> src(size_t(n + offset));
                    std::vector<uint8_t> mask(size_t(n + offset));
                    std::vector<uint32_t> dst(size_t(n + offset));
                    for (int i = 0; i < n + offset; ++i) {
                        // All four bytes in use, the unused top one included.
                        src[size_t(i)] = uint32_t(random());
                        dst[size_t(i)] = uint32_t(random());
                        mask[size_t(i)] = kind.value(random, i);
                    }
                    std::vector<uint32_t> expected = dst;
                    BlendMaskedRowAs(BlendForm::Plain, expected.data() + offset,
                                     src.data() + offset, mask.data() + offset, n);
                    BlendMaskedRowAs(form, dst.data() + offset, src.data() + offset,
                                     mask.data() + offset, n);
                    ASSERT_EQ(dst, expected) << BlendFormName(form) << ", " << kind.name
                                             << " mask, " << n << " pixels at offset " << offset;
                }
            }
        }
    }
}

// The plain form itself against the blend rule, channel by channel:
// dst = (src * (255 - m) + dst * m + 127) / 255.
TEST(BlendRowsTest, ThePlainFormFollowsTheBlendRule) {
    std::mt19937 random(3);
    constexpr int kN = 4096;
    std::vector<uint32_t> src(kN), dst(kN);
    std::vector<uint8_t> mask(kN);
    for (int i = 0; i < kN; ++i) {
        src[size_t(i)] = uint32_t(random());
        dst[size_t(i)] = uint32_t(random());
        mask[size_t(i)] = uint8_t(i < 256 ? i : random());
    }
    std::vector<uint32_t> out = dst;
    BlendMaskedRowAs(BlendForm::Plain, out.data(), src.data(), mask.data(), kN);
    for (int i = 0; i < kN; ++i) {
        const uint32_t m = mask[size_t(i)];
        for (int shift = 0; shift < 32; shift += 8) {
            const uint32_t s = (src[size_t(i)] >> shift) & 255u;
            const uint32_t d = (dst[size_t(i)] >> shift) & 255u;
            const uint32_t want = (s * (255u - m) + d * m + 127u) / 255u;
            ASSERT_EQ((out[size_t(i)] >> shift) & 255u, want) << "pixel " << i << " mask " << m;
        }
    }
}

// A picture drawn through each kind of mask at places reaching past every
// edge and corner of the target, and larger than it, must come out as the
// pixel-by-pixel blend of the parts that overlap, and leave the rest alone.
TEST(BlendRowsTest, PicturesReachingPastEveryEdgeBlendAsPixelByPixel) {
    constexpr int kTargetW = 53, kTargetH = 29;
    std::mt19937 random(99);
    Picture target(kTargetW, kTargetH);
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{37, 11}, {70, 40}, {5, 3}};
    for (const MaskKind& kind : MaskKinds()) {
        for (const Size& size : sizes) {
            Picture pic(size.w, size.h);
            pic.EnsureMask();
            for (int y = 0; y < size.h; ++y) {
                for (int x = 0; x < size.w; ++x) {
                    pic.SetPixel(x, y, random() & 0xFFFFFFu);
                    pic.SetMaskValue(x, y, kind.value(random, x));
                }
            }
            // Left, right, top, bottom, the four corners, inside, around.
            const int xs[] = {-size.w + 1, -size.w / 2, 3, kTargetW - size.w / 2, kTargetW - 1};
            const int ys[] = {-size.h + 1, -size.h / 2, 2, kTargetH - size.h / 2, kTargetH - 1};
            for (int px : xs) {
                for (int py : ys) {
                    for (int y = 0; y < kTargetH; ++y) {
                        for (int x = 0; x < kTargetW; ++x) {
                            target.SetPixel(x, y, random() & 0xFFFFFFu);
                        }
                    }
                    Picture before(kTargetW, kTargetH);
                    before.GetGraphics().DrawPicture(target, 0, 0);
                    target.GetGraphics().DrawPicture(pic, px, py);
                    for (int y = 0; y < kTargetH; ++y) {
                        for (int x = 0; x < kTargetW; ++x) {
                            uint32_t want = before.Pixel(x, y);
                            const int sx = x - px, sy = y - py;
                            if (sx >= 0 && sy >= 0 && sx < size.w && sy < size.h) {
                                const uint32_t s = pic.Pixel(sx, sy);
                                const uint8_t m = pic.MaskValue(sx, sy);
                                BlendMaskedRowAs(BlendForm::Plain, &want, &s, &m, 1);
                            }
                            ASSERT_EQ(target.Pixel(x, y), want)
                                << kind.name << " mask, " << size.w << "x" << size.h << " at " << px
                                << "," << py << ", pixel " << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace platform
