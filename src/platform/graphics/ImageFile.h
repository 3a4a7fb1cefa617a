#pragma once

#include <string>

#include "platform/graphics/Picture.h"

namespace platform {

// Reading and writing PNG and JPEG pictures. The alpha of a PNG becomes the
// picture's mask (alpha a -> mask 255 - a) and back again when saving.
class ImageFile {
public:
    // PNG or JPEG from a file / from bytes. A picture without alpha has no
    // mask; ignoreMask == true drops the alpha. A missing file gives nullptr.
    // So does a damaged picture, one of any other format and one larger than
    // the game's bounds (PictureFileCheck), with one line in the debug log:
    // its structure is walked whole before any of it is decoded.
    static PicturePtr Read(const std::string& path, bool ignoreMask = false);
    static PicturePtr ReadBytes(const std::string& bytes, bool ignoreMask = false);

    // PNG bytes: the mask becomes alpha (255 - mask); without a mask the PNG
    // is opaque. Empty string on failure.
    static std::string PngBytes(const Picture& pic);
    static bool WritePng(const Picture& pic, const std::string& path);

    // JPEG with quality 0-100 (colour only; the mask is not saved).
    static std::string JpegBytes(const Picture& pic, int quality);
    static bool WriteJpeg(const Picture& pic, const std::string& path, int quality);
};

}  // namespace platform
