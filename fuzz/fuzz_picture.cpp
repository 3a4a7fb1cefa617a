// Feeds arbitrary bytes to the picture reader as the game reads its PNG and
// JPEG files. The first byte says how: bit 0 makes every PNG chunk's CRC
// right first, so that damaged chunks get past the walk and reach the
// decoder; bit 1 reads the picture without its mask; bit 2 reads it from a
// file through the game's own PNG opener instead of from memory. A picture
// that comes back is drawn once; one that is refused leaves one line in the
// debug log.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "ScratchFile.h"
#include "platform/Backends.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageFile.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureFileCheck.h"
#include "platform/system/DebugLog.h"
#include "platform/system/FolderItem.h"
#include "services/SharedGameFunctions.h"

namespace {

// The file the game's opener reads.
std::string gFile;

// Writes each chunk's CRC as it should be, as far as the chunks' lengths
// stay within the bytes.
void MakeCrcsRight(std::string& png) {
    size_t at = 8;
    while (png.size() >= 12 && at <= png.size() - 12) {
        const uint32_t length = (uint32_t(uint8_t(png[at])) << 24) |
                                (uint32_t(uint8_t(png[at + 1])) << 16) |
                                (uint32_t(uint8_t(png[at + 2])) << 8) | uint8_t(png[at + 3]);
        if (length > png.size() - at - 12) {
            return;
        }
        const uint32_t crc =
            platform::PictureFileCheck::ChunkCrc(std::string_view(png).substr(at + 4, 4 + length));
        for (int i = 0; i < 4; ++i) {
            png[at + 8 + length + size_t(i)] = char(crc >> (24 - 8 * i));
        }
        at += 12 + size_t(length);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The test back ends keep the debug log in memory, to be counted.
    platform::Backends::Install(platform::BackendChoice::Test());
    gFile = fuzz_support::ScratchFile("picture.png");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    platform::DebugLog::ClearRecorded();
    const uint8_t how = data[0];
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (how & 1) {
        MakeCrcsRight(bytes);
    }
    const bool ignoreMask = (how & 2) != 0;
    platform::PicturePtr pic;
    if (how & 4) {
        std::ofstream(gFile, std::ios::binary | std::ios::trunc) << bytes;
        pic = SharedGameFunctions::OpenAsPNG(platform::FolderItem(gFile), ignoreMask);
    } else {
        pic = platform::ImageFile::ReadBytes(bytes, ignoreMask);
    }
    // The refusals; a decoder's warnings about a picture it decodes all the
    // same are noted besides.
    size_t lines = 0;
    for (const std::string& line : platform::DebugLog::Recorded()) {
        lines += line.find(" not read: ") != std::string::npos ? 1 : 0;
    }
    if (pic) {
        if (pic->Width() > int(platform::kMostPicturePixelsOnASide) ||
            pic->Height() > int(platform::kMostPicturePixelsOnASide) ||
            uint64_t(pic->Width()) * uint64_t(pic->Height()) > platform::kMostPicturePixels ||
            lines != 0) {
            std::abort();
        }
        platform::Picture canvas(48, 48);
        platform::Graphics g = canvas.GetGraphics();
        g.DrawPicture(*pic, -5, -5);
        g.DrawPicture(*pic, 0, 0, 30, 20);
    } else if (lines != 1) {
        std::abort();  // a refused picture says why, once
    }
    return 0;
}
