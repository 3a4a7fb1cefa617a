// The value widgets: the check box and the slider, alone and in a host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogTestKit.h"
#include "dialogs/widgets/DialogCheckBox.h"
#include "dialogs/widgets/DialogSlider.h"

using namespace dialog_test;
using Strings = std::vector<std::string>;

namespace {

// Distinct solid colours for the ticked and unticked pictures, the knob and the track, so that one
// pixel read from a layer tells which picture was drawn there.
constexpr uint32_t kTicked = 0x6AB04C;
constexpr uint32_t kUnticked = 0xE63946;
constexpr uint32_t kKnob = 0xF4A261;
constexpr uint32_t kTrack = 0x3B434C;

class DialogValueWidgetsTest : public ::testing::Test, public SoundsFixture {
protected:
    // These pictures are static members of the widget classes, so each test sets them anew: 40 x
    // 40 tick pictures, a 16 x 30 knob and a 60 x 30 track.
    DialogValueWidgetsTest() {
        DialogCheckBox::valueTrueImage = Solid(40, 40, kTicked);
        DialogCheckBox::valueFalseImage = Solid(40, 40, kUnticked);
        DialogSlider::sliderKnob = Solid(16, 30, kKnob);
        DialogSlider::sliderTrack = Solid(60, 30, kTrack);
    }
};

}  // namespace

TEST_F(DialogValueWidgetsTest, ABoxFlipsOnTheReleaseOfItsPressWhereverItLies) {
    auto host = BuiltHost(0xFFFFFF);
    auto box = std::make_shared<DialogCheckBox>("b", "A", 96, 227, 600, 45, false, nullptr);
    AddBuilt(*host, {box});
    host->MouseDown(110, 240);
    EXPECT_EQ(TakeSounds(), Strings{"click.wav"});
    EXPECT_FALSE(box->Value()) << "a press alone changes nothing";
    // The release lands at y 500, far below the box's bottom (227 + 45 = 272), yet it still flips
    // the value because the press started on the box.
    host->MouseUp(110, 500);
    EXPECT_TRUE(box->Value());
    // Point 100, 230 lies inside the 40-pixel tick picture near the box's top-left corner, so the
    // cache shows which picture is current.
    EXPECT_EQ(host->BackgroundCache->Pixel(100, 230), kTicked);
    host->MouseDown(110, 240);
    host->MouseUp(110, 240);
    EXPECT_FALSE(box->Value());
    EXPECT_EQ(host->BackgroundCache->Pixel(100, 230), kUnticked);

    // Sent straight to a disabled box, a press is refused with its sound.
    box->Enabled = false;
    // Empties the sound log so that the next look holds only the refusal's sound.
    TakeSounds();
    EXPECT_FALSE(box->MouseDown(110, 240));
    EXPECT_EQ(TakeSounds(), Strings{"cantClick.wav"});
}

TEST_F(DialogValueWidgetsTest, SettingTheSameValueStillRedrawsTheBox) {
    auto host = BuiltHost(0xFFFFFF);
    auto box = std::make_shared<DialogCheckBox>("b", "", 96, 227, 600, 45, true, nullptr);
    AddBuilt(*host, {box});
    platform::Graphics cache = host->BackgroundCache->GetGraphics();
    // Paints the box's rectangle in a foreign colour in the cache, so only a real redraw can bring
    // back the tick and the ground.
    cache.ForeColor = 0x123456;
    cache.FillRect(96, 227, 600, 45);
    box->Value(true);
    EXPECT_EQ(host->BackgroundCache->Pixel(100, 230), kTicked);
    // Point 600, 260 is inside the box's 600 x 45 rectangle but outside the tick picture, so its
    // colour must come back from the static layer.
    EXPECT_EQ(host->BackgroundCache->Pixel(600, 260), host->backgroundImage->Pixel(600, 260))
        << "the rest from the static layer";
}

TEST_F(DialogValueWidgetsTest, TheCaptionSitsCentredInAFortyFivePixelRowWhateverTheHeight) {
    // Line height 25, ascent 20: baseline at Top + 10 + 20, the glyph's top
    // at Top + 10.
    for (const int32_t height : {45, 90, 20}) {
        SCOPED_TRACE(height);
        platform::PicturePtr layer = platform::NewPicture(800, 600);
        platform::Graphics g = layer->GetGraphics();
        DialogCheckBox box("b", "A", 96, 227, 600, height, false, BlockFont(10, 25, 20));
        box.DrawBackground(&g);
        // Column Left + 52 = 148 is the caption's first column and 147 stays blank; rows 237 to
        // 261 are the glyph's 25 rows from Top + 10, the same for every height.
        EXPECT_EQ(layer->Pixel(96 + 52, 237), 0u);
        EXPECT_EQ(layer->Pixel(96 + 52, 236), 0xFFFFFFu);
        EXPECT_EQ(layer->Pixel(96 + 52, 261), 0u);
        EXPECT_EQ(layer->Pixel(96 + 52, 262), 0xFFFFFFu);
        EXPECT_EQ(layer->Pixel(96 + 51, 240), 0xFFFFFFu);
        EXPECT_EQ(layer->Pixel(100, 230), kUnticked);
    }
}

TEST_F(DialogValueWidgetsTest, ASliderPressMapsThePointerToAValueWithinItsRange) {
    struct Case {
        int32_t offset;
        int32_t value;
    };
    // 192 pixels for 100 units from Left + 4; truncated toward zero.
    for (const Case& c : {Case{4, 0}, Case{100, 50}, Case{101, 50}, Case{196, 100}, Case{250, 100},
                          Case{0, 0}, Case{-10, 0}, Case{5, 0}, Case{6, 1}}) {
        SCOPED_TRACE(c.offset);
        // Each case builds a fresh slider at 77 (range 0 to 100, Left 456, 200 wide), so the value
        // comes from the press alone: offset 101 gives (101 - 4) * 100 / 192 = 50.5, truncated to
        // 50; offset 6 gives 200 / 192 = 1; offsets below 4 pin to 0 and above 196 to 100.
        DialogSlider slider("s", 100, 0, 77, 456, 275, 200, 30);
        // Called directly, the slider accepts a press at y 9999, far outside its 30-pixel height,
        // so only x counts.
        EXPECT_TRUE(slider.MouseDown(456 + c.offset, 9999));
        EXPECT_EQ(slider.Value, c.value);
    }
    EXPECT_TRUE(TakeSounds().empty()) << "a slider makes no sound";
}

TEST_F(DialogValueWidgetsTest, DraggingPastEitherEndPinsTheValueAndTheKnobFollows) {
    auto host = BuiltHost(0xFFFFFF);
    auto slider = std::make_shared<DialogSlider>("s", 100, 0, 150, 456, 275, 200, 30);
    AddBuilt(*host, {slider});
    host->UpdateBackground();
    EXPECT_EQ(slider->Value, 150) << "a value from outside the range is kept until moved";
    EXPECT_EQ(host->BackgroundCache->Pixel(460, 280), kTrack);

    // x 556 is Left + 100, which gives (100 - 4) * 100 / 192 = 50.
    host->MouseDown(556, 290);
    EXPECT_EQ(slider->Value, 50);
    // The drags go far outside the slider on both axes and the value still follows x, pinned at
    // 100 and then at 0.
    host->MouseDrag(900, 100);
    EXPECT_EQ(slider->Value, 100);
    host->MouseDrag(10, 590);
    EXPECT_EQ(slider->Value, 0);
    host->MouseDrag(556, 100);
    EXPECT_EQ(slider->Value, 50);
    host->MouseUp(556, 100);

    // At 50 the knob's centre stands at Left + 100: a 16-wide knob from 548.
    EXPECT_EQ(slider->KnobCentreX(), 556);
    platform::PicturePtr frame = platform::NewPicture(800, 600);
    platform::Graphics g = frame->GetGraphics();
    // The knob is drawn in the frame over the track; the columns just outside 548 to 563 show the
    // track.
    host->UpdateForeground(g);
    EXPECT_EQ(frame->Pixel(548, 280), kKnob);
    EXPECT_EQ(frame->Pixel(563, 280), kKnob);
    EXPECT_EQ(frame->Pixel(547, 280), kTrack);
    EXPECT_EQ(frame->Pixel(564, 280), kTrack);
}
