// The SDL back end of the display capture, on SDL's dummy video driver
// (one display of 1024 x 768).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Backends.h"
#include "platform/SdlDummyWindow.h"
#include "platform/SdlScreen.h"
#include "platform/graphics/Picture.h"
#include "platform/video/DisplayCapture.h"
#include "platform/video/Window.h"

using namespace platform;

namespace {

// The fixture opens a window on the dummy driver and hands it to DisplayCapture, which keeps it as
// static state. Every test in this fixture therefore captures and fades that same window.
class SdlDisplayCaptureTest : public SdlDummyWindowTest<> {
protected:
    void SetUp() override {
        OpenWindow();
        // SetWindow is static, so the window stays registered until TearDown clears it.
        DisplayCapture::SetWindow(window.get());
    }
    void TearDown() override {
        // This runs before the base fixture's TearDown, so DisplayCapture no longer holds the
        // window once the base tears down.
        DisplayCapture::SetWindow(nullptr);
        SdlDummyWindowTest::TearDown();
    }
    // The colour the window shows in the middle of its content.
    uint32_t Shown() { return ScreenPixel(400, 300); }

    // As a member this guard exists for the fixture's whole life, from before SetUp until after
    // TearDown, so the real SDL back end is in use throughout.
    BackendGuard backends{BackendChoice::Real()};
};

}  // namespace

// Startup returns 0 on success. 800 x 600 must be offered even though the display is 1024 x 768.
// Capture goes to desktop full screen, and the reported size follows the captured mode until
// Release restores 1024 x 768.
TEST_F(SdlDisplayCaptureTest, OffersTheWindowsSizeAndCapturesItInDesktopFullScreen) {
    EXPECT_EQ(DisplayCapture::Startup(false, false), 0);
    EXPECT_EQ(DisplayCapture::MainScreenWidth(), 1024);
    EXPECT_EQ(DisplayCapture::MainScreenHeight(), 768);
    const int32_t count = DisplayCapture::ModeCount();
    bool offered = false;
    for (int32_t i = 0; i < count; ++i) {
        const DisplayMode m = DisplayCapture::Mode(i);
        offered = offered || (m.Width == 800 && m.Height == 600);
    }
    EXPECT_TRUE(offered);

    ASSERT_TRUE(DisplayCapture::Capture(DisplayMode{800, 600, false, 60}));
    EXPECT_TRUE(window->IsFullScreen());
    // The game sees the display in the mode it captured.
    EXPECT_EQ(DisplayCapture::MainScreenWidth(), 800);
    EXPECT_EQ(DisplayCapture::MainScreenHeight(), 600);

    DisplayCapture::Release();
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_EQ(DisplayCapture::MainScreenWidth(), 1024);
    EXPECT_EQ(DisplayCapture::ShutDown(), 0);
}

// The fades work on the last presented frame. FadeToBlack(2) leaves the middle pixel black, and
// FadeAllFromBlack(2) brings back the white frame without a new Present.
TEST_F(SdlDisplayCaptureTest, FadesVeilTheLastFrame) {
    Picture frame(800, 600);  // white
    window->Present(frame);
    ASSERT_EQ(Shown(), 0xFFFFFFu);
    DisplayCapture::FadeToBlack(2);
    EXPECT_EQ(Shown(), 0x000000u);
    DisplayCapture::FadeAllFromBlack(2);
    EXPECT_EQ(Shown(), 0xFFFFFFu);
}

// This needs SDL's video subsystem to be uninitialised. If another test in this process already
// opened a display, the test skips, because its expectations would not hold. Without a display,
// Startup fails, there are no modes, Capture refuses, and the width is 0.
TEST(DisplayCaptureTest, WithoutADisplayNothingCanBeCaptured) {
    BackendGuard backends(BackendChoice::Real());
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        GTEST_SKIP() << "a display is open in this process";
    }
    EXPECT_NE(DisplayCapture::Startup(false, false), 0);
    EXPECT_EQ(DisplayCapture::ModeCount(), 0);
    EXPECT_FALSE(DisplayCapture::Capture(DisplayMode{800, 600, false, 60}));
    EXPECT_EQ(DisplayCapture::MainScreenWidth(), 0);
}
