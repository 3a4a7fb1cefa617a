// A real window presenting into its own surface, counted by the allocator:
// once it shows frames, presenting a frame that changed in a band, one that
// changed everywhere or one already shown, and reading the input, allocate
// no more than SDL's own window surface does for the same change (blitting
// and updating just that rectangle), and nothing at all for a frame already
// shown. On SDL's dummy video driver here, where SDL allocates nothing; the
// CTest entry sdl_present_allocations_x11 runs it on an X server of its own,
// where the X library allocates every reply it waits for, and SDL waits for
// one after each update.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "CountingAllocator.h"
#include "platform/graphics/Picture.h"
#include "platform/video/Window.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kPresentedFrames = 600;
constexpr SDL_Rect kBand{0, 200, kWidth, 60};
constexpr SDL_Rect kWhole{0, 0, kWidth, kHeight};

// Two frames that differ everywhere, and a third that differs from the
// first in a band of rows only.
struct Frames {
    platform::Picture a{kWidth, kHeight};
    platform::Picture b{kWidth, kHeight};
    platform::Picture band{kWidth, kHeight};
    Frames() {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                a.SetPixel(x, y, uint32_t(x * 7 + y) & 0xFFFFFFu);
                b.SetPixel(x, y, 0xFFFFFFu - (uint32_t(x + y * 3) & 0xFFFFFFu));
                const bool inBand = y >= kBand.y && y < kBand.y + kBand.h;
                band.SetPixel(x, y, inBand ? b.Pixel(x, y) : a.Pixel(x, y));
            }
        }
    }
};

// The allocations of SDL's own window surface over the counted frames, each
// frame blitting the part that changed from one of two pictures in turn and
// updating only it.
uint64_t SdlOwnAllocations(const platform::Picture& one, const platform::Picture& two,
                           const SDL_Rect& part) {
    SDL_Window* window = SDL_CreateWindow("", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN);
    SDL_Surface* screen = window ? SDL_GetWindowSurface(window) : nullptr;
    SDL_Surface* pictures[2] = {};
    const platform::Picture* from[2] = {&one, &two};
    for (int i = 0; i < 2; ++i) {
        pictures[i] =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(from[i]->Pixels()), kWidth,
                                               kHeight, 32, kWidth * 4, SDL_PIXELFORMAT_RGB888);
    }
    EXPECT_TRUE(screen && pictures[0] && pictures[1]) << SDL_GetError();
    uint64_t allocations = 0;
    if (screen && pictures[0] && pictures[1]) {
        for (int pass = 0; pass < 2; ++pass) {
            // The first pass makes what SDL keeps; the second is counted.
            if (pass == 1) {
                counting_allocator::Start();
            }
            for (int i = 0; i < kPresentedFrames; ++i) {
                SDL_Rect to = part;
                SDL_BlitSurface(pictures[i % 2], &part, screen, &to);
                SDL_UpdateWindowSurfaceRects(window, &part, 1);
                SDL_PumpEvents();
            }
        }
        allocations = counting_allocator::Stop();
    }
    SDL_FreeSurface(pictures[0]);
    SDL_FreeSurface(pictures[1]);
    if (window) {
        SDL_DestroyWindow(window);
    }
    return allocations;
}

}  // namespace

TEST(SdlPresentAllocationsTest, PresentingIntoTheWindowSurfaceAllocatesNoMoreThanSdl) {
    ASSERT_TRUE(counting_allocator::Counts());
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    // No pacing to the display: the count, not the time, matters here.
    ::setenv("SDL_RENDER_VSYNC", "0", 1);
    std::string error;
    std::unique_ptr<platform::Window> window = platform::Window::CreateSdl(
        "", kWidth, kHeight, &error, platform::Window::PresentPath::WindowSurface);
    ASSERT_NE(window, nullptr) << error;
    Frames frames;
    struct Kind {
        const char* name;
        const platform::Picture* frames[2];
        SDL_Rect changed;
    };
    const Kind kinds[] = {
        {"a band changed", {&frames.a, &frames.band}, kBand},
        {"everything changed", {&frames.a, &frames.b}, kWhole},
        {"nothing changed", {&frames.a, &frames.a}, {}},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // The first frames make what presenting keeps.
        for (int i = 0; i < 10; ++i) {
            window->Present(*kind.frames[i % 2]);
            window->PumpEvents(0);
        }
        const int drawn = window->DrawnFrames();
        counting_allocator::Start();
        for (int i = 0; i < kPresentedFrames; ++i) {
            window->Present(*kind.frames[i % 2]);
            window->PumpEvents(0);
        }
        const uint64_t ours = counting_allocator::Stop();
        const bool changes = kind.frames[0] != kind.frames[1];
        EXPECT_EQ(window->DrawnFrames() - drawn, changes ? kPresentedFrames : 0);
        if (changes) {
            const uint64_t sdl = SdlOwnAllocations(*kind.frames[0], *kind.frames[1], kind.changed);
            std::printf("%s, %d frames: %llu allocations, SDL's own surface %llu\n", kind.name,
                        kPresentedFrames, static_cast<unsigned long long>(ours),
                        static_cast<unsigned long long>(sdl));
            EXPECT_LE(ours, sdl);
        } else {
            EXPECT_EQ(ours, 0u);
        }
    }
    ::unsetenv("SDL_RENDER_VSYNC");
}
