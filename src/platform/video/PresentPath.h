#pragma once

// The ways a window on SDL may put its frames on the screen (see
// SdlPresentPath.h, which chooses among them).
namespace platform::sdl_present {

// Through an SDL renderer (a graphics card's, drawn by it), or by copying
// into the window's own surface, which costs far less where the "renderer"
// would be a graphics library drawing on the processor. Automatic takes the
// surface exactly when SDL's renderer would be such a one: told without
// making it where that is plain (an X server offering no direct rendering,
// a software rasteriser asked for), or else by making it and reading what
// draws.
enum class Path { Automatic, Renderer, WindowSurface };

}  // namespace platform::sdl_present
