#include "platform/SystemFont.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/Text.h"

namespace platform {

namespace {

constexpr const char* kDefaultFamily = "DejaVu Sans";
constexpr double kDefaultSize = 12;
// Text larger than this is drawn at this size; nothing in the game comes near it.
constexpr double kMaxSize = 1024;
// Shaped texts kept before the cache starts over.
constexpr size_t kMaxShapedTexts = 4096;
// Pen positions beyond this many pixels are off any picture we will ever make.
constexpr double kFarAway = 1e7;
// Room around a text's ink box for antialiasing and the rounding of glyph places.
constexpr int kInkMargin = 2;

double pixels(int64_t pangoUnits) {
    return double(pangoUnits) / PANGO_SCALE;
}

// A style as Pango is asked for it: a family that is installed, the size in
// 1/64 pixel.
struct FontKey {
    std::string family;
    long size64 = 0;
    bool bold = false;
    bool italic = false;

    auto operator<=>(const FontKey&) const = default;
};

// The main face's measures at one size, in pixels: the ascent rounded up and
// the line height to the nearest pixel, as the lines of our texts stand on
// them.
struct Measures {
    double ascent = 0;
    double lineHeight = 0;
    // The centre of the face's underline, below the baseline when negative.
    double underlineCentre = -1;
    double underlineThickness = 1;
};

// One stretch of a text that one font draws, shaped: its glyphs and where it
// starts from the pen.
struct Run {
    PangoFont* font = nullptr;
    PangoGlyphString* glyphs = nullptr;
    int64_t x = 0;  // Pango units
};

// A text shaped in one style: its runs in the order they stand on the line,
// its advance and the box its ink covers (pixels from the pen on the
// baseline, y down).
struct ShapedText {
    ShapedText() = default;
    ShapedText(const ShapedText&) = delete;
    ShapedText& operator=(const ShapedText&) = delete;
    ~ShapedText() {
        for (Run& run : runs) {
            pango_glyph_string_free(run.glyphs);
            g_object_unref(run.font);
        }
    }

    std::vector<Run> runs;
    double width = 0;
    bool hasInk = false;
    int inkLeft = 0;
    int inkTop = 0;
    int inkRight = 0;
    int inkBottom = 0;
};

// The one Pango context with every font description, measure and shaped text
// we have used. Pango picks the fonts: the family asked for, and for the
// characters it lacks another installed font that has them. It lives until
// the program ends.
class TextEngine {
public:
    static TextEngine& Get() {
        static TextEngine engine;
        return engine;
    }

    ~TextEngine() {
        shaped_.clear();
        for (auto& [key, description] : descriptions_)
            pango_font_description_free(description);
        if (context_) g_object_unref(context_);
        if (fontMap_) g_object_unref(fontMap_);
    }

    // The font that a style asks for; unknown families, "" and "System" give
    // the default family.
    FontKey KeyOf(const SystemFont::Style& style) const {
        FontKey key;
        const bool wanted = !style.family.empty() && !EqualsIgnoreCase(style.family, "System") &&
                            families_.count(FoldCase(style.family)) > 0;
        key.family = wanted ? style.family : kDefaultFamily;
        double px = style.size;
        if (!(px > 0)) px = kDefaultSize;
        px = std::min(px, kMaxSize);
        key.size64 = std::max(1L, std::lround(px * 64));
        key.bold = style.bold;
        key.italic = style.italic;
        return key;
    }

    const Measures& MeasuresOf(const FontKey& key) {
        auto it = measures_.find(key);
        if (it != measures_.end()) return it->second;
        Measures& m = measures_[key];
        PangoFont* font = pango_context_load_font(context_, descriptionOf(key));
        if (!font) return m;
        if (PangoFontMetrics* metrics = pango_font_get_metrics(font, nullptr)) {
            m.ascent = std::ceil(pixels(pango_font_metrics_get_ascent(metrics)));
            m.lineHeight = std::round(pixels(pango_font_metrics_get_height(metrics)));
            // Pango gives the top of the underline; the face has its centre.
            m.underlineThickness = pixels(pango_font_metrics_get_underline_thickness(metrics));
            m.underlineCentre = pixels(pango_font_metrics_get_underline_position(metrics)) -
                                m.underlineThickness / 2;
            pango_font_metrics_unref(metrics);
        }
        g_object_unref(font);
        return m;
    }

    // The text shaped in the style; valid until the next call.
    const ShapedText& Shape(const FontKey& key, const std::string& utf8) {
        std::string cacheKey = key.family;
        cacheKey += '\x01';
        cacheKey += std::to_string(key.size64);
        cacheKey += key.bold ? 'b' : '-';
        cacheKey += key.italic ? 'i' : '-';
        cacheKey += utf8;
        auto it = shaped_.find(cacheKey);
        if (it != shaped_.end()) return *it->second;
        if (shaped_.size() >= kMaxShapedTexts) shaped_.clear();
        auto& slot = shaped_[cacheKey];
        slot = shape(key, validUtf8(utf8));
        return *slot;
    }

private:
    TextEngine() {
        fontMap_ = pango_cairo_font_map_new();
        if (!fontMap_) return;
        context_ = pango_font_map_create_context(fontMap_);
        // Outlines as they are, unhinted, with grey antialiasing, and glyphs
        // placed at fractional positions: the same look at every size.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context_, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context_, FALSE);
        pango_context_set_base_dir(context_, PANGO_DIRECTION_LTR);

        PangoFontFamily** families = nullptr;
        int count = 0;
        pango_font_map_list_families(fontMap_, &families, &count);
        for (int i = 0; i < count; i++)
            families_.insert(FoldCase(pango_font_family_get_name(families[i])));
        g_free(families);
    }

    PangoFontDescription* descriptionOf(const FontKey& key) {
        auto it = descriptions_.find(key);
        if (it != descriptions_.end()) return it->second;
        PangoFontDescription* description = pango_font_description_new();
        pango_font_description_set_family(description, key.family.c_str());
        pango_font_description_set_absolute_size(description,
                                                 double(key.size64) * PANGO_SCALE / 64);
        pango_font_description_set_weight(description,
                                          key.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(description,
                                         key.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        descriptions_[key] = description;
        return description;
    }

    // The text as Pango takes it: every byte that is no part of UTF-8 (and a
    // NUL) becomes U+FFFD.
    static std::string validUtf8(const std::string& utf8) {
        if (g_utf8_validate(utf8.data(), gssize(utf8.size()), nullptr)) return utf8;
        std::string out;
        for (char32_t c : CodePoints(utf8))
            AppendUtf8(out, c == 0 ? 0xFFFD : c);
        return out;
    }

    // Splits the text into runs of one font and direction, shapes each and
    // lays them out along one line.
    std::unique_ptr<ShapedText> shape(const FontKey& key, const std::string& text) {
        auto out = std::make_unique<ShapedText>();
        if (!context_ || text.empty()) return out;
        pango_context_set_font_description(context_, descriptionOf(key));
        PangoAttrList* attributes = pango_attr_list_new();
        GList* items = pango_itemize(context_, text.c_str(), 0, int(text.size()), attributes,
                                     nullptr);
        pango_attr_list_unref(attributes);
        GList* visual = pango_reorder_items(items);

        int64_t pen = 0;
        for (GList* at = visual; at; at = at->next) {
            auto* item = static_cast<PangoItem*>(at->data);
            PangoFont* font = item->analysis.font;
            if (!font) continue;
            PangoGlyphString* glyphs = pango_glyph_string_new();
            pango_shape_with_flags(text.c_str() + item->offset, item->length, text.c_str(),
                                   int(text.size()), &item->analysis, glyphs, PANGO_SHAPE_NONE);
            showMissingAsTheFacesBox(font, glyphs);

            PangoRectangle ink;
            pango_glyph_string_extents(glyphs, font, &ink, nullptr);
            if (ink.width > 0 && ink.height > 0) {
                const int left = int(std::floor(pixels(pen + ink.x)));
                const int top = int(std::floor(pixels(ink.y)));
                const int right = int(std::ceil(pixels(pen + ink.x + ink.width)));
                const int bottom = int(std::ceil(pixels(ink.y + ink.height)));
                if (!out->hasInk) {
                    out->inkLeft = left;
                    out->inkTop = top;
                    out->inkRight = right;
                    out->inkBottom = bottom;
                    out->hasInk = true;
                } else {
                    out->inkLeft = std::min(out->inkLeft, left);
                    out->inkTop = std::min(out->inkTop, top);
                    out->inkRight = std::max(out->inkRight, right);
                    out->inkBottom = std::max(out->inkBottom, bottom);
                }
            }
            out->runs.push_back(Run{PANGO_FONT(g_object_ref(font)), glyphs, pen});
            pen += pango_glyph_string_get_width(glyphs);
        }
        g_list_free(visual);
        g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free));
        out->width = pixels(pen);
        return out;
    }

    // A character that no installed font has is drawn as the face's own
    // "missing" glyph, one box for every such character as the face draws
    // it (Pango would draw its code in a box, a different picture for each).
    static void showMissingAsTheFacesBox(PangoFont* font, PangoGlyphString* glyphs) {
        for (int i = 0; i < glyphs->num_glyphs; i++) {
            PangoGlyphInfo& glyph = glyphs->glyphs[i];
            if (!(glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG)) continue;
            PangoRectangle logical;
            pango_font_get_glyph_extents(font, 0, nullptr, &logical);
            glyph.glyph = 0;
            glyph.geometry.width = logical.width;
            glyph.geometry.x_offset = 0;
            glyph.geometry.y_offset = 0;
        }
    }

    PangoFontMap* fontMap_ = nullptr;
    PangoContext* context_ = nullptr;
    // Every installed family, case-folded.
    std::set<std::string> families_;
    std::map<FontKey, PangoFontDescription*> descriptions_;
    std::map<FontKey, Measures> measures_;
    std::unordered_map<std::string, std::unique_ptr<ShapedText>> shaped_;
};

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

// Draws the shaped text's glyphs as coverage into a scratch plane the size of
// the part of its ink box that lies on the picture, then blends that in. The
// pen starts at x on the baseline row; each glyph lands on the whole pixel
// nearest to its place.
void drawGlyphs(Picture& target, bool mask, const ShapedText& shaped, double x, int baseline,
                uint32_t colour) {
    if (!shaped.hasInk) return;
    const int pen = toPixel(x);
    const int x0 = std::max(0, pen + shaped.inkLeft - kInkMargin);
    const int x1 = std::min(target.Width(), pen + shaped.inkRight + kInkMargin);
    const int y0 = std::max(0, baseline + shaped.inkTop - kInkMargin);
    const int y1 = std::min(target.Height(), baseline + shaped.inkBottom + kInkMargin);
    if (x0 >= x1 || y0 >= y1) return;

    cairo_surface_t* plane = cairo_image_surface_create(CAIRO_FORMAT_A8, x1 - x0, y1 - y0);
    cairo_t* cr = cairo_create(plane);
    for (const Run& run : shaped.runs) {
        cairo_move_to(cr, x - x0 + pixels(run.x), baseline - y0);
        pango_cairo_show_glyph_string(cr, run.font, run.glyphs);
    }
    cairo_destroy(cr);
    cairo_surface_flush(plane);

    if (cairo_surface_status(plane) == CAIRO_STATUS_SUCCESS) {
        const unsigned char* data = cairo_image_surface_get_data(plane);
        const int stride = cairo_image_surface_get_stride(plane);
        const uint8_t grey = GreyOf(colour);
        for (int yy = y0; yy < y1; yy++) {
            const unsigned char* row = data + ptrdiff_t(yy - y0) * stride;
            for (int xx = x0; xx < x1; xx++)
                blend(target, mask, xx, yy, colour, grey, row[xx - x0]);
        }
    }
    cairo_surface_destroy(plane);
}

}  // namespace

double SystemFont::StringWidth(const std::string& utf8, const Style& style) {
    if (utf8.empty()) return 0;
    TextEngine& engine = TextEngine::Get();
    return engine.Shape(engine.KeyOf(style), utf8).width;
}

double SystemFont::Ascent(const Style& style) {
    TextEngine& engine = TextEngine::Get();
    return engine.MeasuresOf(engine.KeyOf(style)).ascent;
}

double SystemFont::LineHeight(const Style& style) {
    TextEngine& engine = TextEngine::Get();
    return engine.MeasuresOf(engine.KeyOf(style)).lineHeight;
}

void SystemFont::Draw(Picture& target, bool mask, const std::string& utf8, double x, double y,
                      uint32_t colour, const Style& style) {
    if (mask) target.EnsureMask();
    if (utf8.empty()) return;
    if (!(std::fabs(x) < kFarAway) || !(std::fabs(y) < kFarAway)) return;
    TextEngine& engine = TextEngine::Get();
    const FontKey key = engine.KeyOf(style);
    const int baseline = toPixel(y + 0.5);
    const ShapedText& shaped = engine.Shape(key, utf8);
    const double width = shaped.width;
    drawGlyphs(target, mask, shaped, x, baseline, colour);

    if (style.underline && width > 0) {
        const Measures& m = engine.MeasuresOf(key);
        // The face's underline position is the centre of the line, below
        // the baseline when negative.
        const int w = target.Width();
        const int h = target.Height();
        const uint8_t grey = GreyOf(colour);
        int lineHeight = std::max(1, int(std::lround(m.underlineThickness)));
        int lineTop = toPixel(y - m.underlineCentre - lineHeight / 2.0 + 0.5);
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
