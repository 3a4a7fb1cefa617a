/*
 * Checks Picture through its public calls. New pictures turn any side of zero or less into one
 * pixel, start white and have no mask. Pixels are stored row by row; writes outside the picture
 * are ignored and reads there give 0. A mask appears on demand through EnsureMask, SetMaskValue or
 * MaskGraphics, and every mask value starts at 0. GreyOf gives rounded Rec. 601 luma.
 */
#include "platform/graphics/Picture.h"

#include <gtest/gtest.h>

#include "platform/graphics/Graphics.h"

namespace platform {
namespace {

TEST(PictureTest, NewPictureIsWhiteWithoutMaskAndAtLeastOnePixel) {
    struct Case {
        int width, height, expectWidth, expectHeight;
    };
    // Each side of zero or less becomes 1: {0, 5} gives 1 x 5 and {-9, 0} gives 1 x 1, while
    // positive sides are kept as they are.
    const Case cases[] = {{7, 3, 7, 3}, {0, 5, 1, 5}, {4, -2, 4, 1}, {-9, 0, 1, 1}};
    for (const Case& c : cases) {
        PicturePtr pic = NewPicture(c.width, c.height);
        ASSERT_EQ(pic->Width(), c.expectWidth);
        ASSERT_EQ(pic->Height(), c.expectHeight);
        EXPECT_FALSE(pic->HasMask());
        EXPECT_EQ(pic->MaskPixels(), nullptr);
        EXPECT_EQ(pic->Transparent, 0);
        for (int y = 0; y < pic->Height(); ++y) {
            for (int x = 0; x < pic->Width(); ++x) {
                EXPECT_EQ(pic->Pixel(x, y), 0xFFFFFFu);
            }
        }
    }
}

TEST(PictureTest, PixelAccessIsRowMajorAndIgnoresOutsidePoints) {
    Picture pic(4, 3);
    pic.SetPixel(3, 1, RGB(1, 2, 3));
    EXPECT_EQ(pic.Pixels()[1 * 4 + 3], RGB(1, 2, 3));
    EXPECT_EQ(pic.Pixel(3, 1), RGB(1, 2, 3));

    const int outside[][2] = {{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {-100000, 100000}};
    for (const auto& p : outside) {
        pic.SetPixel(p[0], p[1], 0);
        pic.SetMaskValue(p[0], p[1], 7);
        EXPECT_EQ(pic.Pixel(p[0], p[1]), 0u);
        EXPECT_EQ(pic.MaskValue(p[0], p[1]), 0);
    }
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(pic.Pixels()[i], i == 7 ? RGB(1, 2, 3) : 0xFFFFFFu) << i;
    }
}

TEST(PictureTest, MaskIsMadeOpaqueOnDemandAndCanBeRemoved) {
    Picture pic(3, 2);
    EXPECT_EQ(pic.MaskValue(1, 1), 0);  // no mask reads as opaque

    pic.EnsureMask();
    ASSERT_TRUE(pic.HasMask());
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(pic.MaskPixels()[i], 0);
    }
    // In a 3-wide mask, index 4 is point (1, 1), since 1 * 3 + 1 = 4.
    pic.MaskPixels()[4] = 200;
    pic.EnsureMask();  // keeps an existing mask
    EXPECT_EQ(pic.MaskValue(1, 1), 200);

    pic.RemoveMask();
    EXPECT_FALSE(pic.HasMask());
    EXPECT_EQ(pic.MaskValue(1, 1), 0);

    pic.SetMaskValue(2, 0, 99);  // gives the picture a mask again
    ASSERT_TRUE(pic.HasMask());
    EXPECT_EQ(pic.MaskValue(2, 0), 99);
    EXPECT_EQ(pic.MaskValue(0, 0), 0);
}

TEST(PictureTest, GraphicsContextsDrawIntoTheirPlane) {
    Picture pic(2, 2);
    // Drawing through the colour plane leaves the picture without a mask; only MaskGraphics
    // creates one.
    pic.GetGraphics().SetPixel(0, 0, RGB(10, 20, 30));
    EXPECT_FALSE(pic.HasMask());

    Graphics mask = pic.MaskGraphics();
    ASSERT_TRUE(pic.HasMask());
    EXPECT_EQ(mask.TargetPlane(), Graphics::Plane::Mask);
    mask.SetPixel(1, 1, 0xFFFFFF);
    EXPECT_EQ(pic.MaskValue(1, 1), 255);
    EXPECT_EQ(pic.Pixel(1, 1), 0xFFFFFFu);
    EXPECT_EQ(pic.Pixel(0, 0), RGB(10, 20, 30));
}

TEST(PictureTest, GreyOfIsRoundedRec601Luma) {
    struct Case {
        uint32_t colour;
        int grey;
    };
    // The weights are 299, 587 and 114 per thousand, plus 500 for rounding. Pure red gives (299 *
    // 255 + 500) / 1000 = 76, and pure green gives (587 * 255 + 500) / 1000 = 150.
    const Case cases[] = {
        {RGB(0, 0, 0), 0},       {RGB(255, 255, 255), 255}, {RGB(255, 0, 0), 76},
        {RGB(0, 255, 0), 150},   {RGB(0, 0, 255), 29},      {RGB(128, 128, 128), 128},
        {RGB(10, 200, 90), 131},  // (2990 + 117400 + 10260 + 500) / 1000
        {0xFF000000u, 0},         // the unused top byte is not a colour
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GreyOf(c.colour), c.grey) << std::hex << c.colour;
    }
}

}  // namespace
}  // namespace platform
