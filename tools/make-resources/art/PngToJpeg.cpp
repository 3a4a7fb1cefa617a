// PngToJpeg: turns a rendered PNG into the JPEG the game reads.
//
//   PngToJpeg <in.png> <out.jpg> <quality 0-100>
//
// Transparent parts are laid over white first, since a JPEG has no alpha.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/graphics/ImageFile.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: PngToJpeg <in.png> <out.jpg> <quality 0-100>\n");
        return 2;
    }
    const std::string in = argv[1];
    const std::string out = argv[2];
    const int quality = std::atoi(argv[3]);

    platform::PicturePtr pic = platform::ImageFile::Read(in);
    if (!pic) {
        std::fprintf(stderr, "PngToJpeg: cannot read %s\n", in.c_str());
        return 1;
    }
    if (pic->HasMask()) {
        uint32_t* colour = pic->Pixels();
        const uint8_t* mask = pic->MaskPixels();
        const size_t count = size_t(pic->Width()) * size_t(pic->Height());
        for (size_t i = 0; i < count; i++) {
            const uint32_t see = mask[i];  // 255 = fully transparent
            uint32_t mixed = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                const uint32_t c = (colour[i] >> shift) & 255;
                mixed |= ((c * (255 - see) + 255 * see + 127) / 255) << shift;
            }
            colour[i] = mixed;
        }
        pic->RemoveMask();
    }
    if (!platform::ImageFile::WriteJpeg(*pic, out, quality)) {
        std::fprintf(stderr, "PngToJpeg: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
