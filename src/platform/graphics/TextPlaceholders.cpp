/*
 * Measures and draws text as one hollow box per character as it is read, sized from the style's
 * capital height or, failing that, from its size. BoxOf turns a style into whole-pixel box
 * measures that StringWidth, Ascent, LineHeight and Draw all share. As a result, a string's width
 * is its cluster count times one box's advance. ClusterHeads splits UTF-8 into clusters through
 * ClusterStarts, and Draw gives blanks their room but no pixels.
 */
#include "platform/graphics/TextPlaceholders.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Text.h"

namespace platform::text_placeholders {

namespace {

// Used whenever a style's size is not positive, zero and negative sizes included.
constexpr double kDefaultSize = 12;
// The default face's (DejaVu Sans) capital height, ascent and line height
// as shares of its size.
constexpr double kCapitalShare = 0.73;
constexpr double kAscentShare = 0.93;
constexpr double kLineShare = 1.17;

// A box's place and size in whole pixels for one style.
struct Box {
    int height = 0;
    int width = 0;
    // Room on either side of the box.
    int gap = 0;
    // The outline's thickness.
    int line = 0;
    int Advance() const { return width + 2 * gap; }
};

double SizeOf(const SystemFont::Style& style) {
    return style.size > 0 ? style.size : kDefaultSize;
}

Box BoxOf(const SystemFont::Style& style) {
    const double capital =
        style.capitalHeight > 0 ? style.capitalHeight : SizeOf(style) * kCapitalShare;
    Box box;
    box.height = std::max(3, int(std::lround(capital)));
    box.width = std::max(3, int(std::lround(capital * 0.75)));
    box.gap = std::max(1, int(std::lround(capital / 8)));
    box.line = std::max(1, int(std::lround(capital / 12)));
    return box;
}

bool IsBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == 0xA0 || c == 0x3000;
}

// The first character of each character as it is read.
std::vector<char32_t> ClusterHeads(const std::string& utf8) {
    const std::vector<char32_t> points = CodePoints(utf8);
    std::vector<bool> starts;
    // starts holds one more entry than points, and only the first points.size() are read here.
    ClusterStarts(points.data(), points.size(), starts);
    std::vector<char32_t> heads;
    for (size_t i = 0; i < points.size(); ++i) {
        if (starts[i]) {
            heads.push_back(points[i]);
        }
    }
    return heads;
}

int toPixel(double v) {
    // The clamp keeps the int conversion in range for huge coordinates. Callers add 0.5 first, so
    // floor rounds halves up.
    return int(std::floor(std::clamp(v, -1e7, 1e7)));
}

}  // namespace

double StringWidth(const std::string& utf8, const SystemFont::Style& style) {
    return double(ClusterHeads(utf8).size()) * BoxOf(style).Advance();
}

double Ascent(const SystemFont::Style& style) {
    // The ascent is never shorter than the box, so boxes stay inside the line. Size 12 gives
    // max(9, 11.16), rounded up to 12.
    return std::ceil(std::max(double(BoxOf(style).height), SizeOf(style) * kAscentShare));
}

double LineHeight(const SystemFont::Style& style) {
    // At least one pixel more than the ascent. Size 12 gives max(13, 14.04), which rounds to 14.
    return std::round(std::max(Ascent(style) + 1, SizeOf(style) * kLineShare));
}

void Draw(const TextPlane& target, const std::string& utf8, double x, double y, uint32_t colour,
          const SystemFont::Style& style) {
    const Box box = BoxOf(style);
    const uint8_t grey = GreyOf(colour);
    // y is the baseline, and the box covers the rows from top up to, but not including, bottom.
    const int bottom = toPixel(y + 0.5);
    const int top = bottom - box.height;
    int left = toPixel(x + 0.5) + box.gap;
    for (const char32_t head : ClusterHeads(utf8)) {
        if (!IsBlank(head)) {
            const int right = left + box.width;
            // Rows and columns are clipped to the target, so a box partly or wholly off it draws
            // only what lies inside.
            for (int row = std::max(0, top); row < std::min(target.height, bottom); ++row) {
                const bool edgeRow = row < top + box.line || row >= bottom - box.line;
                for (int column = std::max(0, left); column < std::min(target.width, right);
                     ++column) {
                    // Inner pixels of rows that are not edge rows are skipped, which leaves an
                    // outline box.line pixels thick.
                    if (!edgeRow && column >= left + box.line && column < right - box.line) {
                        continue;
                    }
                    const size_t at = size_t(row) * size_t(target.width) + size_t(column);
                    if (target.mask != nullptr) {
                        target.mask[at] = grey;
                    } else {
                        target.colour[at] = colour;
                    }
                }
            }
        }
        // Blanks still advance, so the drawn width matches StringWidth.
        left += box.Advance();
    }
}

void ClusterStarts(const char32_t* text, size_t count, std::vector<bool>& starts) {
    // The first character always starts a cluster, and the extra last entry stays true to mark
    // where the final cluster ends.
    starts.assign(count + 1, true);
    for (size_t i = 1; i < count; ++i) {
        starts[i] = !JoinsPrevious(text[i - 1], text[i]);
    }
}

}  // namespace platform::text_placeholders
