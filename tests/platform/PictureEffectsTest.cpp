#include "platform/graphics/PictureEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/graphics/Graphics.h"

namespace platform {
namespace {

constexpr uint32_t kInk = RGB(0, 0, 0);
constexpr uint32_t kFill = RGB(0, 200, 0);

// An arrow pointing left on white: a shaft along the middle row and a head
// at the left end.
PicturePtr leftArrow() {
    PicturePtr pic = NewPicture(15, 9);
    Graphics g = pic->GetGraphics();
    g.ForeColor = kInk;
    g.DrawLine(0, 4, 14, 4);
    g.DrawLine(0, 4, 4, 0);
    g.DrawLine(0, 4, 4, 8);
    return pic;
}

// Where the ink lies relative to the picture's middle, on average: the head
// carries more ink than the tail, so this leans towards where the arrow points.
std::pair<double, double> inkLean(const Picture& pic) {
    double sumX = 0, sumY = 0;
    int count = 0;
    for (int y = 0; y < pic.Height(); ++y) {
        for (int x = 0; x < pic.Width(); ++x) {
            if (GreyOf(pic.Pixel(x, y)) < 128) {
                sumX += x + 0.5 - pic.Width() / 2.0;
                sumY += y + 0.5 - pic.Height() / 2.0;
                ++count;
            }
        }
    }
    EXPECT_GT(count, 0);
    return {count ? sumX / count : 0, count ? sumY / count : 0};
}

// A picture where no two pixels are alike.
PicturePtr numberedPicture(int width, int height) {
    PicturePtr pic = NewPicture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pic->SetPixel(x, y, RGB(x, y, 9));
        }
    }
    return pic;
}

TEST(PictureEffectsTest, PositiveAnglesTurnClockwiseOnScreen) {
    struct Case {
        double angle;
        int leanX, leanY;  // -1, 0 or 1: which way the arrow points
    };
    const Case cases[] = {
        {0, -1, 0},   {-90, 0, 1},   {90, 0, -1},  {180, 1, 0},
        {270, 0, 1},  {-270, 0, -1}, {450, 0, -1}, {70, -1, -1},  // not quite pointing up
        {-110, 1, 1},                                             // a little past pointing down
        {135, 1, -1},                                             // up and to the right
    };
    PicturePtr arrow = leftArrow();
    for (const Case& c : cases) {
        PicturePtr turned = Rotation().ApplyEffect(*arrow, c.angle, 0xFFFFFF, 0);
        auto [x, y] = inkLean(*turned);
        auto sign = [](double v) { return v > 0.15 ? 1 : v < -0.15 ? -1 : 0; };
        EXPECT_EQ(sign(x), c.leanX) << c.angle << " degrees, lean " << x;
        EXPECT_EQ(sign(y), c.leanY) << c.angle << " degrees, lean " << y;
        EXPECT_FALSE(turned->HasMask());
    }
}

TEST(PictureEffectsTest, QuarterTurnsMoveEveryPixelExactly) {
    PicturePtr src = numberedPicture(5, 3);
    struct Case {
        double angle;
        int width, height;
        int (*newX)(int x, int y);
        int (*newY)(int x, int y);
    };
    const Case cases[] = {
        {0, 5, 3, [](int x, int) { return x; }, [](int, int y) { return y; }},
        {360, 5, 3, [](int x, int) { return x; }, [](int, int y) { return y; }},
        {90, 3, 5, [](int, int y) { return 2 - y; }, [](int x, int) { return x; }},
        {-270, 3, 5, [](int, int y) { return 2 - y; }, [](int x, int) { return x; }},
        {180, 5, 3, [](int x, int) { return 4 - x; }, [](int, int y) { return 2 - y; }},
        {-90, 3, 5, [](int, int y) { return y; }, [](int x, int) { return 4 - x; }},
        {630, 3, 5, [](int, int y) { return y; }, [](int x, int) { return 4 - x; }},
    };
    for (const Case& c : cases) {
        PicturePtr out = Rotation().ApplyEffect(*src, c.angle, kFill, 3);
        ASSERT_EQ(out->Width(), c.width) << c.angle;
        ASSERT_EQ(out->Height(), c.height) << c.angle;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                EXPECT_EQ(out->Pixel(c.newX(x, y), c.newY(x, y)), src->Pixel(x, y))
                    << c.angle << " degrees, pixel " << x << "," << y;
            }
        }
    }
}

TEST(PictureEffectsTest, OtherAnglesFitTheBoundingBoxAndFillTheCorners) {
    PicturePtr src = NewPicture(20, 10);
    src->EnsureMask();  // the colour plane is what turns; the mask stays behind
    Graphics g = src->GetGraphics();
    g.ForeColor = RGB(200, 30, 30);
    g.FillRect(0, 0, 20, 10);
    std::vector<uint32_t> before(src->Pixels(), src->Pixels() + 200);

    struct Case {
        double angle;
        int width, height;
    };
    // ceil(|w cos| + |h sin|) by ceil(|w sin| + |h cos|)
    const Case cases[] = {{45, 22, 22}, {30, 23, 19}, {-30, 23, 19}, {-135, 22, 22}, {1, 21, 11}};
    for (const Case& c : cases) {
        PicturePtr out = Rotation().ApplyEffect(*src, c.angle, kFill, 0);
        ASSERT_EQ(out->Width(), c.width) << c.angle;
        ASSERT_EQ(out->Height(), c.height) << c.angle;
        EXPECT_FALSE(out->HasMask());
        const int w = out->Width(), h = out->Height();
        for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
            if (c.angle != 1) {
                EXPECT_EQ(out->Pixel(x, y), kFill) << c.angle << " corner " << x << "," << y;
            }
        }
        // Inside, a plain colour stays exactly that colour.
        EXPECT_EQ(out->Pixel(w / 2, h / 2), RGB(200, 30, 30)) << c.angle;
        EXPECT_EQ(out->Pixel(w / 2 + 3, h / 2 - 2), RGB(200, 30, 30)) << c.angle;
    }
    EXPECT_EQ(std::vector<uint32_t>(src->Pixels(), src->Pixels() + 200), before);
    EXPECT_TRUE(src->HasMask());
}

TEST(PictureEffectsTest, TurningSamplesBilinearly) {
    // Black left half, white right half, turned a little: along the middle
    // row the border becomes a ramp through greys, never a foreign colour.
    PicturePtr src = NewPicture(40, 40);
    Graphics g = src->GetGraphics();
    g.ForeColor = kInk;
    g.FillRect(0, 0, 20, 40);
    PicturePtr out = Rotation().ApplyEffect(*src, 10, kFill, 0);
    const int y = out->Height() / 2;
    int greys = 0;
    for (int x = 0; x < out->Width(); ++x) {
        uint32_t c = out->Pixel(x, y);
        if (c == kFill) {
            continue;
        }
        EXPECT_TRUE(RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c)) << x;
        greys += RedOf(c) > 10 && RedOf(c) < 245;
    }
    EXPECT_GE(greys, 1);
}

// Turning again and again into one picture, as the day clock's hand is
// turned, gives each time what a new picture of the turn would hold, after
// larger and smaller turns and quarter turns alike.
TEST(PictureEffectsTest, TurningIntoOnePictureAgainGivesWhatANewTurnGives) {
    const PicturePtr arrow = leftArrow();
    Picture into(3, 3);
    into.EnsureMask();
    for (const double angle : {30.0, 5.0, 90.0, 45.0, -170.0, 180.0, 12.5}) {
        SCOPED_TRACE(angle);
        const PicturePtr fresh = Rotation().ApplyEffect(*arrow, angle, kFill, 0);
        Rotation().Turn(*arrow, angle, kFill, into);
        ASSERT_EQ(into.Width(), fresh->Width());
        ASSERT_EQ(into.Height(), fresh->Height());
        EXPECT_FALSE(into.HasMask());
        EXPECT_TRUE(std::equal(into.Pixels(), into.Pixels() + into.Width() * into.Height(),
                               fresh->Pixels()));
    }
}

TEST(PictureEffectsTest, BilinearScaleGivesTheSizeAskedFor) {
    PicturePtr src = numberedPicture(7, 5);
    struct Case {
        int width, height, expectWidth, expectHeight;
    };
    const Case cases[] = {
        {7, 5, 7, 5}, {17, 2, 17, 2}, {1, 40, 1, 40}, {0, -4, 1, 1}, {3, 3, 3, 3}};
    for (const Case& c : cases) {
        PicturePtr out = BilinearScale(*src, c.width, c.height);
        EXPECT_EQ(out->Width(), c.expectWidth);
        EXPECT_EQ(out->Height(), c.expectHeight);
        EXPECT_FALSE(out->HasMask());
    }
    // The same size gives the same pixels.
    PicturePtr same = BilinearScale(*src, 7, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(same->Pixel(x, y), src->Pixel(x, y));
        }
    }
}

TEST(PictureEffectsTest, BilinearScaleInterpolatesColoursAndMask) {
    PicturePtr src = NewPicture(2, 1);
    src->SetPixel(0, 0, RGB(255, 0, 0));
    src->SetPixel(1, 0, RGB(0, 0, 255));
    src->SetMaskValue(0, 0, 0);
    src->SetMaskValue(1, 0, 255);

    PicturePtr wide = BilinearScale(*src, 3, 2);
    ASSERT_TRUE(wide->HasMask());
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(wide->Pixel(0, y), RGB(255, 0, 0));
        EXPECT_EQ(wide->Pixel(1, y), RGB(128, 0, 128));  // halfway between the two
        EXPECT_EQ(wide->Pixel(2, y), RGB(0, 0, 255));
        EXPECT_EQ(wide->MaskValue(0, y), 0);
        EXPECT_EQ(wide->MaskValue(1, y), 128);
        EXPECT_EQ(wide->MaskValue(2, y), 255);
    }

    // A quarter of the way: 4 pixels from 2 sample at 0.25 and 0.75 of a step.
    PicturePtr ramp = NewPicture(2, 2);
    ramp->SetPixel(0, 0, RGB(0, 0, 0));
    ramp->SetPixel(1, 0, RGB(200, 200, 200));
    ramp->SetPixel(0, 1, RGB(0, 0, 0));
    ramp->SetPixel(1, 1, RGB(200, 200, 200));
    PicturePtr four = BilinearScale(*ramp, 4, 1);
    const int expected[] = {0, 50, 150, 200};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(RedOf(four->Pixel(x, 0)), expected[x]) << x;
    }

    // Shrinking a plain picture keeps its colour.
    PicturePtr plain = NewPicture(33, 17);
    plain->GetGraphics().FillRect(0, 0, 33, 17);
    PicturePtr small = BilinearScale(*plain, 5, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(small->Pixel(x, y), 0u);
        }
    }
}

}  // namespace
}  // namespace platform
