#pragma once

#include "platform/graphics/FontModule.h"
#include "platform/graphics/Picture.h"

namespace platform {

// A line of system-font text drawn once into planes of its own, where it
// lands on the picture it is drawn into (SystemFont::Kept). In the drawings
// of a recorded frame it stands by its marker: a picture that never changes,
// so that the same text at the same place is the same drawing, and one given
// up while a frame that draws it is recorded composes that frame at once, as
// a picture destroyed does (the marker goes before the planes).
struct KeptText {
    GlyphPlanes planes;
    Picture marker{1, 1};
};

}  // namespace platform
