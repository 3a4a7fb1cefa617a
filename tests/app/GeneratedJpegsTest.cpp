#include <gtest/gtest.h>

// jpeglib.h wants the standard C types declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "ArtTestSupport.h"
#include "platform/graphics/ImageFile.h"

using namespace arttest;

// Every JPEG of the Resources folder reads as the JPEG library decodes it
// with its own defaults, pixel for pixel: the game shows its backgrounds,
// logos and pages as they were drawn.

namespace {

// A picture as libjpeg decodes it when left to its defaults, 0x00RRGGBB a
// pixel; nothing when the library refuses it.
struct Reference {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

struct Errors {
    jpeg_error_mgr manager{};
    std::jmp_buf back{};
};

[[noreturn]] void Failed(j_common_ptr info) {
    std::longjmp(reinterpret_cast<Errors*>(info->err)->back, 1);
}

// Kept apart from the set-jump so that no object with a destructor lives
// between it and the decoder's errors.
bool DecodeWithDefaults(jpeg_decompress_struct& info, Errors& errors,
                        const std::vector<unsigned char>& bytes, Reference& out) {
    if (setjmp(errors.back) != 0) {
        return false;
    }
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    if (info.output_components != 3) {
        return false;
    }
    out.width = int(info.output_width);
    out.height = int(info.output_height);
    out.pixels.resize(size_t(out.width) * size_t(out.height));
    std::vector<unsigned char> row(size_t(out.width) * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        const size_t y = info.output_scanline;
        jpeg_read_scanlines(&info, rows, 1);
        for (size_t x = 0; x < size_t(out.width); ++x) {
            const unsigned char* p = &row[x * 3];
            out.pixels[y * size_t(out.width) + x] =
                (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}

std::optional<Reference> DecodeAtDefaults(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    jpeg_decompress_struct info{};
    Errors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = Failed;
    jpeg_create_decompress(&info);
    Reference out;
    const bool decoded = DecodeWithDefaults(info, errors, bytes, out);
    jpeg_destroy_decompress(&info);
    if (!decoded) {
        return std::nullopt;
    }
    return out;
}

class GeneratedJpegs : public GeneratedArt {
protected:
    GeneratedJpegs() : GeneratedArt("shared", "menubackground.jpg") {}
};

TEST_F(GeneratedJpegs, EveryJpegReadsAsTheLibraryDecodesItAtItsDefaults) {
    std::vector<std::filesystem::path> jpegs;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(resourcesFolder().Path())) {
        std::string ending = entry.path().extension().string();
        std::transform(ending.begin(), ending.end(), ending.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (entry.is_regular_file() && (ending == ".jpg" || ending == ".jpeg")) {
            jpegs.push_back(entry.path());
        }
    }
    // The backgrounds of the five places, the logos, the menus' and the
    // story's pages, the chute.
    EXPECT_GE(jpegs.size(), 20u);
    for (const std::filesystem::path& file : jpegs) {
        SCOPED_TRACE(file.string());
        const std::optional<Reference> reference = DecodeAtDefaults(file);
        ASSERT_TRUE(reference) << "the JPEG library cannot decode it";
        const platform::PicturePtr pic = platform::ImageFile::Read(file.string());
        ASSERT_TRUE(pic);
        ASSERT_EQ(pic->Width(), reference->width);
        ASSERT_EQ(pic->Height(), reference->height);
        EXPECT_FALSE(pic->HasMask());
        int differing = 0;
        int most = 0;
        for (int y = 0; y < pic->Height(); ++y) {
            for (int x = 0; x < pic->Width(); ++x) {
                const uint32_t expected = reference->pixels[size_t(y) * size_t(pic->Width()) + x];
                const int distance = colourDistance(pic->Pixel(x, y), expected);
                differing += distance != 0;
                most = std::max(most, distance);
            }
        }
        EXPECT_EQ(differing, 0) << "pixels differ from the library's own decoding, by up to "
                                << most << " levels in all";
    }
}

}  // namespace
