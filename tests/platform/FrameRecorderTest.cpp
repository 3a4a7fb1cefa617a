// Recorded frames: a frame whose drawings are recorded and composed at the
// end is, pixel for pixel, the frame drawn at once over the whole cache
// layer, whatever changed since the last frame (system-font text kept drawn
// included); and it is composed again only near what changed. What cannot
// wait stops the recording and still leaves the frame exact.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/DamageList.h"
#include "platform/graphics/FrameRecorder.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"

namespace platform {
namespace {

constexpr int kFrameWidth = 96;
constexpr int kFrameHeight = 64;

// A cache layer with something in every pixel.
PicturePtr cacheLayer() {
    PicturePtr cache = NewPicture(kFrameWidth, kFrameHeight);
    uint32_t* px = cache->Pixels();
    for (int i = 0; i < kFrameWidth * kFrameHeight; ++i) {
        px[i] = uint32_t(i * 2654435761u) & 0xFFFFFFu;
    }
    return cache;
}

// A sprite with opaque, grey and transparent mask values.
PicturePtr sprite(int w, int h, uint32_t colour) {
    PicturePtr pic = NewPicture(w, h);
    Graphics g = pic->GetGraphics();
    g.ForeColor = colour;
    g.FillRect(0, 0, w, h);
    g.ForeColor = 0x102030;
    g.FillOval(1, 1, w - 2, h - 2);
    Graphics mask = pic->MaskGraphics();
    mask.ForeColor = 0xFFFFFF;
    mask.FillRect(0, 0, w, h);
    mask.ForeColor = 0x000000;
    mask.FillOval(0, 0, w, h);
    mask.ForeColor = 0x808080;
    mask.FillRect(w / 3, 0, w / 3, h);
    return pic;
}

// What a frame draws: every kind of drawing, some of them changed by the
// case under test.
struct Scene {
    PicturePtr ball = sprite(14, 12, 0xE04030);
    PicturePtr block = sprite(20, 20, 0x30C060);
    PicturePtr white = NewPicture(10, 10);  // white pixels skipped
    int ballX = 10;
    int blockX = 40;
    bool blockOverBall = true;
    bool withLine = true;
    uint32_t fill = 0x4060A0;
    int penWidth = 2;
    int pixelX = 70;
    int scaledWidth = 30;
    // System-font text, of both directions, its start off the frame.
    std::string text = "Ann \u0633\u0627\u0631\u0629";
    double textX = -2.25;

    Scene() {
        white->Transparent = 1;
        Graphics g = white->GetGraphics();
        g.ForeColor = 0x000000;
        g.FillRect(3, 3, 4, 4);
    }

    void Draw(Graphics& g) const {
        g.ForeColor = fill;
        g.FillRect(50, 30, 30, 20);
        g.ForeColor = 0x202020;
        g.PenWidth = penWidth;
        g.PenHeight = penWidth;
        g.DrawRoundRect(45, 25, 40, 30, 10, 10);
        g.DrawOval(5, 35, 30, 20);
        g.PenWidth = 1;
        g.PenHeight = 1;
        g.FillRoundRect(60, 5, 25, 15, 8, 8);
        g.FillOval(80, 40, 20, 30);  // half off the frame
        g.DrawRect(2, 2, 20, 10);
        if (withLine) {
            g.DrawLine(0, 63, 40, 45);
        }
        if (!blockOverBall) {
            g.DrawPicture(*block, blockX, 15);
        }
        g.DrawPicture(*ball, ballX, 18);
        if (blockOverBall) {
            g.DrawPicture(*block, blockX, 15);
        }
        g.DrawPicture(*white, 30, 45);
        g.DrawPicture(*block, 70, 44, scaledWidth, 14);   // scaled
        g.DrawPicture(*ball, 30, 2, 20, 10, 3, 2, 8, 6);  // a part, scaled
        g.SetPixel(pixelX, 60, 0x00FF00);
        g.DrawPicture(*ball, -5, -4);  // half off the frame
        g.ForeColor = 0xF0E0D0;
        g.DrawString(text, textX, 60);
    }
};

// The frame every drawing makes at once over the whole cache.
std::vector<uint32_t> drawnAtOnce(const Picture& cache, const Scene& scene) {
    Picture frame(kFrameWidth, kFrameHeight);
    Graphics g = frame.GetGraphics();
    g.DrawPicture(cache, 0, 0);
    scene.Draw(g);
    return {frame.Pixels(), frame.Pixels() + kFrameWidth * kFrameHeight};
}

std::vector<uint32_t> pixelsOf(const Picture& pic) {
    return {pic.Pixels(), pic.Pixels() + pic.Width() * pic.Height()};
}

// A frame composed again and again by a recorder, as a screen composes it.
class RecordedFrames {
public:
    PicturePtr cache = cacheLayer();
    PicturePtr frame = NewPicture(kFrameWidth, kFrameHeight);
    FrameRecorder recorder;
    const int keeper = 0;

    RecordedFrames() {
        frame->TrackChangesSinceShown();
        frame->TrackDamage(&keeper);
        cache->TrackDamage(&keeper);
    }

    // One frame; `during` runs after the scene's drawings, before Finish.
    // Composed again besides the drawings' changes: where the frame was
    // drawn since and where the cache changed.
    void Compose(const Scene& scene, const std::function<void(Graphics&)>& during = {}) {
        DamageList redo(kFrameWidth, kFrameHeight);
        if (first_) {
            redo.AddWhole();
            first_ = false;
        }
        redo.AddAll(*frame->Damage());
        redo.AddAll(*cache->Damage());
        frame->TrackDamage(&keeper);
        cache->TrackDamage(&keeper);
        recorder.Begin(*frame, *cache, redo, &keeper);
        Graphics g = frame->GetGraphics();
        scene.Draw(g);
        if (during) {
            during(g);
        }
        recorder.Finish();
    }

private:
    bool first_ = true;
};

struct Change {
    std::string name;
    std::function<void(Scene&)> apply;
};

TEST(FrameRecorderTest, EveryChangeComposesTheFrameDrawnAtOnceAndOnlyNearIt) {
    const std::vector<Change> changes = {
        {"nothing", [](Scene&) {}},
        {"a sprite moved a pixel", [](Scene& s) { s.ballX += 1; }},
        {"a sprite moved far", [](Scene& s) { s.blockX = 2; }},
        {"two sprites swapped order", [](Scene& s) { s.blockOverBall = false; }},
        {"a fill colour", [](Scene& s) { s.fill = 0xA06040; }},
        {"a pen", [](Scene& s) { s.penWidth = 3; }},
        {"a line dropped", [](Scene& s) { s.withLine = false; }},
        {"a pixel moved", [](Scene& s) { s.pixelX = 75; }},
        {"a scaled picture's size", [](Scene& s) { s.scaledWidth = 24; }},
        {"a sprite's pixels",
         [](Scene& s) {
             Graphics g = s.ball->GetGraphics();
             g.ForeColor = 0x00FFFF;
             g.FillRect(4, 4, 3, 3);
         }},
        {"a sprite's mask", [](Scene& s) { s.white->EnsureMask(); }},
        {"a text", [](Scene& s) { s.text = "Bo"; }},
        {"a text moved a fraction of a pixel", [](Scene& s) { s.textX += 0.5; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        RecordedFrames frames;
        Scene scene;
        frames.Compose(scene);
        ASSERT_EQ(pixelsOf(*frames.frame), drawnAtOnce(*frames.cache, scene));
        ASSERT_EQ(frames.recorder.RedrawnPixels(), kFrameWidth * kFrameHeight);

        change.apply(scene);
        frames.Compose(scene);
        EXPECT_EQ(pixelsOf(*frames.frame), drawnAtOnce(*frames.cache, scene));
        EXPECT_LT(frames.recorder.RedrawnPixels(), kFrameWidth * kFrameHeight / 2);
        if (change.name == "nothing") {
            EXPECT_EQ(frames.recorder.RedrawnPixels(), 0);
        }
        // The frame went on as recorded, and the list handed to the window
        // holds what was composed again.
        EXPECT_EQ(frames.recorder.Interruptions(), 0u);
        const DamageList& unshown = *frames.frame->ChangesSinceShown();
        for (const DamageList::Rect& piece : frames.recorder.Redrawn()) {
            bool inList = unshown.Whole();
            for (const DamageList::Rect& r : unshown) {
                inList = inList || (r.x0 <= piece.x0 && r.y0 <= piece.y0 && r.x1 >= piece.x1 &&
                                    r.y1 >= piece.y1);
            }
            EXPECT_TRUE(inList);
        }
    }
}

TEST(FrameRecorderTest, ChangesOutsideTheDrawingsAreComposedAgain) {
    RecordedFrames frames;
    Scene scene;
    frames.Compose(scene);
    // The cache changed between frames, and something drew over the last
    // frame after it was composed (a pointer): both are put right.
    {
        Graphics cache = frames.cache->GetGraphics();
        cache.ForeColor = 0x777777;
        cache.FillRect(20, 10, 30, 30);
        Graphics over = frames.frame->GetGraphics();
        over.ForeColor = 0xFFFF00;
        over.FillRect(60, 20, 8, 8);
    }
    frames.Compose(scene);
    EXPECT_EQ(pixelsOf(*frames.frame), drawnAtOnce(*frames.cache, scene));
    EXPECT_EQ(frames.recorder.Interruptions(), 0u);
}

// What cannot wait for the end of the frame: each stops the recording, and
// the frame is still the one drawn at once (with each thing in its place in
// the order of drawing), then and in the frame after.
TEST(FrameRecorderTest, WhatCannotWaitStopsTheRecordingAndTheFrameStaysExact) {
    struct Case {
        std::string name;
        // Runs during the frame, after the scene; draws the same onto
        // `reference` (a frame drawn at once) as it does to `g`.
        std::function<void(Scene&, RecordedFrames&, Graphics& g, Graphics& reference)> run;
    };
    const std::vector<Case> cases = {
        {"a drawn picture changes",
         [](Scene& s, RecordedFrames&, Graphics&, Graphics&) {
             Graphics ball = s.ball->GetGraphics();
             ball.ForeColor = 0x0000FF;
             ball.FillRect(0, 0, 14, 12);
         }},
        {"a drawn picture is destroyed",
         [](Scene&, RecordedFrames&, Graphics& g, Graphics& reference) {
             PicturePtr once = sprite(16, 16, 0xABCDEF);
             g.DrawPicture(*once, 33, 33);
             reference.DrawPicture(*once, 33, 33);
         }},
        {"the frame is read",
         [](Scene&, RecordedFrames&, Graphics& g, Graphics& reference) {
             const uint32_t under = g.Pixel(12, 20);
             EXPECT_EQ(under, reference.Pixel(12, 20));
             g.ForeColor = under;
             g.FillRect(0, 0, 6, 6);
             reference.ForeColor = under;
             reference.FillRect(0, 0, 6, 6);
         }},
        {"the cache layer changes",
         [](Scene&, RecordedFrames& f, Graphics&, Graphics&) {
             // It shows from the next frame on.
             Graphics cache = f.cache->GetGraphics();
             cache.ForeColor = 0x555555;
             cache.FillRect(0, 0, 40, 40);
         }},
        {"the frame is drawn into itself",
         [](Scene&, RecordedFrames& f, Graphics& g, Graphics& reference) {
             g.DrawPicture(*f.frame, 50, 0, 20, 20, 0, 0, 20, 20);
             reference.DrawPicture(reference.Target(), 50, 0, 20, 20, 0, 0, 20, 20);
         }},
        {"system-font text that is not kept (underlined)",
         [](Scene&, RecordedFrames&, Graphics& g, Graphics& reference) {
             for (Graphics* into : {&g, &reference}) {
                 into->ForeColor = 0xFFFFFF;
                 into->Underline = true;
                 into->DrawString("Pause", 4, 30);
                 into->Underline = false;
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedFrames frames;
        Scene scene;
        frames.Compose(scene);
        scene.ballX += 3;

        Picture reference(kFrameWidth, kFrameHeight);
        Graphics ref = reference.GetGraphics();
        ref.DrawPicture(*frames.cache, 0, 0);
        scene.Draw(ref);
        frames.Compose(scene, [&](Graphics& g) { c.run(scene, frames, g, ref); });
        EXPECT_EQ(frames.recorder.Interruptions(), 1u);
        EXPECT_EQ(pixelsOf(*frames.frame), pixelsOf(reference));

        // The next frame draws everything again, with the changes made.
        frames.Compose(scene);
        EXPECT_EQ(pixelsOf(*frames.frame), drawnAtOnce(*frames.cache, scene));
        EXPECT_EQ(frames.recorder.Interruptions(), 1u);
    }
}

}  // namespace
}  // namespace platform
