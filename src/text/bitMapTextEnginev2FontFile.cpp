// The font file: reading it (leniently, within limits a damaged file cannot
// talk past) and writing it.
#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Text.h"
#include "platform/graphics/ImageFile.h"
#include "platform/system/DebugLog.h"
#include "text/GlyphPictures.h"
#include "text/bitMapTextEnginev2.h"

using platform::Picture;
using platform::PicturePtr;

namespace {

// The file's version as we write it, and the newest we can read.
constexpr double kFontFileVersion = 1.1;

// Limits of the reader, far above any font the game ships (its atlases are a
// few hundred pixels across), so that a damaged file cannot ask for gigabytes.
constexpr int64_t kMaxFontFileBytes = 64LL * 1024 * 1024;
constexpr uint32_t kMaxAtlasSide = 8192;
constexpr uint64_t kMaxAtlasPixels = 32ULL * 1024 * 1024;
constexpr int kMaxGlyphSide = 1024;
constexpr int64_t kMaxGlyphPixels = 32LL * 1024 * 1024;

uint16_t le16(std::string_view bytes, size_t at) {
    return uint16_t(uint8_t(bytes[at]) | (uint8_t(bytes[at + 1]) << 8));
}

uint32_t be32(std::string_view bytes, size_t at) {
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
}

// The atlas of an "ibis" chunk: only a PNG whose stated size is within bounds
// is handed to the decoder. nullptr for anything else.
PicturePtr decodeAtlas(std::string_view png) {
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (png.size() < 24 || png.substr(0, 8) != std::string_view(kSignature, 8) ||
        png.substr(12, 4) != "IHDR") {
        return nullptr;
    }
    const uint32_t w = be32(png, 16);
    const uint32_t h = be32(png, 20);
    if (w == 0 || h == 0 || w > kMaxAtlasSide || h > kMaxAtlasSide ||
        uint64_t(w) * h > kMaxAtlasPixels) {
        return nullptr;
    }
    return platform::ImageFile::ReadBytes(std::string(png));
}

// The text as valid UTF-8 (broken sequences become U+FFFD).
std::string validUtf8(std::string_view bytes) {
    std::string out;
    for (char32_t c : platform::CodePoints(bytes)) {
        platform::AppendUtf8(out, c);
    }
    return out;
}

}  // namespace

bool bitMapTextEnginev2::loadFont(const platform::FolderItem& f) {
    std::optional<platform::BinaryInputStream> in = platform::BinaryInputStream::Open(
        f, kMaxFontFileBytes, platform::FolderItem::OnEnding::GiveUp);
    if (!in) {
        // A missing font is its caller's to name; one that is there and
        // cannot be read (a folder, a pipe in its place) says why, and a
        // program that is ending wants no more lines.
        const int error = errno;
        if (f.IsValid() && error != ENOENT && error != ECANCELED) {
            platform::DebugLog::Write("Font " + f.Path() + " not read: " +
                                      platform::FolderItem::WhyNotRead(error, kMaxFontFileBytes));
        }
        ErrorMessage = "Unable to open file";
        return false;
    }
    return loadFontFrom(*in, f.Path());
}

bool bitMapTextEnginev2::loadFontFrom(platform::BinaryInputStream& in, const std::string& path) {
    in.LittleEndian = true;
    in.SetPosition(0);
    const std::string magic = in.ReadBytes(4);
    if (in.Failed() || !platform::EqualsIgnoreCase(magic, "PWBF")) {
        ErrorMessage = "Not a Pellworks Bitmap Font File.";
        return false;
    }
    // A file too short for a version reads as version 0 and then holds no chunks.
    const double version = in.ReadDouble();
    if (!(version <= kFontFileVersion)) {
        ErrorMessage = "Not a compatible version of file.";
        return false;
    }

    const std::string_view bytes = in.Bytes();
    const int64_t length = in.Length();
    std::optional<std::string_view> table;
    bool haveAtlas = false;
    PicturePtr atlas;
    int64_t position = 12;
    while (position + 8 < length) {
        const std::string_view tag = bytes.substr(size_t(position), 4);
        in.SetPosition(position + 4);
        const uint32_t size = in.ReadUInt32();
        const int64_t start = position + 8;
        if (start + int64_t(size) > length) {
            ErrorMessage = "PellworksBitMaptextEngine, failure reading " + path +
                           " file shorter than specified in " + std::string(tag);
            platform::DebugLog::Write(ErrorMessage);
            break;
        }
        const std::string_view payload = bytes.substr(size_t(start), size_t(size));
        if (platform::EqualsIgnoreCase(tag, "hddr")) {
            readHeader(payload, version);
        } else if (platform::EqualsIgnoreCase(tag, "gllc")) {
            table = payload;
        } else if (platform::EqualsIgnoreCase(tag, "ibis")) {
            atlas = decodeAtlas(payload);
            haveAtlas = atlas != nullptr;
        }
        position = start + int64_t(size);
    }

    if (!table || !haveAtlas) return false;
    buildGlyphs(*table, *atlas);
    return true;
}

void bitMapTextEnginev2::readHeader(std::string_view payload, double version) {
    // Each field is taken only when the payload holds all of it; the header never
    // reads into the next chunk.
    platform::BinaryInputStream h{std::string(payload)};
    h.LittleEndian = true;
    const uint16_t nameLength = h.ReadUInt16();
    const uint16_t size = h.ReadUInt16();
    if (h.Failed()) return;
    IntCurrentTextSize = size;
    const uint16_t style = h.ReadUInt16();
    if (h.Failed()) return;
    IntCurrentTextStyle = style;
    const uint16_t ascent = h.ReadUInt16();
    if (h.Failed()) return;
    IntCurrentTextAscent = ascent;
    h.ReadUInt16();  // the last glyph index; the table says the same
    const std::string name = h.ReadBytes(nameLength);
    if (h.Failed()) return;
    IntCurrentFontName = validUtf8(name);
    // Older files have no padding byte; only version 1.1 itself carries one.
    if (version == kFontFileVersion) {
        const uint8_t padding = h.ReadUInt8();
        if (!h.Failed()) Padding = padding;
    }
}

void bitMapTextEnginev2::buildGlyphs(std::string_view table, const Picture& atlas) {
    std::map<int32_t, int32_t> characters;
    int64_t pixels = 0;
    for (size_t at = 0; at + 10 <= table.size(); at += 10) {
        const int32_t code = le16(table, at);
        const int x = le16(table, at + 2);
        const int y = le16(table, at + 4);
        const int w = le16(table, at + 6);
        const int h = le16(table, at + 8);
        // A glyph must have pixels, fit the atlas (and a sane size) and lie at
        // least partly on it; the part outside the atlas stays transparent.
        if (w == 0 || h == 0 || w > std::min(atlas.Width(), kMaxGlyphSide) ||
            h > std::min(atlas.Height(), kMaxGlyphSide) || x >= atlas.Width() ||
            y >= atlas.Height()) {
            continue;
        }
        pixels += int64_t(w) * h;
        if (pixels > kMaxGlyphPixels) break;
        PicturePtr glyph = GlyphPictures::Transparent(w, h);
        const int inW = std::min(w, atlas.Width() - x);
        const int inH = std::min(h, atlas.Height() - y);
        GlyphPictures::CopyRect(atlas, x, y, inW, inH, *glyph, 0, 0);
        Glymphs.push_back(glyph);
        characters[code] = int32_t(Glymphs.size() - 1);
    }
    Characters = std::move(characters);
    // The colour of the letters and digits, for what the font lacks.
    std::vector<const Picture*> letters;
    for (const auto& [first, last] : {std::pair{U'A', U'Z'}, {U'a', U'z'}, {U'0', U'9'}}) {
        for (char32_t c = first; c <= last; ++c) {
            if (const Picture* glyph = glyphOf(c)) letters.push_back(glyph);
        }
    }
    InkColor = GlyphPictures::MainInkColour(letters);
}

std::string bitMapTextEnginev2::FontFileBytes() const {
    // The glyphs to write, in code order; pictures no character refers to are left out.
    std::vector<std::pair<int32_t, const Picture*>> glyphs;
    if (Characters) {
        for (const auto& [code, index] : *Characters) {
            if (index >= 0 && size_t(index) < Glymphs.size() && Glymphs[size_t(index)]) {
                glyphs.emplace_back(code, Glymphs[size_t(index)].get());
            }
        }
    }
    const int64_t n = int64_t(glyphs.size());

    int cellW = 0;
    int cellH = 0;
    for (const auto& g : glyphs) {
        cellW = std::max(cellW, g.second->Width());
        cellH = std::max(cellH, g.second->Height());
    }
    cellW += 2;
    cellH += 2;
    int64_t columns = 0;
    while (columns * columns < n)
        ++columns;

    // A font without glyphs still gets a (one-pixel, transparent) atlas.
    PicturePtr atlas = GlyphPictures::Transparent(int(std::max<int64_t>(1, columns * cellW)),
                                                  int(std::max<int64_t>(1, columns * cellH)));
    platform::BinaryOutputStream table;
    table.LittleEndian = true;
    for (int64_t k = 0; k < n; ++k) {
        const Picture& pic = *glyphs[size_t(k)].second;
        const int64_t x = (k % columns) * cellW + (cellW - pic.Width()) / 2;
        const int64_t y = (k / columns) * cellH + (cellH - pic.Height()) / 2;
        table.WriteUInt16(uint16_t(glyphs[size_t(k)].first));
        table.WriteUInt16(uint16_t(x));
        table.WriteUInt16(uint16_t(y));
        table.WriteUInt16(uint16_t(pic.Width()));
        table.WriteUInt16(uint16_t(pic.Height()));
        GlyphPictures::CopyRect(pic, 0, 0, pic.Width(), pic.Height(), *atlas, x, y);
    }
    const std::string png = platform::ImageFile::PngBytes(*atlas);
    if (png.empty()) return {};

    // The name as its length field can count it.
    const std::string name = IntCurrentFontName.substr(0, 0xFFFF);
    platform::BinaryOutputStream out;
    out.LittleEndian = true;
    out.WriteBytes("PWBF");
    out.WriteDouble(kFontFileVersion);
    out.WriteBytes("hddr");
    out.WriteUInt32(uint32_t(11 + name.size()));
    out.WriteUInt16(uint16_t(name.size()));
    out.WriteUInt16(uint16_t(IntCurrentTextSize));
    out.WriteUInt16(uint16_t(IntCurrentTextStyle));
    out.WriteUInt16(uint16_t(IntCurrentTextAscent));
    out.WriteUInt16(uint16_t(n - 1));
    out.WriteBytes(name);
    out.WriteUInt8(uint8_t(Padding));
    out.WriteBytes("gllc");
    out.WriteUInt32(uint32_t(table.Length()));
    out.WriteBytes(table.Bytes());
    out.WriteBytes("ibis");
    out.WriteUInt32(uint32_t(png.size()));
    out.WriteBytes(png);
    return out.Bytes();
}

void bitMapTextEnginev2::saveFont(const platform::FolderItem& f) const {
    const std::string bytes = FontFileBytes();
    if (bytes.empty() || !f.IsValid()) return;
    f.SaveAtomically(bytes);
}
