#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/BlendRows.h"

namespace platform {

// Scales frames (0x00RRGGBB pixels) of one size to another smoothly, each
// output pixel mixed from the four input pixels around the point it stands
// for (centres on centres, as a full-screen window shows the frame). Any
// rectangle of the output can be scaled on its own, and an output pixel comes
// out the same whichever rectangle it is scaled in: so a frame of which a
// little changed is scaled again only where the changes reach (OutputFor),
// with no seam against what was scaled before.
//
// Each input row a rectangle reads is first widened (its columns mixed to
// the output's width), then each output row mixes the two widened rows it
// falls between: the mixing that reads scattered pixels is done once per
// input row, and the one done per output pixel reads two rows straight
// through, several pixels at a time where the processor can.
class FrameScaler {
public:
    // [x, x + w) x [y, y + h).
    struct Rect {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        bool operator==(const Rect&) const = default;
    };
    // The two input pixels (rows or columns) an output pixel mixes, and the
    // weight of the second in 256ths.
    struct Tap {
        int first = 0;
        int second = 0;
        uint32_t weight = 0;
    };

    // Where a frame of the first size lands in an output of the second: as
    // large as fits with its shape kept, centred, black bars on the rest (the
    // way SDL's logical size places it).
    static Rect Letterbox(int fromWidth, int fromHeight, int toWidth, int toHeight);

    FrameScaler();
    // Scales fromWidth x fromHeight frames to toWidth x toHeight (each at
    // least 1). Nothing is made again when the sizes stay.
    void SetSizes(int fromWidth, int fromHeight, int toWidth, int toHeight);
    int FromWidth() const { return fromWidth_; }
    int FromHeight() const { return fromHeight_; }
    int ToWidth() const { return int(columns_.size()); }
    int ToHeight() const { return int(rows_.size()); }

    // The output pixels that the input rectangle `in` takes part in: those
    // to scale again when it changed. Empty (w or h 0) when none.
    Rect OutputFor(const Rect& in) const;
    // Scales the output rectangle `out` (cut to the output) from `from`
    // (rows `fromStride` pixels apart) into `to`, which points at the
    // output's top-left pixel (rows `toStride` pixels apart).
    void Scale(const uint32_t* from, size_t fromStride, uint32_t* to, size_t toStride, Rect out);

    // Scales in the given form (the plain one where this processor lacks
    // it); the fastest it has unless told. Every form gives the same pixels.
    void ScaleAs(BlendForm form);

private:
    // Output columns [x0, x1) of the input row `line` into `out` (indexed
    // by output column): each reads its two input pixels as a pair, so the
    // columns from `paired` on, whose second pixel lies past the row, are
    // mixed one by one. `weights` holds, by output column, the first
    // pixel's weight four times and then the second's (see columnWeights_).
    using WidenFunction = void (*)(const uint32_t* line, const Tap* columns,
                                   const uint16_t* weights, int paired, uint32_t* out, int x0,
                                   int x1);
    // Output columns [x0, x1) of `top` and `bottom` mixed, `bottom`
    // weighing `weight` 256ths, into `out`.
    using MixRowsFunction = void (*)(const uint32_t* top, const uint32_t* bottom, uint32_t weight,
                                     uint32_t* out, int x0, int x1);

    static std::vector<Tap> TapsFor(int from, int to);
    // The output range [begin, end) whose taps touch the input range
    // [first, last).
    static void OutputRange(const std::vector<Tap>& taps, int first, int last, int* begin,
                            int* end);

    int fromWidth_ = 0;
    int fromHeight_ = 0;
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
    // Per output column, the 16-bit weights the paired forms multiply a
    // pair of pixels by: 256 - weight four times, weight four times.
    std::vector<uint16_t> columnWeights_;
    // The output columns before this one read both their input pixels
    // inside the row.
    int paired_ = 0;
    // The two input rows last widened for the rectangle being scaled, and
    // which rows they are (-1: none).
    std::vector<uint32_t> widened_[2];
    int widenedRow_[2] = {-1, -1};
    WidenFunction widen_ = nullptr;
    MixRowsFunction mixRows_ = nullptr;

    // The input row `row` widened over output columns [x0, x1), widened
    // now unless held; the other row held, `keep`, stays.
    const uint32_t* Widened(const uint32_t* from, size_t fromStride, int row, int keep, int x0,
                            int x1);
};

}  // namespace platform
