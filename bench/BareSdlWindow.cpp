// A bare SDL program, the yardstick for the game's start and memory
// (first_present.sh): an 800 x 600 window that presents the way the game's
// window does on this machine (the same choice, from the same code: a
// renderer with vsync and a streaming texture where a graphics card draws,
// else the window's own surface), one picture read with SDL_image and
// presented, then presented again at the display's pace until it is closed
// (SIGTERM closes it). Like the game, it keeps only what it shows: the
// decoded picture goes once it is converted to the screen's format, and on
// the renderer's path the converted one too, once the texture holds it.
//
// Usage: bare_sdl_window PICTURE
//        bare_sdl_window --version   (reads its options and ends, as the
//                                     game's --version does)
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

#include "platform/desktop/SdlPresentPath.h"

namespace {

// The frames' pace where the renderer's vsync does not hold the loop.
constexpr Uint32 kPeriodMs = 16;

void Fail() {
    std::fprintf(stderr, "bare_sdl_window: %s\n", SDL_GetError());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("bare_sdl_window 1\n");
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PICTURE | --version\n", argv[0]);
        return 2;
    }
    platform::sdl_present::SetHints();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        Fail();
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          800, 600, SDL_WINDOW_SHOWN);
    if (!window) {
        Fail();
        return 1;
    }
    SDL_Renderer* renderer =
        platform::sdl_present::MakeRenderer(window, platform::sdl_present::Path::Automatic);
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, 800, 600)
                                    : nullptr;
    SDL_Surface* screen = renderer ? nullptr : SDL_GetWindowSurface(window);
    SDL_Surface* loaded = IMG_Load(argv[1]);
    SDL_Surface* picture =
        loaded ? SDL_ConvertSurfaceFormat(
                     loaded, screen ? screen->format->format : Uint32(SDL_PIXELFORMAT_ARGB8888), 0)
               : nullptr;
    SDL_FreeSurface(loaded);
    if ((!texture && !screen) || !picture) {
        Fail();
        return 1;
    }
    if (texture) {
        SDL_UpdateTexture(texture, nullptr, picture->pixels, picture->pitch);
        SDL_FreeSurface(picture);
        picture = nullptr;
    }
    for (bool running = true; running;) {
        if (texture) {
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
        } else {
            // The surface SDL hands out may be a new one after the window
            // changed.
            screen = SDL_GetWindowSurface(window);
            if (screen) {
                SDL_BlitSurface(picture, nullptr, screen, nullptr);
                SDL_UpdateWindowSurface(window);
            }
        }
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            running = running && event.type != SDL_QUIT;
        }
        SDL_Delay(kPeriodMs);
    }
    SDL_FreeSurface(picture);
    if (texture) {
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
