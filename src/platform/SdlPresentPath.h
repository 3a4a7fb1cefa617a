#pragma once

// How a window on SDL puts its frames on the screen, chosen in one place:
// the game's window and the bare SDL program its start is measured against
// (bench/) present the same way on the same machine.
struct SDL_Window;
struct SDL_Renderer;

namespace platform::sdl_present {

// Through an SDL renderer (a graphics card's, drawn by it), or by copying
// into the window's own surface, which costs far less where the "renderer"
// would be a graphics library drawing on the processor. Automatic takes the
// surface exactly when SDL's renderer would be such a one: told without
// making it where that is plain (an X server offering no direct rendering,
// a software rasteriser asked for), or else by making it and reading what
// draws.
enum class Path { Automatic, Renderer, WindowSurface };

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
