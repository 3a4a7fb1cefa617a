#pragma once

// Small fonts made by hand and font files put together byte by byte, for the
// text engine's tests.

#include <unistd.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/ImageFile.h"
#include "platform/graphics/Picture.h"
#include "platform/system/FolderItem.h"
#include "text/bitMapTextEnginev2.h"

namespace texttest {

// The fonts the build makes, in the Resources folder beside the test's folder
// (the same place the game looks: <program folder>/../Resources).
inline platform::FolderItem fontsFolder() {
    return platform::FolderItem::ExecutableFile()
        .Parent()
        .Parent()
        .Child("Resources")
        .Child("fonts");
}

// A glyph picture of one colour, opaque except for a transparent frame of
// `margin` pixels on each side.
inline platform::PicturePtr makeGlyph(int w, int h, uint32_t colour, int margin = 0) {
    auto pic = platform::NewPicture(w, h);
    pic->EnsureMask();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            pic->SetPixel(x, y, colour);
            const bool inside = x >= margin && y >= margin && x < w - margin && y < h - margin;
            pic->SetMaskValue(x, y, inside ? 0 : 255);
        }
    }
    return pic;
}

// How many pixels of two pictures of the same size differ.
inline int differingPixels(const platform::Picture& a, const platform::Picture& b) {
    int count = 0;
    for (int i = 0; i < a.Width() * a.Height(); ++i) {
        count += a.Pixels()[i] != b.Pixels()[i];
    }
    return count;
}

// A font whose characters are given as (code point, glyph); the first glyph
// decides the line height.
inline bitMapTextEnginev2 makeFont(
    const std::vector<std::pair<char32_t, platform::PicturePtr>>& glyphs, int32_t padding,
    int32_t ascent) {
    bitMapTextEnginev2 font;
    font.Characters.emplace();
    for (const auto& [code, pic] : glyphs) {
        font.Glymphs.push_back(pic);
        (*font.Characters)[int32_t(code)] = int32_t(font.Glymphs.size() - 1);
    }
    font.Padding = padding;
    font.IntCurrentTextAscent = ascent;
    font.IntCurrentFontName = "DejaVu Sans";
    font.IntCurrentTextSize = 16;
    return font;
}

// Little-endian bytes of a font file, written piece by piece.
class FileBytes {
public:
    FileBytes& raw(const std::string& bytes) {
        data_ += bytes;
        return *this;
    }
    FileBytes& u8(uint8_t v) {
        data_.push_back(char(v));
        return *this;
    }
    FileBytes& u16(uint16_t v) { return u8(uint8_t(v)).u8(uint8_t(v >> 8)); }
    FileBytes& u32(uint32_t v) { return u16(uint16_t(v)).u16(uint16_t(v >> 16)); }
    FileBytes& f64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return u32(uint32_t(bits)).u32(uint32_t(bits >> 32));
    }
    FileBytes& preamble(double version = 1.1, const std::string& magic = "PWBF") {
        return raw(magic).f64(version);
    }
    FileBytes& chunk(const std::string& tag, const std::string& payload) {
        return raw(tag).u32(uint32_t(payload.size())).raw(payload);
    }
    const std::string& str() const { return data_; }

private:
    std::string data_;
};

// An "hddr" payload; the padding byte only when padding >= 0.
inline std::string header(const std::string& name, uint16_t size, uint16_t style, uint16_t ascent,
                          uint16_t lastIndex, int padding) {
    FileBytes b;
    b.u16(uint16_t(name.size())).u16(size).u16(style).u16(ascent).u16(lastIndex).raw(name);
    if (padding >= 0) b.u8(uint8_t(padding));
    return b.str();
}

struct Entry {
    uint16_t code, x, y, w, h;
};

inline std::string table(const std::vector<Entry>& entries) {
    FileBytes b;
    for (const Entry& e : entries)
        b.u16(e.code).u16(e.x).u16(e.y).u16(e.w).u16(e.h);
    return b.str();
}

// A 40 x 20 atlas: the left half red, the right half blue, fully opaque.
inline std::string redBlueAtlas() {
    auto pic = platform::NewPicture(40, 20);
    pic->EnsureMask();
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x)
            pic->SetPixel(x, y, x < 20 ? 0xFF0000 : 0x0000FF);
    }
    return platform::ImageFile::PngBytes(*pic);
}

// A private scratch folder for one test, removed with its files afterwards.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : folder_(platform::FolderItem::TemporaryFolder().Child(
              "text_tests_" + std::to_string(getpid()) + "_" + name)) {
        folder_.CreateAsFolder();
    }
    ~ScratchFolder() {
        for (const auto& child : folder_.Children())
            child.Delete();
        folder_.Delete();
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    platform::FolderItem file(const std::string& name) const { return folder_.Child(name); }
    platform::FolderItem write(const std::string& name, const std::string& bytes) const {
        platform::FolderItem f = file(name);
        f.SaveAtomically(bytes);
        return f;
    }

private:
    platform::FolderItem folder_;
};

}  // namespace texttest
