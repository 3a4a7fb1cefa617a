/*
 * Rotates and scales pictures. Rotation::Turn moves pixels exactly for quarter turns through
 * quarterTurn. For any other angle it maps each destination pixel centre back into the source and
 * samples it bilinearly through tapAt and mixColour, giving fillColour to points that fall outside
 * the source. BilinearScale computes each column's tap once, then walks the rows, and scales the
 * mask plane the same way when the source has one. ApplyEffect makes a 1 x 1 picture and lets Turn
 * resize it to the turned size.
 */
#include "platform/graphics/PictureEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace platform {

namespace {

// Bilinear weights are in 1/256ths; the four products add up to 65536.
constexpr int kWeightOne = 256;

// Mixes four colours by fixed-point weights fx, fy (0..256), channel by channel.
uint32_t mixColour(uint32_t c00, uint32_t c10, uint32_t c01, uint32_t c11, uint32_t fx,
                   uint32_t fy) {
    // The weights are products of factors in 0..256 and always sum to 65536; for fx = 128, fy = 0,
    // w00 and w10 are 32768 each and the other two 0.
    uint32_t w00 = (kWeightOne - fx) * (kWeightOne - fy);
    uint32_t w10 = fx * (kWeightOne - fy);
    uint32_t w01 = (kWeightOne - fx) * fy;
    uint32_t w11 = fx * fy;
    uint32_t out = 0;
    // Only the three low bytes (shifts 0, 8 and 16) are mixed; the top byte of the result is
    // always 0.
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t v = ((c00 >> shift) & 255u) * w00 + ((c10 >> shift) & 255u) * w10 +
                     ((c01 >> shift) & 255u) * w01 + ((c11 >> shift) & 255u) * w11;
        // Adding half of 65536 rounds to nearest: mixing 0 and 255 at the weights above gives 255
        // * 32768 + 32768 = 8388608, which shifts down to 128. The largest sum, 255 * 65536, fits
        // in 32 bits.
        out |= ((v + 32768u) >> 16) << shift;
    }
    return out;
}

// Where a destination index samples in the source, in source pixel units, and
// the two neighbours with the weight of the second one.
struct Tap {
    int first;
    int second;
    // The share of `second`, 0..256; it is 0 where first and second coincide at the last pixel.
    uint32_t weight;
};

// A sampling position clamped to the picture's pixel centres.
Tap tapAt(double position, int size) {
    // Clamping keeps both neighbours inside the picture; at the last index second equals first.
    // For position 2.3 in a size of 5, first is 2, second 3 and weight lround(0.3 * 256) = 77.
    position = std::clamp(position, 0.0, double(size - 1));
    int first = int(std::floor(position));
    int second = std::min(first + 1, size - 1);
    uint32_t weight = uint32_t(std::lround((position - first) * kWeightOne));
    return {first, second, weight};
}

// Quarter turns: every pixel moves to its exact new place.
void quarterTurn(const Picture& source, int quarters, Picture& into) {
    const int w = source.Width();
    const int h = source.Height();
    // Odd quarter counts swap width and height.
    bool swapped = quarters % 2 != 0;
    into.Resize(swapped ? h : w, swapped ? w : h);
    const uint32_t* src = source.Pixels();
    uint32_t* dst = into.Pixels();
    const int outW = into.Width();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int nx = x, ny = y;
            switch (quarters) {
                case 1:
                    // Source row y becomes destination column h - 1 - y, so the top row lands in
                    // the rightmost column.
                    nx = h - 1 - y;
                    ny = x;
                    break;  // clockwise
                case 2:
                    nx = w - 1 - x;
                    ny = h - 1 - y;
                    break;  // half turn
                case 3:
                    nx = y;
                    ny = w - 1 - x;
                    break;  // anticlockwise
                // Zero quarters copies each pixel to its own place.
                default:
                    break;
            }
            dst[size_t(ny) * size_t(outW) + size_t(nx)] = src[size_t(y) * size_t(w) + size_t(x)];
        }
    }
}

}  // namespace

PicturePtr Rotation::ApplyEffect(const Picture& source, double angleDegrees, uint32_t fillColour,
                                 int method) {
    (void)method;
    // A 1 x 1 placeholder that Turn resizes; method is never read.
    PicturePtr out = NewPicture(1, 1);
    Turn(source, angleDegrees, fillColour, *out);
    return out;
}

void Rotation::Turn(const Picture& source, double angleDegrees, uint32_t fillColour,
                    Picture& into) {
    // A non-finite angle draws the picture unturned.
    if (!std::isfinite(angleDegrees)) {
        angleDegrees = 0;
    }
    double turns = angleDegrees / 90.0;
    double nearest = std::round(turns);
    // Angles within 1e-9 quarter turns of a multiple of 90 take the exact path. fmod keeps the
    // sign, so -90 gives -1, which (quarters + 4) % 4 turns into 3, an anticlockwise quarter turn.
    if (std::abs(turns - nearest) < 1e-9) {
        int quarters = int(std::fmod(nearest, 4.0));
        quarterTurn(source, (quarters + 4) % 4, into);
        return;
    }

    const int w = source.Width();
    const int h = source.Height();
    double radians = angleDegrees * std::numbers::pi / 180.0;
    double c = std::cos(radians);
    double s = std::sin(radians);
    // The bounding box of the turned picture, shaved by a hair so that
    // rounding noise does not add a whole row.
    int outW = int(std::ceil(std::abs(w * c) + std::abs(h * s) - 1e-6));
    // For 100 x 50 turned by 30 degrees: 86.6 + 25 = 111.6 wide, so 112, and 50 + 43.3 = 93.3
    // tall, so 94.
    int outH = int(std::ceil(std::abs(w * s) + std::abs(h * c) - 1e-6));
    into.Resize(outW, outH);
    // The size is read back from the picture, so the loops below index the buffer as Resize made
    // it.
    outW = into.Width();
    outH = into.Height();

    const uint32_t* src = source.Pixels();
    uint32_t* dst = into.Pixels();
    const double halfW = w / 2.0, halfH = h / 2.0;
    const double outHalfW = outW / 2.0, outHalfH = outH / 2.0;
    for (int y = 0; y < outH; ++y) {
        // u and v place the destination pixel centre relative to the centre of the result.
        double v = y + 0.5 - outHalfH;
        for (int x = 0; x < outW; ++x) {
            double u = x + 0.5 - outHalfW;
            // Turn the destination point back by the angle to find its source.
            double sx = u * c + v * s;
            double sy = -u * s + v * c;
            uint32_t colour = fillColour;
            // The edges are inclusive; a point on an edge maps up to half a pixel beyond the outer
            // pixel centres, and tapAt clamps it onto the edge pixel.
            if (sx >= -halfW && sx <= halfW && sy >= -halfH && sy <= halfH) {
                Tap tx = tapAt(sx + halfW - 0.5, w);
                Tap ty = tapAt(sy + halfH - 0.5, h);
                const uint32_t* row0 = src + size_t(ty.first) * size_t(w);
                const uint32_t* row1 = src + size_t(ty.second) * size_t(w);
                colour = mixColour(row0[tx.first], row0[tx.second], row1[tx.first], row1[tx.second],
                                   tx.weight, ty.weight);
            }
            dst[size_t(y) * size_t(outW) + size_t(x)] = colour;
        }
    }
}

PicturePtr BilinearScale(const Picture& source, int width, int height) {
    // NewPicture raises sizes below 1 to 1, so the sizes used below are read back from the result.
    PicturePtr out = NewPicture(width, height);
    const int w = source.Width();
    const int h = source.Height();
    const int outW = out->Width();
    const int outH = out->Height();
    // Pixel centres of the result map onto pixel centres of the source.
    std::vector<Tap> columns(static_cast<size_t>(outW));
    for (int x = 0; x < outW; ++x) {
        // Columns are computed once and shared by every row. Scaling 2 pixels to 4, column 0 maps
        // to -0.25, clamped to 0, and column 1 maps to 0.25: first 0, second 1, weight 64.
        columns[size_t(x)] = tapAt((x + 0.5) * w / outW - 0.5, w);
    }
    const uint32_t* src = source.Pixels();
    const uint8_t* srcMask = source.MaskPixels();
    uint32_t* dst = out->Pixels();
    uint8_t* dstMask = nullptr;
    if (srcMask) {
        out->EnsureMask();
        dstMask = out->MaskPixels();
    }
    for (int y = 0; y < outH; ++y) {
        Tap ty = tapAt((y + 0.5) * h / outH - 0.5, h);
        const size_t row0 = size_t(ty.first) * size_t(w);
        const size_t row1 = size_t(ty.second) * size_t(w);
        for (int x = 0; x < outW; ++x) {
            const Tap& tx = columns[size_t(x)];
            size_t at = size_t(y) * size_t(outW) + size_t(x);
            dst[at] = mixColour(src[row0 + tx.first], src[row0 + tx.second], src[row1 + tx.first],
                                src[row1 + tx.second], tx.weight, ty.weight);
            if (dstMask) {
                // Mask bytes pass through mixColour as its lowest channel only; the other channels
                // are 0, so & 255u keeps just the mixed value.
                dstMask[at] = uint8_t(mixColour(srcMask[row0 + tx.first], srcMask[row0 + tx.second],
                                                srcMask[row1 + tx.first], srcMask[row1 + tx.second],
                                                tx.weight, ty.weight) &
                                      255u);
            }
        }
    }
    return out;
}

}  // namespace platform
