/*
 * Tests the drawing operations of Graphics on a Picture's colour and mask planes: clipping at
 * every edge and at extreme int coordinates, empty sizes, the mask blend rule and the white key,
 * grey levels in the mask plane, where scaled and source-rectangle draws sample, drawing a picture
 * onto itself, pen geometry of rectangles, ovals, round rectangles and lines, and text placement.
 * Most checks draw on a fresh picture and collect the points that differ from a known value, via
 * pointsNotEqual or lit. These helpers compare against white, so the tests rely on a new picture's
 * colour plane starting white.
 */
#include "platform/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace platform {
namespace {

using Plane = Graphics::Plane;
using Points = std::set<std::pair<int, int>>;

// The points of a plane that differ from the given value.
Points pointsNotEqual(Picture& pic, Plane plane, uint32_t value) {
    // Reading through a Graphics bound to the plane makes Pixel report that plane. For the mask
    // plane, a grey level comes back as an equal-channel RGB value; the test of mask-plane drawing
    // reads 76 back as RGB(76, 76, 76).
    Graphics g(pic, plane);
    Points out;
    for (int y = 0; y < pic.Height(); ++y) {
        for (int x = 0; x < pic.Width(); ++x) {
            if (g.Pixel(x, y) != value) {
                out.insert({x, y});
            }
        }
    }
    return out;
}

// A mask value is transparency: 0 is opaque and 255 is fully transparent, so the source weight is
// 255 - mask, and +127 rounds to nearest. Example: red over white with mask 128 gives a = 127.
// Green is (0 * 127 + 255 * 128 + 127) / 255 = 32767 / 255 = 128, and red stays 255.
uint8_t expectedBlend(int src, int dst, int mask) {
    int a = 255 - mask;
    return uint8_t((src * a + dst * (255 - a) + 127) / 255);
}

// A small sprite with every kind of mask value: opaque, transparent, grey.
PicturePtr makeSprite() {
    PicturePtr pic = NewPicture(13, 9);
    pic->EnsureMask();
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 13; ++x) {
            pic->SetPixel(x, y, RGB(x * 19, y * 27, 255 - x * 7));
            // edge is the distance to the nearest border. The outer ring gets 255 (transparent),
            // the next ring a grey of 100 + x (101 to 111), and the inside 0 (opaque).
            int edge = std::min({x, y, 12 - x, 8 - y});
            pic->SetMaskValue(x, y, uint8_t(edge == 0 ? 255 : edge == 1 ? 100 + x : 0));
        }
    }
    return pic;
}

// A picture with no mask where some pixels are exactly white.
PicturePtr makeKeyedSprite() {
    PicturePtr pic = NewPicture(7, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 7; ++x) {
            // Every pixel where (x + y) is a multiple of 3 is exactly white, which Transparent = 1
            // keys out when the picture has no mask.
            pic->SetPixel(x, y, (x + y) % 3 == 0 ? 0xFFFFFFu : RGB(30 * x, 40 * y, 90));
        }
    }
    pic->Transparent = 1;
    return pic;
}

// Paints a recognisable background on both planes; (ox, oy) is where the
// small target's top-left corner sits, so a larger picture can carry the
// very same background around it.
void paintBackground(Picture& pic, int ox, int oy) {
    // The mask must exist before SetMaskValue, and both planes carry a pattern so a stray write to
    // either plane shows.
    pic.EnsureMask();
    for (int y = 0; y < pic.Height(); ++y) {
        for (int x = 0; x < pic.Width(); ++x) {
            // The values depend only on the position relative to (ox, oy). Small pixel (x, y) and
            // large pixel (x + 48, y + 48) therefore start identical.
            int u = x - ox + 100, v = y - oy + 100;
            pic.SetPixel(x, y, RGB(u * 5, v * 9, (u + v) * 3));
            pic.SetMaskValue(x, y, uint8_t((u * 7 + v * 13) & 255));
        }
    }
}

// Drawing half off a picture must give exactly the part of the same drawing
// that lies inside it: each operation is drawn at many offsets into a small
// target and into a large one with a wide margin, and the small target must
// equal the matching window of the large one. Sanitizers watch the edges.
class GraphicsClippingTest : public ::testing::TestWithParam<Plane> {};

TEST_P(GraphicsClippingTest, DrawingPastEveryEdgeEqualsTheCropOfTheWholeDrawing) {
    // The plane drawn into. Both planes are checked afterwards, so drawing into one must also
    // leave the other identical in the small target and the large one.
    const Plane plane = GetParam();
    PicturePtr sprite = makeSprite();
    PicturePtr keyed = makeKeyedSprite();
    struct Op {
        const char* name;
        std::function<void(Graphics&, int, int)> draw;
    };
    const std::vector<Op> ops = {
        {"FillRect", [](Graphics& g, int x, int y) { g.FillRect(x, y, 15, 12); }},
        {"DrawRect",
         [](Graphics& g, int x, int y) {
             g.PenWidth = 3;
             g.PenHeight = 2;
             g.DrawRect(x, y, 15, 12);
         }},
        {"FillRoundRect", [](Graphics& g, int x, int y) { g.FillRoundRect(x, y, 17, 13, 8, 6); }},
        {"DrawRoundRect",
         [](Graphics& g, int x, int y) {
             g.PenWidth = 2;
             g.PenHeight = 2;
             g.DrawRoundRect(x, y, 17, 13, 8, 6);
         }},
        {"FillOval", [](Graphics& g, int x, int y) { g.FillOval(x, y, 16, 11); }},
        {"DrawOval",
         [](Graphics& g, int x, int y) {
             g.PenWidth = 2;
             g.PenHeight = 3;
             g.DrawOval(x, y, 16, 11);
         }},
        {"DrawLine", [](Graphics& g, int x, int y) { g.DrawLine(x, y, x + 20, y + 9); }},
        {"DrawLineSteepWithPen",
         [](Graphics& g, int x, int y) {
             g.PenWidth = 3;
             g.PenHeight = 2;
             // Drawn from the bottom point to the top one with a pen wider than one pixel, so both
             // the steep branch and the reversed direction are clipped.
             g.DrawLine(x + 5, y + 17, x, y);
         }},
        {"DrawPicture", [&](Graphics& g, int x, int y) { g.DrawPicture(*sprite, x, y); }},
        {"DrawPictureKeyed", [&](Graphics& g, int x, int y) { g.DrawPicture(*keyed, x, y); }},
        {"DrawPictureScaled",
         [&](Graphics& g, int x, int y) { g.DrawPicture(*sprite, x, y, 25, 7); }},
        {"DrawPictureSourceRect",
         [&](Graphics& g, int x, int y) { g.DrawPicture(*sprite, x, y, 9, 14, -3, 2, 10, 12); }},
        {"DrawPictureSourceRectOneToOne",
         [&](Graphics& g, int x, int y) { g.DrawPicture(*sprite, x, y, 10, 8, 5, -2, 10, 8); }},
        {"DrawString",
         [](Graphics& g, int x, int y) {
             g.TextSize = 14;
             g.DrawString("Ag", x, y + 12);
         }},
    };

    // The margin is wider than any drawing's reach. Offsets run from -22 to 14 and from -20 to 12,
    // so large-target positions run from 26 to 62 and from 28 to 60. Even the 25-wide scaled draw
    // or the 17-tall steep line ends well inside the 107 by 105 picture, so the large drawing is
    // never clipped and serves as the uncut reference.
    constexpr int kWidth = 11, kHeight = 9, kMargin = 48;
    for (const Op& op : ops) {
        for (int oy = -20; oy <= 12; oy += 4) {
            for (int ox = -22; ox <= 14; ox += 3) {
                Picture small(kWidth, kHeight);
                paintBackground(small, 0, 0);
                Picture large(kWidth + 2 * kMargin, kHeight + 2 * kMargin);
                paintBackground(large, kMargin, kMargin);

                Graphics gs(small, plane);
                Graphics gl(large, plane);
                gs.ForeColor = gl.ForeColor = RGB(200, 40, 90);
                op.draw(gs, ox, oy);
                // The same call is shifted by the margin so it lands on the same background in the
                // large picture.
                op.draw(gl, ox + kMargin, oy + kMargin);

                for (Plane check : {Plane::Colour, Plane::Mask}) {
                    Graphics cs(small, check);
                    Graphics cl(large, check);
                    int differences = 0;
                    for (int y = 0; y < kHeight; ++y) {
                        for (int x = 0; x < kWidth; ++x) {
                            // A bool adds 0 or 1, so this counts the differing pixels of the
                            // window.
                            differences += cs.Pixel(x, y) != cl.Pixel(x + kMargin, y + kMargin);
                        }
                    }
                    ASSERT_EQ(differences, 0) << op.name << " at " << ox << "," << oy;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Graphics, GraphicsClippingTest,
                         ::testing::Values(Plane::Colour, Plane::Mask), [](const auto& info) {
                             return std::string(info.param == Plane::Colour ? "Colour" : "Mask");
                         });

TEST(GraphicsTest, ExtremeCoordinatesClipWithoutOverflowOrLongLoops) {
    PicturePtr sprite = makeSprite();
    struct Case {
        const char* name;
        std::function<void(Graphics&)> draw;
        // When allLit is true, lit is ignored and every one of the 6 by 5 = 30 pixels must change.
        // Otherwise exactly the points in lit must change.
        Points lit;  // points expected to change; empty means "nothing"
        bool allLit;
    };
    // A 6 by 5 picture holds only five points of the main diagonal, since y stops at 4. The top
    // row has six points.
    Points diagonal{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    Points topRow{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    // Each case must finish quickly and without overflow. For example, FillRect at INT_MIN with
    // width INT_MAX ends at INT_MIN + INT_MAX = -1, left of the picture, so it draws nothing. A
    // pen of INT_MAX fills the whole rectangle from -2, covering the picture.
    const std::vector<Case> cases = {
        {"FillRect far left",
         [](Graphics& g) { g.FillRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX); },
         {},
         false},
        {"FillRect covering", [](Graphics& g) { g.FillRect(-5, -5, INT_MAX, INT_MAX); }, {}, true},
        {"FillRect far right",
         [](Graphics& g) { g.FillRect(INT_MAX, INT_MAX, INT_MAX, INT_MAX); },
         {},
         false},
        {"FillOval huge around us",
         [](Graphics& g) { g.FillOval(INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX); },
         {},
         true},
        {"DrawOval huge around us",
         [](Graphics& g) { g.DrawOval(INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX); },
         {},
         false},
        {"FillRoundRect huge arcs",
         [](Graphics& g) { g.FillRoundRect(-3, -3, INT_MAX, INT_MAX, INT_MAX, INT_MAX); },
         {},
         false},
        {"DrawRect huge pen",
         [](Graphics& g) {
             g.PenWidth = INT_MAX;
             g.PenHeight = INT_MAX;
             g.DrawRect(-2, -2, 100, 100);
         },
         {},
         true},
        {"DrawLine long diagonal",
         [](Graphics& g) { g.DrawLine(-1000000000, -1000000000, 1000000000, 1000000000); },
         diagonal, false},
        {"DrawLine full int range",
         [](Graphics& g) { g.DrawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX); }, diagonal, false},
        {"DrawLine across", [](Graphics& g) { g.DrawLine(INT_MAX, 0, INT_MIN, 0); }, topRow, false},
        {"DrawPicture far away",
         [&](Graphics& g) { g.DrawPicture(*sprite, INT_MAX, INT_MIN); },
         {},
         false},
        {"DrawPicture huge source rect",
         [&](Graphics& g) {
             // The source rectangle runs from INT_MIN to INT_MIN + INT_MAX = -1 on both axes, so
             // none of it overlaps the sprite and nothing may be drawn.
             g.DrawPicture(*sprite, -2, -2, 5, 5, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
         },
         {},
         false},
        {"DrawPicture one-to-one far source",
         [&](Graphics& g) { g.DrawPicture(*sprite, 0, 0, 50, 50, INT_MIN, INT_MIN, 50, 50); },
         {},
         false},
    };
    for (const Case& c : cases) {
        Picture pic(6, 5);
        Graphics g = pic.GetGraphics();
        c.draw(g);
        // A fresh picture is compared against white to find what the drawing changed.
        Points changed = pointsNotEqual(pic, Plane::Colour, 0xFFFFFF);
        if (c.allLit) {
            EXPECT_EQ(changed.size(), 30u) << c.name;
        } else {
            EXPECT_EQ(changed, c.lit) << c.name;
        }
    }

    // A huge destination shows the source's first pixel everywhere.
    Picture pic(6, 5);
    // A destination of INT_MAX by INT_MAX scales the sprite's first pixel over the whole target.
    // This first call only has to finish without overflow; the check that follows covers the
    // second draw.
    pic.GetGraphics().DrawPicture(*sprite, 0, 0, INT_MAX, INT_MAX);
    PicturePtr solid = NewPicture(1, 1);
    solid->SetPixel(0, 0, RGB(1, 2, 3));
    // The one-pixel picture starts one pixel above and to the left and is stretched huge, so it
    // must still cover every pixel with its colour.
    pic.GetGraphics().DrawPicture(*solid, -1, -1, INT_MAX, INT_MAX);
    EXPECT_EQ(pointsNotEqual(pic, Plane::Colour, RGB(1, 2, 3)), Points{});
}

TEST(GraphicsTest, EmptyOrNegativeSizesDrawNothing) {
    PicturePtr sprite = makeSprite();
    const std::vector<std::function<void(Graphics&)>> draws = {
        [](Graphics& g) { g.FillRect(1, 1, 0, 3); },
        [](Graphics& g) { g.FillRect(1, 1, 3, -1); },
        [](Graphics& g) { g.DrawRect(1, 1, -4, 3); },
        [](Graphics& g) { g.FillRoundRect(1, 1, 0, 0, 3, 3); },
        [](Graphics& g) { g.DrawRoundRect(1, 1, 3, 0, 3, 3); },
        [](Graphics& g) { g.FillOval(1, 1, -2, 5); },
        [](Graphics& g) { g.DrawOval(1, 1, 4, -1); },
        [&](Graphics& g) { g.DrawPicture(*sprite, 0, 0, 0, 5); },
        [&](Graphics& g) { g.DrawPicture(*sprite, 0, 0, 5, -5); },
        [&](Graphics& g) { g.DrawPicture(*sprite, 0, 0, 5, 5, 0, 0, 0, 3); },
        [&](Graphics& g) { g.DrawPicture(*sprite, 0, 0, 5, 5, 0, 0, 3, -3); },
        [&](Graphics& g) {
            // The source rectangle starts at column 13, just past the 13-wide sprite's last
            // column.
            g.DrawPicture(*sprite, 0, 0, 5, 5, 13, 0, 4, 4);
        },  // right of the source
    };
    for (size_t i = 0; i < draws.size(); ++i) {
        Picture pic(6, 6);
        Graphics g = pic.GetGraphics();
        draws[i](g);
        EXPECT_EQ(pointsNotEqual(pic, Plane::Colour, 0xFFFFFF), Points{}) << "draw " << i;
    }
}

TEST(GraphicsTest, RedThroughHalfGreyMaskOntoWhiteIsPink) {
    Picture red(1, 1);
    red.SetPixel(0, 0, RGB(255, 0, 0));
    red.SetMaskValue(0, 0, 128);
    Picture target(3, 3);
    target.GetGraphics().DrawPicture(red, 1, 1);
    // The result is the worked example of expectedBlend: red through mask 128 onto white is
    // RGB(255, 128, 128).
    EXPECT_EQ(target.Pixel(1, 1), RGB(255, 128, 128));
    // The pixels around the one-pixel draw stay white.
    EXPECT_EQ(target.Pixel(0, 0), 0xFFFFFFu);
}

// Long rows with opaque and transparent runs of every length next to grey
// pixels, so both the fast runs and the blending path are checked pixel for
// pixel against the rule dst = (src * a + dst * (255 - a) + 127) / 255.
TEST(GraphicsTest, MaskedDrawFollowsTheBlendRuleOnEveryPixel) {
    // A fixed seed makes the random rows the same on every run.
    std::mt19937 random(7);
    constexpr int kWidth = 61, kHeight = 7;
    Picture src(kWidth, kHeight);
    src.EnsureMask();
    Picture dst(kWidth + 4, kHeight + 4);
    for (int y = 0; y < dst.Height(); ++y) {
        for (int x = 0; x < dst.Width(); ++x) {
            dst.SetPixel(x, y, random() & 0xFFFFFFu);
        }
    }
    for (int y = 0; y < kHeight; ++y) {
        int x = 0;
        while (x < kWidth) {
            // Runs of opaque, transparent, mixed grey and even grey (just
            // off opaque or transparent) pixels.
            int run = 1 + int(random() % 19);
            int kind = int(random() % 4);
            // Mask values 1 and 254 sit just off the transparent and opaque ends, and 128 is the
            // midpoint. Runs of these test the blending path right next to the fast runs.
            const uint8_t evenGrey[] = {1, 254, 128};
            uint8_t even = evenGrey[random() % 3];
            for (int i = 0; i < run && x < kWidth; ++i, ++x) {
                src.SetPixel(x, y, random() & 0xFFFFFFu);
                src.SetMaskValue(x, y,
                                 uint8_t(kind == 0   ? 0
                                         : kind == 1 ? 255
                                         : kind == 2 ? random() & 255
                                                     : even));
            }
        }
    }
    Picture before(dst.Width(), dst.Height());
    // Drawing the maskless dst onto a fresh picture of its size copies it, keeping the pixels from
    // before the masked draw.
    before.GetGraphics().DrawPicture(dst, 0, 0);

    // The offset (2, 3) into a target 4 larger leaves a border: 2 columns on each side, 3 rows
    // above and 1 below. Those pixels must stay as they were.
    dst.GetGraphics().DrawPicture(src, 2, 3);
    for (int y = 0; y < dst.Height(); ++y) {
        for (int x = 0; x < dst.Width(); ++x) {
            uint32_t old = before.Pixel(x, y);
            int sx = x - 2, sy = y - 3;
            if (sx < 0 || sy < 0 || sx >= kWidth || sy >= kHeight) {
                ASSERT_EQ(dst.Pixel(x, y), old) << x << "," << y;
                continue;
            }
            uint32_t s = src.Pixel(sx, sy);
            int m = src.MaskValue(sx, sy);
            // Each channel follows the blend rule on its own, with the source pixel's mask value.
            uint32_t expected = RGB(expectedBlend(RedOf(s), RedOf(old), m),
                                    expectedBlend(GreenOf(s), GreenOf(old), m),
                                    expectedBlend(BlueOf(s), BlueOf(old), m));
            ASSERT_EQ(dst.Pixel(x, y), expected) << x << "," << y << " mask " << m;
        }
    }
}

TEST(GraphicsTest, TransparentModeSkipsExactWhiteOnlyWithoutMask) {
    const uint32_t row[] = {0xFFFFFF, 0xFFFFFE, RGB(10, 20, 30), 0xFFFFFF};
    Picture src(4, 1);
    for (int x = 0; x < 4; ++x) {
        src.SetPixel(x, 0, row[x]);
    }
    const uint32_t under = RGB(1, 2, 3);
    auto drawn = [&](int transparent, bool withMask) {
        src.Transparent = transparent;
        if (withMask) {
            src.EnsureMask();
        } else {
            src.RemoveMask();
        }
        Picture dst(4, 1);
        Graphics g = dst.GetGraphics();
        g.ForeColor = under;
        g.FillRect(0, 0, 4, 1);
        g.DrawPicture(src, 0, 0);
        std::vector<uint32_t> out;
        for (int x = 0; x < 4; ++x) {
            out.push_back(dst.Pixel(x, 0));
        }
        return out;
    };
    std::vector<uint32_t> copied(std::begin(row), std::end(row));
    // With Transparent = 1 and no mask, only exact 0xFFFFFF is skipped. 0xFFFFFE, one step off
    // white, is drawn.
    EXPECT_EQ(drawn(1, false), (std::vector<uint32_t>{under, 0xFFFFFE, RGB(10, 20, 30), under}));
    // With Transparent = 0, every pixel is copied, white included.
    EXPECT_EQ(drawn(0, false), copied);
    EXPECT_EQ(drawn(1, true), copied);  // an opaque mask wins over the white key
}

TEST(GraphicsTest, DrawingIntoTheMaskPlaneUsesGreyLevels) {
    Picture src(4, 1);
    const uint32_t colours[] = {RGB(255, 0, 0), 0xFFFFFF, RGB(0, 0, 0), RGB(0, 0, 0)};
    const uint8_t masks[] = {0, 0, 255, 128};
    for (int x = 0; x < 4; ++x) {
        src.SetPixel(x, 0, colours[x]);
        src.SetMaskValue(x, 0, masks[x]);
    }
    Picture dst(5, 2);  // no mask yet: drawing into the mask plane makes one
    Graphics g(dst, Plane::Mask);
    // Binding a Graphics to the mask plane of a maskless picture creates the mask.
    ASSERT_TRUE(dst.HasMask());
    g.ForeColor = 0xFFFFFF;
    g.FillRect(0, 0, 5, 1);
    g.ForeColor = RGB(0, 0, 255);
    g.FillRect(0, 1, 5, 1);
    g.DrawPicture(src, 1, 0);

    EXPECT_EQ(dst.MaskValue(0, 0), 255);
    // A colour enters the mask plane as its grey level. The values 76 for red, 150 for green and
    // 29 for blue are 255 times 0.299, 0.587 and 0.114, rounded.
    EXPECT_EQ(dst.MaskValue(1, 0), 76);   // red's grey
    EXPECT_EQ(dst.MaskValue(2, 0), 255);  // white: transparent
    EXPECT_EQ(dst.MaskValue(3, 0), 255);  // the source's mask hides it
    // Black (grey 0) through mask 128 onto 255 blends to (0 * 127 + 255 * 128 + 127) / 255 = 128.
    EXPECT_EQ(dst.MaskValue(4, 0), 128);  // black half over white
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(dst.MaskValue(x, 1), 29);     // blue's grey
        EXPECT_EQ(dst.Pixel(x, 1), 0xFFFFFFu);  // colour plane untouched
    }
    // Reading the mask plane through g returns the grey level in all three channels.
    EXPECT_EQ(g.Pixel(1, 0), RGB(76, 76, 76));
    g.SetPixel(0, 0, RGB(0, 255, 0));
    EXPECT_EQ(dst.MaskValue(0, 0), 150);
    // A read outside the picture returns 0.
    EXPECT_EQ(g.Pixel(-1, 0), 0u);

    // A picture without a mask goes in fully, still as grey levels.
    Picture plain(2, 1);
    plain.SetPixel(0, 0, RGB(128, 128, 128));
    // With no mask on the source, every pixel goes in fully: the 128 grey gives 128. The second
    // pixel was never set and stays white, giving 255.
    g.DrawPicture(plain, 0, 1);
    EXPECT_EQ(dst.MaskValue(0, 1), 128);
    EXPECT_EQ(dst.MaskValue(1, 1), 255);
}

// A picture whose pixels tell where they came from.
PicturePtr numbered(int width, int height) {
    PicturePtr pic = NewPicture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red holds the column, green the row, and blue the marker 7, so any landed pixel
            // names its source. This only works for pictures under 256 pixels wide and tall.
            pic->SetPixel(x, y, RGB(x, y, 7));
        }
    }
    return pic;
}

// Which source pixel landed on each target pixel (-1 where none did).
std::vector<std::pair<int, int>> sources(const Picture& target) {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < target.Height(); ++y) {
        for (int x = 0; x < target.Width(); ++x) {
            uint32_t c = target.Pixel(x, y);
            // Only drawn pixels have blue 7. The white background, with blue 255, maps to (-1,
            // -1).
            out.push_back(BlueOf(c) == 7 ? std::pair{RedOf(c), GreenOf(c)} : std::pair{-1, -1});
        }
    }
    return out;
}

TEST(GraphicsTest, ScaledAndSourceRectDrawsLandOnTheRightPixels) {
    using P = std::pair<int, int>;
    const P n{-1, -1};
    struct Case {
        const char* name;
        int srcW, srcH;
        int destX, destY, destW, destH, srcX, srcY, sW, sH;
        int targetW, targetH;
        std::vector<P> expected;
    };
    // Each target pixel samples the source at its centre, (x + 0.5) * srcW / destW. For three to
    // seven, this gives 0.21, 0.64, 1.07, 1.5, 1.93, 2.36 and 2.79, which floor to columns 0, 0,
    // 1, 1, 1, 2 and 2. Source rectangles that start at -1 draw nothing where they fall outside
    // the source: for the 3-to-6 case, column -1 covers the first two target pixels.
    const std::vector<Case> cases = {
        {"doubled",
         2,
         2,
         0,
         0,
         4,
         4,
         0,
         0,
         2,
         2,
         4,
         4,
         {{0, 0},
          {0, 0},
          {1, 0},
          {1, 0},
          {0, 0},
          {0, 0},
          {1, 0},
          {1, 0},
          {0, 1},
          {0, 1},
          {1, 1},
          {1, 1},
          {0, 1},
          {0, 1},
          {1, 1},
          {1, 1}}},
        // Halving samples at pixel centres: columns 1 and 3.
        {"halved", 4, 1, 0, 0, 2, 1, 0, 0, 4, 1, 2, 1, {{1, 0}, {3, 0}}},
        {"three to seven",
         3,
         1,
         0,
         0,
         7,
         1,
         0,
         0,
         3,
         1,
         7,
         1,
         {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 0}}},
        {"source rect",
         4,
         4,
         1,
         1,
         2,
         2,
         1,
         2,
         2,
         2,
         4,
         4,
         {n, n, n, n, n, {1, 2}, {2, 2}, n, n, {1, 3}, {2, 3}, n, n, n, n, n}},
        {"source rect scaled",
         4,
         1,
         0,
         0,
         4,
         2,
         2,
         0,
         2,
         1,
         4,
         2,
         {{2, 0}, {2, 0}, {3, 0}, {3, 0}, {2, 0}, {2, 0}, {3, 0}, {3, 0}}},
        {"source rect partly outside",
         2,
         2,
         0,
         0,
         3,
         3,
         -1,
         -1,
         3,
         3,
         3,
         3,
         {n, n, n, n, {0, 0}, {1, 0}, n, {0, 1}, {1, 1}}},
        {"scaled source rect partly outside",
         2,
         1,
         0,
         0,
         6,
         1,
         -1,
         0,
         3,
         1,
         6,
         1,
         {n, n, {0, 0}, {0, 0}, {1, 0}, {1, 0}}},
    };
    for (const Case& c : cases) {
        PicturePtr src = numbered(c.srcW, c.srcH);
        Picture target(c.targetW, c.targetH);
        // The full form places the source rectangle (srcX, srcY, sW, sH) scaled onto the
        // destination rectangle (destX, destY, destW, destH).
        target.GetGraphics().DrawPicture(*src, c.destX, c.destY, c.destW, c.destH, c.srcX, c.srcY,
                                         c.sW, c.sH);
        EXPECT_EQ(sources(target), c.expected) << c.name;
    }

    // The short forms: own size, and scaled from the whole picture.
    PicturePtr src = numbered(2, 1);
    Picture target(5, 2);
    // The three-argument form draws at the picture's own size, so the 2 by 1 source lands at
    // columns 3 and 4 of row 1.
    target.GetGraphics().DrawPicture(*src, 3, 1);
    // The five-argument form scales the whole picture: the 2 by 1 source is stretched over columns
    // 0 to 3 of row 0, two pixels per source pixel.
    target.GetGraphics().DrawPicture(*src, 0, 0, 4, 1);
    EXPECT_EQ(sources(target),
              (std::vector<P>{{0, 0}, {0, 0}, {1, 0}, {1, 0}, n, n, n, n, {0, 0}, {1, 0}}));
}

TEST(GraphicsTest, DrawingAPictureOntoItselfWorksFromItsOldPixels) {
    PicturePtr pic = numbered(5, 3);
    // The picture is shifted one pixel right and down onto itself. The expectation below holds
    // only if every pixel is read before it is overwritten; otherwise pixel (0, 0) would smear
    // along the diagonal.
    pic->GetGraphics().DrawPicture(*pic, 1, 1);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            uint32_t expected = x >= 1 && y >= 1 ? RGB(x - 1, y - 1, 7) : RGB(x, y, 7);
            EXPECT_EQ(pic->Pixel(x, y), expected) << x << "," << y;
        }
    }
}

// The points a drawing call lights on a blank picture.
Points lit(int width, int height, const std::function<void(Graphics&)>& draw) {
    // The picture is fresh, so lit returns exactly the points the call made non-white.
    Picture pic(width, height);
    Graphics g = pic.GetGraphics();
    draw(g);
    return pointsNotEqual(pic, Plane::Colour, 0xFFFFFF);
}

Points rectPoints(int x0, int y0, int w, int h) {
    Points out;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            out.insert({x, y});
        }
    }
    return out;
}

TEST(GraphicsTest, RectOutlineTakesThePenWidthOnSidesAndHeightOnTopAndBottom) {
    Points outline = lit(16, 14, [](Graphics& g) {
        g.PenWidth = 3;
        g.PenHeight = 2;
        g.DrawRect(2, 1, 11, 10);
    });
    Points expected;
    for (const auto& p : rectPoints(2, 1, 11, 10)) {
        // With PenWidth 3 and PenHeight 2, the 11 by 10 box at (2, 1) keeps columns 2 to 4 and 10
        // to 12 and rows 1 to 2 and 9 to 10. The hole is x 5 to 9 and y 3 to 8.
        if (p.first < 5 || p.first >= 10 || p.second < 3 || p.second >= 9) {
            expected.insert(p);
        }
    }
    EXPECT_EQ(outline, expected);
    EXPECT_EQ(lit(6, 6, [](Graphics& g) { g.FillRect(1, 2, 3, 2); }), rectPoints(1, 2, 3, 2));
    // A pen too wide for the rectangle fills it; a pen below 1 is 1.
    EXPECT_EQ(lit(9, 9,
                  [](Graphics& g) {
                      g.PenWidth = 4;
                      // Two 4-wide sides overlap in a 7-wide rectangle, so the outline fills it.
                      g.DrawRect(1, 1, 7, 5);
                  }),
              rectPoints(1, 1, 7, 5));
    EXPECT_EQ(lit(9, 9,
                  [](Graphics& g) {
                      g.PenWidth = 0;
                      g.PenHeight = -3;
                      // A pen width of 0 and a height of -3 must draw what the default pen draws.
                      g.DrawRect(1, 1, 7, 5);
                  }),
              lit(9, 9, [](Graphics& g) { g.DrawRect(1, 1, 7, 5); }));
}

bool mirrorSymmetric(const Points& points, int x0, int y0, int w, int h) {
    for (const auto& [x, y] : points) {
        // The mirror of x in a box starting at x0 with width w is 2 * x0 + w - 1 - x. For x0 = 2
        // and w = 16, column 2 mirrors to 17.
        if (!points.count({2 * x0 + w - 1 - x, y}) || !points.count({x, 2 * y0 + h - 1 - y})) {
            return false;
        }
    }
    return true;
}

TEST(GraphicsTest, OvalsAreSymmetricInscribedAndRingsHaveThePenThickness) {
    struct Size {
        int w, h;
    };
    // The sizes include a single pixel, an even width, a square, and a tall odd-width oval.
    for (Size s : {Size{1, 1}, Size{2, 3}, Size{9, 9}, Size{16, 11}, Size{21, 40}}) {
        Points fill = lit(s.w + 4, s.h + 4, [&](Graphics& g) { g.FillOval(2, 2, s.w, s.h); });
        EXPECT_TRUE(mirrorSymmetric(fill, 2, 2, s.w, s.h)) << s.w << "x" << s.h;
        for (const auto& p : fill) {  // inscribed
            EXPECT_TRUE(p.first >= 2 && p.first < 2 + s.w && p.second >= 2 && p.second < 2 + s.h);
        }
        // In the 2 by 3 oval, for example, row 2 + 3 / 2 = 3 must hold both of its pixels.
        for (int x = 2; x < 2 + s.w; ++x) {  // the middle row is full
            EXPECT_TRUE(fill.count({x, 2 + s.h / 2})) << s.w << "x" << s.h;
        }
        for (int y = 2; y < 2 + s.h; ++y) {  // and so is the middle column
            EXPECT_TRUE(fill.count({2 + s.w / 2, y})) << s.w << "x" << s.h;
        }
        if (s.w >= 9) {
            EXPECT_FALSE(fill.count({2, 2}));  // corners stay out
            EXPECT_FALSE(fill.count({1 + s.w, 1 + s.h}));
        }
    }

    // A ring 3 wide and 2 high: the oval less the oval inset by the pen.
    const int w = 21, h = 15;
    Points ring = lit(w + 2, h + 2, [](Graphics& g) {
        g.PenWidth = 3;
        g.PenHeight = 2;
        g.DrawOval(1, 1, 21, 15);
    });
    Points outer = lit(w + 2, h + 2, [](Graphics& g) { g.FillOval(1, 1, 21, 15); });
    // The inner oval is the outer one inset by the pen: 3 on each side horizontally (21 - 6 = 15
    // wide) and 2 vertically (15 - 4 = 11 tall).
    Points inner = lit(w + 2, h + 2, [](Graphics& g) { g.FillOval(4, 3, 15, 11); });
    Points difference;
    for (const auto& p : outer) {
        if (!inner.count(p)) {
            difference.insert(p);
        }
    }
    EXPECT_EQ(ring, difference);
    EXPECT_TRUE(mirrorSymmetric(ring, 1, 1, w, h));
    const int midY = 1 + h / 2, midX = 1 + w / 2;
    for (int x = 1; x < 1 + w; ++x) {
        // The box spans columns 1 to 21, so along the middle row the ring is columns 1 to 3 and 19
        // to 21. These are the pen width of 3 on each side.
        EXPECT_EQ(ring.count({x, midY}) == 1, x < 4 || x >= w - 2) << x;
    }
    for (int y = 1; y < 1 + h; ++y) {
        // The box spans rows 1 to 15, so along the middle column the ring is rows 1 to 2 and 14 to
        // 15, the pen height of 2.
        EXPECT_EQ(ring.count({midX, y}) == 1, y < 3 || y >= h - 1) << y;
    }

    // Thin rings stay closed: every row and column of the box has ink.
    for (Size s : {Size{3, 12}, Size{4, 21}, Size{12, 3}, Size{5, 30}, Size{2, 2}}) {
        // With the default pen, even very thin or tiny ovals must leave no gap. Every one of their
        // s.h rows and s.w columns gets ink.
        Points thin = lit(s.w, s.h, [&](Graphics& g) { g.DrawOval(0, 0, s.w, s.h); });
        std::set<int> rows, columns;
        for (const auto& [x, y] : thin) {
            columns.insert(x);
            rows.insert(y);
        }
        EXPECT_EQ(rows.size(), size_t(s.h)) << s.w << "x" << s.h;
        EXPECT_EQ(columns.size(), size_t(s.w)) << s.w << "x" << s.h;
    }
}

TEST(GraphicsTest, RoundRectsCutTheirCornersAndClampLargeArcs) {
    Points round = lit(22, 14, [](Graphics& g) { g.FillRoundRect(1, 1, 20, 12, 8, 6); });
    EXPECT_TRUE(mirrorSymmetric(round, 1, 1, 20, 12));
    EXPECT_FALSE(round.count({1, 1}));
    EXPECT_TRUE(round.count({1, 7}));   // the straight part of the side
    EXPECT_TRUE(round.count({11, 1}));  // and of the top
    // The corner oval is 8 wide from column 1, so its top edge reaches row 1 at column 5, its
    // middle.
    EXPECT_TRUE(round.count({5, 1}));   // where the corner oval reaches the top
    for (const auto& p : round) {
        EXPECT_TRUE(rectPoints(1, 1, 20, 12).count(p));
    }

    auto oval = [](Graphics& g) { g.FillOval(1, 1, 20, 12); };
    // Arcs larger than the box are clamped to it, which turns the round rectangle into the oval of
    // the box.
    EXPECT_EQ(lit(22, 14, [](Graphics& g) { g.FillRoundRect(1, 1, 20, 12, 500, 90); }),
              lit(22, 14, oval));
    EXPECT_EQ(lit(22, 14, [](Graphics& g) { g.FillRoundRect(1, 1, 20, 12, 0, 0); }),
              rectPoints(1, 1, 20, 12));
    EXPECT_EQ(lit(22, 14, [](Graphics& g) { g.DrawRoundRect(1, 1, 20, 12, 0, 0); }),
              lit(22, 14, [](Graphics& g) { g.DrawRect(1, 1, 20, 12); }));
    // Arcs equal to the box make the outline the same as the oval's outline.
    EXPECT_EQ(lit(22, 14, [](Graphics& g) { g.DrawRoundRect(1, 1, 20, 12, 20, 12); }),
              lit(22, 14, [](Graphics& g) { g.DrawOval(1, 1, 20, 12); }));

    // The outline follows the fill's edge: every filled edge pixel is drawn.
    Points frame = lit(22, 14, [](Graphics& g) { g.DrawRoundRect(1, 1, 20, 12, 8, 6); });
    for (const auto& [x, y] : round) {
        bool edge = !round.count({x - 1, y}) || !round.count({x + 1, y}) ||
                    !round.count({x, y - 1}) || !round.count({x, y + 1});
        // A filled pixel is on the edge when any of its four neighbours is outside the fill. Each
        // such pixel must be in the outline, and each inner pixel must be out of it.
        EXPECT_EQ(frame.count({x, y}) == 1, edge) << x << "," << y;
    }
}

TEST(GraphicsTest, LinesAreBresenhamWithThePenAtTheirTopLeft) {
    struct Case {
        int x1, y1, x2, y2, penW, penH;
        Points expected;
    };
    // The pen's top-left corner follows the line's points. For (1, 1) to (3, 1) with a 2 by 3 pen,
    // the stamps cover x 1 to 4 and y 1 to 3. A line drawn from (6, 2) back to (0, 0) lights the
    // same points as one drawn forward: rows step down at columns 2 and 5, where y = x / 3 rounds
    // past the half.
    const std::vector<Case> cases = {
        {1, 1, 5, 1, 1, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},
        {2, 4, 2, 1, 1, 1, {{2, 1}, {2, 2}, {2, 3}, {2, 4}}},
        {0, 0, 3, 3, 1, 1, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {6, 2, 0, 0, 1, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}}},
        {4, 3, 4, 3, 1, 1, {{4, 3}}},
        {4, 3, 4, 3, 0, -2, {{4, 3}}},  // a pen below 1 is 1
        {1, 1, 3, 1, 2, 3, rectPoints(1, 1, 4, 3)},
        {5, 0, 5, 2, 2, 2, rectPoints(5, 0, 2, 4)},
        {0, 0, 2, 2, 2, 1, {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}}},
    };
    for (const Case& c : cases) {
        Points got = lit(8, 6, [&](Graphics& g) {
            g.PenWidth = c.penW;
            g.PenHeight = c.penH;
            g.DrawLine(c.x1, c.y1, c.x2, c.y2);
        });
        EXPECT_EQ(got, c.expected) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    }
}

TEST(GraphicsTest, ShapesUseTheForeColourOnTheColourPlane) {
    Picture pic(4, 4);
    Graphics g = pic.GetGraphics();
    g.ForeColor = RGB(12, 34, 56);
    g.FillOval(0, 0, 4, 4);
    EXPECT_EQ(pic.Pixel(1, 1), RGB(12, 34, 56));
    // Shapes drawn through the colour-plane Graphics must not create a mask.
    EXPECT_FALSE(pic.HasMask());
    g.SetPixel(3, 3, RGB(9, 9, 9));
    EXPECT_EQ(g.Pixel(3, 3), RGB(9, 9, 9));
    // A write outside the picture is dropped, and the read outside returns 0.
    g.SetPixel(4, 0, 0);  // outside: ignored
    EXPECT_EQ(g.Pixel(4, 0), 0u);
}

TEST(GraphicsTest, TextIsDrawnAtTheBaselineAndMeasuredWithTheCurrentFont) {
    Picture pic(120, 40);
    Graphics g = pic.GetGraphics();
    g.TextSize = 20;
    g.ForeColor = RGB(0, 0, 0);
    g.DrawString("Hello", 5, 25);
    Points inked = pointsNotEqual(pic, Plane::Colour, 0xFFFFFF);
    ASSERT_FALSE(inked.empty());
    const double ascent = g.TextAscent();
    EXPECT_GT(ascent, 10);
    EXPECT_LT(ascent, 25);
    EXPECT_GE(g.TextHeight(), ascent);
    const double width = g.StringWidth("Hello");
    for (const auto& [x, y] : inked) {
        // Ink may reach one pixel above the rounded-up ascent from the baseline at y 25. None may
        // fall below the baseline.
        EXPECT_GE(y, 25 - std::ceil(ascent) - 1);
        EXPECT_LE(y, 25);  // no descenders in "Hello"
        EXPECT_GE(x, 4);
        // Ink must stay between one pixel left of the start x and one pixel past the rounded-up
        // measured width.
        EXPECT_LE(x, 5 + std::ceil(width) + 1);
    }

    // The settings reach the font: a doubled size doubles the width, bold is
    // wider, and the default face is used for "System".
    g.TextSize = 10;
    // Halving the size from 20 to 10 must roughly halve the width, within 8 percent of the width
    // at size 20.
    EXPECT_NEAR(g.StringWidth("Hello"), width / 2, width * 0.08);
    g.Bold = true;
    EXPECT_GT(g.StringWidth("Hello"), width / 2);
    g.Bold = false;
    g.TextFont = "System";
    // The face named "System" must measure like the default face at the same size.
    EXPECT_NEAR(g.StringWidth("Hello"), width / 2, width * 0.08);

    // Into the mask plane text is drawn in grey levels.
    Picture masked(60, 20);
    masked.EnsureMask();
    Graphics m = masked.MaskGraphics();
    m.ForeColor = 0xFFFFFF;
    m.DrawString("W", 2, 15);
    // Text into the mask plane changes mask values from their starting 0 and leaves every colour
    // pixel white.
    EXPECT_FALSE(pointsNotEqual(masked, Plane::Mask, 0).empty());
    EXPECT_TRUE(pointsNotEqual(masked, Plane::Colour, 0xFFFFFF).empty());
}

}  // namespace
}  // namespace platform
