#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/graphics/Picture.h"

// Pictures of glyphs, as the font file and the text pictures make them.
namespace GlyphPictures {

// Mask values: transparent and opaque.
constexpr uint8_t kTransparent = 255;
constexpr uint8_t kOpaque = 0;

// A new picture with a mask that is transparent all over.
platform::PicturePtr Transparent(int w, int h);

// Copies the pixels of a rectangle of one picture into another picture at
// (dx, dy): colours as they are, and the mask (or opaque, for a picture
// without one). Whatever falls outside either picture is left out.
void CopyRect(const platform::Picture& src, int sx, int sy, int w, int h, platform::Picture& dst,
              int64_t dx, int64_t dy);

// Lays a glyph over a text picture at (dx, dy), each through its mask: where
// the picture is still transparent the glyph goes in as it is (colours and
// mask); where it holds ink already, the glyph's soft or transparent edges
// blend over it rather than wipe it out. Whatever falls outside the picture
// is left out.
void LayOver(const platform::Picture& glyph, platform::Picture& dst, int64_t dx, int64_t dy);

// The main colour of the glyphs' ink: the mean colour of the pixels deepest
// inside their opaque strokes (the fill of an outlined letter, not its
// outline; the letter of an engraved one, not its light edge). None when no
// glyph has an opaque pixel.
std::optional<uint32_t> MainInkColour(const std::vector<const platform::Picture*>& glyphs);

}  // namespace GlyphPictures
