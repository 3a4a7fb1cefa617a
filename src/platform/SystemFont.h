#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Picture.h"

namespace platform {

// The system font services: measuring and drawing one line of text with the
// installed fonts through Pango. One point is one pixel (72 dpi). The family
// is asked for by name; an unknown name, "" or "System" falls back to
// "DejaVu Sans". Characters the family lacks come from another installed font
// that has them, and scripts that join or stack their letters are shaped; a
// character that no installed font has shows as the face's "missing" box.
class SystemFont {
public:
    struct Style {
        std::string family = "DejaVu Sans";
        double size = 12;  // pixels; 0 or less means 12
        bool bold = false;
        bool italic = false;
        bool underline = false;
    };

    // Width of the text in pixels, with the advances of its glyphs (kerning
    // applied where the face has it), as a fractional value.
    static double StringWidth(const std::string& utf8, const Style& style);
    // Distance from the top of a line to its baseline: the face's ascent
    // rounded up to whole pixels.
    static double Ascent(const Style& style);
    // Ascent + descent + line gap, to the nearest pixel: the distance between
    // two baselines.
    static double LineHeight(const Style& style);

    // Draws the text with its left end at x and its baseline at y, with
    // antialiasing; each glyph lands on the whole pixel nearest its place.
    // Into the colour plane (mask == false) the colour is blended by glyph
    // coverage; into the mask plane (mask == true) the colour's grey level
    // (GreyOf) is blended into the mask. Clipped to the picture; a mask plane
    // is created when drawing into it and the picture has none.
    static void Draw(Picture& target, bool mask, const std::string& utf8, double x, double y,
                     uint32_t colour, const Style& style);
};

}  // namespace platform
