// The scaler a full-screen window shows its frames through: a rectangle of
// the output scaled on its own is that part of the whole frame scaled, so a
// frame of which little changed is scaled again only where the changes
// reach, without a seam; and the picture is the smooth scaling SDL's own
// stretch makes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/graphics/BlendRows.h"
#include "platform/video/FrameScaler.h"

using platform::BlendForm;
using platform::FrameScaler;

namespace {

struct Sizes {
    int fromWidth;
    int fromHeight;
    int toWidth;
    int toHeight;
};

// Full screen on 1920 x 1080 and on SDL's dummy display, a window made
// smaller than the frame, and sizes that share no factor.
const Sizes kSizes[] = {
    {800, 600, 1440, 1080},
    {800, 600, 1024, 768},
    {800, 600, 533, 400},
    {37, 23, 101, 59},
};

std::vector<uint32_t> Noise(int width, int height, uint32_t seed) {
    std::mt19937 dice(seed);
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (uint32_t& p : pixels) {
        p = dice() & 0xFFFFFFu;
    }
    return pixels;
}

// The whole output scaled at once.
std::vector<uint32_t> ScaledWhole(FrameScaler& scaler, const std::vector<uint32_t>& from) {
    std::vector<uint32_t> out(size_t(scaler.ToWidth()) * size_t(scaler.ToHeight()), 0);
    scaler.Scale(from.data(), size_t(scaler.FromWidth()), out.data(), size_t(scaler.ToWidth()),
                 FrameScaler::Rect{0, 0, scaler.ToWidth(), scaler.ToHeight()});
    return out;
}

}  // namespace

TEST(FrameScalerTest, AnyRectangleScaledAloneIsThatPartOfTheWholeFrameScaled) {
    for (const BlendForm form : platform::AvailableBlendForms()) {
        for (const Sizes& s : kSizes) {
            SCOPED_TRACE(std::string(platform::BlendFormName(form)) + ", " +
                         std::to_string(s.toWidth) + "x" + std::to_string(s.toHeight));
            FrameScaler scaler;
            scaler.ScaleAs(form);
            scaler.SetSizes(s.fromWidth, s.fromHeight, s.toWidth, s.toHeight);
            const std::vector<uint32_t> from = Noise(s.fromWidth, s.fromHeight, 7);
            const std::vector<uint32_t> whole = ScaledWhole(scaler, from);
            // The output in uneven tiles, each scaled on its own.
            std::vector<uint32_t> tiled(whole.size(), 0);
            const int stepX = std::max(1, s.toWidth / 5 + 3);
            const int stepY = std::max(1, s.toHeight / 4 + 1);
            for (int y = 0; y < s.toHeight; y += stepY) {
                for (int x = 0; x < s.toWidth; x += stepX) {
                    scaler.Scale(from.data(), size_t(s.fromWidth), tiled.data(), size_t(s.toWidth),
                                 FrameScaler::Rect{x, y, stepX, stepY});
                }
            }
            EXPECT_TRUE(tiled == whole);
        }
    }
}

// The forms that mix several pixels at once give the plain form's pixels,
// the edges, the columns whose second pixel lies past the row and every
// leftover after the last whole step among them; the top byte, which a
// frame never uses, comes out as 0.
TEST(FrameScalerTest, EveryFormGivesThePlainFormsPixels) {
    // Small rectangles by the top-left corner, inside, and by the far
    // corner, where the last columns read past the row's end.
    const FrameScaler::Rect corners[] = {{1, 1, 1, 1}, {3, 2, 7, 5}, {0, 5, 5, 3}, {-4, -4, 9, 9}};
    for (const Sizes& s : kSizes) {
        std::vector<uint32_t> from = Noise(s.fromWidth, s.fromHeight, 5);
        for (size_t i = 0; i < from.size(); i += 3) {
            from[i] |= 0xFF000000u;
        }
        std::vector<FrameScaler::Rect> rectangles = {{0, 0, s.toWidth, s.toHeight}};
        for (const FrameScaler::Rect& r : corners) {
            rectangles.push_back(r);
            rectangles.push_back(
                FrameScaler::Rect{s.toWidth - r.x - r.w, s.toHeight - r.y - r.h, r.w, r.h});
        }
        FrameScaler plain;
        plain.ScaleAs(BlendForm::Plain);
        plain.SetSizes(s.fromWidth, s.fromHeight, s.toWidth, s.toHeight);
        for (const BlendForm form : platform::AvailableBlendForms()) {
            SCOPED_TRACE(std::string(platform::BlendFormName(form)) + ", " +
                         std::to_string(s.toWidth) + "x" + std::to_string(s.toHeight));
            FrameScaler other;
            other.ScaleAs(form);
            other.SetSizes(s.fromWidth, s.fromHeight, s.toWidth, s.toHeight);
            const size_t size = size_t(s.toWidth) * size_t(s.toHeight);
            std::vector<uint32_t> a(size, 0x12345678u);
            std::vector<uint32_t> b(size, 0x12345678u);
            for (const FrameScaler::Rect& r : rectangles) {
                plain.Scale(from.data(), size_t(s.fromWidth), a.data(), size_t(s.toWidth), r);
                other.Scale(from.data(), size_t(s.fromWidth), b.data(), size_t(s.toWidth), r);
                EXPECT_TRUE(a == b) << r.x << "," << r.y << " " << r.w << "x" << r.h;
                std::fill(a.begin(), a.end(), 0x12345678u);
                std::fill(b.begin(), b.end(), 0x12345678u);
            }
            // The whole output scaled: its top byte, which no frame uses, is 0.
            other.Scale(from.data(), size_t(s.fromWidth), b.data(), size_t(s.toWidth),
                        rectangles[0]);
            EXPECT_TRUE(std::all_of(b.begin(), b.end(), [](uint32_t p) { return p >> 24 == 0; }));
        }
    }
}

TEST(FrameScalerTest, TheOutputForAChangeHoldsEverythingTheChangeAltered) {
    struct Change {
        const char* where;
        FrameScaler::Rect in;
    };
    const Change changes[] = {
        {"the first pixel", {0, 0, 1, 1}},
        {"the last pixel", {799, 599, 1, 1}},
        {"a pixel inside", {401, 299, 1, 1}},
        {"a whole row", {0, 300, 800, 1}},
        {"the last column", {799, 0, 1, 600}},
        {"a block", {120, 77, 48, 48}},
        {"reaching past the frame", {780, 590, 50, 50}},
    };
    for (const Sizes& s : {kSizes[0], kSizes[2]}) {
        FrameScaler scaler;
        scaler.SetSizes(s.fromWidth, s.fromHeight, s.toWidth, s.toHeight);
        for (const Change& c : changes) {
            SCOPED_TRACE(std::to_string(s.toWidth) + " wide, " + c.where);
            std::vector<uint32_t> from = Noise(s.fromWidth, s.fromHeight, 11);
            std::vector<uint32_t> shown = ScaledWhole(scaler, from);
            for (int y = std::max(c.in.y, 0); y < std::min(c.in.y + c.in.h, s.fromHeight); ++y) {
                for (int x = std::max(c.in.x, 0); x < std::min(c.in.x + c.in.w, s.fromWidth); ++x) {
                    from[size_t(y) * size_t(s.fromWidth) + size_t(x)] ^= 0x808080u;
                }
            }
            const FrameScaler::Rect out = scaler.OutputFor(c.in);
            ASSERT_GT(out.w, 0);
            ASSERT_GT(out.h, 0);
            scaler.Scale(from.data(), size_t(s.fromWidth), shown.data(), size_t(s.toWidth), out);
            EXPECT_TRUE(shown == ScaledWhole(scaler, from));
            // Not much more than the change's own part of the output.
            const double scale = double(s.toWidth) / s.fromWidth;
            EXPECT_LE(out.w, int(std::min(c.in.w, s.fromWidth) * scale) + 4);
        }
        EXPECT_EQ(scaler.OutputFor(FrameScaler::Rect{900, 0, 10, 10}).w, 0) << "outside";
    }
}

// Each output pixel mixes the four input pixels around where its centre
// falls (centres on centres, the edge pixels held beyond the outer
// centres), within what 256ths of a pixel can tell; and the picture is the
// one SDL's smooth stretch made of the frame, up to SDL's own drift (it
// steps through a row in fixed point that falls behind by up to a fiftieth
// of a pixel by the far edge: a few levels on a hard edge).
TEST(FrameScalerTest, MixesTheNeighboursOfEachCentreAsSdlsLinearStretchDoes) {
    for (const Sizes& s : {kSizes[0], kSizes[1], kSizes[2]}) {
        SCOPED_TRACE(std::to_string(s.toWidth) + "x" + std::to_string(s.toHeight));
        // A picture of soft gradients and hard edges.
        std::vector<uint32_t> from(size_t(s.fromWidth) * size_t(s.fromHeight));
        for (int y = 0; y < s.fromHeight; ++y) {
            for (int x = 0; x < s.fromWidth; ++x) {
                const uint32_t r = uint32_t(x * 255 / (s.fromWidth - 1));
                const uint32_t g = uint32_t(y * 255 / (s.fromHeight - 1));
                const uint32_t b = (x / 40 + y / 40) % 2 ? 255u : 0u;
                from[size_t(y) * size_t(s.fromWidth) + size_t(x)] = (r << 16) | (g << 8) | b;
            }
        }
        FrameScaler scaler;
        scaler.SetSizes(s.fromWidth, s.fromHeight, s.toWidth, s.toHeight);
        const std::vector<uint32_t> ours = ScaledWhole(scaler, from);

        // Exactly, in floating point.
        const auto channel = [&from, &s](int x, int y, int shift) {
            x = std::clamp(x, 0, s.fromWidth - 1);
            y = std::clamp(y, 0, s.fromHeight - 1);
            return double((from[size_t(y) * size_t(s.fromWidth) + size_t(x)] >> shift) & 255u);
        };
        int mostFromExact = 0;
        for (int y = 0; y < s.toHeight; ++y) {
            const double fy = std::clamp((y + 0.5) * s.fromHeight / s.toHeight - 0.5, 0.0,
                                         double(s.fromHeight - 1));
            const int y0 = int(fy);
            for (int x = 0; x < s.toWidth; ++x) {
                const double fx = std::clamp((x + 0.5) * s.fromWidth / s.toWidth - 0.5, 0.0,
                                             double(s.fromWidth - 1));
                const int x0 = int(fx);
                const uint32_t a = ours[size_t(y) * size_t(s.toWidth) + size_t(x)];
                for (int shift = 0; shift <= 16; shift += 8) {
                    const double top = channel(x0, y0, shift) * (1 - (fx - x0)) +
                                       channel(x0 + 1, y0, shift) * (fx - x0);
                    const double bottom = channel(x0, y0 + 1, shift) * (1 - (fx - x0)) +
                                          channel(x0 + 1, y0 + 1, shift) * (fx - x0);
                    const double exact = top * (1 - (fy - y0)) + bottom * (fy - y0);
                    mostFromExact = std::max(
                        mostFromExact, int(std::abs(double((a >> shift) & 255u) - exact) + 0.5));
                }
            }
        }
        EXPECT_LE(mostFromExact, 2);

        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            from.data(), s.fromWidth, s.fromHeight, 32, s.fromWidth * 4, SDL_PIXELFORMAT_RGB888);
        SDL_Surface* target =
            SDL_CreateRGBSurfaceWithFormat(0, s.toWidth, s.toHeight, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_NE(source, nullptr);
        ASSERT_NE(target, nullptr);
        ASSERT_EQ(SDL_SoftStretchLinear(source, nullptr, target, nullptr), 0) << SDL_GetError();
        int mostFromSdl = 0;
        int64_t differences = 0;
        for (int y = 0; y < s.toHeight; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(target->pixels) + size_t(y) * size_t(target->pitch));
            for (int x = 0; x < s.toWidth; ++x) {
                const uint32_t a = ours[size_t(y) * size_t(s.toWidth) + size_t(x)];
                for (int shift = 0; shift <= 16; shift += 8) {
                    const int d =
                        std::abs(int((a >> shift) & 255u) - int((row[x] >> shift) & 255u));
                    mostFromSdl = std::max(mostFromSdl, d);
                    differences += d;
                }
            }
        }
        EXPECT_LE(mostFromSdl, 8);
        EXPECT_LT(double(differences) / (3.0 * s.toWidth * s.toHeight), 1.0);
        SDL_FreeSurface(target);
        SDL_FreeSurface(source);
    }
}

// Where the frame lands in an output of another shape: as large as fits,
// its shape kept, centred; the bars take what is left (an odd pixel goes to
// the far bar).
TEST(FrameScalerTest, LetterboxKeepsTheShapeCentredInAnyOutput) {
    struct Case {
        Sizes sizes;
        FrameScaler::Rect landed;
    };
    const Case cases[] = {
        {{800, 600, 1280, 1024}, {0, 32, 1280, 960}},   // taller: bars above and below
        {{800, 600, 1920, 1080}, {240, 0, 1440, 1080}},  // wider: bars left and right
        {{800, 600, 1024, 768}, {0, 0, 1024, 768}},     // the same shape: no bars
        {{800, 600, 801, 600}, {0, 0, 800, 600}},       // one column over: the bar is on the right
        {{800, 600, 3, 1000}, {0, 499, 3, 2}},          // thin outputs round down
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FrameScaler::Letterbox(c.sizes.fromWidth, c.sizes.fromHeight, c.sizes.toWidth,
                                         c.sizes.toHeight),
                  c.landed)
            << c.sizes.toWidth << "x" << c.sizes.toHeight;
    }
}
