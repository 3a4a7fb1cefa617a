#pragma once

// How a window on SDL puts its frames on the screen, chosen in one place:
// the game's window and the bare SDL program its start is measured against
// (bench/) present the same way on the same machine.
#include "platform/video/PresentPath.h"

struct SDL_Window;
struct SDL_Renderer;

namespace platform::sdl_present {

// The hints the window's presenting stands on, set before its window is
// made: the renderer waits for the display, and the window's surface is
// the display's own memory, not a texture of a graphics library that SDL
// would put underneath.
void SetHints();

// The renderer the window's frames go through (asked for with vsync), or
// nullptr where they go into the window's own surface; Renderer falls back
// to SDL's software renderer where no accelerated one is made. nullptr also
// when no renderer could be made at all: the caller then tries the surface.
SDL_Renderer* MakeRenderer(SDL_Window* window, Path path);

}  // namespace platform::sdl_present
