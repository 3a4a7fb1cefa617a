// System-font text through Pango and cairo: the font module (see
// DesktopModules). SystemFont hands its calls on to these.
#include "platform/graphics/PangoText.h"

#include <hb-ot.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/Text.h"
#include "platform/graphics/TextPlanes.h"

namespace platform {

namespace {

constexpr const char* kDefaultFamily = "DejaVu Sans";
constexpr double kDefaultSize = 12;
// Text larger than this is drawn at this size; nothing in the game comes near it.
constexpr double kMaxSize = 1024;
// The cache of shaped texts keeps no more than this many texts; it starts
// over when one more would pass this or kMostBytesKeptInAll.
constexpr size_t kMostTextsKept = 4096;
// A text longer than this many bytes is shaped anew each time, never kept.
constexpr size_t kLongestTextKept = 4096;
// The texts the cache keeps hold no more than this many bytes together.
constexpr size_t kMostBytesKeptInAll = size_t(1) << 20;
// A stretch that has no place to cut for this many characters past
// kPieceCharacters is cut all the same (no text within the join limit
// comes near it), so that every shaping call's work stays bounded.
constexpr int kLongestPiece = 2 * pango_text::kPieceCharacters;
// Pen positions beyond this many pixels are off any picture we will ever make.
constexpr double kFarAway = 1e7;
// Room around a text's ink box for antialiasing and the rounding of glyph places.
constexpr int kInkMargin = 2;

double pixels(int64_t pangoUnits) {
    return double(pangoUnits) / PANGO_SCALE;
}

// Pango's cursor positions in `count` characters of valid UTF-8: starts[i]
// is true where a character as it is read begins at character i (the first
// and the end always). The name field counts characters by them.
void cursorPositions(std::string_view utf8, size_t count, std::vector<bool>& starts) {
    starts.assign(count + 1, true);
    if (count == 0) return;
    std::vector<PangoLogAttr> attributes(count + 1);
    pango_get_log_attrs(utf8.data(), int(utf8.size()), -1, pango_language_get_default(),
                        attributes.data(), int(attributes.size()));
    for (size_t i = 1; i < count; i++)
        starts[i] = attributes[i].is_cursor_position;
}

// Whether character i follows a virama (a joiner between them or not): the
// shaping library joins a consonant there with the one before the virama
// into a conjunct only with both in one call, though Pango's cursor stops
// between them.
bool joinedByVirama(const std::vector<char32_t>& characters, size_t i) {
    constexpr guint kViramaClass = 9;
    size_t before = i;
    if (before > 0 && (characters[before - 1] == 0x200C || characters[before - 1] == 0x200D))
        --before;
    return before > 0 && g_unichar_combining_class(characters[before - 1]) == kViramaClass;
}

// A style as Pango is asked for it: a family that is installed, the size in
// 1/64 pixel, the capital height to size every font to (1/64 pixel, 0 for
// none) and the text's direction.
struct FontKey {
    std::string family;
    long size64 = 0;
    bool bold = false;
    bool italic = false;
    long capital64 = 0;
    bool rightToLeft = false;

    auto operator<=>(const FontKey&) const = default;
    // The face alone: family, size and style.
    FontKey Face() const { return FontKey{family, size64, bold, italic}; }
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
// starts from the pen. A colour font's glyphs (emoji) keep their colours.
struct Run {
    PangoFont* font = nullptr;
    PangoGlyphString* glyphs = nullptr;
    int64_t x = 0;  // Pango units
    bool colour = false;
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
    // Whether any run is drawn in one colour, and whether any in its own.
    bool hasPlainRuns = false;
    bool hasColourRuns = false;
    bool hasInk = false;
    int inkLeft = 0;
    int inkTop = 0;
    int inkRight = 0;
    int inkBottom = 0;
    // What shaping it was handed.
    pango_text::ShapingLoad load;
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
        unkept_.reset();
        for (auto& [key, description] : descriptions_)
            pango_font_description_free(description);
        if (context_) g_object_unref(context_);
        if (fontMap_) g_object_unref(fontMap_);
    }

    // Whether an installed font is of the family, letter case aside.
    bool HasFamily(const std::string& family) const {
        return families_.count(FoldCase(family)) > 0;
    }

    // The font that a style asks for; unknown families, "" and "System" give
    // the default family.
    FontKey KeyOf(const SystemFont::Style& style) const {
        FontKey key;
        const bool wanted = !style.family.empty() && !EqualsIgnoreCase(style.family, "System") &&
                            HasFamily(style.family);
        key.family = wanted ? style.family : kDefaultFamily;
        double px = style.size;
        if (!(px > 0)) px = kDefaultSize;
        px = std::min(px, kMaxSize);
        key.size64 = std::max(1L, std::lround(px * 64));
        key.bold = style.bold;
        key.italic = style.italic;
        if (style.capitalHeight > 0) {
            key.capital64 = std::max(1L, std::lround(std::min(style.capitalHeight, kMaxSize) * 64));
        }
        key.rightToLeft = style.rightToLeft;
        return key;
    }

    const Measures& MeasuresOf(const FontKey& styleKey) {
        const FontKey key = styleKey.Face();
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

    // The text shaped in the style; valid until the next call. A text too
    // long to keep is shaped before anything of it is copied.
    const ShapedText& Shape(const FontKey& key, const std::string& utf8) {
        if (utf8.size() > kLongestTextKept) {
            std::string repaired;
            unkept_ = shape(key, validUtf8(utf8, repaired));
            lastLoad_ = unkept_->load;
            return *unkept_;
        }
        std::string cacheKey = key.family;
        cacheKey += '\x01';
        cacheKey += std::to_string(key.size64);
        cacheKey += key.bold ? 'b' : '-';
        cacheKey += key.italic ? 'i' : '-';
        if (key.capital64 > 0) {
            cacheKey += 'H';
            cacheKey += std::to_string(key.capital64);
        }
        cacheKey += key.rightToLeft ? 'r' : 'l';
        cacheKey += '\x01';
        cacheKey += utf8;
        auto it = shaped_.find(cacheKey);
        if (it != shaped_.end()) {
            lastLoad_ = it->second->load;
            return *it->second;
        }
        if (shaped_.size() >= kMostTextsKept || bytesKept_ + utf8.size() > kMostBytesKeptInAll) {
            shaped_.clear();
            bytesKept_ = 0;
        }
        bytesKept_ += utf8.size();
        auto& slot = shaped_[cacheKey];
        std::string repaired;
        slot = shape(key, validUtf8(utf8, repaired));
        lastLoad_ = slot->load;
        return *slot;
    }

    // What the text last asked for took to shape.
    pango_text::ShapingLoad LastLoad() const { return lastLoad_; }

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

    PangoFontDescription* descriptionOf(const FontKey& styleKey) {
        const FontKey key = styleKey.Face();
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
    // NUL) becomes U+FFFD, in `repaired`; a valid text is not copied.
    static const std::string& validUtf8(const std::string& utf8, std::string& repaired) {
        if (g_utf8_validate(utf8.data(), gssize(utf8.size()), nullptr)) return utf8;
        for (char32_t c : CodePoints(utf8))
            AppendUtf8(repaired, c == 0 ? 0xFFFD : c);
        return repaired;
    }

    // How tall a font's capital "H" is for each pixel of its size; 0 when
    // it has none. Kept by face.
    double capitalRatio(PangoFont* font) {
        PangoFontDescription* face = pango_font_describe_with_absolute_size(font);
        const double size = pixels(pango_font_description_get_size(face));
        pango_font_description_unset_fields(face, PANGO_FONT_MASK_SIZE);
        char* name = pango_font_description_to_string(face);
        pango_font_description_free(face);
        const std::string faceName = name ? name : "";
        g_free(name);
        auto it = capitalRatios_.find(faceName);
        if (it != capitalRatios_.end()) return it->second;
        double ratio = 0;
        hb_font_t* hb = pango_font_get_hb_font(font);
        hb_codepoint_t glyph = 0;
        if (hb && size > 0 && hb_font_get_nominal_glyph(hb, 'H', &glyph)) {
            PangoRectangle ink;
            pango_font_get_glyph_extents(font, glyph, &ink, nullptr);
            ratio = std::max(0.0, pixels(ink.height)) / size;
        }
        capitalRatios_[faceName] = ratio;
        return ratio;
    }

    // The font at the size that gives its capitals the key's capital height;
    // a font without capitals takes the size the key's own family takes for
    // it. A new reference.
    PangoFont* sizedForCapitals(PangoFont* font, const FontKey& key) {
        double ratio = capitalRatio(font);
        if (ratio <= 0) {
            PangoFont* own = pango_context_load_font(context_, descriptionOf(key));
            ratio = own ? capitalRatio(own) : 0;
            if (own) g_object_unref(own);
        }
        if (ratio <= 0) return PANGO_FONT(g_object_ref(font));
        const double size = std::clamp(double(key.capital64) / 64 / ratio, 1.0, kMaxSize);
        PangoFontDescription* wanted = pango_font_describe_with_absolute_size(font);
        pango_font_description_set_absolute_size(wanted, size * PANGO_SCALE);
        PangoFont* sized = pango_font_map_load_font(fontMap_, context_, wanted);
        pango_font_description_free(wanted);
        return sized ? sized : PANGO_FONT(g_object_ref(font));
    }

    // Whether the font draws its glyphs in colours of its own (colour
    // bitmaps or coloured layers: emoji).
    static bool isColourFont(PangoFont* font) {
        hb_font_t* hb = pango_font_get_hb_font(font);
        if (!hb) return false;
        hb_face_t* face = hb_font_get_face(hb);
        return hb_ot_color_has_png(face) || hb_ot_color_has_layers(face);
    }

    // Splits the text into runs of one font and direction, shapes each and
    // lays them out along one line.
    std::unique_ptr<ShapedText> shape(const FontKey& key, const std::string& text) {
        auto out = std::make_unique<ShapedText>();
        if (!context_ || text.empty()) return out;
        pango_context_set_font_description(context_, descriptionOf(key));
        PangoAttrList* attributes = pango_attr_list_new();
        GList* items = pango_itemize_with_base_dir(
            context_, key.rightToLeft ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR, text.c_str(), 0,
            int(text.size()), attributes, nullptr);
        pango_attr_list_unref(attributes);
        std::vector<PangoItem*> inOrder;
        std::vector<uint8_t> levels;
        for (GList* at = items; at; at = at->next) {
            inOrder.push_back(static_cast<PangoItem*>(at->data));
            levels.push_back(inOrder.back()->analysis.level);
        }
        int64_t pen = 0;
        for (size_t index : pango_text::VisualOrder(levels)) {
            PangoItem* item = inOrder[index];
            if (!item->analysis.font) continue;
            PangoFont* font = key.capital64 > 0 ? sizedForCapitals(item->analysis.font, key)
                                                : PANGO_FONT(g_object_ref(item->analysis.font));
            PangoAnalysis analysis = item->analysis;
            analysis.font = font;
            // The pieces stand in the order of the stretch's direction.
            std::vector<int> cuts{item->offset, item->offset + item->length};
            if (item->num_chars > pango_text::kPieceCharacters) {
                cuts = pango_text::PieceCuts(text, item->offset, item->length);
            }
            if (analysis.level & 1) std::reverse(cuts.begin(), cuts.end());
            for (size_t k = 0; k + 1 < cuts.size(); ++k) {
                const int from = std::min(cuts[k], cuts[k + 1]);
                const int to = std::max(cuts[k], cuts[k + 1]);
                const size_t characters =
                    cuts.size() == 2 ? size_t(item->num_chars)
                                     : size_t(g_utf8_strlen(text.c_str() + from, to - from));
                out->load.characters += characters;
                out->load.mostInOneCall = std::max(out->load.mostInOneCall, characters);
                PangoGlyphString* glyphs = pango_glyph_string_new();
                pango_shape_with_flags(text.c_str() + from, to - from, text.c_str(),
                                       int(text.size()), &analysis, glyphs, PANGO_SHAPE_NONE);
                showMissingAsTheFacesBox(font, glyphs);
                addInk(*out, font, glyphs, pen);
                const bool colour = isColourFont(font);
                out->runs.push_back(Run{PANGO_FONT(g_object_ref(font)), glyphs, pen, colour});
                (colour ? out->hasColourRuns : out->hasPlainRuns) = true;
                pen += pango_glyph_string_get_width(glyphs);
            }
            g_object_unref(font);
        }
        g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free));
        out->width = pixels(pen);
        return out;
    }

    // Widens the text's ink box by the glyphs' ink, their pen at `pen`.
    static void addInk(ShapedText& out, PangoFont* font, PangoGlyphString* glyphs, int64_t pen) {
        PangoRectangle ink;
        pango_glyph_string_extents(glyphs, font, &ink, nullptr);
        if (ink.width <= 0 || ink.height <= 0) return;
        const int left = int(std::floor(pixels(pen + ink.x)));
        const int top = int(std::floor(pixels(ink.y)));
        const int right = int(std::ceil(pixels(pen + ink.x + ink.width)));
        const int bottom = int(std::ceil(pixels(ink.y + ink.height)));
        if (!out.hasInk) {
            out.inkLeft = left;
            out.inkTop = top;
            out.inkRight = right;
            out.inkBottom = bottom;
            out.hasInk = true;
        } else {
            out.inkLeft = std::min(out.inkLeft, left);
            out.inkTop = std::min(out.inkTop, top);
            out.inkRight = std::max(out.inkRight, right);
            out.inkBottom = std::max(out.inkBottom, bottom);
        }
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
    std::map<std::string, double> capitalRatios_;
    std::unordered_map<std::string, std::unique_ptr<ShapedText>> shaped_;
    // The bytes of the texts in shaped_.
    size_t bytesKept_ = 0;
    // The last text too long to keep.
    std::unique_ptr<ShapedText> unkept_;
    // What the text last asked for took to shape.
    pango_text::ShapingLoad lastLoad_;
};

// A double to an int, with values far off any picture pinned well outside it.
int toPixel(double v) {
    if (!(v > -kFarAway)) return int(-kFarAway);
    if (!(v < kFarAway)) return int(kFarAway);
    return int(std::floor(v));
}

// Draws the shaped text's runs into planes width x height whose first pixel
// lies at (left, top) of the picture, the pen at x on the baseline row: the
// runs of one colour as their coverage, the runs of a colour font in their
// own colours. Each glyph lands on the whole pixel nearest to its place.
void drawPlanes(const ShapedText& shaped, double x, int baseline, uint32_t colour, int left,
                int top, int width, int height, GlyphPlanes& planes) {
    planes.left = left;
    planes.top = top;
    planes.width = width;
    planes.height = height;
    // Draws the runs of one kind into a new plane of the format; the plane
    // is the caller's to destroy.
    const auto drawRuns = [&](cairo_format_t format, bool colourRuns) {
        cairo_surface_t* plane = cairo_image_surface_create(format, width, height);
        cairo_t* cr = cairo_create(plane);
        cairo_set_source_rgb(cr, RedOf(colour) / 255.0, GreenOf(colour) / 255.0,
                             BlueOf(colour) / 255.0);
        for (const Run& run : shaped.runs) {
            if (run.colour != colourRuns) continue;
            cairo_move_to(cr, x - left + pixels(run.x), baseline - top);
            pango_cairo_show_glyph_string(cr, run.font, run.glyphs);
        }
        cairo_destroy(cr);
        cairo_surface_flush(plane);
        return plane;
    };
    // The plane's rows into `out`, `width` pixels each.
    const auto keepRows = [width, height](cairo_surface_t* plane, auto& out) {
        out.clear();
        if (cairo_surface_status(plane) == CAIRO_STATUS_SUCCESS) {
            const unsigned char* data = cairo_image_surface_get_data(plane);
            const int stride = cairo_image_surface_get_stride(plane);
            out.resize(size_t(width) * size_t(height));
            for (int y = 0; y < height; y++)
                std::memcpy(out.data() + size_t(y) * size_t(width), data + ptrdiff_t(y) * stride,
                            size_t(width) * sizeof(out[0]));
        }
        cairo_surface_destroy(plane);
    };
    planes.coverage.clear();
    planes.colours.clear();
    if (shaped.hasPlainRuns) keepRows(drawRuns(CAIRO_FORMAT_A8, false), planes.coverage);
    if (shaped.hasColourRuns) keepRows(drawRuns(CAIRO_FORMAT_ARGB32, true), planes.colours);
}

// The ink box of the shaped text with the pen at x on the baseline row, with
// the margin: [x0, x1) x [y0, y1).
struct InkBox {
    int x0, y0, x1, y1;
};
InkBox inkBox(const ShapedText& shaped, double x, int baseline) {
    const int pen = toPixel(x);
    return {pen + shaped.inkLeft - kInkMargin, baseline + shaped.inkTop - kInkMargin,
            pen + shaped.inkRight + kInkMargin, baseline + shaped.inkBottom + kInkMargin};
}

// Draws the shaped text's glyphs into scratch planes the size of the part of
// its ink box that lies on the picture, then blends them in.
void drawGlyphs(const TextPlane& target, const ShapedText& shaped, double x, int baseline,
                uint32_t colour) {
    if (!shaped.hasInk) return;
    const InkBox box = inkBox(shaped, x, baseline);
    const int x0 = std::max(0, box.x0);
    const int x1 = std::min(target.width, box.x1);
    const int y0 = std::max(0, box.y0);
    const int y1 = std::min(target.height, box.y1);
    if (x0 >= x1 || y0 >= y1) return;
    GlyphPlanes planes;
    drawPlanes(shaped, x, baseline, colour, x0, y0, x1 - x0, y1 - y0, planes);
    BlendGlyphPlanes(target, planes, colour, x0, y0, x1, y1);
}

// The characters as UTF-8 that Pango takes: NUL and what is no character
// become U+FFFD, one for one.
std::string pangoText(const char32_t* text, size_t count) {
    std::string utf8;
    for (size_t i = 0; i < count; i++)
        AppendUtf8(utf8, text[i] == 0 ? 0xFFFD : text[i]);
    return utf8;
}

}  // namespace

namespace pango_text {

double StringWidth(const std::string& utf8, const SystemFont::Style& style) {
    if (utf8.empty()) return 0;
    TextEngine& engine = TextEngine::Get();
    return engine.Shape(engine.KeyOf(style), utf8).width;
}

double Ascent(const SystemFont::Style& style) {
    TextEngine& engine = TextEngine::Get();
    return engine.MeasuresOf(engine.KeyOf(style)).ascent;
}

double LineHeight(const SystemFont::Style& style) {
    TextEngine& engine = TextEngine::Get();
    return engine.MeasuresOf(engine.KeyOf(style)).lineHeight;
}

void Draw(const TextPlane& target, const std::string& utf8, double x, double y, uint32_t colour,
          const SystemFont::Style& style) {
    if (utf8.empty()) return;
    if (!(std::fabs(x) < kFarAway) || !(std::fabs(y) < kFarAway)) return;
    TextEngine& engine = TextEngine::Get();
    const FontKey key = engine.KeyOf(style);
    const int baseline = toPixel(y + 0.5);
    const ShapedText& shaped = engine.Shape(key, utf8);
    const double width = shaped.width;
    drawGlyphs(target, shaped, x, baseline, colour);

    if (style.underline && width > 0) {
        const Measures& m = engine.MeasuresOf(key);
        // The face's underline position is the centre of the line, below
        // the baseline when negative.
        const int w = target.width;
        const int h = target.height;
        const uint8_t grey = GreyOf(colour);
        int lineHeight = std::max(1, int(std::lround(m.underlineThickness)));
        int lineTop = toPixel(y - m.underlineCentre - lineHeight / 2.0 + 0.5);
        int x0 = std::max(0, toPixel(x + 0.5));
        int x1 = std::min(w, toPixel(x + width + 0.5));
        int y0 = std::max(0, lineTop);
        int y1 = std::min(h, lineTop + lineHeight);
        for (int yy = y0; yy < y1; yy++) {
            for (int xx = x0; xx < x1; xx++)
                BlendTextPixel(target, xx, yy, colour, grey, 255);
        }
    }
}

bool DrawPlanes(const std::string& utf8, double x, double y, uint32_t colour,
                const SystemFont::Style& style, int64_t mostPixels, GlyphPlanes& out) {
    if (utf8.empty() || utf8.size() > kLongestTextKept) return false;
    if (!(std::fabs(x) < kFarAway) || !(std::fabs(y) < kFarAway)) return false;
    TextEngine& engine = TextEngine::Get();
    const int baseline = toPixel(y + 0.5);
    const ShapedText& shaped = engine.Shape(engine.KeyOf(style), utf8);
    if (!shaped.hasInk) return false;
    const InkBox box = inkBox(shaped, x, baseline);
    if (int64_t(box.x1 - box.x0) * (box.y1 - box.y0) > mostPixels) return false;
    drawPlanes(shaped, x, baseline, colour, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0, out);
    return true;
}

bool EmbeddingLevels(const char32_t* text, size_t count, uint8_t* levels) {
    std::memset(levels, 0, count);
    const std::string utf8 = pangoText(text, count);
    PangoDirection direction = PANGO_DIRECTION_LTR;
    guint8* found = pango_log2vis_get_embedding_levels(utf8.c_str(), int(utf8.size()), &direction);
    if (!found) return false;
    std::memcpy(levels, found, count);
    g_free(found);
    return std::any_of(levels, levels + count, [](uint8_t level) { return level > 0; });
}

void ClusterStarts(const char32_t* text, size_t count, std::vector<bool>& starts) {
    const std::string utf8 = pangoText(text, count);
    cursorPositions(utf8, count, starts);
}

std::vector<int> PieceCuts(std::string_view text, int offset, int length) {
    const std::string_view stretch = text.substr(size_t(offset), size_t(length));
    std::vector<int> begins;
    std::vector<char32_t> characters;
    for (size_t pos = 0; pos < stretch.size();) {
        begins.push_back(int(pos));
        characters.push_back(DecodeUtf8(stretch, pos));
    }
    std::vector<int> cuts{offset};
    if (characters.size() > size_t(kPieceCharacters)) {
        std::vector<bool> starts;
        cursorPositions(stretch, characters.size(), starts);
        int inPiece = 0;
        for (size_t i = 0; i < characters.size(); ++i) {
            const bool free = starts[i] && !joinedByVirama(characters, i);
            if ((inPiece >= kPieceCharacters && free) || inPiece >= kLongestPiece) {
                cuts.push_back(offset + begins[i]);
                inPiece = 0;
            }
            ++inPiece;
        }
    }
    cuts.push_back(offset + length);
    return cuts;
}

std::vector<size_t> VisualOrder(const std::vector<uint8_t>& levels) {
    std::vector<size_t> order(levels.size());
    int highest = 0;
    int lowest = 255;
    for (size_t k = 0; k < levels.size(); ++k) {
        order[k] = k;
        highest = std::max(highest, int(levels[k]));
        lowest = std::min(lowest, int(levels[k]));
    }
    // Pango's own reordering does the same in time that grows with the
    // square of the stretches, which a text of many short stretches of both
    // directions makes long.
    for (int level = highest; level >= std::max(1, lowest | 1); --level) {
        for (size_t k = 0; k < order.size();) {
            if (levels[order[k]] < level) {
                ++k;
                continue;
            }
            size_t end = k;
            while (end < order.size() && levels[order[end]] >= level)
                ++end;
            std::reverse(order.begin() + std::ptrdiff_t(k), order.begin() + std::ptrdiff_t(end));
            k = end;
        }
    }
    return order;
}

ShapingLoad LastShapingLoad() {
    return TextEngine::Get().LastLoad();
}

bool HasFamily(const std::string& family) {
    return TextEngine::Get().HasFamily(family);
}

}  // namespace pango_text

}  // namespace platform
