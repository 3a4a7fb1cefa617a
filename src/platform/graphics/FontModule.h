#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/SystemFont.h"

namespace platform {

class Picture;

// System-font text (see SystemFont, which hands its calls on to these).
struct FontModule {
    double (*stringWidth)(const std::string& utf8, const SystemFont::Style& style);
    double (*ascent)(const SystemFont::Style& style);
    double (*lineHeight)(const SystemFont::Style& style);
    void (*draw)(Picture& target, bool mask, const std::string& utf8, double x, double y,
                 uint32_t colour, const SystemFont::Style& style);
    bool (*embeddingLevels)(const char32_t* text, size_t count, uint8_t* levels);
    void (*clusterStarts)(const char32_t* text, size_t count, std::vector<bool>& starts);
};

}  // namespace platform
