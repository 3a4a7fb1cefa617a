#include "platform/desktop/SdlPresentPath.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <initializer_list>
#include <string>

#include "platform/desktop/XDesktop.h"

namespace platform::sdl_present {

namespace {

// Whether an SDL renderer draws on the processor after all: SDL's own
// software renderer, or OpenGL on a software rasteriser, as the GL_RENDERER
// text of its context names it (Mesa's llvmpipe and softpipe, and the like).
bool DrawsOnTheProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) {
        return false;
    }
    if (info.flags & SDL_RENDERER_SOFTWARE) {
        return true;
    }
    if (std::strncmp(info.name, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext()) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    if (!text) {
        return false;
    }
    std::string name(reinterpret_cast<const char*>(text));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* word : {"llvmpipe", "softpipe", "software", "gdi generic"}) {
        if (name.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Whether OpenGL would surely draw on the processor here, told from what
// costs nearly nothing and loads no part of OpenGL: the environment forcing
// a software rasteriser, SDL asked for its software renderer, a video driver
// that shows nothing, or an X server that offers no direct rendering. False
// means only that the renderer must be made to know (a graphics card, or a
// software rasteriser behind an interface that looks like one).
bool SurelyDrawsOnTheProcessor(SDL_Window* window) {
    const auto says = [](const char* name, std::initializer_list<const char*> values) {
        const char* value = SDL_getenv(name);
        if (value == nullptr || *value == '\0') {
            return false;
        }
        for (const char* v : values) {
            if (SDL_strcasecmp(value, v) == 0) {
                return true;
            }
        }
        return values.size() == 0;
    };
    if ((says("LIBGL_ALWAYS_SOFTWARE", {}) &&
         !says("LIBGL_ALWAYS_SOFTWARE", {"0", "false", "no"})) ||
        says("GALLIUM_DRIVER", {"llvmpipe", "softpipe", "swr"})) {
        return true;
    }
    const char* renderDriver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (renderDriver != nullptr && SDL_strcasecmp(renderDriver, "software") == 0) {
        return true;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) {
        return false;
    }
    if (SDL_strcasecmp(driver, "dummy") == 0 || SDL_strcasecmp(driver, "offscreen") == 0) {
        return true;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        return !x_desktop::OffersDirectRendering(info.info.x11.display);
    }
    return false;
}

}  // namespace

void SetHints() {
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

SDL_Renderer* MakeRenderer(SDL_Window* window, Path path) {
    // Where the display surely draws OpenGL on the processor, no renderer is
    // made only to be thrown away: the graphics library it would load (and
    // its compiler) would stay in memory for nothing.
    if (path == Path::Automatic && SurelyDrawsOnTheProcessor(window)) {
        return nullptr;
    }
    if (path == Path::WindowSurface) {
        return nullptr;
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer && path == Path::Renderer) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer && path == Path::Automatic && DrawsOnTheProcessor(renderer)) {
        // Uploading and drawing the frame on the processor costs many
        // times what copying it into the window's surface does.
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    return renderer;
}

}  // namespace platform::sdl_present
