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

// System-font text (see SystemFont, which hands its calls on to these).
struct FontModule {
    double (*stringWidth)(const std::string& utf8, const SystemFont::Style& style);
    double (*ascent)(const SystemFont::Style& style);
    double (*lineHeight)(const SystemFont::Style& style);
    void (*draw)(const TextPlane& target, const std::string& utf8, double x, double y,
                 uint32_t colour, const SystemFont::Style& style);
    bool (*embeddingLevels)(const char32_t* text, size_t count, uint8_t* levels);
    void (*clusterStarts)(const char32_t* text, size_t count, std::vector<bool>& starts);
    bool (*hasFamily)(const std::string& family);
};

}  // namespace platform
