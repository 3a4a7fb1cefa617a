#include "platform/SystemFont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "platform/Text.h"

namespace platform {

namespace {

constexpr const char* kDefaultFamily = "DejaVu Sans";
constexpr const char* kLastResortFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr double kDefaultSize = 12;
// Text larger than this is drawn at this size; nothing in the game comes near it.
constexpr double kMaxSize = 1024;
// Rendered glyphs kept before the glyph cache starts over.
constexpr size_t kMaxCachedGlyphs = 8192;
// Pen positions beyond this many pixels are off any picture we will ever make.
constexpr double kFarAway = 1e7;

// One open face: a file and the index of the face inside it.
struct FaceEntry {
    FT_Face face = nullptr;
    std::map<long, FT_Size> sizes;  // by size in 26.6 pixels
};

// What a family name with bold/italic resolves to, and what we must fake
// because the face found does not have it.
struct Resolved {
    FaceEntry* face = nullptr;
    bool fakeBold = false;
    bool fakeItalic = false;
};

// One rendered glyph: its coverage bitmap, where it sits relative to the pen,
// and how far it moves the pen.
struct Glyph {
    double advance = 0;  // pixels
    int left = 0;        // from the pen to the bitmap's left column
    int top = 0;         // from the baseline up to the bitmap's top row
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> coverage;  // width * rows, 0-255
};

// A face at one size, ready for measuring and drawing.
struct SizedFace {
    FaceEntry* face = nullptr;
    FT_Size size = nullptr;
    long size26 = 0;
    bool fakeBold = false;
    bool fakeItalic = false;
};

bool sameName(const char* a, const std::string& b) {
    return strcasecmp(a, b.c_str()) == 0;
}

// The one FreeType library with every face, size and glyph we have used.
// It lives until the program ends.
class FontCache {
public:
    static FontCache& Get() {
        static FontCache cache;
        return cache;
    }

    ~FontCache() {
        glyphs_.clear();
        for (auto& [key, entry] : faces_) {
            // FT_Done_Face also frees the face's sizes.
            if (entry.face) FT_Done_Face(entry.face);
        }
        if (library_) FT_Done_FreeType(library_);
    }

    // The face for a style at its size, or an empty SizedFace when no font
    // can be had at all.
    SizedFace Find(const SystemFont::Style& style) {
        SizedFace out;
        Resolved r = resolve(style.family, style.bold, style.italic);
        if (!r.face) return out;
        double px = style.size;
        if (!(px > 0)) px = kDefaultSize;
        px = std::min(px, kMaxSize);
        long size26 = std::max(1L, std::lround(px * 64));
        FT_Size size = sizeOf(*r.face, size26);
        if (!size) return out;
        out.face = r.face;
        out.size = size;
        out.size26 = size26;
        out.fakeBold = r.fakeBold;
        out.fakeItalic = r.fakeItalic;
        return out;
    }

    // The glyph for a code point (rendered only when `render` is set; a
    // measured-only glyph is rendered the first time it is drawn).
    const Glyph* GlyphOf(const SizedFace& sf, FT_UInt index, bool render) {
        auto key = std::make_tuple(sf.face, sf.size26, sf.fakeBold, sf.fakeItalic, index);
        auto it = glyphs_.find(key);
        if (it != glyphs_.end() && (!render || it->second.rendered)) return &it->second.glyph;
        if (glyphs_.size() >= kMaxCachedGlyphs) glyphs_.clear();

        CachedGlyph& cached = glyphs_[key];
        cached.glyph = Glyph{};
        cached.rendered = render;
        FT_Activate_Size(sf.size);
        FT_Face face = sf.face->face;
        FT_Int32 flags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
        if (FT_Load_Glyph(face, index, flags) != 0 &&
            FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING) != 0) {
            return &cached.glyph;
        }
        FT_GlyphSlot slot = face->glyph;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            if (sf.fakeItalic) {
                // Lean the outline right by about 12 degrees.
                FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
                FT_Outline_Transform(&slot->outline, &shear);
            }
            // Emboldening also widens the advance, so measured and drawn
            // text stay in step.
            if (sf.fakeBold) FT_GlyphSlot_Embolden(slot);
        }
        cached.glyph.advance = slot->advance.x / 64.0;
        if (!render) return &cached.glyph;

        if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
            FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
            return &cached.glyph;
        }
        const FT_Bitmap& bm = slot->bitmap;
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO) {
            return &cached.glyph;
        }
        Glyph& g = cached.glyph;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = int(bm.width);
        g.rows = int(bm.rows);
        g.coverage.assign(size_t(g.width) * size_t(g.rows), 0);
        for (int row = 0; row < g.rows; row++) {
            // A negative pitch means the rows are stored bottom-up.
            const unsigned char* src = bm.pitch >= 0
                                           ? bm.buffer + ptrdiff_t(row) * bm.pitch
                                           : bm.buffer + ptrdiff_t(g.rows - 1 - row) * -bm.pitch;
            uint8_t* dst = g.coverage.data() + size_t(row) * size_t(g.width);
            for (int col = 0; col < g.width; col++) {
                if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                    unsigned levels = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
                    dst[col] = uint8_t(std::min(255u, src[col] * 255u / levels));
                } else {
                    dst[col] = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
                }
            }
        }
        return &g;
    }

    // Kerning between two glyphs in pixels (0 when the face has none).
    double KerningOf(const SizedFace& sf, FT_UInt left, FT_UInt right) {
        FT_Face face = sf.face->face;
        if (!left || !right || !FT_HAS_KERNING(face)) return 0;
        FT_Activate_Size(sf.size);
        FT_Vector k{0, 0};
        if (FT_Get_Kerning(face, left, right, FT_KERNING_UNFITTED, &k) != 0) return 0;
        return k.x / 64.0;
    }

private:
    struct CachedGlyph {
        Glyph glyph;
        bool rendered = false;
    };

    FontCache() {
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }

    // A family name with bold/italic to a face, through fontconfig; unknown
    // names, "" and "System" give the default family.
    Resolved resolve(const std::string& family, bool bold, bool italic) {
        std::string key = family +
                          (bold ? "\x01"
                                  "b"
                                : "\x01") +
                          (italic ? "i" : "");
        auto it = resolved_.find(key);
        if (it != resolved_.end()) return it->second;

        Resolved r;
        if (library_) {
            bool wantDefault = family.empty() || sameName("System", family);
            if (!wantDefault) r = match(family, bold, italic, true);
            if (!r.face) r = match(kDefaultFamily, bold, italic, false);
            if (!r.face) {
                if (FaceEntry* face = open(kLastResortFile, 0)) {
                    r.face = face;
                    r.fakeBold = bold;
                    r.fakeItalic = italic;
                }
            }
        }
        resolved_[key] = r;
        return r;
    }

    // Asks fontconfig for the family; with `exact`, a match of some other
    // family (fontconfig always finds something) counts as no match.
    Resolved match(const std::string& family, bool bold, bool italic, bool exact) {
        Resolved r;
        FcPattern* pattern = FcPatternCreate();
        if (!pattern) return r;
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* found = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (!found) return r;

        bool familyOk = !exact;
        FcChar8* name = nullptr;
        for (int i = 0; exact && FcPatternGetString(found, FC_FAMILY, i, &name) == FcResultMatch;
             i++) {
            if (sameName(reinterpret_cast<const char*>(name), family)) familyOk = true;
        }
        FcChar8* file = nullptr;
        if (familyOk && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file) {
            int index = 0;
            FcPatternGetInteger(found, FC_INDEX, 0, &index);
            int weight = FC_WEIGHT_REGULAR;
            int slant = FC_SLANT_ROMAN;
            FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(found, FC_SLANT, 0, &slant);
            // fontconfig's own synthetic rules mark a face that lacks the
            // style (embolden, a shear matrix) and report the asked-for
            // weight and slant; without those rules the face's own values show.
            FcBool embolden = FcFalse;
            FcPatternGetBool(found, FC_EMBOLDEN, 0, &embolden);
            FcMatrix* shear = nullptr;
            bool sheared = FcPatternGetMatrix(found, FC_MATRIX, 0, &shear) == FcResultMatch;
            r.face = open(reinterpret_cast<const char*>(file), index);
            r.fakeBold = bold && (embolden || weight < FC_WEIGHT_DEMIBOLD);
            r.fakeItalic = italic && (sheared || slant == FC_SLANT_ROMAN);
        }
        FcPatternDestroy(found);
        return r;
    }

    // The face at (file, index), opened once.
    FaceEntry* open(const std::string& file, int index) {
        auto key = std::make_pair(file, index);
        auto it = faces_.find(key);
        if (it != faces_.end()) return it->second.face ? &it->second : nullptr;
        FaceEntry& entry = faces_[key];
        FT_Face face = nullptr;
        if (FT_New_Face(library_, file.c_str(), index, &face) == 0) {
            FT_Select_Charmap(face, FT_ENCODING_UNICODE);
            entry.face = face;
        }
        return entry.face ? &entry : nullptr;
    }

    // The face's size object for a pixel size, made once.
    FT_Size sizeOf(FaceEntry& entry, long size26) {
        auto it = entry.sizes.find(size26);
        if (it != entry.sizes.end()) return it->second;
        FT_Size size = nullptr;
        if (FT_New_Size(entry.face, &size) != 0) return nullptr;
        FT_Activate_Size(size);
        bool ok = FT_Set_Char_Size(entry.face, 0, size26, 72, 72) == 0;
        if (!ok && entry.face->num_fixed_sizes > 0) ok = FT_Select_Size(entry.face, 0) == 0;
        if (!ok) {
            FT_Done_Size(size);
            return nullptr;
        }
        entry.sizes[size26] = size;
        return size;
    }

    FT_Library library_ = nullptr;
    std::map<std::pair<std::string, int>, FaceEntry> faces_;
    std::map<std::string, Resolved> resolved_;
    std::map<std::tuple<FaceEntry*, long, bool, bool, FT_UInt>, CachedGlyph> glyphs_;
};

// Walks the text glyph by glyph, handing each glyph and its pen x (relative
// to the start) to `visit`; returns the total advance.
template <typename Visit>
double walk(FontCache& cache, const SizedFace& sf, const std::string& utf8, bool render,
            Visit visit) {
    double pen = 0;
    FT_UInt previous = 0;
    for (char32_t cp : CodePoints(utf8)) {
        FT_UInt index = FT_Get_Char_Index(sf.face->face, cp);
        pen += cache.KerningOf(sf, previous, index);
        const Glyph* g = cache.GlyphOf(sf, index, render);
        if (g) {
            visit(*g, pen);
            pen += g->advance;
        }
        previous = index;
    }
    return pen;
}

// A double to an int, with values far off any picture pinned well outside it.
int toPixel(double v) {
    if (!(v > -kFarAway)) return int(-kFarAway);
    if (!(v < kFarAway)) return int(kFarAway);
    return int(std::floor(v));
}

// Blends the colour (or, in the mask plane, its grey level) into one pixel
// by coverage 0-255.
void blend(Picture& target, bool mask, int x, int y, uint32_t colour, uint8_t grey,
           unsigned coverage) {
    if (coverage == 0) return;
    size_t at = size_t(y) * size_t(target.Width()) + size_t(x);
    auto mix = [coverage](int under, int over) {
        return int(under + ((over - under) * int(coverage) + (over >= under ? 127 : -127)) / 255);
    };
    if (mask) {
        uint8_t* m = target.MaskPixels() + at;
        *m = uint8_t(mix(*m, grey));
    } else {
        uint32_t* p = target.Pixels() + at;
        *p = RGB(mix(RedOf(*p), RedOf(colour)), mix(GreenOf(*p), GreenOf(colour)),
                 mix(BlueOf(*p), BlueOf(colour)));
    }
}

}  // namespace

double SystemFont::StringWidth(const std::string& utf8, const Style& style) {
    if (utf8.empty()) return 0;
    FontCache& cache = FontCache::Get();
    SizedFace sf = cache.Find(style);
    if (!sf.face) return 0;
    return walk(cache, sf, utf8, false, [](const Glyph&, double) {});
}

double SystemFont::Ascent(const Style& style) {
    SizedFace sf = FontCache::Get().Find(style);
    if (!sf.face) return 0;
    return sf.size->metrics.ascender / 64.0;
}

double SystemFont::LineHeight(const Style& style) {
    SizedFace sf = FontCache::Get().Find(style);
    if (!sf.face) return 0;
    return sf.size->metrics.height / 64.0;
}

void SystemFont::Draw(Picture& target, bool mask, const std::string& utf8, double x, double y,
                      uint32_t colour, const Style& style) {
    if (mask) target.EnsureMask();
    if (utf8.empty()) return;
    if (!(std::fabs(x) < kFarAway) || !(std::fabs(y) < kFarAway)) return;
    FontCache& cache = FontCache::Get();
    SizedFace sf = cache.Find(style);
    if (!sf.face) return;

    const int w = target.Width();
    const int h = target.Height();
    const uint8_t grey = GreyOf(colour);
    const int baseline = toPixel(y + 0.5);

    double width = walk(cache, sf, utf8, true, [&](const Glyph& g, double pen) {
        const int left = toPixel(x + pen + 0.5) + g.left;
        const int top = baseline - g.top;
        // Only the part of the bitmap that lies on the picture.
        const int c0 = std::max(0, -left);
        const int c1 = std::min(g.width, w - left);
        const int r0 = std::max(0, -top);
        const int r1 = std::min(g.rows, h - top);
        for (int r = r0; r < r1; r++) {
            const uint8_t* row = g.coverage.data() + size_t(r) * size_t(g.width);
            for (int c = c0; c < c1; c++)
                blend(target, mask, left + c, top + r, colour, grey, row[c]);
        }
    });

    if (style.underline && width > 0) {
        FT_Face face = sf.face->face;
        double position = -1;
        double thickness = 1;
        if (FT_IS_SCALABLE(face)) {
            position = FT_MulFix(face->underline_position, sf.size->metrics.y_scale) / 64.0;
            thickness = FT_MulFix(face->underline_thickness, sf.size->metrics.y_scale) / 64.0;
        }
        // The face's underline position is the centre of the line, below
        // the baseline when negative.
        int lineHeight = std::max(1, int(std::lround(thickness)));
        int lineTop = toPixel(y - position - lineHeight / 2.0 + 0.5);
        int x0 = std::max(0, toPixel(x + 0.5));
        int x1 = std::min(w, toPixel(x + width + 0.5));
        int y0 = std::max(0, lineTop);
        int y1 = std::min(h, lineTop + lineHeight);
        for (int yy = y0; yy < y1; yy++) {
            for (int xx = x0; xx < x1; xx++)
                blend(target, mask, xx, yy, colour, grey, 255);
        }
    }
}

}  // namespace platform
