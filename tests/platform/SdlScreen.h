#pragma once

// What the one SDL window of a test shows, read back from the window's own
// surface (on SDL's dummy driver both presenting paths end there).
#include <SDL.h>

#include <cstdint>
#include <cstring>

namespace platform {

// The one SDL window there is (each test makes one and drops it).
inline SDL_Window* TheSdlWindow() {
    SDL_Window* found = nullptr;
    for (Uint32 id = 1; id < 100000 && !found; ++id) {
        found = SDL_GetWindowFromID(id);
    }
    return found;
}

// The colour the window shows at a point of its surface.
inline uint32_t ScreenPixel(int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(TheSdlWindow());
    uint32_t p = 0;
    SDL_LockSurface(s);
    std::memcpy(&p, static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
    SDL_UnlockSurface(s);
    return p & 0xFFFFFFu;
}

}  // namespace platform
