#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/FontModule.h"
#include "platform/graphics/SystemFont.h"

// System-font text through Pango and cairo, as the font module has it: the
// functions of SystemFont, whose calls come here (EmbeddingLevels only for
// a text that holds a character that may turn its direction).
namespace platform::pango_text {

double StringWidth(const std::string& utf8, const SystemFont::Style& style);
double Ascent(const SystemFont::Style& style);
double LineHeight(const SystemFont::Style& style);
void Draw(const TextPlane& target, const std::string& utf8, double x, double y, uint32_t colour,
          const SystemFont::Style& style);
bool EmbeddingLevels(const char32_t* text, size_t count, uint8_t* levels);
void ClusterStarts(const char32_t* text, size_t count, std::vector<bool>& starts);
bool HasFamily(const std::string& family);

}  // namespace platform::pango_text
