/*
 * Tests the tooltip bubble the core raises through DisplayToolTip: its size from the small font,
 * its place around the pointer, its timed collapse and removal, and its reuse. Hint moves the
 * host's pointer, asks for a tooltip at -1, -1 so that the pointer is used, and returns the only
 * listed bubble. TextOfWidth builds a three-word text of an exact pixel width so the 200-pixel
 * limit can be tested to the pixel. Each Frame(16) call moves time on by 16 ms.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlantRig.h"
#include "objects/Exploder.h"
#include "objects/toolTipObject.h"
#include "platform/base/Numbers.h"

namespace {
class ToolTipTest : public PlantRig {
protected:
    const bitMapTextEnginev2& Font() const { return *SharedGameFunctions::mainTextSmall; }
    int32_t Measure(const std::string& text) const {
        // Measured on a throwaway 10 by 10 picture, since StringWidth needs a Graphics.
        platform::PicturePtr scratch = platform::NewPicture(10, 10);
        platform::Graphics g = scratch->GetGraphics();
        return Font().StringWidth(g, text);
    }
    // A text of three words exactly `width` pixels wide in the small font.
    std::string TextOfWidth(int32_t width) const {
        const int32_t space = Measure(" ");
        // Two spaces join the three words, so the letters must make up the rest of the width.
        const int32_t letters = width - 2 * space;
        // The fewest letters that make the width, over the lower-case ones.
        std::vector<std::string> best(size_t(letters + 1));
        std::vector<bool> reached(size_t(letters + 1), false);
        reached[0] = true;
        for (int32_t w = 1; w <= letters; ++w) {
            for (char c = 'a'; c <= 'z'; ++c) {
                const int32_t cw = Measure(std::string(1, c));
                if (cw > 0 && cw <= w && reached[size_t(w - cw)] &&
                    (!reached[size_t(w)] ||
                     best[size_t(w - cw)].size() + 1 < best[size_t(w)].size())) {
                    reached[size_t(w)] = true;
                    best[size_t(w)] = best[size_t(w - cw)] + c;
                }
            }
        }
        EXPECT_TRUE(reached[size_t(letters)]) << "no text of width " << width;
        std::string text = best[size_t(letters)];
        // The space at two thirds goes in first so that the one at a third does not shift it; for
        // example, 9 letters get spaces after 6 and then 3, giving three words of 3.
        text.insert(text.size() * 2 / 3, " ");
        text.insert(text.size() / 3, " ");
        EXPECT_EQ(Measure(text), width);
        return text;
    }
    std::vector<std::shared_ptr<toolTipObject>> Bubbles() const { return Listed<toolTipObject>(); }
    std::shared_ptr<toolTipObject> Hint(const std::string& text, int32_t x, int32_t y) {
        host.pointerX = x;
        host.pointerY = y;
        core->DisplayToolTip(text, -1, -1);
        EXPECT_EQ(Bubbles().size(), 1u);
        // Returns null rather than indexing an empty list when no bubble appeared.
        return Bubbles().empty() ? nullptr : Bubbles()[0];
    }
};
}  // namespace

TEST_F(ToolTipTest, ThePanelFitsTheTextUpToTwoHundredPixelsThenWraps) {
    const int32_t lineHeight = Font().TextHeight();
    ASSERT_GT(lineHeight, 0);
    // An empty text still gets 8 pixels of margin across and one line's height plus 8; the picture
    // is 8 rows taller again for the shadow band.
    auto empty = Hint("", 400, 300);
    EXPECT_EQ(empty->Width, 8);
    EXPECT_EQ(empty->Height, lineHeight + 8);
    EXPECT_EQ(empty->toolTipImage->Width(), 8);
    EXPECT_EQ(empty->toolTipImage->Height(), lineHeight + 16);

    // 192 + 8 = 200 is the widest panel that keeps to a single line.
    auto oneLine = Hint(TextOfWidth(192), 400, 300);
    EXPECT_EQ(oneLine->Width, 200);
    EXPECT_EQ(oneLine->Height, lineHeight + 8);
    // The whole line stays in the panel: the shadow band below it is bare.
    const platform::Picture& picture = *oneLine->toolTipImage;
    int ink = 0;
    // Rows from Height down form the shadow band; any non-black pixel there would mean the text
    // spilled out of the panel.
    for (int y = oneLine->Height; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            ink += picture.Pixel(x, y) != 0x000000u ? 1 : 0;
        }
    }
    EXPECT_EQ(ink, 0);

    // At one pixel over, the width is capped at 200 and the text wraps within 190 pixels, adding
    // lines.
    const std::string longer = TextOfWidth(193);
    auto wrapped = Hint(longer, 400, 300);
    platform::PicturePtr scratch = platform::NewPicture(10, 10);
    platform::Graphics g = scratch->GetGraphics();
    EXPECT_EQ(wrapped->Width, 200);
    EXPECT_EQ(wrapped->Height, Font().StringHeight(g, longer, 190) + 8);
    EXPECT_GT(wrapped->Height, lineHeight + 8);
    EXPECT_EQ(wrapped->toolTipImage->Height(), wrapped->Height + 8);
}

TEST_F(ToolTipTest, ThePanelStandsOverThePointerTenPixelsInsideTheWindow) {
    const std::string text = "Food items go to the Waste.";
    // The panel is centred over the pointer with its bottom at the pointer's y, and kept 10 pixels
    // inside the 800 by 600 window; for example, a pointer at x 0 sets Left to 10, and one at 800
    // sets it to 790 - w.
    const int32_t w = Measure(text) + 8;
    const int32_t h = Font().TextHeight() + 8;
    // At x 793 - w/2 the centred panel would end near 793, past 790, so it is pulled in; a pointer
    // at y 595 likewise puts the bottom past 590.
    const struct {
        int32_t x, y, left, top;
    } cases[] = {
        {400, 300, platform::toInt(400 - w / 2.0), 300 - h},
        {0, 300, 10, 300 - h},
        {400, 5, platform::toInt(400 - w / 2.0), 10},
        {800, 300, 790 - w, 300 - h},
        {400, 600, platform::toInt(400 - w / 2.0), 590 - h},
        // Only a few pixels inside the edge still counts as too close.
        {793 - w / 2, 300, 790 - w, 300 - h},
        {400, 595, platform::toInt(400 - w / 2.0), 590 - h},
    };
    for (const auto& c : cases) {
        auto bubble = Hint(text, c.x, c.y);
        EXPECT_EQ(bubble->Left, c.left) << c.x << ", " << c.y;
        EXPECT_EQ(bubble->Top, c.top) << c.x << ", " << c.y;
        EXPECT_EQ(bubble->Width, w);
    }
}

TEST_F(ToolTipTest, TheBubbleStandsFourSecondsThenCollapsesAndLeaves) {
    auto bubble = Hint("This truck is leaving", 400, 300);
    EXPECT_EQ(bubble->Host, core.get());
    const int32_t top = bubble->Top;
    // 250 frames of 16 ms make 4000 ms, and the bubble still stands.
    for (int i = 0; i < 250; ++i) {
        Frame(16);
    }
    EXPECT_EQ(bubble->stage, 0);  // 4000 ms is not past 4000
    EXPECT_NE(frame->Pixel(bubble->CenterX(), top), kPlantColour);
    EXPECT_EQ(frame->Pixel(bubble->CenterX(), top - 4), kPlantColour);
    Frame(16);
    EXPECT_EQ(bubble->stage, 1);
    // Squashing about the panel's middle, the shadow band included: the
    // first collapsing frame stands 4 pixels higher.
    EXPECT_NE(frame->Pixel(bubble->CenterX(), top - 4), kPlantColour);
    // 16 more frames run from 4016 to 4272 ms, reaching stage 2, where the bubble is squeezed to
    // rows no more than 4 above its centre.
    for (int i = 0; i < 16; ++i) {
        Frame(16);
    }
    EXPECT_EQ(bubble->stage, 2);  // at 4272 ms
    EXPECT_EQ(frame->Pixel(bubble->CenterX(), bubble->CenterY() - 5), kPlantColour);
    EXPECT_NE(frame->Pixel(bubble->CenterX(), bubble->CenterY() - 4), kPlantColour);
    // Another 15 frames reach 4512 ms with the bubble still listed; the next, at 4528 ms, removes
    // it through the core's Remove().
    for (int i = 0; i < 15; ++i) {
        Frame(16);
    }
    EXPECT_EQ(Bubbles().size(), 1u);  // 4512 ms
    Frame(16);
    EXPECT_EQ(bubble->stage, 3);  // gone at 4528 ms
    EXPECT_TRUE(Bubbles().empty());
    EXPECT_EQ(core->Objects("Remove()"), std::vector<const void*>{bubble.get()});
}

TEST_F(ToolTipTest, AnotherHintReusesTheBubbleUntilItHasLeft) {
    auto first = Hint("Food items go to the Waste.", 400, 300);
    // 260 frames, or 4160 ms, leave the first bubble collapsing.
    for (int i = 0; i < 260; ++i) {
        Frame(16);
    }
    ASSERT_EQ(first->stage, 1);
    const int32_t oldWidth = first->Width;
    // A new hint while the bubble is still listed rewrites that same object: back to stage 0 with
    // its timer zeroed, resized for the longer text and placed over the new pointer.
    auto second = Hint("Drop garbage on a washer, it needs to be cleaned.", 300, 200);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->stage, 0);
    EXPECT_EQ(second->timerCount, 0);
    EXPECT_GT(second->Width, oldWidth);
    EXPECT_EQ(second->Top, 200 - second->Height);
    for (int i = 0; i < 250; ++i) {
        Frame(16);
    }
    EXPECT_EQ(second->stage, 0);  // a fresh four seconds

    // 40 more frames, 290 in all, run past the 4528 ms lifetime, so the bubble is gone.
    for (int i = 0; i < 40; ++i) {
        Frame(16);
    }
    ASSERT_TRUE(Bubbles().empty());
    // A long-lived Exploder added first shows that a new bubble goes after the existing objects,
    // so it is drawn over them.
    auto other = std::make_shared<Exploder>();
    other->Explode(nullptr, 0, 0, 0, 0, 0, 0, 10000);
    Add(other);
    auto third = Hint("Food items go to the Waste.", 400, 300);
    EXPECT_NE(third, first);
    EXPECT_EQ(core->UpdateAbleObjects.back(), third);  // over everything before it
}
