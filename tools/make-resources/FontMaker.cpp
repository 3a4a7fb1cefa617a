#include "FontMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/base/Text.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/SystemFont.h"
#include "text/bitMapTextEnginev2.h"

using platform::Picture;

namespace {

// How a font's glyphs are coloured.
enum class Look {
    Ink,       // one dark colour
    Outlined,  // a bright fill that runs from light to warm, with a dark outline
    Engraved,  // dark letters with a light edge below, as if cut into the face
};

struct Recipe {
    const char* file;
    const char* face;
    const char* package;  // the Debian package that installs the face
    int32_t size;
    int32_t style;
    Look look;
    uint32_t ink;
};

// Palette: ink 2B2B2B, outline 23272C, steel dark 3B434C, cream FFF6E0.
const Recipe kRecipes[] = {
    {"scoreText.pwff", "Comic Neue", "fonts-comic-neue", 20, 1, Look::Outlined, 0x23272C},
    {"mainTextSmall.pwff", "DejaVu Sans", "fonts-dejavu-core", 13, 0, Look::Ink, 0x2B2B2B},
    {"mainText22pt.pwff", "Comic Neue", "fonts-comic-neue", 22, 1, Look::Ink, 0x2B2B2B},
    {"buttonFont20.pwff", "Comic Neue", "fonts-comic-neue", 20, 1, Look::Engraved, 0x2B3038},
    {"formHandwriting.pwff", "Dancing Script", "fonts-dancingscript", 23, 1, Look::Ink, 0x1F2F5C},
};

constexpr int32_t kPadding = 2;
// Blank columns a quotation mark keeps on the side of its word.
constexpr int kQuoteClearance = 1;
// Characters the game writes beyond Latin-1: the euro sign, the apostrophe of
// "We didn’t reach today’s", the quotation marks of the endless intro and the
// ellipsis that ends a name too long for its place.
const std::vector<char32_t> kExtraCharacters = {0x20AC, 0x2019, 0x201C, 0x201D, 0x2026};
// A code point no face has a glyph for: it renders as the face's "missing" box.
constexpr char32_t kMissingProbe = 0x80;

constexpr uint32_t kScoreOutline = 0x23272C;
constexpr uint32_t kScoreTop = 0xFFF6B0;
constexpr uint32_t kScoreMiddle = 0xFFD23F;
constexpr uint32_t kScoreBottom = 0xF4A261;
constexpr uint32_t kEngraveLight = 0xFFF6E0;

uint32_t mix(uint32_t a, uint32_t b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto channel = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return platform::RGB(channel(platform::RedOf(a), platform::RedOf(b)),
                         channel(platform::GreenOf(a), platform::GreenOf(b)),
                         channel(platform::BlueOf(a), platform::BlueOf(b)));
}

// Coverage 0-255 of each pixel (the opposite of the mask).
std::vector<int> coverageOf(const Picture& pic) {
    std::vector<int> cov(size_t(pic.Width()) * size_t(pic.Height()), 0);
    const uint8_t* mask = pic.MaskPixels();
    for (size_t i = 0; i < cov.size(); ++i)
        cov[i] = mask ? 255 - mask[i] : 255;
    return cov;
}

// Lays a fill of coverage `cov` over a backing of coverage `back` (at least
// `cov` everywhere): colour and mask of the result.
template <typename FillColour>
void composite(Picture& pic, const std::vector<int>& cov, const std::vector<int>& back,
               FillColour fill, uint32_t backColour) {
    pic.EnsureMask();
    const int w = pic.Width();
    for (int y = 0; y < pic.Height(); ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const int total = std::max(cov[i], back[i]);
            const uint32_t front = fill(y);
            pic.Pixels()[i] = total > 0 ? mix(backColour, front, double(cov[i]) / total) : front;
            pic.MaskPixels()[i] = uint8_t(255 - total);
        }
    }
}

void inkGlyph(Picture& pic, uint32_t ink) {
    const size_t n = size_t(pic.Width()) * size_t(pic.Height());
    std::fill(pic.Pixels(), pic.Pixels() + n, ink);
}

// A bright fill graded from top to bottom inside a soft dark outline about two
// pixels wide, which fits in the glyph's padding.
void outlineGlyph(Picture& pic, int32_t ascent) {
    const int w = pic.Width();
    const int h = pic.Height();
    const std::vector<int> cov = coverageOf(pic);
    std::vector<int> ring(cov.size(), 0);
    constexpr double kRadius = 1.8;
    constexpr int kReach = 2;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double best = 0;
            for (int dy = -kReach; dy <= kReach; ++dy) {
                for (int dx = -kReach; dx <= kReach; ++dx) {
                    const int sx = x + dx;
                    const int sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                    const double weight = std::clamp(kRadius + 0.5 - std::hypot(dx, dy), 0.0, 1.0);
                    best = std::max(best, cov[size_t(sy) * size_t(w) + size_t(sx)] * weight);
                }
            }
            ring[size_t(y) * size_t(w) + size_t(x)] = int(std::lround(best));
        }
    }
    // The grade runs over the letters' height: from the cap line to the baseline.
    const double top = kPadding + ascent * 0.25;
    const double bottom = kPadding + ascent;
    auto fill = [&](int y) {
        const double t = (y - top) / (bottom - top);
        return t < 0.5 ? mix(kScoreTop, kScoreMiddle, t * 2)
                       : mix(kScoreMiddle, kScoreBottom, t * 2 - 1);
    };
    composite(pic, cov, ring, fill, kScoreOutline);
}

// Dark letters with a light edge one pixel below them.
void engraveGlyph(Picture& pic, uint32_t ink) {
    const int w = pic.Width();
    const std::vector<int> cov = coverageOf(pic);
    std::vector<int> edge(cov);
    for (int y = 1; y < pic.Height(); ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            edge[i] = std::max(cov[i], cov[i - size_t(w)] * 3 / 4);
        }
    }
    composite(
        pic, cov, edge, [ink](int) { return ink; }, kEngraveLight);
}

bool sameMask(const Picture& a, const Picture& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    const size_t n = size_t(a.Width()) * size_t(a.Height());
    return a.MaskPixels() && b.MaskPixels() && std::memcmp(a.MaskPixels(), b.MaskPixels(), n) == 0;
}

// Leaves out the characters the face has no glyph of (they would show as its
// "missing" box); the system font stands in for them when they are drawn.
int dropMissing(bitMapTextEnginev2& font) {
    const platform::PicturePtr missing = font.Glymph(platform::ToUtf8(kMissingProbe));
    if (!missing || !font.Characters) return 0;
    int dropped = 0;
    for (auto it = font.Characters->begin(); it != font.Characters->end();) {
        const platform::PicturePtr& glyph = font.Glymphs[size_t(it->second)];
        if (it->first != 32 && sameMask(*glyph, *missing)) {
            it = font.Characters->erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

// The rows and columns of a glyph's ink: its pixels more than half opaque.
struct InkBox {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool Empty() const { return right < left; }
    int Height() const { return bottom - top + 1; }
};

InkBox inkOf(const Picture& glyph) {
    InkBox box{glyph.Width(), glyph.Height(), -1, -1};
    for (int y = 0; y < glyph.Height(); ++y) {
        for (int x = 0; x < glyph.Width(); ++x) {
            if (glyph.MaskValue(x, y) >= 128) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// How a symbol is drawn afresh: at scale times the font's size, moved down
// by drop rows, with extra blank columns before and after its ink.
struct Placement {
    double scale = 1.0;
    int drop = 0;
    int before = 0, after = 0;
};

// One glyph drawn from the face as the engine's font creation draws it (black
// with its shape in the mask, the font's padding around it), as high as
// the font's other glyphs but placed as asked.
platform::PicturePtr drawGlyph(const Recipe& recipe, char32_t codePoint, int height,
                               const Placement& place) {
    Picture scratch(10, 10);
    platform::Graphics measure = scratch.GetGraphics();
    measure.TextFont = recipe.face;
    measure.TextSize = recipe.size;
    measure.Bold = recipe.style == 1;
    // The baseline stays where the font's own size puts it.
    const double baseline = kPadding + measure.TextAscent() + place.drop;
    measure.TextSize = recipe.size * place.scale;
    const std::string ch = platform::ToUtf8(codePoint);
    const int width =
        int(std::lround(measure.StringWidth(ch))) + 2 * kPadding + place.before + place.after;

    platform::PicturePtr glyph = platform::NewPicture(width, height);
    platform::Graphics colour = glyph->GetGraphics();
    colour.ForeColor = 0x000000;
    colour.FillRect(0, 0, width, height);
    platform::Graphics mask = glyph->MaskGraphics();
    mask.ForeColor = 0xFFFFFF;
    mask.FillRect(0, 0, width, height);
    mask.ForeColor = 0x000000;
    mask.TextFont = measure.TextFont;
    mask.TextSize = measure.TextSize;
    mask.Bold = measure.Bold;
    mask.DrawString(ch, kPadding + place.before, baseline);
    return glyph;
}

// The font's glyph of a code point, or nothing.
platform::PicturePtr glyphOf(const bitMapTextEnginev2& font, char32_t codePoint) {
    return font.Glymph(platform::ToUtf8(codePoint));
}

// Symbols whose drawing in a face, at the sizes the game uses, does not sit
// with the letters are drawn again: the comma hangs its tail below the line
// (else "2,044" reads "2.044"), the plus-minus sign of "± Pause" stands on
// the line about as tall as the capitals, and the quotation marks keep clear
// of the letters they enclose.
void fitSymbols(bitMapTextEnginev2& font, const Recipe& recipe) {
    const platform::PicturePtr capital = glyphOf(font, U'H');
    const platform::PicturePtr stop = glyphOf(font, U'.');
    if (!capital || !stop) return;
    const InkBox letter = inkOf(*capital);
    const int height = capital->Height();
    const int baseline = letter.bottom + 1;  // the first row under the letters
    auto redraw = [&](char32_t codePoint, const Placement& place) {
        if (glyphOf(font, codePoint)) {
            font.Glymph(platform::ToUtf8(codePoint), drawGlyph(recipe, codePoint, height, place));
        }
    };

    // The comma: drawn larger when it is shorter than a third of the
    // capitals, its head no higher than the full stop's, and its tail at
    // least two rows (an eighth of the capitals at large sizes) under the
    // line.
    if (const platform::PicturePtr comma = glyphOf(font, U',')) {
        Placement place;
        const InkBox drawn = inkOf(*comma);
        const int tallest = std::max(letter.Height() / 6, 1);
        place.scale = drawn.Height() < 2 * tallest ? 1.3 : 1.0;
        const InkBox scaled = inkOf(*drawGlyph(recipe, U',', height, place));
        const int tail = std::max(2, letter.Height() / 8);
        place.drop = std::max(inkOf(*stop).top - scaled.top, baseline - 1 + tail - scaled.bottom);
        place.drop = std::max(place.drop, 0);
        redraw(U',', place);
    }
    // The plus-minus sign: four fifths of the capitals, standing on the line.
    if (const platform::PicturePtr sign = glyphOf(font, U'\u00B1')) {
        const InkBox drawn = inkOf(*sign);
        if (!drawn.Empty() && drawn.Height() * 4 < letter.Height() * 3) {
            Placement place;
            place.scale = letter.Height() * 0.8 / drawn.Height();
            const InkBox scaled = inkOf(*drawGlyph(recipe, U'\u00B1', height, place));
            place.drop = letter.bottom - scaled.bottom;
            redraw(U'\u00B1', place);
        }
    }
    // The quotation marks: a blank column at least between their ink and
    // the word they mark.
    if (const platform::PicturePtr open = glyphOf(font, U'\u201C')) {
        const int blank = open->Width() - kPadding - 1 - inkOf(*open).right;
        redraw(U'\u201C', Placement{1.0, 0, 0, std::max(0, kQuoteClearance - blank)});
    }
    if (const platform::PicturePtr close = glyphOf(font, U'\u201D')) {
        const int blank = inkOf(*close).left - kPadding;
        redraw(U'\u201D', Placement{1.0, 0, std::max(0, kQuoteClearance - blank), 0});
    }
}

bool makeFont(const Recipe& recipe, const platform::FolderItem& folder) {
    bitMapTextEnginev2 font;
    font.CreateFont(recipe.face, recipe.size, recipe.style, false, kPadding);
    font.AddCreatedGlyphs(kExtraCharacters, false);
    const int dropped = dropMissing(font);
    fitSymbols(font, recipe);
    for (const platform::PicturePtr& glyph : font.Glymphs) {
        switch (recipe.look) {
            case Look::Ink:
                inkGlyph(*glyph, recipe.ink);
                break;
            case Look::Outlined:
                outlineGlyph(*glyph, font.TextAscent());
                break;
            case Look::Engraved:
                engraveGlyph(*glyph, recipe.ink);
                break;
        }
    }
    const platform::FolderItem file = folder.Child(recipe.file);
    font.saveFont(file);

    bitMapTextEnginev2 check(file);
    const size_t carried = check.Characters ? check.Characters->size() : 0;
    std::printf(
        "make-resources: %s from %s %d: %zu characters (%d missing in the face), "
        "line height %d, ascent %d\n",
        recipe.file, recipe.face, recipe.size, carried, dropped, check.TextHeight(),
        check.TextAscent());
    if (carried == 0 || carried != font.Characters->size()) {
        std::fprintf(stderr, "make-resources: %s does not read back: %s\n", file.Path().c_str(),
                     check.ErrorMessage.c_str());
        return false;
    }
    return true;
}

// Whether every face the fonts are made from is installed: asked for a face
// it lacks, fontconfig would give another, and the game would look different
// with nothing said. Each one missing is named once with its package.
bool facesInstalled() {
    bool all = true;
    for (size_t i = 0; i < std::size(kRecipes); ++i) {
        const Recipe& recipe = kRecipes[i];
        const bool namedBefore = std::any_of(kRecipes, kRecipes + i, [&](const Recipe& other) {
            return std::strcmp(other.face, recipe.face) == 0;
        });
        if (namedBefore || platform::SystemFont::HasFamily(recipe.face)) continue;
        std::fprintf(stderr,
                     "make-resources: the font family \"%s\" is not installed; the game's "
                     "fonts are made from it. Install the Debian package %s (tools/bootstrap "
                     "installs it).\n",
                     recipe.face, recipe.package);
        all = false;
    }
    return all;
}

}  // namespace

bool FontMaker::Make(const platform::FolderItem& resources) {
    if (!facesInstalled()) return false;
    const platform::FolderItem folder = resources.Child("fonts");
    if (!folder.CreateAsFolder()) {
        std::fprintf(stderr, "make-resources: cannot create %s\n", folder.Path().c_str());
        return false;
    }
    bool ok = true;
    for (const Recipe& recipe : kRecipes)
        ok = makeFont(recipe, folder) && ok;
    return ok;
}
