/*
 * Checks Exploder. Explode moves a picture from a start rectangle toward a target rectangle over a
 * given time while raising its mask toward 255, fully faded. It stays listed for the drawing at
 * zero time left and is removed on the next frame. sExplode scales about the picture's centre.
 * Start and target are held inside the window. A fade with no time ends on its first frame. The
 * fade tests run on a FakePlantRig, so undrawn pixels read kPlantColour.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FakePlant.h"
#include "objects/Exploder.h"

namespace {
// Fades in a plant of the test's own.
using ExploderFadeTest = FakePlantRig;
}  // namespace

TEST_F(ExploderFadeTest, AFadeRunsFromItsStartToItsTargetAndEndsPastZero) {
    auto picture = FlatPicture(20, 10, 0xFF0000, 0);
    auto effect = std::make_shared<Exploder>();
    // The 20x10 picture at 100, 100 grows toward 40x20 at 200, 150 over 4000 ms.
    effect->Explode(picture, 100, 100, 200, 150, 40, 20, 4000.0);
    Add(effect);

    Frame(0);  // drawn before its first step: at the start, almost opaque
    EXPECT_EQ(picture->MaskValue(5, 5), 1);
    EXPECT_TRUE(ColourNear(frame->Pixel(100, 100), Blend(0xFF0000, kPlantColour, 1), 1));
    EXPECT_EQ(frame->Pixel(119, 109), frame->Pixel(100, 100));
    EXPECT_EQ(frame->Pixel(120, 100), kPlantColour);

    // 125 frames of 16 ms make 2000 ms, half of 4000: the picture sits at 150, 125 at 30x15, so x
    // 179 is inside and x 180 is not.
    for (int i = 0; i < 125; ++i) {
        Frame(16);
    }
    // Halfway: half way there, half faded.
    EXPECT_EQ(effect->LastUpdateTime, 2000);
    EXPECT_EQ(picture->MaskValue(5, 5), 128);
    EXPECT_EQ(frame->Pixel(150, 125) & 0xFF0000, frame->Pixel(179, 139) & 0xFF0000);
    EXPECT_EQ(frame->Pixel(180, 125), kPlantColour);

    // Another 2000 ms reaches zero; the effect is still listed for this last drawing and is
    // removed on the next frame by one Remove().
    for (int i = 0; i < 125; ++i) {
        Frame(16);
    }
    // The last drawing: at the target, fully faded.
    EXPECT_EQ(effect->LastUpdateTime, 0);
    EXPECT_TRUE(IsListed(effect.get()));
    EXPECT_EQ(picture->MaskValue(5, 5), 255);
    EXPECT_EQ(frame->Pixel(200, 150), kPlantColour);
    Frame(16);
    EXPECT_FALSE(IsListed(effect.get()));
    EXPECT_EQ(plant->Objects("Remove()"), std::vector<const void*>{effect.get()});
}

TEST_F(ExploderFadeTest, AFadeKeepsEachPixelsShareOfOpacity) {
    auto picture = FlatPicture(2, 1, 0x00FF00, 0);
    picture->SetMaskValue(1, 0, 128);
    auto effect = std::make_shared<Exploder>();
    // At level 128 each mask moves halfway to 255: 0 becomes about 128 and 128 becomes about 191.
    effect->Explode(picture, 300, 300, 300, 300, 2, 1, 1000.0);
    Add(effect);
    Frame(500);
    // Level 128: each mask goes half way to white.
    EXPECT_NEAR(picture->MaskValue(0, 0), 128, 1);
    EXPECT_NEAR(picture->MaskValue(1, 0), 128 + 127 / 2, 1);
}

TEST(ExploderTest, StartAndTargetStayTenPixelsInsideTheWindow) {
    const struct {
        int32_t x0;
        int32_t x1;
        int32_t left;
        int32_t targetX;
    } cases[] = {
        {5, 5, 10, 10},
        {10, 400, 10, 400},
        {770, 770, 770, 770},  // 770 + 20 = 790: still inside
        {771, 900, 770, 770},  // the target is held by the picture's own width too
    };
    for (const auto& c : cases) {
        Exploder effect;
        effect.Explode(platform::NewPicture(20, 20), c.x0, 0, c.x1, 0, 200, 20, 100.0);
        EXPECT_EQ(effect.Left, c.left) << c.x0;
        EXPECT_EQ(effect.targetX, c.targetX) << c.x1;
    }
}

TEST(ExploderTest, AScaledFadeGrowsOrShrinksAboutTheCentre) {
    const struct {
        double scale;
        int32_t x, y, w, h;
    } cases[] = {{1.0, 100, 100, 20, 10}, {3.0, 80, 90, 60, 30}, {0.5, 105, 102, 10, 5}};
    for (const auto& c : cases) {
        Exploder effect;
        effect.sExplode(platform::NewPicture(20, 10), 100, 100, c.scale, 3000.0);
        EXPECT_EQ(effect.Left, 100);
        EXPECT_EQ(effect.Top, 100);
        EXPECT_EQ(effect.targetX, c.x) << c.scale;
        EXPECT_EQ(effect.targetY, c.y) << c.scale;
        EXPECT_EQ(effect.targetW, c.w) << c.scale;
        EXPECT_EQ(effect.targetH, c.h) << c.scale;
    }
}

TEST_F(ExploderFadeTest, FadesWithoutAPictureOrWithoutTimeShowNothing) {
    auto timeless = std::make_shared<Exploder>();
    timeless->Explode(FlatPicture(20, 20, 0xFF0000, 0), 100, 100, 100, 100, 20, 20, 0.0);
    // Zero time must not leave infinite or NaN rates behind.
    EXPECT_TRUE(std::isfinite(timeless->xAdjuster));
    EXPECT_TRUE(std::isfinite(timeless->OpacityAdjuster));
    auto blind = std::make_shared<Exploder>();
    blind->Explode(nullptr, 300, 300, 300, 300, 20, 20, 32.0);
    auto nothing = std::make_shared<Exploder>();
    nothing->sExplode(nullptr, 400, 400, 2.0, 32.0);
    Add(timeless);
    Add(blind);
    Add(nothing);

    Frame(0);  // even a frame of no time ends the timeless one
    EXPECT_FALSE(IsListed(timeless.get()));
    EXPECT_EQ(frame->Pixel(105, 105), kPlantColour);
    Frame(16);
    Frame(16);
    // 32 ms over two 16 ms frames: the blind fade is still listed after them and gone after the
    // third.
    EXPECT_TRUE(IsListed(blind.get()));  // a blind one lasts its time
    Frame(16);
    EXPECT_FALSE(IsListed(blind.get()));
    EXPECT_FALSE(IsListed(nothing.get()));
}
