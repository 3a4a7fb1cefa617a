#include <gtest/gtest.h>

#include "diagnostics/ErrorReporter.h"
#include "platform/Backends.h"
#include "platform/base/RuntimeException.h"
#include "platform/system/DebugLog.h"
#include "platform/video/DisplayCapture.h"
#include "screens/GameHandlerClass.h"

namespace {
// Draws a static layer of one colour and a dot as its dynamic content.
class LayeredController : public GameHandlerClass {
public:
    int backgroundUpdates = 0;

protected:
    void handleCreateBackground(platform::Graphics& g) override {
        g.ForeColor = 0x336699;
        g.FillRect(0, 0, 800, 600);
    }
    void handleUpdateBackground(platform::Graphics& g) override { ++backgroundUpdates; }
    void handleUpdateForeground(platform::Graphics& g) override { g.SetPixel(1, 1, 0xFF0000); }
};
}  // namespace

TEST(GameHandlerClassTest, UpdateBackgroundCreatesTheCacheOnceAndSaysSo) {
    LayeredController c;
    platform::BackendGuard backends;
    c.UpdateBackground();
    c.UpdateBackground();
    ASSERT_EQ(platform::DebugLog::Recorded().size(), 1u);
    EXPECT_EQ(platform::DebugLog::Recorded()[0], "Creating BackGroundCache");
    EXPECT_EQ(c.backgroundUpdates, 2);
    // Without a static layer the cache keeps its content.
    EXPECT_EQ(c.BackgroundCache->Pixel(5, 5), 0xFFFFFFu);
}

TEST(GameHandlerClassTest, UnhandledEventsAnswerFalse) {
    GameHandlerClass c;
    EXPECT_FALSE(c.KeyDown("a"));
    EXPECT_FALSE(c.MouseDown(1, 1));
    c.MouseUp(1, 1);
    c.TimerUpdate(10);
}

TEST(GameHandlerClassTest, LayersComposeIntoScreenShots) {
    LayeredController c;
    c.createBackground();
    // A blank cache until UpdateBackground copies the static layer in.
    EXPECT_EQ(c.ScreenShot()->Pixel(5, 5), 0xFFFFFFu);
    c.UpdateBackground();
    auto shot = c.ScreenShot();
    EXPECT_EQ(shot->Pixel(5, 5), 0x336699u);
    EXPECT_EQ(shot->Pixel(1, 1), 0xFF0000u);
    EXPECT_NE(c.ScreenShot(), shot);  // a new picture every time
}

TEST(GameHandlerClassTest, DrawToBackgroundRestoresExactlyThePictureRectangle) {
    LayeredController c;
    c.createBackground();
    c.UpdateBackground();
    // Scribble on the cache, then draw a 10 x 10 picture with a transparent half.
    {
        platform::Graphics cache = c.BackgroundCache->GetGraphics();
        cache.FillRect(0, 0, 100, 100);  // black
    }
    auto pic = platform::NewPicture(10, 10);
    pic->EnsureMask();
    for (int y = 0; y < 10; ++y) {
        for (int x = 5; x < 10; ++x) {
            pic->SetMaskValue(x, y, 255);
        }
    }
    c.DrawToBackground(pic, 20, 20, true);
    EXPECT_EQ(c.BackgroundCache->Pixel(21, 21), 0xFFFFFFu);  // the picture
    EXPECT_EQ(c.BackgroundCache->Pixel(27, 21), 0x336699u);  // restored under the transparent half
    EXPECT_EQ(c.BackgroundCache->Pixel(19, 19), 0x000000u);  // outside: untouched
    EXPECT_EQ(c.BackgroundCache->Pixel(30, 30), 0x000000u);

    c.DrawToBackground(pic, 40, 40, false);
    EXPECT_EQ(c.BackgroundCache->Pixel(47, 41), 0x000000u);  // drawn over what was there
}

TEST(GameHandlerClassTest, MissingLayersAreReportedOrIgnoredAsTheyShouldBe) {
    GameHandlerClass c;
    c.RefreshBackgroundRect(0, 0, 10, 10);  // no static layer: nothing to do
    EXPECT_THROW(c.DrawToBackground(platform::NewPicture(2, 2), 0, 0, false),
                 platform::NilObjectException);
    EXPECT_THROW(c.DrawToBackground(nullptr, 0, 0, true), platform::NilObjectException);
}

TEST(GameHandlerClassTest, AScreenShotWithoutMemoryRaisesTheProgramsErrorWithTheDisplaysDepth) {
    // Memory for anything up to one byte short of an 800 x 600 picture.
    platform::BackendChoice choice = platform::BackendChoice::Test();
    choice.pictureMemoryLimit = 800 * 600 * 4 - 1;
    platform::BackendGuard backends(choice);
    backends.Display().screenDepth = 24;
    LayeredController c;
    try {
        c.ScreenShot();
        FAIL() << "a screen shot without memory came back";
    } catch (const CustomRuntimeException& e) {
        EXPECT_EQ(e.CustomType, "NilObjectException");
        EXPECT_EQ(e.Message,
                  "Unable to create picture (800 x 600 x 32) Screen Depth=1280 x 1024 x 24");
        EXPECT_EQ(e.ErrorNumber, 0);
    }
    // Smaller pictures are still made.
    EXPECT_NE(platform::TryNewPicture(799, 600), nullptr);
    EXPECT_EQ(platform::TryNewPicture(800, 600), nullptr);
}
