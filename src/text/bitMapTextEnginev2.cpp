#include "text/bitMapTextEnginev2.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/DebugLog.h"
#include "platform/ImageFile.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

using platform::Graphics;
using platform::Picture;
using platform::PicturePtr;

namespace {

constexpr char32_t kCR = 13;
constexpr char32_t kLF = 10;
constexpr char32_t kSpace = 32;

// The file's version as we write it, and the newest we can read.
constexpr double kFontFileVersion = 1.1;

// Limits of the reader, far above any font the game ships (its atlases are a
// few hundred pixels across), so that a damaged file cannot ask for gigabytes.
constexpr int64_t kMaxFontFileBytes = 64LL * 1024 * 1024;
constexpr uint32_t kMaxAtlasSide = 8192;
constexpr uint64_t kMaxAtlasPixels = 32ULL * 1024 * 1024;
constexpr int kMaxGlyphSide = 1024;
constexpr int64_t kMaxGlyphPixels = 32LL * 1024 * 1024;

constexpr uint8_t kTransparent = 255;
constexpr uint8_t kOpaque = 0;

bool isLineBreak(char32_t c) { return c == kCR || c == kLF; }

// Sets the context to the font's system font and text colour for the length of
// one operation, and puts the context's own settings back afterwards.
class FontContext {
public:
    FontContext(Graphics& g, const bitMapTextEnginev2& font)
        : g_(g), size_(g.TextSize), name_(g.TextFont), colour_(g.ForeColor) {
        g_.TextFont = font.FontName();
        g_.TextSize = font.FontSize();
        g_.ForeColor = font.TextColor;
    }
    FontContext(const FontContext&) = delete;
    FontContext& operator=(const FontContext&) = delete;
    ~FontContext() {
        g_.ForeColor = colour_;
        g_.TextFont = name_;
        g_.TextSize = size_;
    }

private:
    Graphics& g_;
    double size_;
    std::string name_;
    uint32_t colour_;
};

// Bold, italic and underline of a style code; codes above 7 are italic and
// underlined, negative codes plain.
void applyStyle(Graphics& g, int32_t style) {
    static const bool kTable[8][3] = {
        {false, false, false}, {true, false, false}, {false, true, false}, {false, false, true},
        {true, true, false},   {true, false, true},  {false, true, true},  {true, true, true},
    };
    const bool* s = kTable[0];
    if (style > 7) {
        s = kTable[6];
    } else if (style >= 0) {
        s = kTable[style];
    }
    g.Bold = s[0];
    g.Italic = s[1];
    g.Underline = s[2];
}

// Copies the pixels of a rectangle of one picture into another picture at
// (dx, dy): colours as they are, and the mask (or opaque, for a picture without
// one). Whatever falls outside either picture is left out.
void copyRect(const Picture& src, int sx, int sy, int w, int h, Picture& dst, int64_t dx, int64_t dy) {
    dst.EnsureMask();
    uint8_t* dmask = dst.MaskPixels();
    const uint8_t* smask = src.MaskPixels();
    for (int row = 0; row < h; ++row) {
        const int64_t ty = dy + row;
        const int y = sy + row;
        if (ty < 0 || ty >= dst.Height() || y < 0 || y >= src.Height()) continue;
        for (int col = 0; col < w; ++col) {
            const int64_t tx = dx + col;
            const int x = sx + col;
            if (tx < 0 || tx >= dst.Width() || x < 0 || x >= src.Width()) continue;
            const size_t from = size_t(y) * size_t(src.Width()) + size_t(x);
            const size_t to = size_t(ty) * size_t(dst.Width()) + size_t(tx);
            dst.Pixels()[to] = src.Pixels()[from] & 0xFFFFFFu;
            dmask[to] = smask ? smask[from] : kOpaque;
        }
    }
}

// A new picture with a mask that is transparent all over.
PicturePtr transparentPicture(int w, int h) {
    PicturePtr pic = platform::NewPicture(w, h);
    pic->EnsureMask();
    std::memset(pic->MaskPixels(), kTransparent, size_t(pic->Width()) * size_t(pic->Height()));
    return pic;
}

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
    if (w == 0 || h == 0 || w > kMaxAtlasSide || h > kMaxAtlasSide || uint64_t(w) * h > kMaxAtlasPixels) {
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

bitMapTextEnginev2::bitMapTextEnginev2(const platform::FolderItem& f) {
    loadFont(f);
}

int32_t bitMapTextEnginev2::LineSpacing() const {
    return IntLineSpacing != 0 ? IntLineSpacing : TextHeight();
}

std::vector<std::string> bitMapTextEnginev2::AvailableGlymphs() const {
    std::vector<std::string> out;
    if (Characters) {
        for (const auto& entry : *Characters) {
            out.push_back(platform::ToUtf8(char32_t(entry.first)));
        }
    }
    return out;
}

PicturePtr bitMapTextEnginev2::Glymph(const std::string& ch) const {
    if (ch.empty() || !Characters) return nullptr;
    size_t pos = 0;
    auto it = Characters->find(int32_t(platform::DecodeUtf8(ch, pos)));
    if (it == Characters->end() || it->second < 0 || size_t(it->second) >= Glymphs.size()) {
        return nullptr;
    }
    return Glymphs[size_t(it->second)];
}

void bitMapTextEnginev2::Glymph(const std::string& ch, PicturePtr picture) {
    if (ch.empty() || !Characters) return;
    size_t pos = 0;
    auto it = Characters->find(int32_t(platform::DecodeUtf8(ch, pos)));
    if (it == Characters->end() || it->second < 0 || size_t(it->second) >= Glymphs.size()) {
        return;
    }
    Glymphs[size_t(it->second)] = std::move(picture);
}

// ---------------------------------------------------------------------------
// Font creation

void bitMapTextEnginev2::CreateFont(const std::string& name, int32_t size, int32_t style,
                                    bool oldRenderer, int32_t padding) {
    Picture scratch(10, 10);
    Graphics measure = scratch.GetGraphics();
    measure.TextFont = name;
    measure.TextSize = size;
    // The ascent is the plain face's, taken before the style is applied.
    const int32_t ascent = platform::toInt(measure.TextAscent());
    applyStyle(measure, style);

    Characters.emplace();
    for (char32_t c = 32; c <= 255; ++c) {
        appendCreatedGlyph(measure, c, padding, oldRenderer);
    }
    IntCurrentFontName = name;
    IntCurrentTextSize = size;
    IntCurrentTextStyle = style;
    IntCurrentTextAscent = ascent;
    Padding = platform::clampToInt32(2 * int64_t(padding));
}

void bitMapTextEnginev2::AddCreatedGlyphs(const std::vector<char32_t>& codePoints, bool oldRenderer) {
    Picture scratch(10, 10);
    Graphics measure = scratch.GetGraphics();
    measure.TextFont = IntCurrentFontName;
    measure.TextSize = IntCurrentTextSize;
    applyStyle(measure, IntCurrentTextStyle);
    if (!Characters) Characters.emplace();
    for (char32_t c : codePoints) {
        appendCreatedGlyph(measure, c, Padding / 2, oldRenderer);
    }
}

void bitMapTextEnginev2::appendCreatedGlyph(Graphics& measure, char32_t codePoint, int32_t padding,
                                            bool oldRenderer) {
    const std::string ch = platform::ToUtf8(codePoint);
    const int32_t width = platform::toInt(measure.StringWidth(ch) + 2.0 * padding);
    const int32_t height = platform::toInt(measure.TextHeight() + 2.0 * padding);
    if (width <= 0 || height <= 0) return;

    PicturePtr glyph = platform::NewPicture(width, height);
    {
        Graphics g = glyph->GetGraphics();
        g.ForeColor = 0x000000;
        g.FillRect(0, 0, width, height);
    }
    Graphics mask = glyph->MaskGraphics();
    mask.ForeColor = 0xFFFFFF;
    mask.FillRect(0, 0, width, height);
    mask.ForeColor = 0x000000;
    mask.UseOldRenderer = oldRenderer;
    mask.TextFont = measure.TextFont;
    mask.TextSize = measure.TextSize;
    mask.Bold = measure.Bold;
    mask.Italic = measure.Italic;
    mask.Underline = measure.Underline;
    mask.DrawString(ch, padding, mask.TextAscent() + padding);

    Glymphs.push_back(glyph);
    (*Characters)[int32_t(codePoint)] = int32_t(Glymphs.size() - 1);
}

// ---------------------------------------------------------------------------
// The font file

bool bitMapTextEnginev2::loadFont(const platform::FolderItem& f) {
    std::optional<platform::BinaryInputStream> in;
    if (f.IsValid() && !f.IsFolder() && f.Length() <= kMaxFontFileBytes) {
        in = platform::BinaryInputStream::Open(f);
    }
    if (!in) {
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
            h > std::min(atlas.Height(), kMaxGlyphSide) || x >= atlas.Width() || y >= atlas.Height()) {
            continue;
        }
        pixels += int64_t(w) * h;
        if (pixels > kMaxGlyphPixels) break;
        PicturePtr glyph = transparentPicture(w, h);
        const int inW = std::min(w, atlas.Width() - x);
        const int inH = std::min(h, atlas.Height() - y);
        copyRect(atlas, x, y, inW, inH, *glyph, 0, 0);
        Glymphs.push_back(glyph);
        characters[code] = int32_t(Glymphs.size() - 1);
    }
    Characters = std::move(characters);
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
    while (columns * columns < n) ++columns;

    // A font without glyphs still gets a (one-pixel, transparent) atlas.
    PicturePtr atlas = transparentPicture(int(std::max<int64_t>(1, columns * cellW)),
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
        copyRect(pic, 0, 0, pic.Width(), pic.Height(), *atlas, x, y);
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

// ---------------------------------------------------------------------------
// Measuring

const Picture* bitMapTextEnginev2::glyphOf(char32_t codePoint) const {
    if (!Characters) return nullptr;
    auto it = Characters->find(int32_t(codePoint));
    if (it == Characters->end() || it->second < 0 || size_t(it->second) >= Glymphs.size()) {
        return nullptr;
    }
    return Glymphs[size_t(it->second)].get();
}

double bitMapTextEnginev2::systemWidth(Graphics& g, char32_t codePoint) {
    return g.StringWidth(platform::ToUtf8(codePoint));
}

int64_t bitMapTextEnginev2::spaceWidth(Graphics& g, bool full) const {
    if (const Picture* space = glyphOf(kSpace)) {
        return full ? space->Width() : int64_t(space->Width()) - Padding;
    }
    return platform::toInt(g.StringWidth(" "));
}

int64_t bitMapTextEnginev2::wordMeasure(Graphics& g, const std::vector<char32_t>& text, size_t i) const {
    int64_t measure = 0;
    for (size_t k = i + 1; k < text.size(); ++k) {
        const char32_t c = text[k];
        if (const Picture* glyph = glyphOf(c)) {
            measure += glyph->Width();
        } else {
            measure = platform::toInt64(double(measure) + systemWidth(g, c));
        }
        if (c == kSpace || isLineBreak(c)) break;
    }
    return measure;
}

int32_t bitMapTextEnginev2::StringWidth(Graphics& g, const std::string& text) const {
    FontContext context(g, *this);
    int64_t width = 0;
    for (char32_t c : platform::CodePoints(text)) {
        if (const Picture* glyph = glyphOf(c)) {
            width += int64_t(glyph->Width()) - Padding;
        } else {
            width = platform::toInt64(double(width) + systemWidth(g, c));
        }
    }
    return platform::clampToInt32(width);
}

int32_t bitMapTextEnginev2::TextHeight() const {
    if (Glymphs.empty() || !Glymphs.front()) return 0;
    return Glymphs.front()->Height() - Padding;
}

int32_t bitMapTextEnginev2::StringHeight(Graphics& g, const std::string& text, int32_t wrapWidth) const {
    FontContext context(g, *this);
    const bool wrapping = wrapWidth >= 0;
    const int64_t lineSpacing = LineSpacing();
    const std::vector<char32_t> chars = platform::CodePoints(text);
    int64_t cursor = 0;
    int64_t height = 0;
    auto lineAdvance = [&] {
        height += lineSpacing;
        cursor = 0;
    };

    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (isLineBreak(c)) {
            lineAdvance();
        } else if (c == kSpace && wrapping) {
            const int64_t advance = spaceWidth(g, false);
            if (wrapWidth < cursor + advance) {
                lineAdvance();
            } else {
                cursor += advance;
            }
            if (wrapWidth < cursor + wordMeasure(g, chars, i)) lineAdvance();
        } else if (const Picture* glyph = glyphOf(c)) {
            const int64_t advance = int64_t(glyph->Width()) - Padding;
            if (wrapping && wrapWidth <= cursor + advance) lineAdvance();
            cursor += advance;
        } else {
            const double width = systemWidth(g, c);
            if (wrapping && double(cursor) + width >= double(wrapWidth)) lineAdvance();
            cursor = platform::toInt64(double(cursor) + width);
        }
    }
    return platform::clampToInt32(height + TextHeight());
}

// ---------------------------------------------------------------------------
// Drawing

void bitMapTextEnginev2::DrawString(Graphics& g, const std::string& text, int32_t x, int32_t y,
                                    int32_t wrapWidth, int32_t /*ignored*/) const {
    FontContext context(g, *this);
    const bool wrapping = wrapWidth >= 0;
    const int64_t right = int64_t(x) + wrapWidth;
    const int64_t lineSpacing = LineSpacing();
    const std::vector<char32_t> chars = platform::CodePoints(text);
    int64_t lineTop = platform::toInt(double(y) - (TextAscent() + Padding / 2.0));
    int64_t cursor = x;
    auto lineAdvance = [&] {
        lineTop += lineSpacing;
        cursor = x;
    };

    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (isLineBreak(c)) {
            lineAdvance();
        } else if (c == kSpace && wrapping) {
            const int64_t advance = spaceWidth(g, false);
            if (right < cursor + advance) {
                lineAdvance();
            } else {
                cursor += advance;
            }
            if (right < cursor + wordMeasure(g, chars, i)) lineAdvance();
        } else if (const Picture* glyph = glyphOf(c)) {
            const int64_t advance = int64_t(glyph->Width()) - Padding;
            if (wrapping && right < cursor + advance) lineAdvance();
            g.DrawPicture(*glyph, platform::clampToInt32(cursor), platform::clampToInt32(lineTop));
            cursor += advance;
        } else {
            const double width = systemWidth(g, c);
            if (wrapping && double(right) < double(cursor) + width) lineAdvance();
            g.DrawString(platform::ToUtf8(c), double(cursor), double(lineTop + TextAscent() + 2));
            cursor = platform::toInt64(double(cursor) + width);
        }
    }
}

PicturePtr bitMapTextEnginev2::asPicture(const std::string& text, int32_t wrapWidth) const {
    const bool wrapping = wrapWidth >= 0;
    int32_t width = 0;
    int32_t height = 0;
    {
        Picture scratch(10, 10);
        Graphics sg = scratch.GetGraphics();
        width = StringWidth(sg, text);
        if (wrapping && wrapWidth < width) width = wrapWidth;
        height = std::max(StringHeight(sg, text, wrapWidth), TextHeight());
    }
    if (width <= 0 || height <= 0) return nullptr;

    PicturePtr pic = transparentPicture(width, height);
    Graphics g = pic->GetGraphics();
    FontContext context(g, *this);
    // Characters without a glyph are drawn once more in black into the mask,
    // which makes exactly their strokes opaque.
    Graphics mask = pic->MaskGraphics();
    mask.TextFont = FontName();
    mask.TextSize = FontSize();
    mask.Bold = g.Bold;
    mask.Italic = g.Italic;
    mask.Underline = g.Underline;
    mask.ForeColor = 0x000000;

    const int64_t lineHeight = TextHeight();
    const std::vector<char32_t> chars = platform::CodePoints(text);
    int64_t lineTop = 0;
    int64_t cursor = 0;
    auto lineAdvance = [&] {
        lineTop += lineHeight;
        cursor = 0;
    };

    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (isLineBreak(c)) {
            lineAdvance();
        } else if (c == kSpace && wrapping) {
            const int64_t advance = spaceWidth(g, true);
            if (wrapWidth < cursor + advance) {
                lineAdvance();
            } else {
                cursor += advance;
            }
            if (wrapWidth < cursor + wordMeasure(g, chars, i)) lineAdvance();
        } else if (const Picture* glyph = glyphOf(c)) {
            const int64_t advance = glyph->Width();
            if (wrapping && wrapWidth < cursor + advance) lineAdvance();
            copyRect(*glyph, 0, 0, glyph->Width(), glyph->Height(), *pic, cursor, lineTop);
            cursor += advance;
        } else {
            const double charWidth = systemWidth(g, c);
            if (wrapping && double(wrapWidth) < double(cursor) + charWidth) lineAdvance();
            const std::string ch = platform::ToUtf8(c);
            const double baseline = double(lineTop + TextAscent() + 2);
            g.DrawString(ch, double(cursor), baseline);
            mask.DrawString(ch, double(cursor), baseline);
            cursor = platform::toInt64(double(cursor) + charWidth);
        }
    }
    return pic;
}
