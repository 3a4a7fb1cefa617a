#include <gtest/gtest.h>

#include "PlantRig.h"
#include "objects/TrashProcessor.h"
#include "objects/toolTipObject.h"

namespace {
// The gauge sheet: eleven 48 x 48 cells a row, three rows, each cell its
// own colour.
uint32_t GaugeCellColour(int cell, int row) {
    return platform::RGB(20 * cell, 60 + 80 * row, 7);
}

platform::PicturePtr GaugeSheet() {
    platform::PicturePtr sheet = platform::NewPicture(528, 144);
    platform::Graphics g = sheet->GetGraphics();
    for (int row = 0; row < 3; ++row) {
        for (int cell = 0; cell < 11; ++cell) {
            g.ForeColor = GaugeCellColour(cell, row);
            g.FillRect(cell * 48, row * 48, 48, 48);
        }
    }
    return sheet;
}
}  // namespace

TEST_F(PlantRig, AFrameShowsTheBusyWasherWithItsGaugeAndAHintOverThePlant) {
    constexpr uint32_t kBusy = 0xAA3322;
    TrashProcessor::washerBusyImage = FlatPicture(90, 180, kBusy);
    TrashProcessor::cleanMetal = FlatPicture(60, 40, 0x0000CC);
    core->clocks = GaugeSheet();
    PlayDay(1.0);
    auto washer = Washer();
    ASSERT_TRUE(washer->Action({Garbage(GarbageTypeMetal), Garbage(GarbageTypeMetal)}));

    Frame(4800);  // 60 %: the seventh cell, of the middle row
    host.pointerX = 600;
    host.pointerY = 300;
    core->DisplayToolTip("Food items go to the Waste.", 0, 0);
    Frame(16);

    EXPECT_EQ(frame->Pixel(212, 77), kBusy);
    EXPECT_EQ(frame->Pixel(230, 89), GaugeCellColour(6, 1));
    EXPECT_EQ(frame->Pixel(277, 136), GaugeCellColour(6, 1));
    EXPECT_EQ(frame->Pixel(278, 136), kBusy);
    EXPECT_EQ(frame->Pixel(100, 100), kPlantColour);

    // The bubble: a white field that lets a quarter of the plant through,
    // a black rim, half a shadow below.
    const toolTipObject& bubble =
        dynamic_cast<const toolTipObject&>(*core->UpdateAbleObjects.back());
    const int32_t midY = bubble.Top + bubble.Height / 2;
    EXPECT_TRUE(
        ColourNear(frame->Pixel(bubble.Left + 3, midY), Blend(0xFFFFFF, kPlantColour, 0x40)));
    EXPECT_TRUE(ColourNear(frame->Pixel(bubble.Left, midY), Blend(0x000000, kPlantColour, 0x40)));
    EXPECT_TRUE(ColourNear(frame->Pixel(bubble.CenterX(), bubble.Top + bubble.Height + 4),
                           Blend(0x000000, kPlantColour, 0x80)));
    EXPECT_EQ(frame->Pixel(bubble.CenterX(), bubble.Top + bubble.Height + 8), kPlantColour);
    // Some of the text is dark ink on the field.
    int dark = 0;
    for (int x = bubble.Left + 4; x < bubble.Left + bubble.Width - 4; ++x) {
        for (int y = bubble.Top + 4; y < bubble.Top + bubble.Height - 4; ++y) {
            dark += platform::RedOf(frame->Pixel(x, y)) < 120 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 20);
}
