#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/FontModule.h"
#include "platform/graphics/SystemFont.h"

// System-font text where the font module cannot be loaded: every character
// a player's text holds still shows, as a hollow box per character as it is
// read (a letter with its marks, an emoji sequence), standing on the
// baseline as tall as the font's capitals. Spaces take a box's room and
// show nothing.
namespace platform::text_placeholders {

double StringWidth(const std::string& utf8, const SystemFont::Style& style);
double Ascent(const SystemFont::Style& style);
double LineHeight(const SystemFont::Style& style);
void Draw(const TextPlane& target, const std::string& utf8, double x, double y, uint32_t colour,
          const SystemFont::Style& style);
// Where a character as it is read begins (see SystemFont::ClusterStarts),
// as far as it can be told without the fonts' shaping: a character that
// joins the one before it (platform::JoinsPrevious) belongs with it.
void ClusterStarts(const char32_t* text, size_t count, std::vector<bool>& starts);

}  // namespace platform::text_placeholders
