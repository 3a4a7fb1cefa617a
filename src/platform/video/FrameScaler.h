#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Scales frames (0x00RRGGBB pixels) of one size to another smoothly, each
// output pixel mixed from the four input pixels around the point it stands
// for (centres on centres, as a full-screen window shows the frame). Any
// rectangle of the output can be scaled on its own, and an output pixel comes
// out the same whichever rectangle it is scaled in: so a frame of which a
// little changed is scaled again only where the changes reach (OutputFor),
// with no seam against what was scaled before.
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

    FrameScaler() = default;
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

private:
    // The two input pixels (rows or columns) an output pixel mixes, and the
    // weight of the second in 256ths.
    struct Tap {
        int first = 0;
        int second = 0;
        uint32_t weight = 0;
    };
    static std::vector<Tap> TapsFor(int from, int to);
    // The output range [begin, end) whose taps touch the input range
    // [first, last).
    static void OutputRange(const std::vector<Tap>& taps, int first, int last, int* begin,
                            int* end);

    int fromWidth_ = 0;
    int fromHeight_ = 0;
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
    // One output row's two input rows mixed, by input column.
    std::vector<uint32_t> mixed_;
};

}  // namespace platform
