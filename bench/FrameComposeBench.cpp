// The two kinds of frame that cost the most, each made with our Graphics and
// with SDL's own blitter at its best on the same pictures, in the same run:
// - a busy plant frame: the 800 x 600 background, 200 small masked items and
//   20 big masked trucks, some hanging over the edges; SDL's sprites are
//   run-length encoded, as an SDL game keeps them;
// - a cross-fade frame: the outgoing screen, and over it the incoming one
//   through a uniform grey mask; SDL blits the incoming screen with a surface
//   alpha.
// Each comparison prints the median ratio of ours to SDL's over the
// repetitions. Also timed: the cross-fade's blend in each form the processor
// has (pixel by pixel, SSE2, AVX2), to show what working on several pixels at
// once gains.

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
#include "platform/graphics/BlendRows.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"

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
            colour[at] = platform::RGB(int(seed * 37 + x * 3), int(seed * 91 + y * 2),
                                       int(seed * 53 + x + y));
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
        auto spread = [&](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(random);
        };
        for (int i = 0; i < kSmallCount; ++i) {
            placements.push_back({i % kSmallKinds,
                                  spread(-kSmallSize / 2, kFrameWidth - kSmallSize / 2),
                                  spread(-kSmallSize / 2, kFrameHeight - kSmallSize / 2)});
        }
        for (int i = 0; i < kBigCount; ++i) {
            placements.push_back({kSmallKinds + i % kBigKinds,
                                  spread(-kBigWidth / 2, kFrameWidth - kBigWidth / 2),
                                  spread(-kBigHeight / 2, kFrameHeight - kBigHeight / 2)});
        }

        sdlBackground = ToSurface(*background, SurfaceKind::Opaque);
        for (const PicturePtr& sprite : sprites) {
            sdlSprites.push_back(ToSurface(*sprite, SurfaceKind::PixelAlpha));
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
    return SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, SDL_PIXELFORMAT_RGB888);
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

// The cross-fade half way: the incoming screen's mask is a uniform grey.
constexpr uint8_t kFadeLevel = 128;

struct CrossFade {
    PicturePtr outgoing = NewPicture(kFrameWidth, kFrameHeight);
    PicturePtr incoming = NewPicture(kFrameWidth, kFrameHeight);
    SDL_Surface* sdlOutgoing = nullptr;
    SDL_Surface* sdlIncoming = nullptr;

    CrossFade() {
        for (int y = 0; y < kFrameHeight; ++y) {
            for (int x = 0; x < kFrameWidth; ++x) {
                outgoing->SetPixel(x, y, platform::RGB(x / 4, y / 3, (x + y) / 8));
                incoming->SetPixel(x, y, platform::RGB(255 - y / 3, x / 4, 90 + (x ^ y) % 100));
            }
        }
        sdlOutgoing = ToSurface(*outgoing, SurfaceKind::Opaque);
        sdlIncoming = ToSurface(*incoming, SurfaceKind::Opaque);
        SDL_SetSurfaceBlendMode(sdlIncoming, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(sdlIncoming, 255 - kFadeLevel);
        platform::Graphics mask = incoming->MaskGraphics();
        mask.ForeColor = platform::RGB(kFadeLevel, kFadeLevel, kFadeLevel);
        mask.FillRect(0, 0, kFrameWidth, kFrameHeight);
    }
    ~CrossFade() {
        SDL_FreeSurface(sdlOutgoing);
        SDL_FreeSurface(sdlIncoming);
    }
    CrossFade(const CrossFade&) = delete;
    CrossFade& operator=(const CrossFade&) = delete;

    // What the cross-fade controller draws every frame.
    void drawOurs(Picture& frame) const {
        platform::Graphics g = frame.GetGraphics();
        g.DrawPicture(*outgoing, 0, 0);
        g.DrawPicture(*incoming, 0, 0);
    }
    void drawSdl(SDL_Surface* frame) const {
        SDL_BlitSurface(sdlOutgoing, nullptr, frame, nullptr);
        SDL_BlitSurface(sdlIncoming, nullptr, frame, nullptr);
    }
};

CrossFade& crossFade() {
    static CrossFade instance;
    return instance;
}

void BM_CrossFadeFrameOurs(benchmark::State& state) {
    const CrossFade& f = crossFade();
    Picture frame(kFrameWidth, kFrameHeight);
    for (auto _ : state) {
        f.drawOurs(frame);
        benchmark::DoNotOptimize(frame.Pixels());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CrossFadeFrameOurs)->Unit(benchmark::kMicrosecond);

void BM_CrossFadeFrameSdl(benchmark::State& state) {
    const CrossFade& f = crossFade();
    SDL_Surface* frame = newFrameSurface();
    for (auto _ : state) {
        f.drawSdl(frame);
        benchmark::DoNotOptimize(frame->pixels);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(frame);
}
BENCHMARK(BM_CrossFadeFrameSdl)->Unit(benchmark::kMicrosecond);

// The incoming screen blended onto the outgoing one, row by row, in one form
// of the blend.
void crossFadeBlend(benchmark::State& state, platform::BlendForm form) {
    const CrossFade& f = crossFade();
    Picture frame(kFrameWidth, kFrameHeight);
    for (auto _ : state) {
        std::memcpy(frame.Pixels(), f.outgoing->Pixels(),
                    sizeof(uint32_t) * kFrameWidth * kFrameHeight);
        for (int y = 0; y < kFrameHeight; ++y) {
            const size_t at = size_t(y) * kFrameWidth;
            platform::BlendMaskedRowAs(form, frame.Pixels() + at, f.incoming->Pixels() + at,
                                       f.incoming->MaskPixels() + at, kFrameWidth);
        }
        benchmark::DoNotOptimize(frame.Pixels());
        benchmark::ClobberMemory();
    }
}
const char* formName(platform::BlendForm form) {
    switch (form) {
        case platform::BlendForm::Sse2:
            return "SSE2";
        case platform::BlendForm::Avx2:
            return "AVX2";
        default:
            return "Plain";
    }
}

}  // namespace

int main(int argc, char** argv) {
    {
        // Both ways must make the same frames (up to SDL's rounding), or the
        // comparison means nothing.
        Picture ours(kFrameWidth, kFrameHeight);
        SDL_Surface* theirs = newFrameSurface();
        scene().composeOurs(ours);
        scene().composeSdl(theirs);
        std::printf("busy frame: largest channel difference ours vs SDL: %d\n",
                    LargestChannelDifference(ours, theirs));
        crossFade().drawOurs(ours);
        crossFade().drawSdl(theirs);
        std::printf("cross-fade frame: largest channel difference ours vs SDL: %d\n",
                    LargestChannelDifference(ours, theirs));
        SDL_FreeSurface(theirs);
        std::printf("fastest blend: %s\n", formName(platform::AvailableBlendForms().back()));
    }
    // The cross-fade's blend in every form this processor has.
    for (platform::BlendForm form : platform::AvailableBlendForms()) {
        benchmark::RegisterBenchmark((std::string("BM_CrossFadeBlend") + formName(form)).c_str(),
                                     crossFadeBlend, form)
            ->Unit(benchmark::kMicrosecond);
    }
    RatioReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    reporter.PrintRatio("busy frame, ours / SDL RLE", "BM_ComposeFrameOurs", "BM_ComposeFrameSdl");
    reporter.PrintRatio("cross-fade frame, ours / SDL surface alpha", "BM_CrossFadeFrameOurs",
                        "BM_CrossFadeFrameSdl");
    for (platform::BlendForm form : platform::AvailableBlendForms()) {
        if (form != platform::BlendForm::Plain) {
            const std::string name = formName(form);
            reporter.PrintRatio(("cross-fade blend, " + name + " / plain").c_str(),
                                "BM_CrossFadeBlend" + name, "BM_CrossFadeBlendPlain");
        }
    }
    benchmark::Shutdown();
    return 0;
}
