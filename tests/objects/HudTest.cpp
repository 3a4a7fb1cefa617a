/*
 * Checks the head-up display against HudRig's flat fixture pictures and fonts. The static layer
 * (backgroundImage) should carry the frame, the day label and the eco label. The cache
 * (BackgroundCache) holds the eco meter, the clock hand and the endless time, and these are
 * refreshed only once enough ticks pass. Other tests draw the gauge from its sheet and check that
 * a frame draws shown objects, the carried items and the tutorial's skip button. Each missing
 * picture should leave its part undrawn and log a single debug line.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "HudRig.h"
#include "RecordingTutorial.h"
#include "dialogs/widgets/DialogButton.h"
#include "objects/staticPicture.h"
#include "platform/base/Clock.h"
#include "platform/system/DebugLog.h"
#include "tutorial/TutorialObject.h"

namespace {
// The day label's place and the endless game's time in its stead.
constexpr int32_t kDayLabelX = 236;
// Labels are placed by their top; the text baseline sits one ascent lower.
constexpr int32_t kLabelTop = 520;
constexpr int32_t kElapsedX = 215;
// The clock face's centre.
constexpr int32_t kClockCentreX = 534;
constexpr int32_t kClockCentreY = 548;

// Whether the pixel of the cache at distance r from the clock's centre, in
// the direction of angle degrees (clockwise from straight up), is the hand.
bool HandAt(const platform::Picture& cache, double angle, double r) {
    // Angles are clockwise from straight up. Screen y grows downward, so y subtracts the cosine:
    // 90 degrees at r 10 gives (544, 548). A red value below 64 counts as the dark hand on the
    // white face.
    const double radians = angle * M_PI / 180.0;
    const int x = int(std::lround(kClockCentreX + r * std::sin(radians)));
    const int y = int(std::lround(kClockCentreY - r * std::cos(radians)));
    return platform::RedOf(cache.Pixel(x, y)) < 64;
}
}  // namespace

class HudTest : public HudRig {
protected:
    // The static layer's text ascent, which the labels stand on.
    int32_t GraphicsAscent() {
        // The ascent is read from a Graphics on the static layer, the layer the labels are drawn
        // into.
        platform::Graphics g = core->backgroundImage->GetGraphics();
        return platform::toInt(g.TextAscent());
    }
    ::testing::AssertionResult DayLabel(const std::string& text) {
        // Compares a 120 x 20 box at (236, 520) with mainTextSmall drawing the text on the HUD
        // colour.
        return ShowsText(*core->backgroundImage, SharedGameFunctions::mainTextSmall, text,
                         kDayLabelX, kLabelTop + GraphicsAscent(), kHudColour, kDayLabelX,
                         kLabelTop, 120, 20);
    }
};

TEST_F(HudTest, TheStaticLayerCarriesTheFrameTheDayLabelAndTheEcoLabel) {
    Play(CareerDay(2, 3));
    EXPECT_TRUE(DayLabel("Level: 2-3"));
    // Together with (593, 599), these are the corners of a 406 x 118 frame placed at (188, 482).
    EXPECT_EQ(core->backgroundImage->Pixel(188, 482), kHudColour);
    EXPECT_EQ(core->backgroundImage->Pixel(593, 599), kHudColour);
    EXPECT_TRUE(ShowsText(*core->backgroundImage, SharedGameFunctions::mainTextSmall, "ECO-Points",
                          374, 579 + GraphicsAscent(), kHudColour, 374, 579, 90, 20));

    // The tutorial day belongs to the first location and is day 0.
    auto tutorial = std::make_shared<SubLevelObject>();
    // A day with no day number inside its location is labelled day 0.
    tutorial->Level = core->AvailableLevels[0];
    tutorial->Time = 30000;
    Play(tutorial);
    EXPECT_TRUE(DayLabel("Level: 1-0"));

    Play(EndlessDay());
    platform::PicturePtr plain = FlatPicture(800, 600, kHudColour);
    // The endless day leaves the label's box plain frame colour.
    EXPECT_TRUE(SameRect(*core->backgroundImage, *plain, kDayLabelX, kLabelTop, 120, 20,
                         "the day label's place"));
}

// Cells are 24 wide and start at x 370, 395, 420, 445 and 471. Pixel 470 showing the frame
// confirms that the fifth cell starts one pixel later than the spacing of 25 would put it.
TEST_F(HudTest, TheMeterFillsOneCellPerEcoPointWithTheFifthCellAt471) {
    Play(CareerDay(1, 1), 3);
    const platform::Picture& cache = *core->BackgroundCache;
    for (int x : {370, 395, 420}) {
        EXPECT_EQ(cache.Pixel(x + 12, 556), kFullCellColour) << x;
    }
    for (int x : {445, 471}) {
        EXPECT_EQ(cache.Pixel(x, 556), kEmptyCellColour) << x;
    }
    EXPECT_EQ(cache.Pixel(470, 556), kHudColour);

    core->CurrentGame->ecoPoints = 0;
    // Redrawing the meter into the cache after dropping to zero points empties the first cell.
    core->drawEcoMeter();
    EXPECT_EQ(cache.Pixel(382, 556), kEmptyCellColour);
}

TEST_F(HudTest, TheClockHandTurnsFrom240To448Point8DegreesOverTheDay) {
    struct Case {
        double time;
        double angle;
    };
    // The cases fit a linear turn of 208.8 degrees over 240000: half of it, 104.4, at 120000 gives
    // 344.4, and nothing further at 300000.
    for (const Case& c :
         {Case{0, 240}, Case{120000, 344.4}, Case{240000, 448.8}, Case{300000, 448.8}}) {
        SCOPED_TRACE(c.time);
        Play(CareerDay(1, 1));
        core->CurrentGame->Time = c.time;
        core->DrawClockHand();
        const platform::Picture& cache = *core->BackgroundCache;
        EXPECT_TRUE(HandAt(cache, c.angle, 10));
        EXPECT_TRUE(HandAt(cache, c.angle, 20));
        // Directions at right angles and straight opposite must stay light, so only one ray from
        // the centre is dark.
        EXPECT_FALSE(HandAt(cache, c.angle + 90, 15));
        EXPECT_FALSE(HandAt(cache, c.angle - 90, 15));
        EXPECT_FALSE(HandAt(cache, c.angle + 180, 15));
    }
}

TEST_F(HudTest, TheGaugeShowsTheElapsedTenthFromTheRowOfItsStyle) {
    core->clocks = GaugeSheet();
    struct Case {
        int32_t elapsed;
        int32_t style;
        int cell;  // -1: nothing drawn
    };
    // The cell is the elapsed tenth of 100, clamped at 10: 55 gives 5, 99 gives 9 and 150 gives
    // 10. Styles 3 and -1 draw nothing.
    const Case cases[] = {{0, 0, 0},  {55, 0, 5}, {100, 0, 10}, {150, 0, 10},
                          {55, 1, 5}, {99, 2, 9}, {55, 3, -1},  {55, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.elapsed << " in style " << c.style);
        // The near-black 0x000001 marks pixels the gauge did not touch.
        platform::PicturePtr target = FlatPicture(100, 100, 0x000001);
        platform::Graphics g = target->GetGraphics();
        core->DrawTimeGauge(g, 10, 20, 48, 48, c.elapsed, 100, c.style);
        const uint32_t expected = c.cell < 0 ? 0x000001 : GaugeColour(c.cell, c.style);
        // A 48 x 48 cell at (10, 20) covers up to (57, 67), so (58, 68) must stay untouched.
        EXPECT_EQ(target->Pixel(10, 20), expected);
        EXPECT_EQ(target->Pixel(57, 67), expected);
        EXPECT_EQ(target->Pixel(58, 68), 0x000001u);
    }
}

TEST_F(HudTest, TheEndlessTimeCountsRoundedMinutesEvery600Ticks) {
    Play(EndlessDay());
    const auto& font = SharedGameFunctions::mainTextSmall;
    struct Case {
        double seconds;
        const char* text;
    };
    // Minutes are rounded, not truncated (29 s gives 0, 31 s gives 1), and exactly one takes the
    // singular.
    const Case cases[] = {{29, "Time: 0 minutes"},
                          {31, "Time: 1 minute"},
                          {89, "Time: 1 minute"},
                          {91, "Time: 2 minutes"}};
    for (const Case& c : cases) {
        core->CurrentGame->endlessTime = c.seconds * 1000;
        Redraw(10'100);  // past 600 ticks since the last refresh
        EXPECT_TRUE(ShowsText(*core->BackgroundCache, font, c.text, kElapsedX,
                              kLabelTop + font->TextAscent(), kHudColour, kElapsedX, kLabelTop, 150,
                              font->TextHeight()));
    }

    // Within 600 ticks the text stays; the frame shows the cache's change
    // one frame after the refresh.
    core->CurrentGame->endlessTime = 200'000;
    // 200 s rounds to 3 minutes, but 9000 ms after the last refresh the cache still reads 2.
    Redraw(9'000);
    EXPECT_TRUE(ShowsText(*core->BackgroundCache, font, "Time: 2 minutes", kElapsedX,
                          kLabelTop + font->TextAscent(), kHudColour, kElapsedX, kLabelTop, 150,
                          font->TextHeight()));
    // The further 1200 ms passes the refresh point, yet the frame drawn in the same Redraw still
    // shows the old text.
    Redraw(1'200);
    EXPECT_TRUE(ShowsText(*frame, font, "Time: 2 minutes", kElapsedX,
                          kLabelTop + font->TextAscent(), kHudColour, kElapsedX, kLabelTop, 150,
                          font->TextHeight()));
    Redraw(16);
    EXPECT_TRUE(ShowsText(*frame, font, "Time: 3 minutes", kElapsedX,
                          kLabelTop + font->TextAscent(), kHudColour, kElapsedX, kLabelTop, 150,
                          font->TextHeight()));
}

// The hand keeps 344.4 after 9000 ms and moves to 448.8 once 1100 more pass. On an endless day,
// DrawClockHand is never called.
TEST_F(HudTest, TheClockHandIsRefreshedEvery600TicksOnCareerDaysOnly) {
    Play(CareerDay(1, 1));
    core->CurrentGame->Time = 120000;
    Redraw(10'100);
    EXPECT_TRUE(HandAt(*core->BackgroundCache, 344.4, 15));
    core->CurrentGame->Time = 240000;
    Redraw(9'000);
    EXPECT_TRUE(HandAt(*core->BackgroundCache, 344.4, 15));
    Redraw(1'100);
    EXPECT_TRUE(HandAt(*core->BackgroundCache, 448.8, 15));

    Play(EndlessDay());
    core->calls.clear();
    Frame(10'100);
    EXPECT_TRUE(core->Calls("DrawClockHand").empty());
}

TEST_F(HudTest, TheFrameDrawsShownObjectsTheCarriedItemsAndTheSkipButtonOnlyInTheTutorial) {
    Play(CareerDay(1, 1));
    const auto picture = [this](int32_t left, uint32_t colour, bool hidden) {
        auto object = Add(std::make_shared<staticPicture>());
        object->backgroundImage = FlatPicture(20, 20, colour);
        object->Left = left;
        object->Top = 100;
        object->isHidden = hidden;
    };
    // The hidden picture is added later at the same spot, so it would cover the shown one if it
    // were drawn.
    picture(100, 0x112233, false);
    picture(100, 0x445566, true);
    core->MouseAttachment = FlatPicture(40, 10, 0x778899);
    core->MouseAttachmentxOffSet = 20;
    Frame(16);
    EXPECT_EQ(frame->Pixel(110, 110), 0x112233u);
    // The carried items hang from the pointer, centred across it.
    EXPECT_EQ(frame->Pixel(280, 200), 0x778899u);
    EXPECT_EQ(frame->Pixel(319, 209), 0x778899u);
    EXPECT_NE(frame->Pixel(279, 200), 0x778899u);

    // The skip button's face lies over the plant only while a tutorial runs.
    const DialogButton& skip = *core->skipButton;
    const int32_t row = skip.Top + skip.Height / 2;
    std::vector<uint32_t> without;
    for (int x = skip.Left; x < skip.Left + skip.Width; ++x) {
        without.push_back(frame->Pixel(x, row));
    }
    Frame(16);
    // changed is never reset, so it must be zero before the tutorial starts for the later count to
    // belong to the tutorial frame alone.
    int changed = 0;
    for (int x = skip.Left; x < skip.Left + skip.Width; ++x) {
        changed += frame->Pixel(x, row) != without[size_t(x - skip.Left)] ? 1 : 0;
    }
    EXPECT_EQ(changed, 0);
    core->Tutorial = std::make_shared<RecordingTutorial>();
    Frame(16);
    for (int x = skip.Left; x < skip.Left + skip.Width; ++x) {
        changed += frame->Pixel(x, row) != without[size_t(x - skip.Left)] ? 1 : 0;
    }
    EXPECT_GT(changed, 100);
}

// Play, a frame past the refresh point and decrementEcoPoints each reach the missing pictures, yet
// each name must appear in only one debug line.
TEST_F(HudTest, AMissingPictureLeavesItsPartOutWithOneDebugLine) {
    std::filesystem::remove(resources / "shared" / "satisfactionMeterEmpty.png");
    std::filesystem::remove(resources / "shared" / "clockHand.png");
    platform::DebugLog::ClearRecorded();
    Play(CareerDay(1, 1), 3);
    Frame(10'100);
    core->decrementEcoPoints(600, 300);

    for (const char* name : {"satisfactionMeterEmpty.png", "clockHand.png"}) {
        int lines = 0;
        for (const std::string& line : platform::DebugLog::Recorded()) {
            lines += line.find(name) != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(lines, 1) << name;
    }
    const platform::Picture& cache = *core->BackgroundCache;
    EXPECT_EQ(cache.Pixel(382, 556), kFullCellColour);
    // The fifth cell's centre shows the frame colour because no empty-cell picture exists to draw
    // there.
    EXPECT_EQ(cache.Pixel(457, 556), kHudColour);
    EXPECT_FALSE(HandAt(cache, 240, 15));
}
