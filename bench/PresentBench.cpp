// Presenting one 800 x 600 frame, upload and show, on each path the window
// has: through SDL's renderer and into the window's own surface; and the cost
// of a frame that is already on the screen. On SDL's dummy video driver
// unless SDL_VIDEODRIVER says otherwise: under X (x11) the renderer is the
// graphics library's, which on a machine without a graphics card draws on
// the processor, and processor time counts every thread of the program.
// Vsync is off: this is the cost of presenting, not the display's pace.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "BenchSupport.h"
#include "platform/Picture.h"
#include "platform/Window.h"

namespace {

using platform::Picture;
using platform::Window;

std::unique_ptr<Window> gSurfaceWindow;
std::unique_ptr<Window> gRendererWindow;

// Two frames that differ everywhere, so that every present uploads.
struct Frames {
    Picture a{800, 600};
    Picture b{800, 600};
    Frames() {
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                a.SetPixel(x, y, platform::RGB(x / 4, y / 3, (x + y) / 8));
                b.SetPixel(x, y, platform::RGB(255 - x / 4, y / 3, 90));
            }
        }
    }
};

Frames& frames() {
    static Frames instance;
    return instance;
}

void presentChanged(benchmark::State& state, Window& window) {
    Frames& f = frames();
    bool flip = false;
    for (auto _ : state) {
        window.Present(flip ? f.a : f.b);
        flip = !flip;
        window.PumpEvents(0);
    }
}

void BM_PresentChangedSurface(benchmark::State& state) {
    presentChanged(state, *gSurfaceWindow);
}
void BM_PresentChangedRenderer(benchmark::State& state) {
    presentChanged(state, *gRendererWindow);
}
void BM_PresentSameFrame(benchmark::State& state) {
    Frames& f = frames();
    gSurfaceWindow->Present(f.a);
    for (auto _ : state) {
        gSurfaceWindow->Present(f.a);
    }
}
BENCHMARK(BM_PresentChangedSurface)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PresentChangedRenderer)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PresentSameFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_VSYNC", "0", 1);
    std::string error;
    gSurfaceWindow =
        Window::CreateSdl("surface", 800, 600, &error, Window::PresentPath::WindowSurface);
    gRendererWindow =
        Window::CreateSdl("renderer", 800, 600, &error, Window::PresentPath::Renderer);
    if (!gSurfaceWindow || !gRendererWindow) {
        std::fprintf(stderr, "no window: %s\n", error.c_str());
        return 1;
    }
    std::printf("video driver: %s\n", SDL_GetCurrentVideoDriver());
    RatioReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    reporter.PrintRatio("changed frame, window surface / renderer", "BM_PresentChangedSurface",
                        "BM_PresentChangedRenderer");
    reporter.PrintRatio("frame already shown / changed frame (window surface)",
                        "BM_PresentSameFrame", "BM_PresentChangedSurface");
    benchmark::Shutdown();
    gRendererWindow.reset();
    gSurfaceWindow.reset();
    return 0;
}
