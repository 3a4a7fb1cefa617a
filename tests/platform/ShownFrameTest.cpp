// Taking a new frame into the shown one: every form of the comparison (the
// portable one and those that compare several pixels at once) must find the
// same bands and copy the same chunks of eight pixels, counted from the start
// of each run, wherever a change lies in its run and however a run ends;
// and find the same bands where the kept frame lives in a window's memory.
#include "platform/video/ShownFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/graphics/BlendRows.h"
#include "platform/graphics/DamageList.h"
#include "platform/graphics/Picture.h"

namespace platform {
namespace {

constexpr int kRows = 16;
// Pixels between two rows of the screen copy beyond the frame's width.
constexpr int kScreenPadding = 3;
// What the screen shows before the new frame, a colour the frame never has.
constexpr uint32_t kScreen = 0xFF0A0B0Cu;

struct Spot {
    int x, y;
};

struct Case {
    const char* name;
    int width;
    // Where the frame says it may differ; none: the whole frame.
    std::vector<DamageList::Rect> listed;
    std::vector<Spot> changed;
    std::vector<ShownFrame::Band> bands;
    // Pixels of the screen that got the new frame's: the chunks that
    // differed, and the pixels that differed in runs' last pixels.
    int copied;
};

// What one form made of a case: the bands, the kept frame and the screen.
struct Outcome {
    std::vector<ShownFrame::Band> bands;
    std::vector<uint32_t> kept;
    std::vector<uint32_t> screen;
};

uint32_t FramePixel(int x, int y) {
    return uint32_t(x * 131 + y * 7919) & 0xFFFFFFu;
}

// The case's places in the list (none: the whole frame) and its changes in
// the frame.
void ListAndChange(const Case& c, DamageList& list, Picture& frame) {
    if (c.listed.empty()) {
        list.AddWhole();
    }
    for (const DamageList::Rect& r : c.listed) {
        list.Add(r.x0, r.y0, r.x1, r.y1);
    }
    for (const Spot& s : c.changed) {
        frame.Pixels()[s.y * c.width + s.x] ^= 0x804020u;
    }
}

// The frame shown, then the case's changes taken with a screen of its own
// that shows something else everywhere: where the screen got the frame's
// pixels is where the form copied chunks.
Outcome TakeCase(const Case& c, BlendForm form) {
    ShownFrame shown(c.width, kRows);
    shown.CompareAs(form);
    Picture frame(c.width, kRows);
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < c.width; ++x) {
            frame.Pixels()[y * c.width + x] = FramePixel(x, y);
        }
    }
    DamageList list(c.width, kRows);
    shown.Take(frame, &list);

    const size_t stride = size_t(c.width + kScreenPadding);
    std::vector<uint32_t> screen(stride * kRows, kScreen);
    ListAndChange(c, list, frame);
    shown.Take(frame, &list, screen.data(), stride);

    Outcome out{{shown.Bands(), shown.Bands() + shown.BandCount()},
                {shown.Pixels(), shown.Pixels() + c.width * kRows},
                screen};
    EXPECT_EQ(out.kept, std::vector<uint32_t>(frame.Pixels(), frame.Pixels() + c.width * kRows))
        << "the kept frame is not the new one";
    return out;
}

// The case's changes taken into a kept frame that lives outside (KeepIn:
// memory of the caller's, with padding between rows, holding the frame
// shown): the bands it found; the memory must hold the new frame, its
// padding untouched, and a copy of the window's own made from it again too.
std::vector<ShownFrame::Band> TakeCaseOutside(const Case& c, BlendForm form) {
    ShownFrame shown(c.width, kRows);
    shown.CompareAs(form);
    Picture frame(c.width, kRows);
    const size_t stride = size_t(c.width + kScreenPadding);
    std::vector<uint32_t> outside(stride * kRows, kScreen);
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < c.width; ++x) {
            frame.Pixels()[y * c.width + x] = FramePixel(x, y);
            outside[size_t(y) * stride + size_t(x)] = FramePixel(x, y);
        }
    }
    DamageList list(c.width, kRows);
    shown.Replace(frame, &list);
    shown.KeepIn(outside.data(), stride);
    EXPECT_TRUE(shown.KeptOutside());
    ListAndChange(c, list, frame);
    shown.Take(frame, &list);
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < c.width + kScreenPadding; ++x) {
            const uint32_t want = x < c.width ? frame.Pixels()[y * c.width + x] : kScreen;
            EXPECT_EQ(outside[size_t(y) * stride + size_t(x)], want) << x << "," << y;
        }
    }
    shown.KeepOwn(true);
    EXPECT_FALSE(shown.KeptOutside());
    EXPECT_TRUE(std::equal(frame.Pixels(), frame.Pixels() + c.width * kRows, shown.Pixels()));
    return {shown.Bands(), shown.Bands() + shown.BandCount()};
}

std::string Describe(const std::vector<ShownFrame::Band>& bands) {
    std::string text;
    for (const ShownFrame::Band& b : bands) {
        text += "[x " + std::to_string(b.x) + " y " + std::to_string(b.y) + " w " +
                std::to_string(b.w) + " h " + std::to_string(b.h) + "] ";
    }
    return text.empty() ? "none" : text;
}

TEST(ShownFrameTest, EveryFormFindsTheSameBandsAndCopiesTheSameChunks) {
    const int whole = 1 << 20;  // a list rectangle reaching past the right edge
    const std::vector<Case> cases = {
        {"nothing changed", 64, {}, {}, {}, 0},
        {"a row's first pixel", 64, {}, {{0, 1}}, {{0, 1, 8, 1}}, 8},
        {"a row's last pixel", 64, {}, {{63, 2}}, {{56, 2, 8, 1}}, 8},
        {"the last pixel of a stretch and the first of the next",
         96,
         {},
         {{31, 0}, {32, 0}},
         {{24, 0, 16, 1}},
         16},
        {"one change in each stretch of a row",
         100,
         {},
         {{5, 3}, {40, 3}, {70, 3}},
         {{0, 3, 72, 1}},
         24},
        // 45 pixels: a stretch, a chunk and five pixels taken one by one.
        {"an unaligned width, a change in its last pixels", 45, {}, {{43, 0}}, {{43, 0, 1, 1}}, 1},
        {"an unaligned width, a change in its last chunk", 45, {}, {{39, 0}}, {{32, 0, 8, 1}}, 8},
        {"a width below a chunk", 5, {}, {{2, 1}, {4, 1}}, {{2, 1, 3, 1}}, 2},
        {"a single pixel's width", 1, {}, {{0, 4}}, {{0, 4, 1, 1}}, 1},
        // Chunks count from the run's start: 3, 11, 19...
        {"a run that starts between chunks", 64, {{3, 1, 40, 2}}, {{12, 1}}, {{11, 1, 8, 1}}, 8},
        // The run [13, 50): a stretch to 45, then five pixels one by one.
        {"a run ending at the right edge, its last pixel",
         50,
         {{13, 0, whole, 1}},
         {{49, 0}},
         {{49, 0, 1, 1}},
         1},
        {"a run ending at the right edge, its last stretch",
         50,
         {{13, 0, whole, 1}},
         {{44, 0}},
         {{37, 0, 8, 1}},
         8},
        // [8, 88) and [90, 98): the row's change reaches from one run into the other.
        {"two runs in a row",
         100,
         {{8, 2, 88, 3}, {90, 2, 98, 3}},
         {{87, 2}, {97, 2}},
         {{80, 2, 18, 1}},
         16},
        {"rows near each other make one band, rows far apart two",
         40,
         {},
         {{9, 0}, {20, 3}, {1, 13}},
         {{8, 0, 16, 4}, {0, 13, 8, 1}},
         24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome plain = TakeCase(c, BlendForm::Plain);
        ASSERT_EQ(Describe(plain.bands), Describe(c.bands));
        for (BlendForm form : AvailableBlendForms()) {
            SCOPED_TRACE(BlendFormName(form));
            const Outcome other = TakeCase(c, form);
            EXPECT_EQ(Describe(other.bands), Describe(c.bands));
            EXPECT_TRUE(other.screen == plain.screen) << "the screen got other chunks";
            EXPECT_EQ(Describe(TakeCaseOutside(c, form)), Describe(c.bands)) << "kept outside";
        }
        int copied = 0;
        for (const uint32_t pixel : plain.screen) {
            copied += pixel != kScreen;
        }
        EXPECT_EQ(copied, c.copied);
    }
}

}  // namespace
}  // namespace platform
