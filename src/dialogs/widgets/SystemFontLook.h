#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics/Graphics.h"

// A widget's own system-font look (font, size, colour) put on a drawing
// context for as long as this lives; the context's own look comes back at
// the end.
class SystemFontLook {
public:
    SystemFontLook(platform::Graphics& g, const std::string& font, double size, uint32_t colour)
        : g_(g), font_(g.TextFont), size_(g.TextSize), colour_(g.ForeColor) {
        g.TextFont = font;
        g.TextSize = size;
        g.ForeColor = colour;
    }
    ~SystemFontLook() {
        g_.TextFont = font_;
        g_.TextSize = size_;
        g_.ForeColor = colour_;
    }
    SystemFontLook(const SystemFontLook&) = delete;
    SystemFontLook& operator=(const SystemFontLook&) = delete;

private:
    platform::Graphics& g_;
    std::string font_;
    double size_;
    uint32_t colour_;
};
