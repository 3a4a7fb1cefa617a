#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/SystemFont.h"

namespace platform {

// The pixels a text is drawn into: a picture's colour plane (0x00RRGGBB), or
// where `mask` is set its mask plane; width x height, row after row. The
// module draws into them and knows nothing else of the picture.
struct TextPlane {
    uint32_t* colour = nullptr;
    uint8_t* mask = nullptr;
    int width = 0;
    int height = 0;
};

// A line of system-font text drawn into planes of its own, its ink box with a
// margin, `width` pixels a row: the coverage of the runs drawn in one colour,
// and the runs of a colour font in their own colours (premultiplied ARGB);
// either empty where the text has no such runs. `left` and `top` place the
// planes' first pixel on the picture the text was drawn for.
struct GlyphPlanes {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
    std::vector<uint32_t> colours;
};

// System-font text (see SystemFont, which hands its calls on to these).
struct FontModule {
    double (*stringWidth)(const std::string& utf8, const SystemFont::Style& style);
    double (*ascent)(const SystemFont::Style& style);
    double (*lineHeight)(const SystemFont::Style& style);
    void (*draw)(const TextPlane& target, const std::string& utf8, double x, double y,
                 uint32_t colour, const SystemFont::Style& style);
    // The text as draw would draw it at (x, y), whole, into planes of its
    // own (the style's underline aside); false, with nothing drawn, where
    // the text has no ink or its ink box covers more than mostPixels.
    bool (*drawPlanes)(const std::string& utf8, double x, double y, uint32_t colour,
                       const SystemFont::Style& style, int64_t mostPixels, GlyphPlanes& out);
    bool (*embeddingLevels)(const char32_t* text, size_t count, uint8_t* levels);
    void (*clusterStarts)(const char32_t* text, size_t count, std::vector<bool>& starts);
    bool (*hasFamily)(const std::string& family);
};

}  // namespace platform
