// Presenting one 800 x 600 frame, upload and show, on each path the window
// has (through SDL's renderer, and into the window's own surface), against
// SDL doing the same work at its best in the same run: an SDL game that
// knows what it drew, uploading the whole frame or only the band that
// changed, with no comparing. The band is presented both without a list of
// changes (the window compares the whole frame) and with one. Three kinds of frame: one that
// differs everywhere, one where a band of 60 rows changed (a belt, the head-up display), and one
// already on the screen (which an SDL game presents anew every frame). On SDL's dummy video driver
// unless SDL_VIDEODRIVER says otherwise: under X (x11) the renderer is the graphics library's,
// which on a machine without a graphics card draws on the processor, and processor time counts
// every thread of the program. Vsync is off: this is the cost of presenting, not the display's
// pace.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "BenchSupport.h"
#include "platform/graphics/DamageList.h"
#include "platform/graphics/Picture.h"
#include "platform/video/Window.h"

namespace {

using platform::Picture;
using platform::Window;

std::unique_ptr<Window> gSurfaceWindow;
std::unique_ptr<Window> gRendererWindow;

// SDL's own windows for its side: one drawn through its window surface, one
// through a renderer with a streaming texture.
SDL_Window* gSdlSurfaceWindow = nullptr;
SDL_Window* gSdlRendererWindow = nullptr;
SDL_Renderer* gSdlRenderer = nullptr;
SDL_Texture* gSdlTexture = nullptr;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The band that changes in the banded frames.
constexpr SDL_Rect kBand{0, 200, kWidth, 60};

// Two frames that differ everywhere, a third that differs from the first
// only in the band; and the same as SDL surfaces (over the same pixels).
struct Frames {
    Picture a{kWidth, kHeight};
    Picture b{kWidth, kHeight};
    Picture band{kWidth, kHeight};
    SDL_Surface* surfaceA;
    SDL_Surface* surfaceB;
    SDL_Surface* surfaceBand;
    Frames() {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                a.SetPixel(x, y, platform::RGB(x / 4, y / 3, (x + y) / 8));
                b.SetPixel(x, y, platform::RGB(255 - x / 4, y / 3, 90));
                const bool inBand = y >= kBand.y && y < kBand.y + kBand.h;
                band.SetPixel(x, y, inBand ? b.Pixel(x, y) : a.Pixel(x, y));
            }
        }
        surfaceA = over(a);
        surfaceB = over(b);
        surfaceBand = over(band);
    }
    static SDL_Surface* over(Picture& p) {
        return SDL_CreateRGBSurfaceWithFormatFrom(p.Pixels(), kWidth, kHeight, 32, kWidth * 4,
                                                  SDL_PIXELFORMAT_RGB888);
    }
};

Frames& frames() {
    static Frames instance;
    return instance;
}

// Ours: two frames in turn.
void present(benchmark::State& state, Window& window, const Picture& one, const Picture& two) {
    bool flip = false;
    for (auto _ : state) {
        window.Present(flip ? one : two);
        flip = !flip;
        window.PumpEvents(0);
    }
}

// SDL's window surface: blit what changed and update that part.
void sdlSurface(benchmark::State& state, SDL_Surface* one, SDL_Surface* two, const SDL_Rect* part) {
    SDL_Surface* screen = SDL_GetWindowSurface(gSdlSurfaceWindow);
    bool flip = false;
    for (auto _ : state) {
        SDL_Rect from = part ? *part : SDL_Rect{0, 0, kWidth, kHeight};
        SDL_Rect to = from;
        SDL_BlitSurface(flip ? one : two, &from, screen, &to);
        SDL_UpdateWindowSurfaceRects(gSdlSurfaceWindow, &from, 1);
        flip = !flip;
        SDL_PumpEvents();
    }
}

// SDL's renderer: upload what changed, draw the texture, present.
void sdlRenderer(benchmark::State& state, SDL_Surface* one, SDL_Surface* two,
                 const SDL_Rect* part) {
    bool flip = false;
    for (auto _ : state) {
        SDL_Surface* s = flip ? one : two;
        const SDL_Rect r = part ? *part : SDL_Rect{0, 0, kWidth, kHeight};
        SDL_UpdateTexture(gSdlTexture, &r,
                          static_cast<uint8_t*>(s->pixels) + r.y * s->pitch + r.x * 4, s->pitch);
        SDL_RenderClear(gSdlRenderer);
        SDL_RenderCopy(gSdlRenderer, gSdlTexture, nullptr, nullptr);
        SDL_RenderPresent(gSdlRenderer);
        flip = !flip;
        SDL_PumpEvents();
    }
}

void BM_PresentChangedSurface(benchmark::State& state) {
    present(state, *gSurfaceWindow, frames().a, frames().b);
}
void BM_SdlChangedSurface(benchmark::State& state) {
    sdlSurface(state, frames().surfaceA, frames().surfaceB, nullptr);
}
void BM_PresentBandSurface(benchmark::State& state) {
    present(state, *gSurfaceWindow, frames().a, frames().band);
}
void BM_SdlBandSurface(benchmark::State& state) {
    sdlSurface(state, frames().surfaceA, frames().surfaceBand, &kBand);
}
// The band case as the game presents: one picture, into which the band of
// one frame or the other is drawn (noted in the picture's list of changes),
// presented with that list. The drawing of the band is timed too.
void BM_PresentBandSurfaceListed(benchmark::State& state) {
    static Picture frame(kWidth, kHeight);
    frame.TrackChangesSinceShown();
    platform::DamageList band(kWidth, kHeight);
    band.Add(kBand.x, kBand.y, kBand.x + kBand.w, kBand.y + kBand.h);
    platform::DamageList all(kWidth, kHeight);
    all.AddWhole();
    CopyPixels(frames().a, frame, all);
    gSurfaceWindow->Present(frame, frame.ChangesSinceShown());
    bool flip = false;
    for (auto _ : state) {
        CopyPixels(flip ? frames().a : frames().band, frame, band);
        gSurfaceWindow->Present(frame, frame.ChangesSinceShown());
        flip = !flip;
        gSurfaceWindow->PumpEvents(0);
    }
}
void BM_PresentSameSurface(benchmark::State& state) {
    present(state, *gSurfaceWindow, frames().a, frames().a);
}
void BM_SdlSameSurface(benchmark::State& state) {
    sdlSurface(state, frames().surfaceA, frames().surfaceA, nullptr);
}
void BM_PresentChangedRenderer(benchmark::State& state) {
    present(state, *gRendererWindow, frames().a, frames().b);
}
void BM_SdlChangedRenderer(benchmark::State& state) {
    sdlRenderer(state, frames().surfaceA, frames().surfaceB, nullptr);
}
void BM_PresentBandRenderer(benchmark::State& state) {
    present(state, *gRendererWindow, frames().a, frames().band);
}
void BM_SdlBandRenderer(benchmark::State& state) {
    sdlRenderer(state, frames().surfaceA, frames().surfaceBand, &kBand);
}

#define PRESENT_BENCHMARK(name) \
    BENCHMARK(name)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()
PRESENT_BENCHMARK(BM_PresentChangedSurface);
PRESENT_BENCHMARK(BM_SdlChangedSurface);
PRESENT_BENCHMARK(BM_PresentBandSurface);
PRESENT_BENCHMARK(BM_SdlBandSurface);
PRESENT_BENCHMARK(BM_PresentBandSurfaceListed);
PRESENT_BENCHMARK(BM_PresentSameSurface);
PRESENT_BENCHMARK(BM_SdlSameSurface);
PRESENT_BENCHMARK(BM_PresentChangedRenderer);
PRESENT_BENCHMARK(BM_SdlChangedRenderer);
PRESENT_BENCHMARK(BM_PresentBandRenderer);
PRESENT_BENCHMARK(BM_SdlBandRenderer);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_VSYNC", "0", 1);
    std::string error;
    gSurfaceWindow =
        Window::CreateSdl("surface", kWidth, kHeight, &error, Window::PresentPath::WindowSurface);
    gRendererWindow =
        Window::CreateSdl("renderer", kWidth, kHeight, &error, Window::PresentPath::Renderer);
    if (!gSurfaceWindow || !gRendererWindow) {
        std::fprintf(stderr, "no window: %s\n", error.c_str());
        return 1;
    }
    gSdlSurfaceWindow = SDL_CreateWindow("sdl surface", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN);
    gSdlRendererWindow = SDL_CreateWindow("sdl renderer", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN);
    gSdlRenderer = gSdlRendererWindow ? SDL_CreateRenderer(gSdlRendererWindow, -1, 0) : nullptr;
    gSdlTexture = gSdlRenderer ? SDL_CreateTexture(gSdlRenderer, SDL_PIXELFORMAT_RGB888,
                                                   SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
                               : nullptr;
    if (!gSdlSurfaceWindow || !SDL_GetWindowSurface(gSdlSurfaceWindow) || !gSdlTexture) {
        std::fprintf(stderr, "no SDL window: %s\n", SDL_GetError());
        return 1;
    }
    std::printf("video driver: %s\n", SDL_GetCurrentVideoDriver());
    RatioReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    reporter.PrintRatio("window surface, frame changed everywhere / SDL",
                        "BM_PresentChangedSurface", "BM_SdlChangedSurface");
    reporter.PrintRatio("window surface, one band changed / SDL uploading that band",
                        "BM_PresentBandSurface", "BM_SdlBandSurface");
    reporter.PrintRatio(
        "window surface, one band drawn and presented with its list / SDL uploading that band",
        "BM_PresentBandSurfaceListed", "BM_SdlBandSurface");
    reporter.PrintRatio("window surface, frame already shown / SDL presenting it anew",
                        "BM_PresentSameSurface", "BM_SdlSameSurface");
    reporter.PrintRatio("renderer, frame changed everywhere / SDL", "BM_PresentChangedRenderer",
                        "BM_SdlChangedRenderer");
    reporter.PrintRatio("renderer, one band changed / SDL uploading that band",
                        "BM_PresentBandRenderer", "BM_SdlBandRenderer");
    reporter.PrintRatio("changed frame, window surface / renderer", "BM_PresentChangedSurface",
                        "BM_PresentChangedRenderer");
    benchmark::Shutdown();
    gRendererWindow.reset();
    gSurfaceWindow.reset();
    return 0;
}
