/*
 * Checks how trucks draw themselves into the background cache and the frame. This covers the
 * information shield with its icon, figure and tick, the glow pictures, and the gauge cut from
 * core->clocks. It also covers repairing neighbours when a truck is erased, handing back the
 * display strip, and moving trucks. Most checks build the expected pixels independently from the
 * shared pictures and compare them with what the truck drew. Trucks are put in place with the
 * rig's Park, and frames are rendered with Frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TruckRig.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Numbers.h"
#include "services/PictureHelpers.h"

namespace {

class TruckDrawingTest : public TruckRig {
protected:
    // The clocks strip is 11 cells of 48 px across and 3 rows down, each cell filled with
    // GaugeColour(cell, row); a sampled pixel therefore tells which cell and row a truck drew.
    void SetUp() override {
        TruckRig::SetUp();
        core->clocks = platform::NewPicture(528, 144);
        platform::Graphics g = core->clocks->GetGraphics();
        for (int row = 0; row < 3; ++row) {
            for (int cell = 0; cell < 11; ++cell) {
                g.ForeColor = GaugeColour(cell, row);
                g.FillRect(cell * 48, row * 48, 48, 48);
            }
        }
    }

    uint32_t Cache(int x, int y) const { return core->BackgroundCache->Pixel(x, y); }
    // The white shield over a truck of the material.
    static uint32_t ShieldOver(int material) {
        // White blended over the truck's ready colour at weight 0x40: what a pixel of the shield
        // shows over a truck of that material.
        return Blend(0xFFFFFF, ReadyColour(material), 0x40);
    }
};
}  // namespace

TEST_F(TruckDrawingTest, TheShieldShowsTheMaterialTheShortfallOrSurplusAndTheTick) {
    struct Case {
        int32_t material, load;
        const char* figure;
        bool tick;
    };
    // The figure is load minus the minimum of 4 with its sign: load 1 gives "-3", 4 gives "+0" and
    // 6 gives "+2"; the tick appears from zero upward. Material -1 has no lot icon.
    const Case cases[] = {
        {GarbageTypeMetal, 1, "-3", false}, {GarbageTypePaper, 4, "+0", true}, {-1, 6, "+2", true}};
    TruckObject& truck = *trucks[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure);
        Park(truck, c.material, TruckStatusWaiting);
        truck.readyImage = TruckObject::greenTruckReady;
        truck.CurrentLoad = c.load;
        // The shield's corner: the parking place 524 plus 48, and the truck's top 60 plus 32.
        const int sx = 524 + 48, sy = 60 + 32;

        // The panel without its figure, then with it: the figure's ink must
        // be the font's drawing of the expected text, centred in its column.
        std::shared_ptr<bitMapTextEnginev2> large = SharedGameFunctions::mainTextLarge;
        // With the large font removed, the panel is drawn without its figure and kept as the
        // blank. The font is then restored and the panel drawn again. The expected picture is the
        // blank with the figure drawn at its centre in the 48 px column from sx+149; a 20 px wide
        // figure lands at sx+163.
        SharedGameFunctions::mainTextLarge.reset();
        truck.UpdateInfoPanel(nullptr);
        const platform::PicturePtr blank = SharedGameFunctions::Clone(core->BackgroundCache);
        platform::PicturePtr expected = SharedGameFunctions::Clone(blank);
        SharedGameFunctions::mainTextLarge = large;
        truck.UpdateInfoPanel(nullptr);
        platform::Graphics eg = expected->GetGraphics();
        const int w = large->StringWidth(eg, c.figure);
        large->DrawString(eg, c.figure, platform::toInt(sx + 149 + (48 - w) / 2.0), sy + 46,
                          NoWrap);
        int inked = 0;
        for (int y = sy; y < sy + 80; ++y) {
            for (int x = sx + 140; x < sx + 205; ++x) {
                ASSERT_EQ(Cache(x, y), expected->Pixel(x, y)) << x << "," << y;
                inked += expected->Pixel(x, y) != blank->Pixel(x, y) ? 1 : 0;
            }
        }
        // More than 20 changed pixels show the figure was really drawn, not just matched on blank
        // ground.
        EXPECT_GT(inked, 20);

        EXPECT_EQ(Cache(sx + 150, sy + 55) == kTickColour, c.tick);
        // A point inside the lot icon drawn at sx+64, sy+12. With no material the shield over the
        // green truck shows through instead.
        const uint32_t icon = Cache(sx + 64 + 25, sy + 12 + 15);
        if (c.material >= 0) {
            EXPECT_EQ(icon, IconColour(c.material));
        } else {
            EXPECT_TRUE(ColourNear(icon, ShieldOver(GarbageTypeGlass)));
        }
        // The panel's rounded corner lets the truck through.
        EXPECT_EQ(Cache(sx, sy), ReadyColour(GarbageTypeGlass));
        EXPECT_TRUE(ColourNear(Cache(sx + 30, sy + 3), ShieldOver(GarbageTypeGlass)));
    }
}

TEST_F(TruckDrawingTest, TheGlowsAreOpaqueAtTheRimAndClearInTheMiddleAndBuiltOnce) {
    // The shield and both glows are shared pictures built on the first call; a second truck's call
    // keeps the same pictures and leaves their mask unchanged.
    trucks[0]->constructInfoShield();
    const platform::PicturePtr shield = TruckObject::infoShield;
    const platform::PicturePtr orange = TruckObject::orangeHighlight;
    ASSERT_TRUE(shield && orange && TruckObject::redHighlight);
    EXPECT_EQ(shield->Width(), 205);
    EXPECT_EQ(shield->Height(), 80);
    EXPECT_EQ(orange->Pixel(100, 40), 0xFF8000u);
    EXPECT_EQ(TruckObject::redHighlight->Pixel(100, 40), 0xFF0000u);
    for (const platform::PicturePtr& glow : {orange, TruckObject::redHighlight}) {
        // Mask 0 at the rim and 255 in the middle and outside the corner. The values never fall
        // over the first 15 px inward, so the glow fades toward the centre.
        EXPECT_EQ(glow->MaskValue(0, 40), 0);
        EXPECT_EQ(glow->MaskValue(102, 40), 255);  // the ring of 256 is held at 255
        EXPECT_EQ(glow->MaskValue(0, 0), 255);     // outside the rounded corner
        for (int x = 1; x <= 14; ++x) {
            EXPECT_GE(glow->MaskValue(x, 40), glow->MaskValue(x - 1, 40)) << x;
        }
    }
    const uint8_t rim = orange->MaskValue(1, 40);
    trucks[1]->constructInfoShield();
    EXPECT_EQ(TruckObject::infoShield, shield);
    EXPECT_EQ(TruckObject::orangeHighlight, orange);
    EXPECT_EQ(orange->MaskValue(1, 40), rim);
}

TEST_F(TruckDrawingTest, AParkedTruckShowsItsGaugeAndInReminderFlashesOrangeOverIt) {
    TruckObject& truck = *trucks[0];
    Park(truck, GarbageTypeMetal, TruckStatusReminder);
    truck.UpdateImage(nullptr, true, false);
    // A visible time equal to the total selects the last of the 11 gauge cells, index 10. The row
    // follows the phase: 1 in reminder, 2 in warning.
    truck.TotalTruckVisibleTime = truck.TotalTruckTime;  // the eleventh cell
    const int glowX = 524 + 48 + 1, glowY = 60 + 32 + 40;
    const uint32_t under = Cache(glowX, glowY);

    // The gauge is drawn with the flash off too, and only flashOn adds the glow. The glow's colour
    // comes from the phase, orange in reminder and red in warning, blended by its mask at the same
    // point.
    truck.flashOn = false;
    Frame(0);
    EXPECT_EQ(frame->Pixel(524 + 56 + 10, 60 + 40 + 10), GaugeColour(10, 1));
    EXPECT_EQ(frame->Pixel(glowX, glowY), under);

    truck.flashOn = true;
    Frame(0);
    EXPECT_EQ(frame->Pixel(524 + 56 + 10, 60 + 40 + 10), GaugeColour(10, 1));
    EXPECT_TRUE(ColourNear(frame->Pixel(glowX, glowY),
                           Blend(0xFF8000, under, TruckObject::orangeHighlight->MaskValue(1, 40))));
    EXPECT_NE(frame->Pixel(glowX, glowY), under);

    truck.Status = TruckStatusWarning;
    Frame(0);
    EXPECT_EQ(frame->Pixel(524 + 56 + 10, 60 + 40 + 10), GaugeColour(10, 2));
    EXPECT_TRUE(ColourNear(frame->Pixel(glowX, glowY),
                           Blend(0xFF0000, under, TruckObject::redHighlight->MaskValue(1, 40))));
}

TEST_F(TruckDrawingTest, ErasingTheMiddleTruckRepairsOnlyItsStandingNeighbours) {
    Park(*trucks[0], GarbageTypeMetal, TruckStatusWaiting);
    Park(*trucks[1], GarbageTypePlastic, TruckStatusWaiting);
    Park(*trucks[2], GarbageTypeGlass, TruckStatusReminder);
    // UpdateBackground draws all three parked trucks into the cache before the middle one is
    // erased.
    core->UpdateBackground();
    EXPECT_EQ(Cache(560, 250), ReadyColour(GarbageTypePlastic));

    trucks[1]->Status = TruckStatusLeaving;
    // The last argument erases. Truck 1's area is redrawn from the plant background plus the parts
    // of its standing neighbours that reach into it: truck 0's bottom strip and shadow, and truck
    // 2's top rows with their shield.
    trucks[1]->UpdateImage(nullptr, true, true);
    EXPECT_EQ(Cache(560, 250), ReadyColour(GarbageTypeMetal));  // truck 0's bottom strip
    EXPECT_EQ(Cache(560, 209), ReadyColour(GarbageTypeMetal));
    EXPECT_EQ(Cache(560, 315), kShadowColour);                  // and its shadow below it
    EXPECT_EQ(Cache(560, 380), ReadyColour(GarbageTypeGlass));  // truck 2's top rows
    EXPECT_TRUE(ColourNear(Cache(740, 396), ShieldOver(GarbageTypeGlass)));  // with its shield
    EXPECT_EQ(Cache(535, 340), kPlantColour);
    EXPECT_EQ(Cache(535, 455), kPlantColour);

    // A hidden truck above and a moving truck below are left out.
    trucks[0]->isHidden = true;
    trucks[2]->Status = TruckStatusArriving;
    trucks[2]->Left = 600;  // on its way in
    trucks[1]->Status = TruckStatusWaiting;
    core->UpdateBackground();
    trucks[1]->Status = TruckStatusLeaving;
    trucks[1]->UpdateImage(nullptr, true, true);
    EXPECT_EQ(Cache(560, 250), kPlantColour);
    EXPECT_EQ(Cache(610, 380), kPlantColour);

    // A hidden truck draws and restores nothing.
    core->calls.clear();
    // A hidden truck makes no core calls at all, whether drawing or erasing.
    trucks[0]->UpdateImage(nullptr, true, false);
    trucks[0]->UpdateImage(nullptr, true, true);
    EXPECT_TRUE(core->calls.empty());
}

TEST_F(TruckDrawingTest, TheLowestTruckGivesTheDisplayBackOnlyOnCareerDaysLeftOf594) {
    struct Case {
        int32_t left;
        bool endless;
        bool restored;
    };
    // The lowest truck at left 542 on a career day restores the display strip 542..594 from y 486
    // and redraws the clock hand once. On a free-play day, or at left 594, nothing is restored.
    for (const Case& c :
         {Case{542, false, true}, Case{542, true, false}, Case{594, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.endless);
        TruckObject& truck = *trucks[2];
        Park(truck, GarbageTypeGlass, TruckStatusWaiting);
        truck.Left = c.left;
        Day().isFreePlay = c.endless;
        core->calls.clear();
        truck.UpdateImage(nullptr, true, false);
        EXPECT_EQ(core->Calls("DrawClockHand").size(), c.restored ? 1u : 0u);
        if (c.restored) {
            // The display's strip, before the clock hand draws itself again.
            EXPECT_THAT(core->Calls("RefreshBackgroundRect"),
                        testing::Contains("RefreshBackgroundRect(542, 486, 52, 250)"));
        }
        // Only the strip is restored: the row above it and x beyond 594 keep the truck's colour.
        EXPECT_EQ(Cache(c.left + 10, 500) == kPlantColour, c.restored);
        EXPECT_EQ(Cache(c.left + 10, 485), ReadyColour(GarbageTypeGlass));
        EXPECT_EQ(Cache(c.left + 60, 500), ReadyColour(GarbageTypeGlass));
    }
}

TEST_F(TruckDrawingTest, AMovingTruckIsDrawnIntoTheFrameWithItsShadowAndWheels) {
    TruckObject& truck = *trucks[0];
    truck.Reconfigure();
    truck.AcceptedType = GarbageTypeMetal;
    truck.movingImage = TruckObject::redTruckMoving;
    // A new visit places the lowest truck at 872, so on the first frame nothing of any truck
    // reaches the last column, x 799.
    TruckObject& lowest = *trucks[2];  // comes in from x 872, off the screen
    lowest.Reconfigure();
    lowest.movingImage = TruckObject::greenTruckMoving;
    Frame(16);  // the first frame: all of them beyond the right edge
    EXPECT_EQ(frame->Pixel(799, 100), kPlantColour);
    EXPECT_EQ(frame->Pixel(799, 420), kPlantColour);

    // The first frame plus 124 more make 125 frames of 16 ms, which is 2000 ms: half of the 330 px
    // way in.
    for (int i = 0; i < 124; ++i) {
        Frame(16);
    }
    ASSERT_NEAR(truck.Left, 524 + 165, 1);  // 2000 ms in: half way
    EXPECT_EQ(frame->Pixel(700, 100), MovingColour(GarbageTypeMetal));
    // The rig's wheel pictures are grey at their own frame index, so this pixel shows the current
    // wheel frame was drawn.
    EXPECT_EQ(
        frame->Pixel(truck.Left + 81 + 5, 60 + 198 + 5),
        platform::RGB(truck.currentWheelFrame, truck.currentWheelFrame, truck.currentWheelFrame));
    EXPECT_EQ(frame->Pixel(700, 60 + 255), kShadowColour);
    EXPECT_EQ(frame->Pixel(760, 420), MovingColour(GarbageTypeGlass));
    // Nothing of it in the cache.
    EXPECT_EQ(Cache(700, 100), kPlantColour);
}

TEST_F(TruckDrawingTest, TheShieldOverAnyPixelsIsTheShieldDrawnPartByPart) {
    TruckObject& truck = *trucks[0];
    // Under the shield: a pattern, as a moving neighbour leaves it.
    const platform::PicturePtr under = platform::NewPicture(800, 600);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            under->SetPixel(x, y, platform::RGB(x * 7, y * 5, (x ^ y) * 3));
        }
    }
    // The truck's own picture whole, and with a see-through hole under the
    // shield.
    const platform::PicturePtr holed = SharedGameFunctions::Clone(TruckObject::greenTruckReady);
    // One pixel under the shield gets mask 200, so the truck picture there does not fully cover
    // the ground.
    holed->SetMaskValue(48 + 100, 32 + 40, 200);
    for (const platform::PicturePtr& ready : {TruckObject::greenTruckReady, holed}) {
        for (const int32_t load : {1, 5}) {
            SCOPED_TRACE(load);
            Park(truck, GarbageTypePlastic, TruckStatusWaiting);
            truck.readyImage = ready;
            truck.CurrentLoad = load;
            const int sx = truck.Left + 48, sy = truck.Top + 32;

            const platform::PicturePtr drawn = SharedGameFunctions::Clone(under);
            platform::Graphics g = drawn->GetGraphics();
            truck.UpdateInfoPanel(&g);
            // Drawn twice, but compared with a single composition: a repeated call must leave the
            // pixels as one call does.
            truck.UpdateInfoPanel(&g);

            const platform::PicturePtr expected = SharedGameFunctions::Clone(under);
            platform::Graphics eg = expected->GetGraphics();
            // Expected order: the truck's own 205×80 part from (48, 32), then the shield, the lot
            // icon, the tick when the load reaches the minimum, and the signed figure centred in
            // its column.
            eg.DrawPicture(*ready, sx, sy, 205, 80, 48, 32, 205, 80);
            eg.DrawPicture(*TruckObject::infoShield, sx, sy);
            eg.DrawPicture(*TrashProcessor::lotPicture(GarbageTypePlastic, true), sx + 64, sy + 12);
            const int32_t d = load - TruckObject::minLoad;
            if (d >= 0) {
                eg.DrawPicture(*TruckObject::satisfiedTick, sx + 149, sy + 36);
            }
            const auto& large = SharedGameFunctions::mainTextLarge;
            const std::string figure = platform::Format(d, "+0");
            const int w = large->StringWidth(eg, figure);
            large->DrawString(eg, figure, platform::toInt(sx + 149 + (48 - w) / 2.0), sy + 46,
                              NoWrap);
            int differing = 0;
            for (int y = 0; y < 600; ++y) {
                for (int x = 0; x < 800; ++x) {
                    differing += drawn->Pixel(x, y) != expected->Pixel(x, y);
                }
            }
            EXPECT_EQ(differing, 0);
        }
    }
}
