#pragma once

#include "platform/system/FolderItem.h"

// Makes the game's five bitmap fonts in <Resources>/fonts: each is rendered from
// a freely licensed system face with the engine's own font creation (code points
// 32-255 plus the euro sign, the typographic apostrophe and quotation marks,
// padding 2), its comma, plus-minus sign and quotation marks drawn again where
// the face's own would not sit with the letters, then recoloured for the
// backgrounds it is drawn on and saved as a font file.
class FontMaker {
public:
    // True when every font was written and reads back. Makes none, and says
    // which family is missing and which package has it, where a face the
    // fonts are made from is not installed.
    static bool Make(const platform::FolderItem& resources);
};
