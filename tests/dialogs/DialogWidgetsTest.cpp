// The widgets: the base's geometry and flags, the push button's faces and
// clicks, the picture button, the picture and the text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DialogTestKit.h"
#include "diagnostics/CustomRuntimeException.h"
#include "dialogs/widgets/DialogButton.h"
#include "dialogs/widgets/DialogPicture.h"
#include "dialogs/widgets/DialogPictureButton.h"
#include "dialogs/widgets/DialogText.h"
#include "services/SharedGameFunctions.h"
#include "text/bitMapTextEnginev2.h"

using namespace dialog_test;
using Strings = std::vector<std::string>;

namespace {

// Fresh pictures read as this colour wherever nothing was drawn, so it marks pixels left
// untouched.
constexpr uint32_t kWhite = 0xFFFFFF;

// A widget that writes down which events reach it.
class EventProbe : public DialogObject {
public:
    // Hook names in the order the base called them; tests clear it between phases.
    Strings events;

protected:
    // Each hook logs one word: "background" for drawing into the cache, "foreground" for the
    // frame, "static" for the static layer built by createBackground.
    void HandleTimerUpdate(double) override { events.push_back("timer"); }
    void handleDrawbackground(platform::Graphics*) override { events.push_back("background"); }
    void handleDrawforeground(platform::Graphics*) override { events.push_back("foreground"); }
    void handleCreateBackground(platform::Graphics*) override { events.push_back("static"); }
};

// Whether the rectangle of the cache equals the static layer's.
bool CacheMatchesStaticLayer(const DialogHandler& host, int x, int y, int w, int h) {
    // Compares every pixel and stops at the first difference; a rectangle with a zero width or
    // height matches.
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            if (host.BackgroundCache->Pixel(i, j) != host.backgroundImage->Pixel(i, j)) {
                return false;
            }
        }
    }
    return true;
}

// SoundsFixture gives each test a fresh program and a sound log that TakeSounds reads and empties.
class DialogWidgetsTest : public ::testing::Test, public SoundsFixture {};

}  // namespace

TEST_F(DialogWidgetsTest, TheHitAreaIncludesBothEdges) {
    EventProbe w;
    w.Left = 10;
    w.Top = 20;
    w.Width = 100;
    w.Height = 31;
    struct Point {
        int x, y;
        bool hit;
    };
    for (const Point& p :
         {Point{10, 20, true}, Point{110, 51, true}, Point{110, 20, true}, Point{9, 20, false},
          Point{111, 20, false}, Point{10, 52, false}, Point{10, 19, false}}) {
        // Right edge 10 + 100 = 110 and bottom edge 20 + 31 = 51 both count as inside, so the area
        // spans Width + 1 by Height + 1 pixels; 111 and 52 are the first misses.
        EXPECT_EQ(w.isWithin(p.x, p.y), p.hit) << p.x << ", " << p.y;
    }
}

TEST_F(DialogWidgetsTest, CentringTruncatesHalfPixels) {
    EventProbe w;
    w.Top = 10;
    w.Width = 200;
    w.Height = 31;
    w.CenterX(400);
    EXPECT_EQ(w.Left, 300);
    EXPECT_EQ(w.CenterX(), 400);
    EXPECT_EQ(w.CenterY(), 25);  // 10 + 15.5
    w.Width = 201;
    w.CenterX(400);
    EXPECT_EQ(w.Left, 299);  // 299.5
    // Centring does not round-trip on odd widths: 299 + 100.5 = 399.5 truncates to 399, one pixel
    // short of the 400 asked for.
    EXPECT_EQ(w.CenterX(), 399);
    // This setter moves only Top: 100 - 15.5 = 84.5 truncates to 84, and Left stays where CenterX
    // put it.
    w.centerY(100);
    EXPECT_EQ(w.Top, 84);  // 84.5
    EXPECT_EQ(w.Left, 299);
    // With a negative Left the half is cut toward zero, not floored, so -301 + 100.5 gives -200
    // rather than -201.
    w.Left = -301;
    EXPECT_EQ(w.CenterX(), -200);  // -200.5 toward zero
}

TEST_F(DialogWidgetsTest, FlagsAndEventsOfTheBase) {
    EventProbe w;
    // A bare DialogObject starts disabled, hidden, unfocused and not under the pointer.
    EXPECT_FALSE(w.Enabled || w.Visible || w.HasFocus() || w.mouseOver);
    // The base accepts neither a key nor a press, and the probe overrides neither.
    EXPECT_FALSE(w.KeyDown("a"));
    EXPECT_FALSE(w.MouseDown(0, 0));
    // mouseIn, mouseOut, GotFocus and LostFocus set and clear their flags even on a disabled,
    // hidden widget.
    w.mouseIn();
    EXPECT_TRUE(w.mouseOver);
    w.mouseOut();
    EXPECT_FALSE(w.mouseOver);
    w.GotFocus();
    EXPECT_TRUE(w.HasFocus());
    w.LostFocus();
    EXPECT_FALSE(w.HasFocus());

    // Invisible: no drawing into the cache or the frame, but the timer and
    // the static layer still reach it.
    platform::PicturePtr pic = platform::NewPicture(10, 10);
    platform::Graphics g = pic->GetGraphics();
    w.TimerUpdate(5);
    w.DrawBackground(&g);
    w.Drawforeground(&g);
    w.createBackground(&g);
    EXPECT_EQ(w.events, (Strings{"timer", "static"}));
    w.events.clear();
    w.Visible = true;
    w.DrawBackground(&g);
    w.Drawforeground(&g);
    EXPECT_EQ(w.events, (Strings{"background", "foreground"}));

    // Without a host there is no cache to repaint.
    w.events.clear();
    w.updateBackground();
    EXPECT_TRUE(w.events.empty());
}

TEST_F(DialogWidgetsTest, AHiddenWidgetLeavesItsRectangleAsTheStaticLayer) {
    auto host = BuiltHost(0x2A9D8F);
    auto pic = std::make_shared<DialogPicture>(Solid(100, 50, 0xE63946), 200, 100, 100, 50);
    AddBuilt(*host, {pic});
    // The cache then holds the red picture, while the static layer differs from it somewhere over
    // the picture's rectangle.
    pic->updateBackground();
    EXPECT_EQ(host->BackgroundCache->Pixel(250, 120), 0xE63946u);
    EXPECT_FALSE(CacheMatchesStaticLayer(*host, 200, 100, 100, 50));
    pic->Visible = false;
    // Once hidden, updateBackground still repaints the rectangle, now from the static layer alone,
    // which wipes the picture.
    pic->updateBackground();
    EXPECT_TRUE(CacheMatchesStaticLayer(*host, 200, 100, 100, 50));
}

TEST_F(DialogWidgetsTest, PushButtonSize) {
    DialogButton::Font = BlockFont(37);
    struct Case {
        const char* what;
        int width, height;
        int wantWidth, wantCaptionX;
    };
    for (const Case& c :
         {Case{"made 150 x 30", 150, 30, 150, 56},  // (150 - 37) / 2 = 56.5
          Case{"any height", 150, 90, 150, 56}, Case{"fitted to its caption", -1, 30, 97, 30}}) {
        SCOPED_TRACE(c.what);
        // After the rectangle come ButtonID 7, Default true and Cancel false; the height asked for
        // is ignored and becomes 31.
        DialogButton b("b", "A", 10, 20, c.width, c.height, 7, true, false);
        EXPECT_EQ(b.Height, 31);
        // A width of -1 fits the button to its caption: 37 + 30 on each side = 97, with the
        // caption at 30.
        EXPECT_EQ(b.Width, c.wantWidth);
        EXPECT_EQ(b.CaptionCacheX, c.wantCaptionX);
        EXPECT_EQ(b.CaptionCacheY, 5);  // (31 - 20) / 2 = 5.5
        EXPECT_TRUE(b.Enabled && b.Visible && b.Default && !b.Cancel);
        EXPECT_EQ(b.ButtonID, 7);
    }
    // A new caption keeps the width and is centred in it.
    DialogButton b("b", "A", 10, 20, -1, 30, 7, false, false);
    DialogButton::Font = BlockFont(17);
    // The width stays at 97 from the 37-wide caption, and (97 - 17) / 2 = 40 centres the 17-wide
    // one.
    b.Caption("A");
    EXPECT_EQ(b.Width, 97);
    EXPECT_EQ(b.CaptionCacheX, 40);
    // A font that gives no picture leaves the last place and draws no caption.
    DialogButton::Font.reset();
    b.Caption("B");
    EXPECT_EQ(b.Caption(), "B");
    EXPECT_EQ(b.CaptionCache, nullptr);
    EXPECT_EQ(b.CaptionCacheX, 40);
}

TEST_F(DialogWidgetsTest, PushButtonFaceWholeOrInThreeSlices) {
    // A face whose every column has its own colour: column x is 0x0000xx.
    platform::PicturePtr face = platform::NewPicture(156, 37);
    for (int x = 0; x < 156; ++x) {
        for (int y = 0; y < 37; ++y) {
            face->SetPixel(x, y, uint32_t(x));
        }
    }
    DialogButton::normalImage = face;
    platform::PicturePtr frame = platform::NewPicture(800, 600);
    platform::Graphics g = frame->GetGraphics();

    DialogButton whole("b", "", 100, 100, 150, 30, 1, false, false);
    // The face is 6 pixels larger than the 150 x 31 button and is drawn from Left - 3, Top - 3, so
    // it lies whole over columns 97 to 252 and rows 97 to 133.
    whole.Drawforeground(&g);
    EXPECT_EQ(frame->Pixel(97, 97), 0u);
    EXPECT_EQ(frame->Pixel(252, 133), 155u);
    EXPECT_EQ(frame->Pixel(96, 97), kWhite);
    EXPECT_EQ(frame->Pixel(253, 97), kWhite);
    EXPECT_EQ(frame->Pixel(97, 96), kWhite);
    EXPECT_EQ(frame->Pixel(97, 134), kWhite);

    // At 200 wide, unlike 150, the face is drawn in three slices, two 20-column caps and a
    // stretched middle: 20 + 166 + 20 = 206 = 200 + 6.
    DialogButton wide("b", "", 100, 300, 200, 30, 1, false, false);
    wide.Drawforeground(&g);
    // Left cap from 97, middle (source 20 to 135) from 117 over 166
    // columns, right cap (source 136 to 155) from 283 to 302.
    const std::vector<std::pair<int, uint32_t>> columns = {{97, 0},    {116, 19},  {117, 20},
                                                           {282, 135}, {283, 136}, {302, 155}};
    // Each pair checks the columns on both sides of a cut, and a pixel's colour is its source
    // column.
    for (const auto& [x, source] : columns) {
        EXPECT_EQ(frame->Pixel(x, 297), source) << "x " << x;
    }
    EXPECT_EQ(frame->Pixel(96, 297), kWhite);
    EXPECT_EQ(frame->Pixel(303, 297), kWhite);
}

TEST_F(DialogWidgetsTest, PushButtonStatePictures) {
    DialogButton::disabledImage = Solid(156, 37, 0x000001);
    DialogButton::pressedImage = Solid(156, 37, 0x000002);
    DialogButton::mouseOverImage = Solid(156, 37, 0x000003);
    DialogButton::defaultImage = Solid(156, 37, 0x000004);
    DialogButton::normalImage = Solid(156, 37, 0x000005);
    struct Case {
        bool enabled, down, over, isDefault;
        uint32_t face;
    };
    // The rows show the order in which the face is chosen: disabled beats everything, then
    // pressed, then under the pointer, then default, and normal only when none of these holds.
    const Case cases[] = {
        {false, true, true, true, 1},  {false, false, false, false, 1},
        {true, true, true, true, 2},   {true, true, false, false, 2},
        {true, false, true, true, 3},  {true, false, true, false, 3},
        {true, false, false, true, 4}, {true, false, false, false, 5},
    };
    platform::PicturePtr frame = platform::NewPicture(800, 600);
    platform::Graphics g = frame->GetGraphics();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "enabled " << c.enabled << " down " << c.down
                                          << " over " << c.over << " default " << c.isDefault);
        DialogButton b("b", "", 100, 100, 150, 30, 1, c.isDefault, false);
        b.Enabled = c.enabled;
        b.Down = c.down;
        b.mouseOver = c.over;
        b.Drawforeground(&g);
        EXPECT_EQ(frame->Pixel(150, 110), c.face);
    }
}

// A face whose picture is missing or damaged is drawn plain, in the colours
// of the drawn faces, whatever the button's width; it is never an error.
TEST_F(DialogWidgetsTest, PushButtonWithoutItsFacePictureIsDrawnPlain) {
    // Clears every face picture so that only the plain drawing can supply the colours.
    DialogButton::normalImage.reset();
    DialogButton::disabledImage.reset();
    DialogButton::pressedImage.reset();
    DialogButton::mouseOverImage.reset();
    DialogButton::defaultImage.reset();
    DialogButton::Font = BlockFont(17);
    struct Case {
        const char* state;
        bool enabled, down, over, isDefault;
        uint32_t fill, rim;
    };
    // Default and normal share a fill and differ only in the rim, which default shares with the
    // pointer state; the order of priority is the same as with pictures.
    const Case cases[] = {
        {"disabled", false, false, false, false, 0xE3E7EB, 0x9AA5B1},
        {"pressed", true, true, false, false, 0xB4E2DB, 0x17605A},
        {"under the pointer", true, false, true, false, 0xFCE3C8, 0xA8582A},
        {"default", true, false, false, true, 0xCDEDE8, 0xA8582A},
        {"normal", true, false, false, false, 0xCDEDE8, 0x17605A},
    };
    for (const Case& c : cases) {
        // Both widths run, since with pictures 150 is drawn whole and 200 in slices; the plain
        // plate must match in both cases.
        for (const int32_t width : {150, 200}) {
            SCOPED_TRACE(::testing::Message() << c.state << ", " << width << " wide");
            platform::PicturePtr frame = platform::NewPicture(800, 600);
            platform::Graphics g = frame->GetGraphics();
            DialogButton b("b", "A", 100, 100, width, 30, 1, c.isDefault, false);
            b.Enabled = c.enabled;
            b.Down = c.down;
            b.mouseOver = c.over;
            EXPECT_NO_THROW(b.Drawforeground(&g));
            // The plate and its rim along the top and the right, the
            // corners left as they were, and the caption over it.
            EXPECT_EQ(frame->Pixel(110, 120), c.fill);
            // The rim's top row is Top itself and its right column is Left + Width - 1, so, unlike
            // the picture face, the plate does not spill 3 pixels past the rectangle.
            EXPECT_EQ(frame->Pixel(100 + width / 2, 100), c.rim);
            EXPECT_EQ(frame->Pixel(100 + width - 1, 115), c.rim);
            EXPECT_EQ(frame->Pixel(97, 97), kWhite);
            EXPECT_EQ(frame->Pixel(100 + width + 2, 97), kWhite);
            // CaptionCacheX and CaptionCacheY are offsets from Left and Top; one pixel inside the
            // caption's corner must be the black glyph.
            EXPECT_EQ(frame->Pixel(b.Left + b.CaptionCacheX + 1, b.Top + b.CaptionCacheY + 1), 0u);
        }
    }
}

TEST_F(DialogWidgetsTest, PushButtonWithoutGraphicsIsAnError) {
    DialogButton b("b", "", 100, 100, 150, 30, 1, false, false);
    try {
        // A null Graphics raises a CustomRuntimeException, and both its CustomType and its message
        // are fixed strings checked below.
        b.Drawforeground(nullptr);
        FAIL() << "no error";
    } catch (const CustomRuntimeException& e) {
        EXPECT_EQ(e.CustomType, "NilObjectException");
        EXPECT_STREQ(e.what(), "Graphics Class is void");
    }
}

TEST_F(DialogWidgetsTest, PushButtonPressSoundsAndDrag) {
    DialogButton b("b", "", 100, 100, 150, 30, 1, false, false);
    b.Enabled = false;
    EXPECT_FALSE(b.MouseDown(110, 110));
    EXPECT_FALSE(b.Down);
    EXPECT_EQ(TakeSounds(), Strings{"cantClick.wav"});
    b.Enabled = true;
    // Enabled but hidden is refused the same way, with the same refusal sound.
    b.Visible = false;
    EXPECT_FALSE(b.MouseDown(110, 110));
    EXPECT_EQ(TakeSounds(), Strings{"cantClick.wav"});
    b.Visible = true;
    EXPECT_TRUE(b.MouseDown(110, 110));
    EXPECT_TRUE(b.Down);
    EXPECT_EQ(TakeSounds(), Strings{"click.wav"});

    // A drag one pixel past the right edge (100 + 150 = 250) lifts the button; a drag back onto
    // the inclusive corner 250, 131 (100 + 31) presses it again.
    b.MouseDrag(251, 110);
    EXPECT_FALSE(b.Down);
    b.MouseDrag(250, 131);
    EXPECT_TRUE(b.Down);
    // A release off the button clears Down, and neither the drags nor the release play a sound.
    b.MouseUP(500, 500);
    EXPECT_FALSE(b.Down);
    EXPECT_TRUE(TakeSounds().empty());
}

TEST_F(DialogWidgetsTest, PictureButton) {
    platform::PicturePtr frame = platform::NewPicture(800, 600);
    platform::Graphics g = frame->GetGraphics();
    DialogPictureButton b("loc", Solid(120, 80, 0x3D7DD9), 100, 200, -1, -1, 3);
    EXPECT_EQ(b.Width, 120);
    EXPECT_EQ(b.Height, 80);
    EXPECT_TRUE(b.Enabled && b.Visible);
    b.Drawforeground(&g);
    // Sizes of -1 take the picture's 120 x 80, drawn 2 pixels up and left of the corner: columns
    // 98 to 217 and rows 198 to 277.
    EXPECT_EQ(frame->Pixel(98, 198), 0x3D7DD9u);
    EXPECT_EQ(frame->Pixel(217, 277), 0x3D7DD9u);
    EXPECT_EQ(frame->Pixel(97, 198), kWhite);
    EXPECT_EQ(frame->Pixel(218, 277), kWhite);

    // Pressed without a pressed face keeps the normal face; with one, shows it.
    EXPECT_TRUE(b.MouseDown(150, 250));
    EXPECT_EQ(TakeSounds(), Strings{"click.wav"});
    b.Drawforeground(&g);
    EXPECT_EQ(frame->Pixel(150, 250), 0x3D7DD9u);
    b.pressedImage = Solid(120, 80, 0x23272C);
    b.Drawforeground(&g);
    EXPECT_EQ(frame->Pixel(150, 250), 0x23272Cu);
    // A release at 0, 0, off the button, still clears Down.
    b.MouseUP(0, 0);
    EXPECT_FALSE(b.Down);

    // Disabled: its disabled face, else nothing; a press is refused.
    b.Enabled = false;
    // A fresh frame, so that the faces drawn before cannot stand in for a missing one.
    frame = platform::NewPicture(800, 600);
    g = frame->GetGraphics();
    b.Drawforeground(&g);
    EXPECT_EQ(frame->Pixel(150, 250), kWhite);
    b.disabledImage = Solid(120, 80, 0x9AA5B1);
    b.Drawforeground(&g);
    EXPECT_EQ(frame->Pixel(150, 250), 0x9AA5B1u);
    EXPECT_FALSE(b.MouseDown(150, 250));
    EXPECT_EQ(TakeSounds(), Strings{"cantClick.wav"});

    // Sizes -1 without a picture stay -1 and are never hit; nothing draws.
    DialogPictureButton none("map", nullptr, 10, 10, -1, -1, 0);
    EXPECT_EQ(none.Width, -1);
    // Even the button's own corner misses, because with a width of -1 no point lies inside the
    // area.
    EXPECT_FALSE(none.isWithin(10, 10));
    EXPECT_FALSE(none.isWithin(9, 9));
    frame = platform::NewPicture(800, 600);
    g = frame->GetGraphics();
    none.Drawforeground(&g);
    // Point 8, 8 is where the 2-pixel offset would have started a face.
    EXPECT_EQ(frame->Pixel(8, 8), kWhite);
}

TEST_F(DialogWidgetsTest, PictureDrawsWholeInBothBackgroundLayersAndIsNeverEnabled) {
    platform::PicturePtr layer = platform::NewPicture(800, 600);
    platform::Graphics g = layer->GetGraphics();
    DialogPicture pic(Solid(60, 40, 0x6AB04C), 10, 20, 30, 30);
    EXPECT_FALSE(pic.Enabled);
    EXPECT_TRUE(pic.Visible);
    // The static layer gets the whole 60 x 40 picture from Left, Top, unclipped by the 30 x 30
    // rectangle: its last pixel lands at 10 + 59, 20 + 39.
    pic.createBackground(&g);
    EXPECT_EQ(layer->Pixel(69, 59), 0x6AB04Cu) << "beyond its rectangle";
    layer = platform::NewPicture(800, 600);
    g = layer->GetGraphics();
    pic.DrawBackground(&g);
    EXPECT_EQ(layer->Pixel(10, 20), 0x6AB04Cu);

    // Without a picture, both the static-layer and the cache drawing leave the layer blank.
    DialogPicture empty(nullptr, 10, 20, 30, 30);
    layer = platform::NewPicture(800, 600);
    g = layer->GetGraphics();
    empty.createBackground(&g);
    empty.DrawBackground(&g);
    EXPECT_EQ(layer->Pixel(10, 20), kWhite);

    // A new picture with AutoResize takes its size.
    empty.AutoResize = true;
    // AutoResize is set before the setter runs, and the setter then takes the new picture's 7 x 9
    // size.
    empty.Image(Solid(7, 9, 0));
    EXPECT_EQ(empty.Width, 7);
    EXPECT_EQ(empty.Height, 9);
}

TEST_F(DialogWidgetsTest, TextAlignment) {
    struct Case {
        int32_t alignment;
        int left, width, textWidth;
        int wantX;
    };
    // Centred 301 in 610 from 96: 96 + 154.5, truncated.
    for (const Case& c :
         {Case{1, 96, 610, 301, 250}, Case{0, 96, 610, 301, 96}, Case{2, 96, 610, 301, 405},
          Case{3, 96, 610, 301, 96}, Case{2, 100, 50, 80, 70}}) {
        SCOPED_TRACE(::testing::Message()
                     << "alignment " << c.alignment << " width " << c.textWidth);
        platform::PicturePtr layer = platform::NewPicture(800, 600);
        platform::Graphics g = layer->GetGraphics();
        // Alignment 2 ends the text at Left + Width: 96 + 610 - 301 = 405, and with text wider
        // than the box, 100 + 50 - 80 = 70, left of Left; 3 lands at Left, as 0 does.
        DialogText text("t", "A", c.left, 155, c.width, 30, BlockFont(c.textWidth), c.alignment);
        EXPECT_TRUE(text.Enabled && text.Visible);
        text.DrawBackground(&g);
        // The pairs of pixels pin the first and last columns of the block exactly, with blank on
        // either side.
        EXPECT_EQ(layer->Pixel(c.wantX, 160), 0u);
        EXPECT_EQ(layer->Pixel(c.wantX - 1, 160), kWhite);
        EXPECT_EQ(layer->Pixel(c.wantX + c.textWidth - 1, 160), 0u);
        EXPECT_EQ(layer->Pixel(c.wantX + c.textWidth, 160), kWhite);
        // The glyph's top is at Top: its baseline lies one ascent lower.
        EXPECT_EQ(layer->Pixel(c.wantX, 155), 0u);
        EXPECT_EQ(layer->Pixel(c.wantX, 154), kWhite);
    }
}

TEST_F(DialogWidgetsTest, EveryLineOfACentredTextStartsWhereTheWholeTextPutsIt) {
    platform::PicturePtr layer = platform::NewPicture(800, 600);
    platform::Graphics g = layer->GetGraphics();
    auto font = BlockFont(100);
    // Measured over the whole text, the line break included; every line
    // starts there, not where its own width would put it.
    DialogText text("t", "A\rA", 0, 100, 600, 30, font, DialogText::AlignCenter);
    text.DrawBackground(&g);
    // The width of "A\rA" counts both glyphs and is over 200, so (600 - whole) / 2 falls left of
    // 250, where a single 100-wide line would start.
    const int whole = font->StringWidth(g, "A\rA");
    ASSERT_GT(whole, 200);
    const int x = (600 - whole) / 2;
    // Five rows into the second line's glyph, one LineSpacing below the first line's, whose top is
    // at Top 100.
    const int second = 100 + font->LineSpacing() + 5;
    for (const int y : {105, second}) {
        EXPECT_EQ(layer->Pixel(x, y), 0u) << "y " << y;
        EXPECT_EQ(layer->Pixel(x - 1, y), kWhite) << "y " << y;
    }
}

TEST_F(DialogWidgetsTest, ASystemFontTextLeavesTheContextAsItWas) {
    platform::PicturePtr layer = platform::NewPicture(800, 600);
    platform::Graphics g = layer->GetGraphics();
    g.TextFont = "DejaVu Sans";
    g.TextSize = 31;
    g.ForeColor = 0x123456;
    // With a null bitmap font, the text's own TextColor and TextSize are used for drawing, yet the
    // context's font, size and colour read the same afterwards.
    DialogText text("t", "Hello", 100, 100, 300, 30, nullptr, DialogText::AlignLeft);
    text.TextColor = 0xE63946;
    text.TextSize = 20;
    text.DrawBackground(&g);
    EXPECT_EQ(g.TextFont, "DejaVu Sans");
    EXPECT_EQ(g.TextSize, 31);
    EXPECT_EQ(g.ForeColor, 0x123456u);
    // Counts pixels of exactly the text colour in a 100 x 30 area; more than 20 shows the text was
    // drawn, without pinning the shapes of the glyphs.
    int red = 0;
    for (int y = 100; y < 130; ++y) {
        for (int x = 100; x < 200; ++x) {
            red += layer->Pixel(x, y) == 0xE63946u;
        }
    }
    EXPECT_GT(red, 20) << "the text in its own colour";
}

TEST_F(DialogWidgetsTest, SettingTheTextRedrawsOnlyItsRectangleFromTheStaticLayer) {
    auto host = BuiltHost(0x2A9D8F);
    auto text = std::make_shared<DialogText>("t", "A", 100, 100, 50, 30, BlockFont(150),
                                             DialogText::AlignLeft);
    AddBuilt(*host, {text});
    text->updateBackground();
    // Sampled from the static layer, which this test never paints, before the cache is disturbed.
    const uint32_t ground = host->backgroundImage->Pixel(120, 125);
    // The glyph is 150 wide, so it spills to x 249, past the 50-wide rectangle.
    EXPECT_EQ(host->BackgroundCache->Pixel(240, 105), 0u) << "the long glyph beyond the rectangle";

    // Some leftover in the cache inside the rectangle goes with the redraw.
    platform::Graphics cache = host->BackgroundCache->GetGraphics();
    cache.ForeColor = 0xF4A261;
    cache.FillRect(100, 100, 50, 30);
    // Swapping the font directly redraws nothing; the Text setter then redraws, although the text
    // stays "A".
    text->bitMapfont = BlockFont(10);
    text->Text("A");
    EXPECT_EQ(text->Text(), "A");
    EXPECT_EQ(host->BackgroundCache->Pixel(105, 105), 0u);
    // Point 120, 105 lies past the new 10-wide glyph and point 149, 129 is the rectangle's far
    // corner; both show the static layer again, with the orange gone.
    EXPECT_EQ(host->BackgroundCache->Pixel(120, 105), ground);
    EXPECT_EQ(host->BackgroundCache->Pixel(149, 129), ground);
    EXPECT_EQ(host->BackgroundCache->Pixel(240, 105), 0u) << "outside the rectangle it stays";
}
