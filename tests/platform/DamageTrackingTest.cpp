// Damage tracking: every drawing into a tracked picture notes a rectangle
// that holds every pixel it changed, and no more than the drawing's own
// bounds; the list of notes never says less than was drawn, however many.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics/DamageList.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"

namespace platform {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

bool noted(const DamageList& list, int x, int y) {
    if (list.Whole()) {
        return true;
    }
    for (const DamageList::Rect& r : list) {
        if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) {
            return true;
        }
    }
    return false;
}

// A sprite with opaque, grey and transparent mask values.
PicturePtr sprite(int w, int h) {
    PicturePtr pic = NewPicture(w, h);
    Graphics g = pic->GetGraphics();
    g.ForeColor = 0x3D7DD9;
    g.FillRect(0, 0, w, h);
    Graphics mask = pic->MaskGraphics();
    mask.ForeColor = 0x808080;
    mask.FillRect(0, 0, w / 2, h);
    return pic;
}

// A drawing on a picture's colour plane.
std::function<void(Picture&)> inColour(std::function<void(Graphics&)> draw) {
    return [draw](Picture& p) {
        Graphics g = p.GetGraphics();
        draw(g);
    };
}

struct Drawing {
    const char* name;
    std::function<void(Picture&)> draw;
    // The drawing's own bounds, clipped to the picture: no note reaches
    // beyond them. Empty for the drawings that note the whole picture.
    DamageList::Rect bounds;
    bool whole = false;
};

TEST(DamageTracking, EveryDrawingNotesWhereItChangedThePictureAndNoMore) {
    const PicturePtr pic = sprite(20, 14);
    const std::vector<Drawing> drawings = {
        {"fill half off the left",
         inColour([](Graphics& g) { g.FillRect(-5, 3, 12, 9); }),
         {0, 3, 7, 12}},
        {"outline with a wide pen",
         inColour([](Graphics& g) {
             g.PenWidth = 3;
             g.PenHeight = 2;
             g.DrawRect(10, 10, 30, 20);
         }),
         {10, 10, 40, 30}},
        {"round rectangle off the bottom",
         inColour([](Graphics& g) { g.FillRoundRect(20, 30, 30, 40, 12, 12); }),
         {20, 30, 50, kHeight}},
        {"oval outline", inColour([](Graphics& g) { g.DrawOval(5, 5, 25, 15); }), {5, 5, 30, 20}},
        {"line up and left with a thick pen",
         inColour([](Graphics& g) {
             g.PenWidth = 4;
             g.PenHeight = 3;
             g.DrawLine(50, 40, 8, 2);
         }),
         {8, 2, 54, 43}},
        {"line off the right",
         inColour([](Graphics& g) { g.DrawLine(30, 20, 200, 25); }),
         {30, 20, kWidth, 26}},
        {"picture at its size, half off the top",
         inColour([pic](Graphics& g) { g.DrawPicture(*pic, 12, -6); }),
         {12, 0, 32, 8}},
        {"picture scaled",
         inColour([pic](Graphics& g) { g.DrawPicture(*pic, 3, 4, 41, 27); }),
         {3, 4, 44, 31}},
        {"part of a picture",
         inColour([pic](Graphics& g) { g.DrawPicture(*pic, 40, 30, 6, 5, 12, 4, 6, 5); }),
         {40, 30, 46, 35}},
        {"into the mask plane",
         [](Picture& p) {
             Graphics g = p.MaskGraphics();
             g.ForeColor = 0x404040;
             g.FillOval(30, 8, 20, 20);
         },
         {30, 8, 50, 28}},
        {"one pixel", [](Picture& p) { p.SetPixel(7, 9, 0x123456); }, {7, 9, 8, 10}},
        {"one mask value", [](Picture& p) { p.SetMaskValue(60, 1, 77); }, {60, 1, 61, 2}},
        {"system-font text", inColour([](Graphics& g) { g.DrawString("Hello", 4, 20); }), {}, true},
    };
    for (const Drawing& d : drawings) {
        SCOPED_TRACE(d.name);
        Picture target(kWidth, kHeight);
        target.EnsureMask();
        target.TrackDamage(this);
        ASSERT_NE(target.Damage(), nullptr);
        ASSERT_TRUE(target.Damage()->Empty());
        std::vector<uint32_t> colour(target.Pixels(), target.Pixels() + kWidth * kHeight);
        std::vector<uint8_t> mask(target.MaskPixels(), target.MaskPixels() + kWidth * kHeight);

        d.draw(target);

        const DamageList& list = *target.Damage();
        EXPECT_EQ(list.Whole(), d.whole);
        int changed = 0;
        int missed = 0;
        std::string firstMissed;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const size_t at = size_t(y * kWidth + x);
                if (target.Pixels()[at] != colour[at] || target.MaskPixels()[at] != mask[at]) {
                    ++changed;
                    if (!noted(list, x, y) && missed++ == 0) {
                        firstMissed = std::to_string(x) + ", " + std::to_string(y);
                    }
                }
            }
        }
        EXPECT_GT(changed, 0);
        EXPECT_EQ(missed, 0) << "changed but not noted, first at (" << firstMissed << ")";
        for (const DamageList::Rect& r : list) {
            EXPECT_GE(r.x0, d.bounds.x0);
            EXPECT_GE(r.y0, d.bounds.y0);
            EXPECT_LE(r.x1, d.bounds.x1);
            EXPECT_LE(r.y1, d.bounds.y1);
        }
    }
}

TEST(DamageTracking, AnUntrackedPictureKeepsNoNotesAndStartingAgainClearsThem) {
    Picture pic(kWidth, kHeight);
    Graphics g = pic.GetGraphics();
    g.FillRect(0, 0, 10, 10);
    EXPECT_EQ(pic.Damage(), nullptr);

    int keeper = 0;
    pic.TrackDamage(&keeper);
    g.FillRect(0, 0, 10, 10);
    EXPECT_EQ(pic.Damage()->Count(), 1u);
    EXPECT_EQ(pic.DamageKeeper(), &keeper);
    pic.TrackDamage(this);
    EXPECT_TRUE(pic.Damage()->Empty());
    EXPECT_EQ(pic.DamageKeeper(), this);
    pic.RemoveMask();
    EXPECT_TRUE(pic.Damage()->Whole());
}

// The list for showing: the whole picture until a window first takes it,
// then everything drawn since the window last took it, however often the
// damage tracking's keeper starts its own notes again meanwhile.
TEST(DamageTracking, TheChangesSinceShownCountFromTheLastShowingAlone) {
    Picture pic(kWidth, kHeight);
    EXPECT_EQ(pic.ChangesSinceShown(), nullptr);
    pic.TrackChangesSinceShown();
    DamageList& unshown = *pic.ChangesSinceShown();
    EXPECT_TRUE(unshown.Whole()) << "never shown";
    unshown.Clear();  // as a window that took it

    Graphics g = pic.GetGraphics();
    g.FillRect(1, 2, 3, 4);
    pic.TrackDamage(this);
    g.FillRect(40, 30, 5, 5);
    pic.TrackDamage(this);
    Picture from(kWidth, kHeight);
    DamageList strip(kWidth, kHeight);
    strip.Add(0, 20, kWidth, 22);
    CopyPixels(from, pic, strip);
    EXPECT_EQ(pic.Damage()->Count(), 1u) << "the keeper's notes start again";
    EXPECT_EQ(unshown.Count(), 3u);
    EXPECT_TRUE(noted(unshown, 1, 2) && noted(unshown, 3, 5));
    EXPECT_TRUE(noted(unshown, 44, 34) && noted(unshown, 0, 21) && noted(unshown, 63, 20));
    EXPECT_FALSE(noted(unshown, 10, 10));

    // A picture made again at another size is all new.
    unshown.Clear();
    pic.Resize(20, 10);
    EXPECT_EQ(pic.Width(), 20);
    EXPECT_TRUE(pic.ChangesSinceShown()->Whole());
    EXPECT_TRUE(pic.Damage()->Whole());
}

TEST(DamageTracking, AFullListJoinsRectanglesAndStillHoldsEveryDrawnPixel) {
    DamageList list(800, 600);
    std::mt19937 dice(39);
    std::vector<DamageList::Rect> added;
    for (int i = 0; i < 400; ++i) {
        const int x = int(dice() % 780);
        const int y = int(dice() % 580);
        const DamageList::Rect r{x, y, x + 1 + int(dice() % 48), y + 1 + int(dice() % 48)};
        list.Add(r.x0, r.y0, r.x1, r.y1);
        added.push_back(r);
        ASSERT_LE(list.Count(), DamageList::kCapacity);
    }
    EXPECT_FALSE(list.Whole());
    EXPECT_EQ(list.Count(), DamageList::kCapacity);
    for (const DamageList::Rect& r : added) {
        for (int y = r.y0; y < std::min(r.y1, 600); ++y) {
            for (int x = r.x0; x < std::min(r.x1, 800); ++x) {
                ASSERT_TRUE(noted(list, x, y)) << "(" << x << ", " << y << ")";
            }
        }
    }

    // A rectangle inside a noted one adds nothing; one that covers the
    // picture makes the list whole.
    DamageList small(100, 100);
    small.Add(10, 10, 50, 50);
    small.Add(20, 20, 30, 30);
    EXPECT_EQ(small.Count(), 1u);
    // One that holds noted ones takes their places.
    small.Add(60, 60, 70, 70);
    small.Add(80, 10, 90, 20);
    small.Add(55, 5, 95, 75);
    ASSERT_EQ(small.Count(), 2u);
    EXPECT_EQ(small.begin()[0].x0, 10);
    EXPECT_EQ(small.begin()[1].x0, 55);
    EXPECT_EQ(small.begin()[1].y1, 75);
    small.Add(-5, -5, 200, 200);
    EXPECT_TRUE(small.Whole());
}

// The bands of a list: top to bottom, apart; in each, every row covered
// exactly where the list says, as runs left to right that neither overlap
// nor touch; and no row the list covers outside them.
TEST(DamageTracking, BandsCoverEveryNotedPixelOnceAndNoOther) {
    std::mt19937 dice(7);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        DamageList list(kWidth, kHeight);
        // Few rectangles in some rounds, a full list of joined ones in others.
        const int rects = round % 2 ? 4 : 200;
        for (int i = 0; i < rects; ++i) {
            const int x = int(dice() % kWidth) - 4;
            const int y = int(dice() % kHeight) - 4;
            list.Add(x, y, x + 1 + int(dice() % 12), y + 1 + int(dice() % 6));
        }
        std::vector<int> covered(size_t(kWidth * kHeight), 0);
        DamageBands bands(list, kWidth, kHeight);
        int lastBottom = 0;
        while (bands.Next()) {
            ASSERT_LE(lastBottom, bands.Top());
            ASSERT_LT(bands.Top(), bands.Bottom());
            lastBottom = bands.Bottom();
            int lastEnd = -1;
            for (const DamageBands::Run& run : bands) {
                ASSERT_LT(lastEnd, run.first) << "runs overlap or touch";
                ASSERT_LT(run.first, run.second);
                lastEnd = run.second;
                for (int y = bands.Top(); y < bands.Bottom(); ++y) {
                    for (int x = run.first; x < run.second; ++x) {
                        ++covered[size_t(y * kWidth + x)];
                    }
                }
            }
        }
        ASSERT_LE(lastBottom, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                ASSERT_EQ(covered[size_t(y * kWidth + x)], noted(list, x, y) ? 1 : 0)
                    << "(" << x << ", " << y << ")";
            }
        }
    }
}

TEST(DamageTracking, CopyingARegionCopiesEveryPixelInsideItsRectanglesAndNoOther) {
    Picture from(kWidth, kHeight);
    Picture to(kWidth, kHeight);
    for (int i = 0; i < kWidth * kHeight; ++i) {
        from.Pixels()[i] = uint32_t(i);
        to.Pixels()[i] = 0xFFFFFFu;
    }
    DamageList where(kWidth, kHeight);
    // Overlapping, touching and apart, one reaching past the right edge.
    where.Add(2, 3, 20, 15);
    where.Add(10, 10, 30, 25);
    where.Add(30, 0, 34, 4);
    where.Add(50, 40, 90, 60);
    CopyPixels(from, to, where);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const size_t at = size_t(y * kWidth + x);
            ASSERT_EQ(to.Pixels()[at], noted(where, x, y) ? uint32_t(at) : 0xFFFFFFu)
                << "(" << x << ", " << y << ")";
        }
    }
    where.AddWhole();
    CopyPixels(from, to, where);
    EXPECT_TRUE(std::equal(to.Pixels(), to.Pixels() + kWidth * kHeight, from.Pixels()));
}

}  // namespace
}  // namespace platform
