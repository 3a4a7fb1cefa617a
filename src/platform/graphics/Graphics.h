#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/Picture.h"

namespace platform {

struct DrawOp;

// Drawing context on one plane of a picture: the colour plane or the mask
// plane. A Graphics does not own its picture; it stays valid while the picture
// lives. Every operation clips to the target: drawing half off the picture is
// normal and touches only pixels inside it.
//
// In the colour plane colours are written as they are. In the mask plane a
// colour is written as its grey level (GreyOf), so white makes the target
// transparent and black makes it opaque.
class Graphics {
public:
    enum class Plane { Colour, Mask };

    Graphics(Picture& target, Plane plane);

    Picture& Target() { return *target_; }
    Plane TargetPlane() const { return plane_; }
    int Width() const { return target_->Width(); }
    int Height() const { return target_->Height(); }

    // Drawing state.
    uint32_t ForeColor = 0x000000;
    int PenWidth = 1;
    int PenHeight = 1;
    std::string TextFont = "DejaVu Sans";  // "System" and "" mean the default face
    double TextSize = 12;                  // points = pixels; 0 means the default (12)
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    // Above 0: every font the text takes is sized so that its capitals stand
    // this many pixels tall (see SystemFont::Style); TextSize picks the fonts.
    double TextCapitalHeight = 0;
    // The direction of system-font text where its characters leave it open.
    bool TextRightToLeft = false;
    bool UseOldRenderer = false;  // accepted for the game's sake; draws the same

    // Draws pic at (x, y) at its own size. Through pic's mask when it has one
    // (mask m blends source and target by (255 - m) / 255), else skipping
    // white pixels when pic.Transparent == 1, else copying.
    // Into a mask plane, the source's colours go in as grey levels, blended
    // through the source's own mask the same way.
    void DrawPicture(const Picture& pic, int x, int y);
    // Draws pic scaled into the destination rectangle (nearest pixel).
    void DrawPicture(const Picture& pic, int x, int y, int destWidth, int destHeight);
    // Draws the source rectangle of pic scaled into the destination rectangle.
    void DrawPicture(const Picture& pic, int destX, int destY, int destWidth, int destHeight,
                     int srcX, int srcY, int srcWidth, int srcHeight);

    // Rectangles: fill covers [x, x+w) x [y, y+h); the outline is drawn inside
    // that rectangle with the pen's width (left and right edges) and height
    // (top and bottom edges).
    void FillRect(int x, int y, int width, int height);
    void DrawRect(int x, int y, int width, int height);
    // Rounded rectangles with corner ovals of arcWidth x arcHeight.
    void FillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight);
    void DrawRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight);
    // Ovals inscribed in the rectangle.
    void FillOval(int x, int y, int width, int height);
    void DrawOval(int x, int y, int width, int height);
    // A line from (x1, y1) to (x2, y2) drawn with a pen of PenWidth x PenHeight
    // whose top-left corner follows the line.
    void DrawLine(int x1, int y1, int x2, int y2);

    // System-font text with the current font settings, left end at x and
    // baseline at y; antialiased in ForeColor. CR and LF are not line breaks here.
    // Into a recorded frame it goes as a drawing kept drawn (SystemFont::Kept)
    // where it can.
    void DrawString(const std::string& text, double x, double y);
    // Width of a text in the current font settings, in pixels (fractional).
    double StringWidth(const std::string& text) const;
    // Ascent and line height of the current font settings, in pixels.
    double TextAscent() const;
    double TextHeight() const;

    // Per-pixel access on this context's plane; a mask pixel reads as the grey
    // colour (v, v, v). Outside reads give 0, outside writes are ignored.
    uint32_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t colour);

private:
    friend class FrameRecorder;

    // The part of the target drawings may touch: the whole target, or the
    // clip rectangle inside it while a recorded frame is drawn again.
    struct Area {
        int64_t x0, y0, x1, y1;
    };
    Area area() const;
    // Records a drawing instead of drawing it when the target is a frame
    // being recorded (FrameRecorder); false when it is to be drawn now.
    bool record(DrawOp& op, int64_t x0, int64_t y0, int64_t x1, int64_t y1);
    // Draws a recorded drawing again: clipped to `clip` and noting nothing,
    // or without a clip and noted as any drawing.
    void replay(const DrawOp& op, const DamageList::Rect* clip);
    // Records a rectangle, rounded rectangle or oval; true when recorded
    // (or when it draws nothing).
    bool recordShape(uint8_t kind, int x, int y, int width, int height, int arcWidth, int arcHeight,
                     bool outline);
    void drawPicture(const Picture& pic, uint8_t mode, int destX, int destY, int destWidth,
                     int destHeight, int srcX, int srcY, int srcWidth, int srcHeight);
    // The mask plane of the target, made when it has none.
    uint8_t* maskPlane();
    // What a colour becomes in this context's plane.
    uint32_t planeValue(uint32_t colour) const;
    // Tells a damage-tracked target where a drawing may have changed it.
    void noteDrawn(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
    void fillSpan(int y, int x0, int x1, uint32_t value);
    void fillClipped(int64_t x, int64_t y, int64_t width, int64_t height, uint32_t value);
    void shapeSpan(int64_t y, int64_t x0, int64_t x1, uint32_t value);
    void roundShape(int64_t x, int64_t y, int64_t width, int64_t height, int64_t arcW, int64_t arcH,
                    bool outline);

    // The rows of a scaled drawing: the source column of each target column,
    // and one source row picked by them (colour and mask). Kept from drawing
    // to drawing, so that once they are large enough drawing allocates
    // nothing; a copy of a context starts with none of its own.
    struct ScaledRows {
        std::vector<int> columns;
        std::vector<uint32_t> colour;
        std::vector<uint8_t> mask;
        ScaledRows() = default;
        ScaledRows(const ScaledRows&) {}
        ScaledRows(ScaledRows&&) = default;
        ScaledRows& operator=(const ScaledRows&) { return *this; }
        ScaledRows& operator=(ScaledRows&&) = default;
    };

    Picture* target_;
    Plane plane_;
    ScaledRows scaled_;
    // Set on the context a recorded frame is drawn again with: it clips to
    // the rectangle and notes nothing (the recorder notes the rectangles).
    bool clipped_ = false;
    int clipX0_ = 0;
    int clipY0_ = 0;
    int clipX1_ = 0;
    int clipY1_ = 0;
};

}  // namespace platform
