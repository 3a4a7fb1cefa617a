// TrucksPngOnWhite: stores a picture rendered on white as a plain PNG, with
// no alpha channel at all.
//
//   TrucksPngOnWhite <in.png> <out.png>
//
// For the pictures the game reads as colours only: the wheel frames, whose
// white it makes see-through itself, and the clock hand, whose pixels it
// uses as a mask.
#include <cstdio>
#include <string>

#include "platform/graphics/ImageFile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: TrucksPngOnWhite <in.png> <out.png>\n");
        return 2;
    }
    const std::string in = argv[1];
    const std::string out = argv[2];
    // The input is already laid on white, so its alpha is of no use: read
    // the colours alone, and a picture without a mask is written without alpha.
    platform::PicturePtr pic = platform::ImageFile::Read(in, true);
    if (!pic) {
        std::fprintf(stderr, "TrucksPngOnWhite: cannot read %s\n", in.c_str());
        return 1;
    }
    if (!platform::ImageFile::WritePng(*pic, out)) {
        std::fprintf(stderr, "TrucksPngOnWhite: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
