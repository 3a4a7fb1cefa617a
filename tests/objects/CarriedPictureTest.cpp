// The picture of the hand that hangs at the pointer.
#include <gtest/gtest.h>

#include "PlantInputRig.h"

namespace {

// Fixture whose Plate() reads the hand picture that UpdateMouseAttachment builds, and whose
// InkColumns finds where anything non-white was drawn on it.
class CarriedPictureTest : public PlantInputRig {
protected:
    void SetUp() override {
        PlantInputRig::SetUp();
        // The large text engine draws the carried count; SetUp stops at once if the font fails to
        // load, since every count check below would then find no ink.
        SharedGameFunctions::mainTextLarge =
            std::make_shared<bitMapTextEnginev2>(GeneratedFont("mainText22pt.pwff"));
        ASSERT_EQ(SharedGameFunctions::mainTextLarge->ErrorMessage, "");
    }
    // Dereferences MouseAttachment, so call it only after checking that the hand picture exists.
    const platform::Picture& Plate() const { return *core->MouseAttachment; }
    // The columns right of the item where the count left ink on the plate.
    std::pair<int32_t, int32_t> InkColumns(int32_t from) const {
        // Both stay -1 when no column from `from` onward holds a non-white pixel.
        int32_t first = -1, last = -1;
        for (int32_t x = from; x < Plate().Width(); ++x) {
            for (int32_t y = 0; y < Plate().Height(); ++y) {
                if (Plate().Pixel(x, y) != platform::RGB(255, 255, 255)) {
                    // first is set once, at the leftmost inked column, while last keeps moving
                    // right, so a gap between digits doesn't split the range.
                    first = first < 0 ? x : first;
                    last = x;
                }
            }
        }
        return {first, last};
    }
};

TEST_F(CarriedPictureTest, LooseGarbageHangsOnAPlateWithItsCount) {
    core->MouseAttachmentxOffSet = 77;
    core->UpdateMouseAttachment();
    EXPECT_EQ(core->MouseAttachment, nullptr);
    EXPECT_EQ(core->MouseAttachmentxOffSet, 77) << "an empty hand keeps the offset";

    auto item = Garbage(GarbageTypeGlass, 41, 30);
    item->Image = FlatPicture(41, 30, 0x3DA65A);
    Hold({item});
    core->UpdateMouseAttachment();
    ASSERT_NE(core->MouseAttachment, nullptr);
    // Width 81 is the item's 41 plus 40 for the margin and the count's room; height 46 is 30 plus
    // 8 above and 8 below.
    EXPECT_EQ(Plate().Width(), 81);
    EXPECT_EQ(Plate().Height(), 46);
    // The offset is half the plate width, 81 / 2 = 40 in integer division, and the item is moved
    // to the 8, 8 margin.
    EXPECT_EQ(core->MouseAttachmentxOffSet, 40);
    EXPECT_EQ(core->MouseAttachmentYOffSet, 0);
    EXPECT_EQ(item->Left, 8);
    EXPECT_EQ(item->Top, 8);
    EXPECT_EQ(Plate().Pixel(8, 8), 0x3DA65Au);
    EXPECT_EQ(Plate().Pixel(48, 37), 0x3DA65Au);
    EXPECT_EQ(Plate().Pixel(7, 7), platform::RGB(255, 255, 255)) << "a new plate is white";
    // The plate: three quarters opaque, its corners clear.
    EXPECT_EQ(Plate().MaskValue(40, 2), 64);
    EXPECT_EQ(Plate().MaskValue(0, 0), 255);
    EXPECT_EQ(Plate().MaskValue(80, 45), 255);

    // Starts at column 50, just right of the item's last column 48, so only the count's ink is
    // found.
    const auto [oneFrom, oneTo] = InkColumns(50);
    ASSERT_GE(oneFrom, 0) << "the count is drawn";
    EXPECT_NEAR((oneFrom + oneTo) / 2.0, 64.0, 2.0) << "centred on column 64";
}

TEST_F(CarriedPictureTest, AnotherItemOfTheSameSizeReusesThePlateAndTenIsCounted) {
    Hold(Carried(GarbageTypeMetal, 1));
    core->UpdateMouseAttachment();
    const platform::PicturePtr plate = core->MouseAttachment;
    const auto [oneFrom, oneTo] = InkColumns(50);
    // Marks that only a refill would wipe, and a mask mark only a new plate would.
    plate->SetPixel(2, 2, 0x123456);
    plate->SetMaskValue(40, 2, 10);

    // The item is as wide as before, so the same plate object comes back: its pixels are refilled
    // white, wiping the 0x123456 mark, while the mask value 10 survives.
    Hold(Carried(GarbageTypeMetal, 10));
    core->UpdateMouseAttachment();
    EXPECT_EQ(core->MouseAttachment, plate);
    EXPECT_EQ(Plate().Width(), 80);
    EXPECT_EQ(Plate().Pixel(2, 2), platform::RGB(255, 255, 255));
    EXPECT_EQ(Plate().MaskValue(40, 2), 10) << "the mask is kept";
    const auto [tenFrom, tenTo] = InkColumns(50);
    EXPECT_GT(tenTo - tenFrom, oneTo - oneFrom) << "\"10\" is wider than \"1\"";
    EXPECT_NEAR((tenFrom + tenTo) / 2.0, 64.0, 2.0);

    Hold(Carried(GarbageTypeMetal, 1));
    // Widening the item to 50 gives a 90-wide plate, which is a new object whose mask is back to
    // 64.
    Hand()[0]->Width = 50;
    core->UpdateMouseAttachment();
    EXPECT_NE(core->MouseAttachment, plate);
    EXPECT_EQ(Plate().Width(), 90);
    EXPECT_EQ(Plate().MaskValue(40, 2), 64);
}

TEST_F(CarriedPictureTest, ALotHangsOnASmallerPlateWithoutCount) {
    auto lot = Lot(GarbageTypePlastic, true, 4, 61, 40);
    lot->Image = FlatPicture(61, 40, 0x3D7DD9);
    Hold({lot});
    core->UpdateMouseAttachment();
    // A lot gets only the 8-pixel margins, 61 + 16 = 77 by 40 + 16 = 56, and its offset is 77 / 2
    // = 38.
    EXPECT_EQ(Plate().Width(), 77);
    EXPECT_EQ(Plate().Height(), 56);
    EXPECT_EQ(core->MouseAttachmentxOffSet, 38);
    EXPECT_EQ(Plate().Pixel(8, 8), 0x3D7DD9u);
    EXPECT_EQ(Plate().Pixel(68, 47), 0x3D7DD9u);
    // Column 69 is just past the lot's last column 68.
    EXPECT_EQ(InkColumns(69).first, -1) << "no count";
    // The first ink from column 0 is the lot itself at column 8, so the margin stays white.
    EXPECT_EQ(InkColumns(0).first, 8);
}

TEST_F(CarriedPictureTest, ThePlateHangsFromThePointerCentredAcrossIt) {
    Hold(Carried(GarbageTypePaper, 3));
    core->UpdateMouseAttachment();
    PointerAt(400, 300);
    Frame(16);
    // The plate's left edge is the pointer x minus the offset, so the plate hangs centred across
    // the pointer.
    const int32_t left = 400 - core->MouseAttachmentxOffSet;
    // Above the pointer row and left of the plate the plant shows unchanged; inside, the white
    // plate is blended over the plant at mask 64.
    EXPECT_EQ(frame->Pixel(left + 4, 299), kPlantColour);
    EXPECT_EQ(frame->Pixel(left - 1, 305), kPlantColour);
    EXPECT_TRUE(ColourNear(frame->Pixel(left + 4, 302), Blend(0xFFFFFF, kPlantColour, 64)));
    EXPECT_TRUE(ColourNear(frame->Pixel(left + 76, 302), Blend(0xFFFFFF, kPlantColour, 64)));

    // An empty hand drops the plate, so the same spot shows bare plant.
    Hold({});
    core->UpdateMouseAttachment();
    Frame(16);
    EXPECT_EQ(frame->Pixel(left + 4, 302), kPlantColour);
}

}  // namespace
