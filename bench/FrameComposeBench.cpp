// Composes a busy plant frame (the 800 x 600 background, 200 small masked
// items and 20 big masked trucks, some hanging over the edges) twice: with our
// Graphics and with SDL's own blitter on ARGB8888 surfaces, and prints how the
// two compare. Ours should never be the slower one.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"

namespace {

using platform::NewPicture;
using platform::Picture;
using platform::PicturePtr;

constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 600;
constexpr int kSmallCount = 200;
constexpr int kSmallSize = 48;
constexpr int kBigCount = 20;
constexpr int kBigWidth = 330;
constexpr int kBigHeight = 250;

// A sprite the way the art comes out: a rounded body with an opaque inside,
// a soft grey rim a few pixels wide and transparent corners.
PicturePtr makeSprite(int width, int height, int cornerRadius, uint32_t seed) {
    PicturePtr pic = NewPicture(width, height);
    pic->EnsureMask();
    uint32_t* colour = pic->Pixels();
    uint8_t* mask = pic->MaskPixels();
    constexpr double kRim = 3.0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Distance outside the rounded rectangle inset by the corner radius.
            double cx = std::clamp(x + 0.5, double(cornerRadius), double(width - cornerRadius));
            double cy = std::clamp(y + 0.5, double(cornerRadius), double(height - cornerRadius));
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) - (cornerRadius - kRim - 0.5);
            double cover = std::clamp(d / kRim, 0.0, 1.0);
            size_t at = size_t(y) * size_t(width) + size_t(x);
            mask[at] = uint8_t(std::lround(cover * 255.0));
            colour[at] = platform::RGB(int(seed * 37 + x * 3), int(seed * 91 + y * 2), int(seed * 53 + x + y));
        }
    }
    return pic;
}

struct Placement {
    int sprite;  // index into the sprite list
    int x;
    int y;
};

// Everything a frame is made of, in both forms.
struct Scene {
    PicturePtr background;
    std::vector<PicturePtr> sprites;
    std::vector<Placement> placements;

    SDL_Surface* sdlBackground = nullptr;
    std::vector<SDL_Surface*> sdlSprites;

    Scene() {
        background = NewPicture(kFrameWidth, kFrameHeight);
        for (int y = 0; y < kFrameHeight; ++y) {
            for (int x = 0; x < kFrameWidth; ++x) {
                background->SetPixel(x, y, platform::RGB(x / 4, y / 3, (x + y) / 8));
            }
        }
        // A few different items and trucks, like a real plant.
        constexpr int kSmallKinds = 8;
        constexpr int kBigKinds = 4;
        for (int i = 0; i < kSmallKinds; ++i) {
            sprites.push_back(makeSprite(kSmallSize, kSmallSize, 14, uint32_t(i + 1)));
        }
        for (int i = 0; i < kBigKinds; ++i) {
            sprites.push_back(makeSprite(kBigWidth, kBigHeight, 40, uint32_t(i + 11)));
        }
        std::mt19937 random(20240601u);
        auto spread = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        for (int i = 0; i < kSmallCount; ++i) {
            placements.push_back({i % kSmallKinds, spread(-kSmallSize / 2, kFrameWidth - kSmallSize / 2),
                                  spread(-kSmallSize / 2, kFrameHeight - kSmallSize / 2)});
        }
        for (int i = 0; i < kBigCount; ++i) {
            placements.push_back({kSmallKinds + i % kBigKinds,
                                  spread(-kBigWidth / 2, kFrameWidth - kBigWidth / 2),
                                  spread(-kBigHeight / 2, kFrameHeight - kBigHeight / 2)});
        }

        sdlBackground = ToSurface(*background, false);
        for (const PicturePtr& sprite : sprites) {
            sdlSprites.push_back(ToSurface(*sprite, true));
        }
    }

    ~Scene() {
        SDL_FreeSurface(sdlBackground);
        for (SDL_Surface* s : sdlSprites) {
            SDL_FreeSurface(s);
        }
    }

    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void composeOurs(Picture& frame) const {
        platform::Graphics g = frame.GetGraphics();
        g.DrawPicture(*background, 0, 0);
        for (const Placement& p : placements) {
            g.DrawPicture(*sprites[size_t(p.sprite)], p.x, p.y);
        }
    }

    void composeSdl(SDL_Surface* frame) const {
        SDL_Rect at{0, 0, kFrameWidth, kFrameHeight};
        SDL_BlitSurface(sdlBackground, nullptr, frame, &at);
        for (const Placement& p : placements) {
            SDL_Surface* s = sdlSprites[size_t(p.sprite)];
            SDL_Rect dest{p.x, p.y, s->w, s->h};
            SDL_BlitSurface(s, nullptr, frame, &dest);
        }
    }
};

Scene& scene() {
    static Scene instance;
    return instance;
}

SDL_Surface* newFrameSurface() {
    return SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, SDL_PIXELFORMAT_ARGB8888);
}

void BM_ComposeFrameOurs(benchmark::State& state) {
    const Scene& s = scene();
    Picture frame(kFrameWidth, kFrameHeight);
    for (auto _ : state) {
        s.composeOurs(frame);
        benchmark::DoNotOptimize(frame.Pixels());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComposeFrameOurs)->Unit(benchmark::kMicrosecond);

void BM_ComposeFrameSdl(benchmark::State& state) {
    const Scene& s = scene();
    SDL_Surface* frame = newFrameSurface();
    for (auto _ : state) {
        s.composeSdl(frame);
        benchmark::DoNotOptimize(frame->pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    SDL_FreeSurface(frame);
}
BENCHMARK(BM_ComposeFrameSdl)->Unit(benchmark::kMicrosecond);

// Both composers must make the same frame (up to SDL's rounding), or the
// comparison means nothing.
int largestChannelDifference() {
    const Scene& s = scene();
    Picture ours(kFrameWidth, kFrameHeight);
    s.composeOurs(ours);
    SDL_Surface* theirs = newFrameSurface();
    s.composeSdl(theirs);
    int worst = 0;
    for (int y = 0; y < kFrameHeight; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(theirs->pixels) +
                                                      y * theirs->pitch);
        for (int x = 0; x < kFrameWidth; ++x) {
            uint32_t a = ours.Pixel(x, y);
            uint32_t b = row[x];
            for (int shift = 0; shift <= 16; shift += 8) {
                worst = std::max(worst, std::abs(int((a >> shift) & 255u) - int((b >> shift) & 255u)));
            }
        }
    }
    SDL_FreeSurface(theirs);
    return worst;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    std::printf("largest channel difference ours vs SDL: %d\n", largestChannelDifference());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("frame compose", "BM_ComposeFrameOurs", "BM_ComposeFrameSdl");
    benchmark::Shutdown();
    return 0;
}
