#include "platform/graphics/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/graphics/BlendRows.h"
#include "platform/graphics/FrameRecorder.h"
#include "platform/graphics/KeptText.h"
#include "platform/graphics/SystemFont.h"
#include "platform/graphics/TextPlanes.h"

namespace platform {

namespace {

using Int64 = int64_t;
__extension__ typedef __int128 Int128;

// How a picture's pixels go onto the target.
enum class BlitMode { Copy, SkipWhite, Masked };

// (t + 127) / 255 for t in [0, 255 * 255], without a division.
inline uint32_t div255(uint32_t t) {
    t += 128;
    return (t + (t >> 8)) >> 8;
}

inline uint8_t blendGrey(uint32_t src, uint32_t dst, uint32_t alpha) {
    return uint8_t(div255(src * alpha + dst * (255u - alpha)));
}

inline bool isWhite(uint32_t c) {
    return (c & 0xFFFFFFu) == 0xFFFFFFu;
}

void skipWhiteRow(uint32_t* dst, const uint32_t* src, int n) {
    for (int i = 0; i < n; ++i) {
        if (!isWhite(src[i])) {
            dst[i] = src[i];
        }
    }
}

// A picture drawn into itself may overlap its own rows; any other copy goes
// through memcpy, which the address sanitizer's build keeps fast where its
// memmove copies byte by byte (the soak composes some million frames).
void copyRow(uint32_t* dst, const uint32_t* src, int n) {
    const size_t bytes = size_t(n) * sizeof(uint32_t);
    const auto to = reinterpret_cast<uintptr_t>(dst);
    const auto from = reinterpret_cast<uintptr_t>(src);
    if (to + bytes <= from || from + bytes <= to) {
        std::memcpy(dst, src, bytes);
    } else {
        std::memmove(dst, src, bytes);
    }
}

// The same three for a mask plane: the source's colours go in as grey levels.
void maskedGreyRow(uint8_t* dst, const uint32_t* src, const uint8_t* mask, int n) {
    for (int i = 0; i < n; ++i) {
        uint32_t mv = mask[i];
        if (mv == 0) {
            dst[i] = GreyOf(src[i]);
        } else if (mv != 255) {
            dst[i] = blendGrey(GreyOf(src[i]), dst[i], 255u - mv);
        }
    }
}

void skipWhiteGreyRow(uint8_t* dst, const uint32_t* src, int n) {
    for (int i = 0; i < n; ++i) {
        if (!isWhite(src[i])) {
            dst[i] = GreyOf(src[i]);
        }
    }
}

void copyGreyRow(uint8_t* dst, const uint32_t* src, int n) {
    for (int i = 0; i < n; ++i) {
        dst[i] = GreyOf(src[i]);
    }
}

// One source row (colour and, in Masked mode, mask) onto one target row.
struct RowBlitter {
    BlitMode mode;
    uint32_t* colourRow = nullptr;  // exactly one of these two is set
    uint8_t* maskRow = nullptr;
    BlendRowFunction blendRow = FastestBlendRow();

    void run(const uint32_t* src, const uint8_t* mask, int n) const {
        if (colourRow) {
            switch (mode) {
                case BlitMode::Copy:
                    copyRow(colourRow, src, n);
                    break;
                case BlitMode::SkipWhite:
                    skipWhiteRow(colourRow, src, n);
                    break;
                case BlitMode::Masked:
                    blendRow(colourRow, src, mask, n);
                    break;
            }
        } else {
            switch (mode) {
                case BlitMode::Copy:
                    copyGreyRow(maskRow, src, n);
                    break;
                case BlitMode::SkipWhite:
                    skipWhiteGreyRow(maskRow, src, n);
                    break;
                case BlitMode::Masked:
                    maskedGreyRow(maskRow, src, mask, n);
                    break;
            }
        }
    }
};

// Nearest source index for destination index i when `destSize` pixels show
// `srcSize` pixels, sampling at pixel centres: floor((i + 0.5) * src / dest).
inline Int64 nearestIndex(Int64 i, Int64 srcSize, Int64 destSize) {
    return Int64((Int128(2 * i + 1) * srcSize) / (Int128(2) * destSize));
}

// How far in from each side a row of a rounded rectangle starts, with
// corner ovals of arcW x arcH, for the row `t` rows away from the nearer of
// the top and bottom edges (so both halves match exactly). The row is lit
// where the centres of its pixels fall inside the corner oval.
Int64 edgeInset(Int64 arcW, Int64 arcH, Int64 t) {
    if (arcW <= 0 || arcH <= 0 || t >= arcH / 2) {
        return 0;
    }
    double a = double(arcW) / 2.0;
    double b = double(arcH) / 2.0;
    double yc = (b - (double(t) + 0.5)) / b;
    double halfWidth = a * std::sqrt(std::max(0.0, 1.0 - yc * yc));
    Int64 inset = Int64(std::ceil(a - halfWidth - 0.5 - 1e-9));
    return std::clamp<Int64>(inset, 0, (arcW - 1) / 2);
}

// The system-font style of a context's current text settings.
SystemFont::Style fontStyle(const Graphics& g) {
    SystemFont::Style style;
    style.family = g.TextFont;
    style.size = g.TextSize;
    style.bold = g.Bold;
    style.italic = g.Italic;
    style.underline = g.Underline;
    style.capitalHeight = g.TextCapitalHeight;
    style.rightToLeft = g.TextRightToLeft;
    return style;
}

}  // namespace

Graphics::Graphics(Picture& target, Plane plane) : target_(&target), plane_(plane) {
    if (plane_ == Plane::Mask) {
        target_->EnsureMask();
    }
}

Graphics::Area Graphics::area() const {
    Area a{0, 0, Width(), Height()};
    if (clipped_) {
        a.x0 = std::max<Int64>(a.x0, clipX0_);
        a.y0 = std::max<Int64>(a.y0, clipY0_);
        a.x1 = std::min<Int64>(a.x1, clipX1_);
        a.y1 = std::min<Int64>(a.y1, clipY1_);
    }
    return a;
}

bool Graphics::record(DrawOp& op, Int64 x0, Int64 y0, Int64 x1, Int64 y1) {
    if (plane_ != Plane::Colour || !FrameRecorder::RecordingInto(target_)) {
        return false;
    }
    const Int64 w = Width();
    const Int64 h = Height();
    op.bounds = {int(std::clamp<Int64>(x0, 0, w)), int(std::clamp<Int64>(y0, 0, h)),
                 int(std::clamp<Int64>(x1, 0, w)), int(std::clamp<Int64>(y1, 0, h))};
    // What lands wholly outside the frame draws nothing.
    if (op.bounds.x0 < op.bounds.x1 && op.bounds.y0 < op.bounds.y1) {
        FrameRecorder::Record(op);
    }
    return true;
}

void Graphics::replay(const DrawOp& op, const DamageList::Rect* clip) {
    clipped_ = clip != nullptr;
    const Area whole{0, 0, Width(), Height()};
    clipX0_ = clip ? clip->x0 : int(whole.x0);
    clipY0_ = clip ? clip->y0 : int(whole.y0);
    clipX1_ = clip ? clip->x1 : int(whole.x1);
    clipY1_ = clip ? clip->y1 : int(whole.y1);
    ForeColor = op.colour;
    PenWidth = op.penWidth;
    PenHeight = op.penHeight;
    const int* a = op.args;
    switch (op.kind) {
        case DrawOp::Kind::Picture:
            drawPicture(*op.picture, op.mode, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
            break;
        case DrawOp::Kind::FillRect:
            fillClipped(a[0], a[1], a[2], a[3], ForeColor);
            break;
        case DrawOp::Kind::DrawRect:
        case DrawOp::Kind::FillRoundRect:
        case DrawOp::Kind::DrawRoundRect:
        case DrawOp::Kind::FillOval:
        case DrawOp::Kind::DrawOval:
            roundShape(a[0], a[1], a[2], a[3], a[4], a[5], a[6] != 0);
            break;
        case DrawOp::Kind::Line:
            DrawLine(a[0], a[1], a[2], a[3]);
            break;
        case DrawOp::Kind::Text: {
            TextPlane plane;
            plane.colour = target_->Pixels();
            plane.width = Width();
            plane.height = Height();
            BlendGlyphPlanes(plane, *op.text, op.colour, clipX0_, clipY0_, clipX1_, clipY1_);
            noteDrawn(op.bounds.x0, op.bounds.y0, op.bounds.x1, op.bounds.y1);
            break;
        }
        case DrawOp::Kind::Pixel:
            if (a[0] >= clipX0_ && a[0] < clipX1_ && a[1] >= clipY0_ && a[1] < clipY1_) {
                target_->Pixels()[size_t(a[1]) * size_t(Width()) + size_t(a[0])] = op.colour;
                noteDrawn(a[0], a[1], a[0] + 1, a[1] + 1);
            }
            break;
    }
}

uint8_t* Graphics::maskPlane() {
    target_->EnsureMask();
    return target_->MaskPixels();
}

void Graphics::noteDrawn(Int64 x0, Int64 y0, Int64 x1, Int64 y1) {
    if (clipped_ || !target_->Noted()) {
        return;
    }
    const Int64 w = Width();
    const Int64 h = Height();
    target_->NoteDrawn(int(std::clamp<Int64>(x0, 0, w)), int(std::clamp<Int64>(y0, 0, h)),
                       int(std::clamp<Int64>(x1, 0, w)), int(std::clamp<Int64>(y1, 0, h)));
}

uint32_t Graphics::planeValue(uint32_t colour) const {
    return plane_ == Plane::Mask ? GreyOf(colour) : colour;
}

// Fills [x0, x1) of row y, already clipped to the target, with a plane value.
void Graphics::fillSpan(int y, int x0, int x1, uint32_t value) {
    if (x0 >= x1) {
        return;
    }
    size_t at = size_t(y) * size_t(Width()) + size_t(x0);
    if (plane_ == Plane::Mask) {
        std::memset(maskPlane() + at, int(value), size_t(x1 - x0));
    } else {
        std::fill_n(target_->Pixels() + at, size_t(x1 - x0), value);
    }
}

void Graphics::fillClipped(Int64 x, Int64 y, Int64 width, Int64 height, uint32_t value) {
    if (width <= 0 || height <= 0) {
        return;
    }
    const Area a = area();
    Int64 x0 = std::max<Int64>(x, a.x0), x1 = std::min<Int64>(x + width, a.x1);
    Int64 y0 = std::max<Int64>(y, a.y0), y1 = std::min<Int64>(y + height, a.y1);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    noteDrawn(x0, y0, x1, y1);
    for (Int64 row = y0; row < y1; ++row) {
        fillSpan(int(row), int(x0), int(x1), value);
    }
}

// Draws a horizontal span of a shape in row y from x0 to x1 (exclusive), clipped.
void Graphics::shapeSpan(Int64 y, Int64 x0, Int64 x1, uint32_t value) {
    const Area a = area();
    x0 = std::max<Int64>(x0, a.x0);
    x1 = std::min<Int64>(x1, a.x1);
    if (y >= a.y0 && y < a.y1 && x0 < x1) {
        fillSpan(int(y), int(x0), int(x1), value);
    }
}

// Rectangles, rounded rectangles and ovals are all one shape: a rectangle
// with corner ovals (none for plain rectangles, the whole rectangle for
// ovals). The outline is the shape minus the same shape inset by the pen,
// widened where needed so that thin or flat rings stay closed.
void Graphics::roundShape(Int64 x, Int64 y, Int64 width, Int64 height, Int64 arcW, Int64 arcH,
                          bool outline) {
    if (width <= 0 || height <= 0) {
        return;
    }
    noteDrawn(x, y, x + width, y + height);
    uint32_t value = planeValue(ForeColor);
    arcW = std::clamp<Int64>(arcW, 0, width);
    arcH = std::clamp<Int64>(arcH, 0, height);
    Int64 penW = std::max(PenWidth, 1);
    Int64 penH = std::max(PenHeight, 1);
    Int64 innerW = width - 2 * penW;
    Int64 innerH = height - 2 * penH;
    bool hollow = outline && innerW > 0 && innerH > 0;
    Int64 innerArcW = std::max<Int64>(arcW - 2 * penW, 0);
    Int64 innerArcH = std::max<Int64>(arcH - 2 * penH, 0);

    const Area a = area();
    Int64 firstRow = std::max<Int64>(0, a.y0 - y);
    Int64 lastRow = std::min<Int64>(height, a.y1 - y);
    for (Int64 row = firstRow; row < lastRow; ++row) {
        Int64 t = std::min(row, height - 1 - row);
        Int64 outer = edgeInset(arcW, arcH, t);
        Int64 left = x + outer;
        Int64 right = x + width - outer;
        if (!hollow || t < penH) {
            shapeSpan(y + row, left, right, value);
            continue;
        }
        Int64 innerRow = row - penH;
        Int64 inner =
            penW + edgeInset(innerArcW, innerArcH, std::min(innerRow, innerH - 1 - innerRow));
        // The side runs at least one pixel in, and far enough to meet the
        // row nearer the edge, so that flat or thin rings never break.
        Int64 edge = std::max({inner, outer + 1, edgeInset(arcW, arcH, t - 1)});
        shapeSpan(y + row, left, std::min(x + edge, right), value);
        shapeSpan(y + row, std::max(x + width - edge, left), right, value);
    }
}

void Graphics::DrawPicture(const Picture& pic, int x, int y) {
    DrawPicture(pic, x, y, pic.Width(), pic.Height(), 0, 0, pic.Width(), pic.Height());
}

void Graphics::DrawPicture(const Picture& pic, int x, int y, int destWidth, int destHeight) {
    DrawPicture(pic, x, y, destWidth, destHeight, 0, 0, pic.Width(), pic.Height());
}

void Graphics::DrawPicture(const Picture& pic, int destX, int destY, int destWidth, int destHeight,
                           int srcX, int srcY, int srcWidth, int srcHeight) {
    if (destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0) {
        return;
    }
    if (&pic == target_) {
        // At most the destination rectangle changes, clipped to the target.
        noteDrawn(destX, destY, Int64(destX) + destWidth, Int64(destY) + destHeight);
        // Drawing a picture onto itself: work from a snapshot.
        Picture copy(pic.Width(), pic.Height());
        std::copy_n(pic.Pixels(), size_t(pic.Width()) * size_t(pic.Height()), copy.Pixels());
        if (pic.HasMask()) {
            copy.EnsureMask();
            std::copy_n(pic.MaskPixels(), size_t(pic.Width()) * size_t(pic.Height()),
                        copy.MaskPixels());
        }
        copy.Transparent = pic.Transparent;
        DrawPicture(copy, destX, destY, destWidth, destHeight, srcX, srcY, srcWidth, srcHeight);
        return;
    }
    const BlitMode mode = pic.HasMask()          ? BlitMode::Masked
                          : pic.Transparent == 1 ? BlitMode::SkipWhite
                                                 : BlitMode::Copy;
    DrawOp op;
    op.kind = DrawOp::Kind::Picture;
    op.mode = uint8_t(mode);
    op.picture = &pic;
    op.stamp = pic.Stamp();
    const int args[8] = {destX, destY, destWidth, destHeight, srcX, srcY, srcWidth, srcHeight};
    std::copy_n(args, 8, op.args);
    if (record(op, destX, destY, Int64(destX) + destWidth, Int64(destY) + destHeight)) {
        return;
    }
    drawPicture(pic, uint8_t(mode), destX, destY, destWidth, destHeight, srcX, srcY, srcWidth,
                srcHeight);
}

void Graphics::drawPicture(const Picture& pic, uint8_t how, int destX, int destY, int destWidth,
                           int destHeight, int srcX, int srcY, int srcWidth, int srcHeight) {
    // At most the destination rectangle changes, clipped to the target.
    noteDrawn(destX, destY, Int64(destX) + destWidth, Int64(destY) + destHeight);
    const BlitMode mode = BlitMode(how);
    const Area a = area();
    RowBlitter blitter{mode};
    uint32_t* targetColour = plane_ == Plane::Colour ? target_->Pixels() : nullptr;
    uint8_t* targetMask = plane_ == Plane::Mask ? maskPlane() : nullptr;
    const size_t targetStride = size_t(Width());
    const size_t srcStride = size_t(pic.Width());
    const uint32_t* srcColour = pic.Pixels();
    const uint8_t* srcMask = pic.MaskPixels();

    auto pointRowAt = [&](Int64 row) {
        if (targetColour) {
            blitter.colourRow = targetColour + size_t(row) * targetStride;
        } else {
            blitter.maskRow = targetMask + size_t(row) * targetStride;
        }
    };

    if (Int64(destWidth) == srcWidth && Int64(destHeight) == srcHeight) {
        // One to one: clip the destination by the target and by the source.
        Int64 dx = Int64(srcX) - destX;
        Int64 dy = Int64(srcY) - destY;
        Int64 x0 = std::max({Int64(destX), a.x0, std::max<Int64>(srcX, 0) - dx});
        Int64 x1 = std::min({Int64(destX) + destWidth, a.x1,
                             std::min<Int64>(Int64(srcX) + srcWidth, pic.Width()) - dx});
        Int64 y0 = std::max({Int64(destY), a.y0, std::max<Int64>(srcY, 0) - dy});
        Int64 y1 = std::min({Int64(destY) + destHeight, a.y1,
                             std::min<Int64>(Int64(srcY) + srcHeight, pic.Height()) - dy});
        if (x0 >= x1 || y0 >= y1) {
            return;
        }
        int n = int(x1 - x0);
        if (mode == BlitMode::Masked && targetColour) {
            // Through the mask onto colour, as text is drawn: all rows in one call.
            const size_t at = size_t(y0 + dy) * srcStride + size_t(x0 + dx);
            FastestBlendRect()(targetColour + size_t(y0) * targetStride + size_t(x0), targetStride,
                               srcColour + at, srcMask + at, srcStride, n, int(y1 - y0));
            return;
        }
        for (Int64 row = y0; row < y1; ++row) {
            size_t at = size_t(row + dy) * srcStride + size_t(x0 + dx);
            pointRowAt(row);
            if (blitter.colourRow) {
                blitter.colourRow += x0;
            } else {
                blitter.maskRow += x0;
            }
            blitter.run(srcColour + at, srcMask ? srcMask + at : nullptr, n);
        }
        return;
    }

    // Scaled: map every visible destination column to its nearest source
    // column, then drop the columns whose source lies outside the picture
    // (the mapping only grows, so those are at the two ends).
    Int64 x0 = std::max<Int64>(destX, a.x0);
    Int64 x1 = std::min<Int64>(Int64(destX) + destWidth, a.x1);
    Int64 y0 = std::max<Int64>(destY, a.y0);
    Int64 y1 = std::min<Int64>(Int64(destY) + destHeight, a.y1);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    std::vector<int>& columns = scaled_.columns;
    columns.clear();
    columns.reserve(size_t(x1 - x0));
    for (Int64 col = x0; col < x1; ++col) {
        Int64 sx = srcX + nearestIndex(col - destX, srcWidth, destWidth);
        if (sx < 0) {
            ++x0;
            continue;
        }
        if (sx >= pic.Width()) {
            break;
        }
        columns.push_back(int(sx));
    }
    if (columns.empty()) {
        return;
    }
    int n = int(columns.size());
    std::vector<uint32_t>& rowColour = scaled_.colour;
    std::vector<uint8_t>& rowMask = scaled_.mask;
    rowColour.resize(size_t(n));
    if (srcMask) {
        rowMask.resize(size_t(n));
    }
    for (Int64 row = y0; row < y1; ++row) {
        Int64 sy = srcY + nearestIndex(row - destY, srcHeight, destHeight);
        if (sy < 0) {
            continue;
        }
        if (sy >= pic.Height()) {
            break;
        }
        const uint32_t* srcRow = srcColour + size_t(sy) * srcStride;
        for (int i = 0; i < n; ++i) {
            rowColour[size_t(i)] = srcRow[columns[size_t(i)]];
        }
        if (srcMask) {
            const uint8_t* maskRow = srcMask + size_t(sy) * srcStride;
            for (int i = 0; i < n; ++i) {
                rowMask[size_t(i)] = maskRow[columns[size_t(i)]];
            }
        }
        pointRowAt(row);
        if (blitter.colourRow) {
            blitter.colourRow += x0;
        } else {
            blitter.maskRow += x0;
        }
        blitter.run(rowColour.data(), srcMask ? rowMask.data() : nullptr, n);
    }
}

bool Graphics::recordShape(uint8_t kind, int x, int y, int width, int height, int arcWidth,
                           int arcHeight, bool outline) {
    if (width <= 0 || height <= 0) {
        return true;
    }
    DrawOp op;
    op.kind = DrawOp::Kind(kind);
    op.colour = ForeColor;
    op.penWidth = PenWidth;
    op.penHeight = PenHeight;
    const int args[7] = {x, y, width, height, arcWidth, arcHeight, outline ? 1 : 0};
    std::copy_n(args, 7, op.args);
    return record(op, x, y, Int64(x) + width, Int64(y) + height);
}

void Graphics::FillRect(int x, int y, int width, int height) {
    if (!recordShape(uint8_t(DrawOp::Kind::FillRect), x, y, width, height, 0, 0, false)) {
        fillClipped(x, y, width, height, planeValue(ForeColor));
    }
}

void Graphics::DrawRect(int x, int y, int width, int height) {
    if (!recordShape(uint8_t(DrawOp::Kind::DrawRect), x, y, width, height, 0, 0, true)) {
        roundShape(x, y, width, height, 0, 0, true);
    }
}

void Graphics::FillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) {
    if (!recordShape(uint8_t(DrawOp::Kind::FillRoundRect), x, y, width, height, arcWidth, arcHeight,
                     false)) {
        roundShape(x, y, width, height, arcWidth, arcHeight, false);
    }
}

void Graphics::DrawRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) {
    if (!recordShape(uint8_t(DrawOp::Kind::DrawRoundRect), x, y, width, height, arcWidth, arcHeight,
                     true)) {
        roundShape(x, y, width, height, arcWidth, arcHeight, true);
    }
}

void Graphics::FillOval(int x, int y, int width, int height) {
    if (!recordShape(uint8_t(DrawOp::Kind::FillOval), x, y, width, height, width, height, false)) {
        roundShape(x, y, width, height, width, height, false);
    }
}

void Graphics::DrawOval(int x, int y, int width, int height) {
    if (!recordShape(uint8_t(DrawOp::Kind::DrawOval), x, y, width, height, width, height, true)) {
        roundShape(x, y, width, height, width, height, true);
    }
}

// Bresenham's line, with the pen stamped at every point. Only the points
// whose pen can touch the target are visited, so far-off ends cost nothing.
void Graphics::DrawLine(int x1, int y1, int x2, int y2) {
    uint32_t value = planeValue(ForeColor);
    Int64 penW = std::max(PenWidth, 1);
    Int64 penH = std::max(PenHeight, 1);
    Int64 dx = Int64(x2) - x1;
    Int64 dy = Int64(y2) - y1;
    bool xMajor = std::abs(dx) >= std::abs(dy);
    // Walk along the major axis; the minor coordinate is the rounded
    // position of the exact line at each step.
    Int64 major0 = xMajor ? x1 : y1;
    Int64 minor0 = xMajor ? y1 : x1;
    Int64 majorDelta = std::abs(xMajor ? dx : dy);
    Int64 minorDelta = std::abs(xMajor ? dy : dx);
    Int64 majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    Int64 minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    DrawOp op;
    op.kind = DrawOp::Kind::Line;
    op.colour = ForeColor;
    op.penWidth = PenWidth;
    op.penHeight = PenHeight;
    const int args[4] = {x1, y1, x2, y2};
    std::copy_n(args, 4, op.args);
    if (record(op, std::min(x1, x2), std::min(y1, y2), Int64(std::max(x1, x2)) + penW,
               Int64(std::max(y1, y2)) + penH)) {
        return;
    }
    const Area a = area();
    noteDrawn(std::min(x1, x2), std::min(y1, y2), Int64(std::max(x1, x2)) + penW,
              Int64(std::max(y1, y2)) + penH);
    Int64 majorPen = xMajor ? penW : penH;
    Int64 majorLimit = xMajor ? Width() : Height();

    // Steps whose pen reaches into [0, majorLimit) on the major axis.
    Int64 lo = 1 - majorPen;
    Int64 hi = majorLimit - 1;
    Int64 first, last;
    if (majorStep > 0) {
        first = lo - major0;
        last = hi - major0;
    } else {
        first = major0 - hi;
        last = major0 - lo;
    }
    first = std::max<Int64>(first, 0);
    last = std::min<Int64>(last, majorDelta);
    for (Int64 i = first; i <= last; ++i) {
        Int64 offset =
            majorDelta == 0
                ? 0
                : Int64((Int128(2) * i * minorDelta + majorDelta) / (Int128(2) * majorDelta));
        Int64 major = major0 + majorStep * i;
        Int64 minor = minor0 + minorStep * offset;
        Int64 px = xMajor ? major : minor;
        Int64 py = xMajor ? minor : major;
        if (penW == 1 && penH == 1) {
            if (px >= a.x0 && py >= a.y0 && px < a.x1 && py < a.y1) {
                fillSpan(int(py), int(px), int(px) + 1, value);
            }
        } else {
            fillClipped(px, py, penW, penH, value);
        }
    }
}

void Graphics::DrawString(const std::string& text, double x, double y) {
    if (plane_ == Plane::Colour && FrameRecorder::RecordingInto(target_)) {
        // Into a recorded frame a text goes as a drawing of its own, drawn
        // once and kept; one that cannot be kept has the frame drawn at once
        // before it.
        if (const KeptText* kept = SystemFont::Kept(text, x, y, ForeColor, fontStyle(*this))) {
            DrawOp op;
            op.kind = DrawOp::Kind::Text;
            op.picture = &kept->marker;
            op.stamp = kept->marker.Stamp();
            op.text = &kept->planes;
            op.colour = ForeColor;
            const GlyphPlanes& p = kept->planes;
            record(op, p.left, p.top, Int64(p.left) + p.width, Int64(p.top) + p.height);
            return;
        }
        FrameRecorder::StopRecordingInto(target_);
    }
    // Where a system font's glyphs reach is the font's business.
    target_->NoteDrawnWhole();
    SystemFont::Draw(*target_, plane_ == Plane::Mask, text, x, y, ForeColor, fontStyle(*this));
}

double Graphics::StringWidth(const std::string& text) const {
    return SystemFont::StringWidth(text, fontStyle(*this));
}

double Graphics::TextAscent() const {
    return SystemFont::Ascent(fontStyle(*this));
}

double Graphics::TextHeight() const {
    return SystemFont::LineHeight(fontStyle(*this));
}

uint32_t Graphics::Pixel(int x, int y) const {
    if (plane_ == Plane::Mask) {
        uint32_t v = target_->MaskValue(x, y);
        return (v << 16) | (v << 8) | v;
    }
    return target_->Pixel(x, y);
}

void Graphics::SetPixel(int x, int y, uint32_t colour) {
    DrawOp op;
    op.kind = DrawOp::Kind::Pixel;
    op.colour = colour;
    op.args[0] = x;
    op.args[1] = y;
    if (record(op, x, y, Int64(x) + 1, Int64(y) + 1)) {
        return;
    }
    if (plane_ == Plane::Mask) {
        target_->SetMaskValue(x, y, GreyOf(colour));
    } else {
        target_->SetPixel(x, y, colour);
    }
}

}  // namespace platform
