// Measuring and drawing: one layout walk serves StringHeight, DrawString,
// asPicture and the caret, each with its own rules; StringWidth adds up the
// same pieces on one line.
#include <algorithm>
#include <vector>

#include "platform/base/Numbers.h"
#include "platform/base/Text.h"
#include "platform/graphics/SystemFont.h"
#include "text/GlyphPictures.h"
#include "text/bitMapTextEnginev2.h"

using platform::Graphics;
using platform::Picture;
using platform::PicturePtr;

namespace {

constexpr char32_t kCR = 13;
constexpr char32_t kLF = 10;
constexpr char32_t kSpace = 32;
constexpr char32_t kZeroWidthJoiner = 0x200D;
// Marks and joiners all lie above this; below it a character stands alone.
constexpr char32_t kFirstMark = 0x300;
constexpr const char* kEllipsis = "\u2026";
constexpr char32_t kEllipsisCharacter = 0x2026;
constexpr char32_t kLeftToRightMark = 0x200E;
constexpr char32_t kRightToLeftMark = 0x200F;
// A cut looks at no more than this many characters from the end it keeps:
// far more than the widest place of the game holds (joined marks and all),
// so that a text of any length costs a cut no more than a long name.
constexpr size_t kMostLookedAtInACut = 4096;

bool isLineBreak(char32_t c) {
    return c == kCR || c == kLF;
}

// A buffer kept from one call to the next, so that the texts drawn every
// frame (the trucks' shields) allocate nothing once it has grown. A walk that
// starts inside another walk gets a buffer of its own. Tag tells apart two
// buffers of one type that a walk holds at once.
template <class T, int Tag = 0>
class KeptBuffer {
public:
    KeptBuffer() : items_(keptInUse_ ? own_ : kept_) {
        borrowed_ = !keptInUse_;
        keptInUse_ = true;
        items_.clear();
    }
    KeptBuffer(const KeptBuffer&) = delete;
    KeptBuffer& operator=(const KeptBuffer&) = delete;
    ~KeptBuffer() {
        if (borrowed_) {
            keptInUse_ = false;
        }
    }
    T& operator*() { return items_; }
    T* operator->() { return &items_; }

private:
    static inline T kept_;
    static inline bool keptInUse_ = false;
    T own_;
    T& items_;
    bool borrowed_ = false;
};

// The code points of a text as it is laid out: without what joins past the
// limit in a row (platform::kMostJoinedInARow), which the system font does
// not draw.
class CodePointsOf {
public:
    explicit CodePointsOf(std::string_view text) {
        for (size_t pos = 0; pos < text.size();) {
            points_->push_back(platform::DecodeUtf8(text, pos));
        }
        *points_ = platform::WithinJoinLimit(std::move(*points_));
    }
    const std::vector<char32_t>& operator*() { return *points_; }

private:
    KeptBuffer<std::vector<char32_t>> points_;
};

// Sets the context to the font's system font, its capital height and the
// colour of characters without a glyph for the length of one operation, and
// puts the context's own settings back afterwards.
class FontContext {
public:
    FontContext(Graphics& g, const bitMapTextEnginev2& font, double capitalHeight)
        : g_(g), size_(g.TextSize), name_(g.TextFont), colour_(g.ForeColor),
          capital_(g.TextCapitalHeight), rightToLeft_(g.TextRightToLeft) {
        g_.TextFont = font.FontName();
        g_.TextSize = font.FontSize();
        g_.ForeColor = font.InkColor.value_or(font.TextColor);
        g_.TextCapitalHeight = capitalHeight;
        g_.TextRightToLeft = false;
    }
    FontContext(const FontContext&) = delete;
    FontContext& operator=(const FontContext&) = delete;
    ~FontContext() {
        g_.ForeColor = colour_;
        g_.TextFont = name_;
        g_.TextSize = size_;
        g_.TextCapitalHeight = capital_;
        g_.TextRightToLeft = rightToLeft_;
    }

private:
    Graphics& g_;
    double size_;
    std::string name_;
    uint32_t colour_;
    double capital_;
    bool rightToLeft_;
};

}  // namespace

// One thing a line holds, in the order of the text: a glyph, a space that
// wrapping may drop (never drawn), or a run of characters without glyphs
// that the system font draws as one.
struct bitMapTextEnginev2::Piece {
    enum class Kind : uint8_t { Glyph, Space, Run };
    Kind kind = Kind::Glyph;
    // The bidirectional embedding level: odd runs right to left.
    uint8_t level = 0;
    const Picture* glyph = nullptr;
    // How far it moves the pen, and what it adds to the measure of a word
    // (a glyph's full width).
    int64_t advance = 0;
    int64_t measure = 0;
    // The characters of the text it stands for.
    uint32_t begin = 0;
    uint32_t end = 0;
};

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

// What a walk does with each piece of a finished line, from left to right.
class bitMapTextEnginev2::LayoutSink {
public:
    virtual ~LayoutSink() = default;
    // False for a walk that only counts lines: it is told nothing.
    virtual bool Places() const { return true; }
    // Every piece with the left end of its place.
    virtual void Placed(const Piece& piece, int64_t x) {}
    // A glyph with its top-left corner at (x, top).
    virtual void Glyph(const Picture& glyph, int64_t x, int64_t top) {}
    // A run of characters without glyphs, its pen starting at x on the
    // baseline, to be shaped in the direction given.
    virtual void Run(const std::string& utf8, bool rightToLeft, double x, double baseline) {}
};

// The pieces of a text, a paragraph (the text between two line breaks) at a
// time, in the font's system-font settings on the context.
class bitMapTextEnginev2::Layout {
public:
    Layout(const bitMapTextEnginev2& font, Graphics& g, const std::vector<char32_t>& text)
        : font_(font), g_(g), text_(text) {}

    // The pieces of the characters [begin, end), which hold no line break;
    // while wrapping, each space is a piece of its own.
    std::vector<Piece>& Paragraph(size_t begin, size_t end, bool wrapping) {
        std::vector<Piece>& pieces = *pieces_;
        pieces.clear();
        levels_->resize(end - begin);
        turns_ = end > begin && platform::SystemFont::EmbeddingLevels(text_.data() + begin,
                                                                      end - begin, levels_->data());
        for (size_t i = begin; i < end;) {
            // The common case first: a character of the font that stands
            // alone in a line of one direction.
            if (!turns_ && !(wrapping && text_[i] == kSpace) &&
                (i + 1 == end || text_[i + 1] < kFirstMark)) {
                if (const Picture* glyph = font_.glyphOf(text_[i])) {
                    addGlyph(*glyph, i, i + 1, 0, pieces);
                    ++i;
                    continue;
                }
            }
            // The direction controls have done their work in the levels;
            // they show nothing.
            if (platform::IsDirectionControl(text_[i])) {
                ++i;
                continue;
            }
            const uint8_t level = (*levels_)[i - begin];
            if (wrapping && text_[i] == kSpace) {
                Piece& space = pieces.emplace_back();
                space.kind = Piece::Kind::Space;
                space.level = level;
                space.begin = uint32_t(i);
                space.end = uint32_t(i + 1);
                space.advance = font_.spaceWidth(g_);
                const Picture* glyph = font_.glyphOf(kSpace);
                space.measure = glyph ? glyph->Width() : platform::toInt(g_.StringWidth(" "));
                ++i;
                continue;
            }
            const size_t next = clusterEnd(i, end);
            if (!addGlyphs(i, next, level, pieces)) {
                addToRun(i, next, level, pieces);
            }
            i = next;
        }
        for (Piece& piece : pieces) {
            if (piece.kind == Piece::Kind::Run) {
                piece.advance = RunWidth(piece.begin, piece.end, piece.level);
                piece.measure = piece.advance;
            }
        }
        return pieces;
    }

    // The pen advance of a line break character measured on a line: its
    // glyph's advance, or its system-font width.
    int64_t BreakAdvance(char32_t c) {
        if (const Picture* glyph = font_.glyphOf(c)) {
            return int64_t(glyph->Width()) - font_.Padding;
        }
        return platform::toInt(g_.StringWidth(platform::ToUtf8(c)));
    }
    // What a line break character that ends a word adds to its measure.
    int64_t BreakMeasure(char32_t c) {
        if (const Picture* glyph = font_.glyphOf(c)) {
            return glyph->Width();
        }
        return platform::toInt(g_.StringWidth(platform::ToUtf8(c)));
    }

    // The advance of the characters [begin, end) shaped as one run.
    int64_t RunWidth(uint32_t begin, uint32_t end, uint8_t level) {
        g_.TextRightToLeft = (level & 1) != 0;
        const double width = g_.StringWidth(Utf8(begin, end));
        g_.TextRightToLeft = false;
        return std::max<int64_t>(0, platform::toInt64(width));
    }

    // The characters [begin, end) as UTF-8, without the direction controls
    // (a run is shaped in the direction its level gives), valid until the
    // next call.
    const std::string& Utf8(uint32_t begin, uint32_t end) {
        utf8_->clear();
        for (uint32_t i = begin; i < end; ++i) {
            if (!platform::IsDirectionControl(text_[i])) {
                platform::AppendUtf8(*utf8_, text_[i]);
            }
        }
        return *utf8_;
    }

    // Whether the last paragraph holds writing of both directions: its
    // lines are then put in order when they are finished; otherwise each
    // piece stands where the walk puts it.
    bool Turns() const { return turns_; }

    // Tells the sink of one piece whose place starts at x, on the line whose
    // top is at `top`.
    void Place(const Piece& piece, int64_t x, int64_t top, LayoutSink& sink) {
        sink.Placed(piece, x);
        if (piece.kind == Piece::Kind::Glyph) {
            sink.Glyph(*piece.glyph, x, top);
        } else if (piece.kind == Piece::Kind::Run) {
            // The run's pen stands where a glyph's character starts: half
            // the Padding into its place, on the glyphs' baseline.
            sink.Run(Utf8(piece.begin, piece.end), (piece.level & 1) != 0,
                     double(x) + font_.Padding / 2.0,
                     double(top) + font_.TextAscent() + font_.Padding / 2.0);
        }
    }

    // Draws a finished line, its pieces in the order the bidirectional
    // algorithm puts them, from `left` with the line's top at `top`.
    void PlaceLine(std::vector<Piece>& line, int64_t left, int64_t top, LayoutSink& sink) {
        if (line.empty()) {
            return;
        }
        // Spaces at a line's end stand where the line's own direction puts them.
        for (size_t k = line.size(); k-- > 0;) {
            const Piece& piece = line[k];
            if (piece.kind != Piece::Kind::Space &&
                !(piece.kind == Piece::Kind::Glyph && text_[piece.begin] == kSpace)) {
                break;
            }
            line[k].level = 0;
        }
        std::vector<uint32_t>& order = *order_;
        order.clear();
        uint8_t highest = 0;
        uint8_t lowest = 255;
        for (size_t k = 0; k < line.size(); ++k) {
            order.push_back(uint32_t(k));
            highest = std::max(highest, line[k].level);
            lowest = std::min(lowest, line[k].level);
        }
        // From the highest level down to the lowest odd one, every stretch
        // at that level or above turns round.
        for (int level = highest; level >= std::max(1, lowest | 1); --level) {
            for (size_t k = 0; k < order.size();) {
                if (line[order[k]].level < level) {
                    ++k;
                    continue;
                }
                size_t stretchEnd = k;
                while (stretchEnd < order.size() && line[order[stretchEnd]].level >= level) {
                    ++stretchEnd;
                }
                std::reverse(order.begin() + std::ptrdiff_t(k),
                             order.begin() + std::ptrdiff_t(stretchEnd));
                k = stretchEnd;
            }
        }
        int64_t x = left;
        for (const uint32_t k : order) {
            Place(line[k], x, top, sink);
            x += line[k].advance;
        }
    }

private:
    // The end of the character at i together with the marks that belong
    // with it (and what a zero-width joiner joins to it).
    size_t clusterEnd(size_t i, size_t end) const {
        size_t next = i + 1;
        while (next < end && text_[next] >= kFirstMark) {
            if (text_[next] == kZeroWidthJoiner) {
                next = std::min(end, next + 2);
            } else if (platform::IsMark(text_[next])) {
                ++next;
            } else {
                break;
            }
        }
        return next;
    }

    // The glyphs for the characters [begin, end): the character's own glyph
    // (its mirror image's in right-to-left text), else those of its
    // compatibility form; false when the font cannot show them.
    bool addGlyphs(size_t begin, size_t end, uint8_t level, std::vector<Piece>& pieces) {
        const char32_t c = text_[begin];
        const Picture* glyph = nullptr;
        if (level & 1) {
            glyph = font_.glyphOf(platform::MirroredCharacter(c));
        }
        if (!glyph) {
            glyph = font_.glyphOf(c);
        }
        if (glyph && end == begin + 1) {
            addGlyph(*glyph, begin, end, level, pieces);
            return true;
        }
        if (end == begin + 1) {
            const std::vector<int32_t>& compatible = font_.compatibleGlyphs(c);
            for (const int32_t index : compatible) {
                addGlyph(*font_.Glymphs[size_t(index)], begin, end, level, pieces);
            }
            return !compatible.empty();
        }
        // A character with marks: as one character of the font, or as
        // glyphs every one of which the font has.
        if (!glyph && font_.compatibleGlyphs(c).empty()) {
            return false;
        }
        const std::u32string form =
            platform::CompatibilityForm(std::u32string_view(text_.data() + begin, end - begin));
        const size_t before = pieces.size();
        for (const char32_t f : form) {
            const Picture* formGlyph = font_.glyphOf(f);
            if (!formGlyph) {
                pieces.resize(before);
                return false;
            }
            addGlyph(*formGlyph, begin, end, level, pieces);
        }
        return !form.empty();
    }

    void addGlyph(const Picture& glyph, size_t begin, size_t end, uint8_t level,
                  std::vector<Piece>& pieces) const {
        // Made in its place: a piece put together aside and copied in
        // costs the walk of an ordinary text a good part of its time.
        Piece& piece = pieces.emplace_back();
        piece.level = level;
        piece.glyph = &glyph;
        piece.advance = int64_t(glyph.Width()) - font_.Padding;
        piece.measure = glyph.Width();
        piece.begin = uint32_t(begin);
        piece.end = uint32_t(end);
    }

    // Puts the characters into the run just before them when it has their
    // level and only direction controls stand between, else into a run of
    // their own.
    void addToRun(size_t begin, size_t end, uint8_t level, std::vector<Piece>& pieces) const {
        if (!pieces.empty() && pieces.back().kind == Piece::Kind::Run &&
            pieces.back().level == level &&
            std::all_of(text_.begin() + pieces.back().end, text_.begin() + std::ptrdiff_t(begin),
                        platform::IsDirectionControl)) {
            pieces.back().end = uint32_t(end);
            return;
        }
        Piece& run = pieces.emplace_back();
        run.kind = Piece::Kind::Run;
        run.level = level;
        run.begin = uint32_t(begin);
        run.end = uint32_t(end);
    }

    const bitMapTextEnginev2& font_;
    Graphics& g_;
    const std::vector<char32_t>& text_;
    bool turns_ = false;
    KeptBuffer<std::vector<Piece>> pieces_;
    KeptBuffer<std::vector<uint8_t>> levels_;
    KeptBuffer<std::vector<uint32_t>> order_;
    KeptBuffer<std::string> utf8_;
};

int64_t bitMapTextEnginev2::spaceWidth(Graphics& g) const {
    if (const Picture* space = glyphOf(kSpace)) {
        return int64_t(space->Width()) - Padding;
    }
    return platform::toInt(g.StringWidth(" "));
}

const std::vector<int32_t>& bitMapTextEnginev2::compatibleGlyphs(char32_t codePoint) const {
    static const std::vector<int32_t> kNone;
    if (!Characters) {
        return kNone;
    }
    if (compatibleStamp_ != Characters->Stamp()) {
        compatible_.clear();
        compatibleStamp_ = Characters->Stamp();
    }
    const auto known = compatible_.find(codePoint);
    if (known != compatible_.end()) {
        return known->second;
    }
    std::vector<int32_t> glyphs;
    const std::u32string form = platform::CompatibilityForm(std::u32string(1, codePoint));
    if (form != std::u32string(1, codePoint)) {
        for (const char32_t c : form) {
            const int32_t index = glyphIndex(c);
            if (index < 0 || !Glymphs[size_t(index)]) {
                glyphs.clear();
                break;
            }
            glyphs.push_back(index);
        }
    }
    return compatible_.emplace(codePoint, std::move(glyphs)).first->second;
}

double bitMapTextEnginev2::capitalHeight() const {
    if (!Characters) {
        return 0;
    }
    if (capitalStamp_ == Characters->Stamp()) {
        return capitalHeight_;
    }
    capitalHeight_ = 0;
    capitalStamp_ = Characters->Stamp();
    const Picture* capital = glyphOf(U'H');
    if (!capital || !capital->MaskPixels()) {
        return 0;
    }
    const uint8_t* mask = capital->MaskPixels();
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < capital->Height(); ++y) {
        for (int x = 0; x < capital->Width(); ++x) {
            if (mask[size_t(y) * size_t(capital->Width()) + size_t(x)] < 128) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
        }
    }
    capitalHeight_ = top < 0 ? 0 : bottom - top + 1;
    return capitalHeight_;
}

int32_t bitMapTextEnginev2::StringWidth(Graphics& g, const std::string& text) const {
    FontContext context(g, *this, capitalHeight());
    CodePointsOf points(text);
    const std::vector<char32_t>& chars = *points;
    Layout layout(*this, g, chars);
    int64_t width = 0;
    for (size_t begin = 0;;) {
        size_t end = begin;
        while (end < chars.size() && !isLineBreak(chars[end])) {
            ++end;
        }
        for (const Piece& piece : layout.Paragraph(begin, end, false)) {
            width += piece.advance;
        }
        if (end == chars.size()) {
            break;
        }
        width += layout.BreakAdvance(chars[end]);
        begin = end + 1;
    }
    return platform::clampToInt32(width);
}

int64_t bitMapTextEnginev2::layOut(Graphics& g, const std::vector<char32_t>& text,
                                   const LayoutRules& rules, LayoutSink& sink) const {
    Layout layout(*this, g, text);
    KeptBuffer<std::vector<Piece>, 1> line;
    const bool wrapping = rules.wrapWidth >= 0;
    const int64_t right = rules.left + rules.wrapWidth;
    int64_t lineTop = rules.top;
    int64_t cursor = rules.left;
    const bool places = sink.Places();
    const auto lineAdvance = [&] {
        if (places) {
            layout.PlaceLine(*line, rules.left, lineTop, sink);
        }
        line->clear();
        lineTop += rules.lineAdvance;
        cursor = rules.left;
    };
    // Whether a piece that ends at `end` stays on the line.
    const auto fits = [&](int64_t end) {
        return !wrapping || (rules.breakAtEdge ? end < right : end <= right);
    };
    // A line of one direction is drawn as it is laid out; one of both
    // directions once it is finished.
    const auto place = [&](const Piece& piece) {
        if (layout.Turns()) {
            line->push_back(piece);
        } else if (places) {
            layout.Place(piece, cursor, lineTop, sink);
        }
        cursor += piece.advance;
    };
    // A run wider than a whole line: as much of it on each line as fits,
    // cut between the characters as they are read.
    const auto placeInParts = [&](const Piece& run) {
        std::vector<bool> starts;
        platform::SystemFont::ClusterStarts(text.data() + run.begin, run.end - run.begin, starts);
        std::vector<uint32_t> cuts;
        for (uint32_t k = 1; k <= run.end - run.begin; ++k) {
            if (starts[k]) cuts.push_back(run.begin + k);
        }
        Piece part = run;
        size_t first = 0;
        // Whether the line was begun for this run: a part that does not fit
        // even there is placed all the same, as a glyph would be.
        bool begun = false;
        while (first < cuts.size()) {
            // The furthest cut whose part still fits the line.
            size_t fitting = first;
            size_t lo = first;
            size_t hi = cuts.size();
            while (lo < hi) {
                const size_t mid = (lo + hi) / 2;
                if (fits(cursor + layout.RunWidth(part.begin, cuts[mid], run.level))) {
                    fitting = mid + 1;
                    lo = mid + 1;
                } else {
                    hi = mid;
                }
            }
            if (fitting == first) {
                if (!begun) {
                    lineAdvance();
                    begun = true;
                    continue;
                }
                fitting = first + 1;  // one character, though too wide
            }
            part.end = cuts[fitting - 1];
            part.advance = layout.RunWidth(part.begin, part.end, run.level);
            place(part);
            part.begin = part.end;
            first = fitting;
            if (first < cuts.size()) {
                lineAdvance();
                begun = true;
            }
        }
    };

    for (size_t begin = 0;;) {
        size_t end = begin;
        while (end < text.size() && !isLineBreak(text[end])) {
            ++end;
        }
        const std::vector<Piece>& pieces = layout.Paragraph(begin, end, wrapping);
        for (size_t k = 0; k < pieces.size(); ++k) {
            const Piece& piece = pieces[k];
            if (piece.kind == Piece::Kind::Space) {
                // Never drawn: a space that does not fit ends the line and is
                // dropped, and a word that does not fit starts on the next.
                if (right < cursor + piece.advance) {
                    lineAdvance();
                } else {
                    place(piece);
                }
                // The word after it, up to and including the next space, or
                // the line break that ends the paragraph: glyphs by their
                // full width.
                int64_t word = 0;
                size_t q = k + 1;
                for (; q < pieces.size(); ++q) {
                    word += pieces[q].measure;
                    if (pieces[q].kind == Piece::Kind::Space) break;
                }
                if (q == pieces.size() && end < text.size()) {
                    word += layout.BreakMeasure(text[end]);
                }
                if (right < cursor + word) {
                    lineAdvance();
                }
            } else if (fits(cursor + piece.advance)) {
                place(piece);
            } else if (piece.kind == Piece::Kind::Run && piece.end - piece.begin > 1 &&
                       !fits(rules.left + piece.advance)) {
                placeInParts(piece);
            } else {
                lineAdvance();
                place(piece);
            }
        }
        if (end == text.size()) {
            break;
        }
        lineAdvance();
        begin = end + 1;
    }
    if (places) {
        layout.PlaceLine(*line, rules.left, lineTop, sink);
    }
    return lineTop;
}

int32_t bitMapTextEnginev2::StringHeight(Graphics& g, const std::string& text,
                                         int32_t wrapWidth) const {
    // Counts line advances and places nothing.
    class Measuring : public LayoutSink {
    public:
        bool Places() const override { return false; }
    };

    FontContext context(g, *this, capitalHeight());
    LayoutRules rules;
    rules.wrapWidth = wrapWidth;
    rules.lineAdvance = LineSpacing();
    rules.breakAtEdge = true;
    Measuring measure;
    CodePointsOf points(text);
    const int64_t lastLineTop = layOut(g, *points, rules, measure);
    return platform::clampToInt32(lastLineTop + TextHeight());
}

void bitMapTextEnginev2::DrawString(Graphics& g, const std::string& text, int32_t x, int32_t y,
                                    int32_t wrapWidth, int32_t /*ignored*/) const {
    // Glyphs into the context through their masks; runs in the system font.
    class Drawing : public LayoutSink {
    public:
        explicit Drawing(Graphics& g) : g_(g) {}
        void Glyph(const Picture& glyph, int64_t x, int64_t top) override {
            g_.DrawPicture(glyph, platform::clampToInt32(x), platform::clampToInt32(top));
        }
        void Run(const std::string& utf8, bool rightToLeft, double x, double baseline) override {
            g_.TextRightToLeft = rightToLeft;
            g_.DrawString(utf8, x, baseline);
            g_.TextRightToLeft = false;
        }

    private:
        Graphics& g_;
    };

    FontContext context(g, *this, capitalHeight());
    LayoutRules rules;
    rules.left = x;
    rules.top = platform::toInt(double(y) - (TextAscent() + Padding / 2.0));
    rules.wrapWidth = wrapWidth;
    rules.lineAdvance = LineSpacing();
    Drawing drawing(g);
    CodePointsOf points(text);
    layOut(g, *points, rules, drawing);
}

int32_t bitMapTextEnginev2::CaretOffset(Graphics& g, const std::string& text) const {
    // Finds the place of the last character shown among the placed pieces
    // (the direction controls after it show nothing).
    class Finding : public LayoutSink {
    public:
        void Placed(const Piece& piece, int64_t x) override {
            if (piece.end < last_) {
                return;
            }
            const int64_t at = (piece.level & 1) ? x : x + piece.advance;
            if (piece.end > last_) {
                caret = at;
                last_ = piece.end;
            } else {
                caret = (piece.level & 1) ? std::min(caret, at) : std::max(caret, at);
            }
        }
        int64_t caret = 0;

    private:
        uint32_t last_ = 0;
    };

    FontContext context(g, *this, capitalHeight());
    CodePointsOf points(text);
    const std::vector<char32_t>& chars = *points;
    size_t shown = chars.size();
    while (shown > 0 && platform::IsDirectionControl(chars[shown - 1])) {
        --shown;
    }
    if (shown == 0 || isLineBreak(chars[shown - 1])) {
        return 0;
    }
    LayoutRules rules;
    Finding finding;
    layOut(g, chars, rules, finding);
    return platform::clampToInt32(finding.caret);
}

std::string bitMapTextEnginev2::CutToWidth(Graphics& g, const std::string& text,
                                           int32_t width) const {
    return cut(g, text, width, false);
}

std::string bitMapTextEnginev2::CutToWidthFromStart(Graphics& g, const std::string& text,
                                                    int32_t width) const {
    return cut(g, text, width, true);
}

std::string bitMapTextEnginev2::cut(Graphics& g, const std::string& text, int32_t width,
                                    bool fromStart) const {
    // The text drawn on one line reaches the width plus its last glyph's margin.
    const auto fitsIn = [&](const std::string& candidate) {
        return int64_t(StringWidth(g, candidate)) + Padding <= width;
    };
    // The text as it is drawn: what joins past the limit is left out.
    std::vector<char32_t> chars = platform::WithinJoinLimit(platform::CodePoints(text));
    const auto utf8Of = [&](size_t from, size_t to) {
        std::string out;
        for (size_t k = from; k < to; ++k) {
            platform::AppendUtf8(out, chars[k]);
        }
        return out;
    };
    if (chars.size() <= kMostLookedAtInACut) {
        std::string whole = utf8Of(0, chars.size());
        if (fitsIn(whole)) {
            return fromStart ? whole : platform::Isolated(whole);
        }
    }
    // Only the end kept is looked at, whole characters as read from the
    // first that begins inside it.
    const bool longer = chars.size() > kMostLookedAtInACut;
    if (longer && fromStart) {
        size_t first = chars.size() - kMostLookedAtInACut;
        while (first < chars.size() && platform::JoinsPrevious(chars[first - 1], chars[first])) {
            ++first;
        }
        chars.erase(chars.begin(), chars.begin() + std::ptrdiff_t(first));
    } else if (longer) {
        chars.resize(kMostLookedAtInACut);
    }
    std::vector<bool> starts;
    platform::SystemFont::ClusterStarts(chars.data(), chars.size(), starts);
    // Where the text may be cut, from the cut that keeps least to the one
    // that keeps most but all that is looked at.
    std::vector<size_t> cuts;
    for (size_t k = 0; k <= chars.size(); ++k) {
        if (starts[k] && (fromStart ? k > 0 : k < chars.size())) cuts.push_back(k);
    }
    if (fromStart) std::reverse(cuts.begin(), cuts.end());

    // The text kept when cut at `at`, with the ellipsis where it was cut and
    // no spaces beside it. The two stand apart from what is around them in
    // the direction of the text kept, so that the ellipsis takes that
    // direction: after the kept start of a right-to-left name it stands at
    // the name's left end, where the cut is. After the kept start, the
    // ellipsis takes the direction of the letters it follows: where a name
    // that starts right to left is cut in Latin letters, it ends those.
    const auto keptAt = [&](size_t at) {
        size_t from = fromStart ? at : 0;
        size_t to = fromStart ? chars.size() : at;
        while (fromStart && from < to && chars[from] == kSpace)
            ++from;
        while (!fromStart && to > from && chars[to - 1] == kSpace)
            --to;
        if (fromStart) {
            return platform::Isolated(kEllipsis + utf8Of(from, to));
        }
        std::string kept = platform::Isolated(utf8Of(from, to) + kEllipsis);
        if (const char32_t mark = ellipsisDirection(kept)) {
            kept = platform::Isolated(utf8Of(from, to) + kEllipsis + platform::ToUtf8(mark));
        }
        return kept;
    };
    // Keeping more never makes the text narrower: the kept texts that fit
    // come first, and the last of them wins. It is sought from the least
    // kept in steps that double, then between the last two, so that a cut
    // measures little more than it keeps.
    if (cuts.empty()) {
        return "";
    }
    std::string best = keptAt(cuts[0]);
    if (!fitsIn(best)) {
        return "";
    }
    size_t lo = 0;
    size_t hi = cuts.size();
    for (size_t step = 1; lo + step < hi; step *= 2) {
        std::string candidate = keptAt(cuts[lo + step]);
        if (!fitsIn(candidate)) {
            hi = lo + step;
            break;
        }
        best = std::move(candidate);
        lo += step;
    }
    while (hi - lo > 1) {
        const size_t mid = lo + (hi - lo) / 2;
        std::string candidate = keptAt(cuts[mid]);
        if (fitsIn(candidate)) {
            best = std::move(candidate);
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return best;
}

char32_t bitMapTextEnginev2::ellipsisDirection(const std::string& kept) {
    const std::vector<char32_t> chars = platform::CodePoints(kept);
    std::vector<uint8_t> levels(chars.size());
    if (!platform::SystemFont::EmbeddingLevels(chars.data(), chars.size(), levels.data())) {
        return 0;
    }
    size_t k = chars.size();
    while (k > 0 && chars[k - 1] != kEllipsisCharacter)
        --k;
    while (k > 0 && !platform::IsLetter(chars[k - 1]))
        --k;
    if (k == 0) {
        return 0;
    }
    return (levels[k - 1] & 1) ? kRightToLeftMark : kLeftToRightMark;
}

PicturePtr bitMapTextEnginev2::asPicture(const std::string& text, int32_t wrapWidth) const {
    // The text as DrawString lays it out, glyphs advancing by their width
    // less Padding, in a picture Padding wider and higher than the text
    // measures, so that the glyphs' margins (where outlines and edges spill)
    // fit in it whole. Glyphs go in through their masks over what lies there;
    // runs without glyphs are drawn in their colour and, in black, into the
    // mask, which makes exactly their strokes opaque.
    class Rendering : public LayoutSink {
    public:
        Rendering(Picture& pic, Graphics& g, Graphics& mask) : pic_(pic), g_(g), mask_(mask) {}
        void Glyph(const Picture& glyph, int64_t x, int64_t top) override {
            GlyphPictures::LayOver(glyph, pic_, x, top);
        }
        void Run(const std::string& utf8, bool rightToLeft, double x, double baseline) override {
            g_.TextRightToLeft = rightToLeft;
            mask_.TextRightToLeft = rightToLeft;
            g_.DrawString(utf8, x, baseline);
            mask_.DrawString(utf8, x, baseline);
            g_.TextRightToLeft = false;
            mask_.TextRightToLeft = false;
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
    FontContext context(g, *this, capitalHeight());
    Graphics mask = pic->MaskGraphics();
    mask.TextFont = g.TextFont;
    mask.TextSize = g.TextSize;
    mask.TextCapitalHeight = g.TextCapitalHeight;
    mask.Bold = g.Bold;
    mask.Italic = g.Italic;
    mask.Underline = g.Underline;
    mask.ForeColor = 0x000000;

    LayoutRules rules;
    rules.wrapWidth = wrapWidth;
    rules.lineAdvance = TextHeight();
    Rendering rendering(*pic, g, mask);
    CodePointsOf points(text);
    layOut(g, *points, rules, rendering);
    return pic;
}
