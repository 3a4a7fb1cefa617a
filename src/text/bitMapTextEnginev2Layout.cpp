// Measuring and drawing: one layout walk serves StringHeight, DrawString and
// asPicture, each with its own rules.
#include <algorithm>
#include <vector>

#include "platform/Numbers.h"
#include "platform/Text.h"
#include "text/GlyphPictures.h"
#include "text/bitMapTextEnginev2.h"

using platform::Graphics;
using platform::Picture;
using platform::PicturePtr;

namespace {

constexpr char32_t kCR = 13;
constexpr char32_t kLF = 10;
constexpr char32_t kSpace = 32;

bool isLineBreak(char32_t c) {
    return c == kCR || c == kLF;
}

// The code points of a text in a buffer kept from one call to the next, so
// that the texts drawn every frame (the trucks' shields) allocate nothing
// once the buffer has grown. A walk that starts inside another walk gets a
// buffer of its own.
class CodePointsOf {
public:
    explicit CodePointsOf(std::string_view text) : points_(keptInUse_ ? own_ : kept_) {
        borrowed_ = !keptInUse_;
        keptInUse_ = true;
        points_.clear();
        for (size_t pos = 0; pos < text.size();) {
            points_.push_back(platform::DecodeUtf8(text, pos));
        }
    }
    CodePointsOf(const CodePointsOf&) = delete;
    CodePointsOf& operator=(const CodePointsOf&) = delete;
    ~CodePointsOf() {
        if (borrowed_) {
            keptInUse_ = false;
        }
    }
    const std::vector<char32_t>& operator*() const { return points_; }

private:
    static inline std::vector<char32_t> kept_;
    static inline bool keptInUse_ = false;
    std::vector<char32_t> own_;
    std::vector<char32_t>& points_;
    bool borrowed_ = false;
};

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

}  // namespace

double bitMapTextEnginev2::systemWidth(Graphics& g, char32_t codePoint) {
    return g.StringWidth(platform::ToUtf8(codePoint));
}

int64_t bitMapTextEnginev2::spaceWidth(Graphics& g) const {
    if (const Picture* space = glyphOf(kSpace)) {
        return int64_t(space->Width()) - Padding;
    }
    return platform::toInt(g.StringWidth(" "));
}

int64_t bitMapTextEnginev2::wordMeasure(Graphics& g, const std::vector<char32_t>& text,
                                        size_t i) const {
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
    const CodePointsOf points(text);
    for (char32_t c : *points) {
        if (const Picture* glyph = glyphOf(c)) {
            width += int64_t(glyph->Width()) - Padding;
        } else {
            width = platform::toInt64(double(width) + systemWidth(g, c));
        }
    }
    return platform::clampToInt32(width);
}

// How one walk lays a text out. The three walks differ only here:
//                   StringHeight        DrawString              asPicture
//   left, top       0, 0                x, y less the ascent    0, 0
//   glyph advance   width - Padding     width - Padding         width - Padding
//   wrap test       ends at the edge    past the edge           past the edge
//   line advance    LineSpacing         LineSpacing             TextHeight
struct bitMapTextEnginev2::LayoutRules {
    int64_t left = 0;
    int64_t top = 0;
    // Negative: no wrapping.
    int32_t wrapWidth = NoWrap;
    int64_t lineAdvance = 0;
    // A character that ends exactly at the wrap width already starts a new
    // line (measuring); otherwise only one that goes past it does.
    bool breakAtEdge = false;
};

// What a walk does with each character it places; nothing by default.
class bitMapTextEnginev2::LayoutSink {
public:
    virtual ~LayoutSink() = default;
    // A glyph with its top-left corner at (x, top).
    virtual void Glyph(const Picture& glyph, int64_t x, int64_t top) {}
    // A character without a glyph, its left end at x on the baseline.
    virtual void Character(char32_t c, double x, double baseline) {}
};

int64_t bitMapTextEnginev2::layOut(Graphics& g, const std::vector<char32_t>& text,
                                   const LayoutRules& rules, LayoutSink& sink) const {
    const bool wrapping = rules.wrapWidth >= 0;
    const int64_t right = rules.left + rules.wrapWidth;
    int64_t lineTop = rules.top;
    int64_t cursor = rules.left;
    const auto lineAdvance = [&] {
        lineTop += rules.lineAdvance;
        cursor = rules.left;
    };

    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (isLineBreak(c)) {
            lineAdvance();
        } else if (c == kSpace && wrapping) {
            // Never drawn: a space that does not fit ends the line and is
            // dropped, and a word that does not fit starts on the next.
            const int64_t advance = spaceWidth(g);
            if (right < cursor + advance) {
                lineAdvance();
            } else {
                cursor += advance;
            }
            if (right < cursor + wordMeasure(g, text, i)) {
                lineAdvance();
            }
        } else if (const Picture* glyph = glyphOf(c)) {
            const int64_t advance = int64_t(glyph->Width()) - Padding;
            const int64_t end = cursor + advance;
            if (wrapping && (rules.breakAtEdge ? right <= end : right < end)) {
                lineAdvance();
            }
            sink.Glyph(*glyph, cursor, lineTop);
            cursor += advance;
        } else {
            const double width = systemWidth(g, c);
            const double end = double(cursor) + width;
            if (wrapping && (rules.breakAtEdge ? end >= double(right) : double(right) < end)) {
                lineAdvance();
            }
            sink.Character(c, double(cursor), double(lineTop + TextAscent() + 2));
            cursor = platform::toInt64(double(cursor) + width);
        }
    }
    return lineTop;
}

int32_t bitMapTextEnginev2::StringHeight(Graphics& g, const std::string& text,
                                         int32_t wrapWidth) const {
    FontContext context(g, *this);
    LayoutRules rules;
    rules.wrapWidth = wrapWidth;
    rules.lineAdvance = LineSpacing();
    rules.breakAtEdge = true;
    LayoutSink measure;
    const int64_t lastLineTop = layOut(g, *CodePointsOf(text), rules, measure);
    return platform::clampToInt32(lastLineTop + TextHeight());
}

void bitMapTextEnginev2::DrawString(Graphics& g, const std::string& text, int32_t x, int32_t y,
                                    int32_t wrapWidth, int32_t /*ignored*/) const {
    // Glyphs into the context through their masks; other characters in the
    // system font.
    class Drawing : public LayoutSink {
    public:
        explicit Drawing(Graphics& g) : g_(g) {}
        void Glyph(const Picture& glyph, int64_t x, int64_t top) override {
            g_.DrawPicture(glyph, platform::clampToInt32(x), platform::clampToInt32(top));
        }
        void Character(char32_t c, double x, double baseline) override {
            g_.DrawString(platform::ToUtf8(c), x, baseline);
        }

    private:
        Graphics& g_;
    };

    FontContext context(g, *this);
    LayoutRules rules;
    rules.left = x;
    rules.top = platform::toInt(double(y) - (TextAscent() + Padding / 2.0));
    rules.wrapWidth = wrapWidth;
    rules.lineAdvance = LineSpacing();
    Drawing drawing(g);
    layOut(g, *CodePointsOf(text), rules, drawing);
}

PicturePtr bitMapTextEnginev2::asPicture(const std::string& text, int32_t wrapWidth) const {
    // The text as DrawString lays it out, glyphs advancing by their width
    // less Padding, in a picture Padding wider and higher than the text
    // measures, so that the glyphs' margins (where outlines and edges spill)
    // fit in it whole. Glyphs go in through their masks over what lies there;
    // other characters are drawn in the text colour and, in black, into the
    // mask, which makes exactly their strokes opaque.
    class Rendering : public LayoutSink {
    public:
        Rendering(Picture& pic, Graphics& g, Graphics& mask) : pic_(pic), g_(g), mask_(mask) {}
        void Glyph(const Picture& glyph, int64_t x, int64_t top) override {
            GlyphPictures::LayOver(glyph, pic_, x, top);
        }
        void Character(char32_t c, double x, double baseline) override {
            const std::string ch = platform::ToUtf8(c);
            g_.DrawString(ch, x, baseline);
            mask_.DrawString(ch, x, baseline);
        }

    private:
        Picture& pic_;
        Graphics& g_;
        Graphics& mask_;
    };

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
    width += Padding;
    height += Padding;

    PicturePtr pic = GlyphPictures::Transparent(width, height);
    Graphics g = pic->GetGraphics();
    FontContext context(g, *this);
    Graphics mask = pic->MaskGraphics();
    mask.TextFont = FontName();
    mask.TextSize = FontSize();
    mask.Bold = g.Bold;
    mask.Italic = g.Italic;
    mask.Underline = g.Underline;
    mask.ForeColor = 0x000000;

    LayoutRules rules;
    rules.wrapWidth = wrapWidth;
    rules.lineAdvance = TextHeight();
    Rendering rendering(*pic, g, mask);
    layOut(g, *CodePointsOf(text), rules, rendering);
    return pic;
}
