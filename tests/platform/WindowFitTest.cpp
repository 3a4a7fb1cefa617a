// A window made to fit a screen's work area smaller than itself.
#include <gtest/gtest.h>

#include "platform/video/Window.h"

using platform::FittedIn;
using platform::WindowBounds;

TEST(WindowFitTest, AWindowTooLargeForTheAreaShrinksWithItsShapeIntoItsMiddle) {
    const struct {
        const char* what;
        WindowBounds window;
        int areaLeft, areaTop, areaWidth, areaHeight;
        WindowBounds fitted;
    } cases[] = {
        // 640 x 480 less a frame of 1 + 1 pixels across and 20 + 1 down.
        {"smaller screen", {-80, -60, 800, 600}, 1, 20, 638, 459, {14, 20, 612, 459}},
        // A panel along the bottom: the height binds.
        {"wide area", {0, 0, 800, 600}, 0, 0, 1000, 500, {167, 0, 666, 500}},
        // The width binds.
        {"narrow area", {10, 10, 800, 600}, 100, 50, 400, 600, {100, 200, 400, 300}},
        // One pixel too tall is too tall.
        {"just too tall", {0, 0, 800, 600}, 0, 0, 800, 599, {1, 0, 798, 599}},
        // A window that fits stays as and where it is, even partly off
        // the area: the player put it there.
        {"fits", {-300, 700, 800, 600}, 0, 0, 1024, 768, {-300, 700, 800, 600}},
        {"fits exactly", {0, 0, 800, 600}, 0, 0, 800, 600, {0, 0, 800, 600}},
        // No area known: nothing to fit.
        {"no area", {5, 5, 800, 600}, 0, 0, 0, 0, {5, 5, 800, 600}},
        // Rooms no desktop leaves, as a window manager's properties may
        // say: a pixel wide still gives a window, and an area at the end
        // of the numbers gives one there.
        {"a pixel wide", {0, 0, 800, 600}, 10, 10, 1, 1000, {10, 509, 1, 1}},
        {"at the end of the numbers", {0, 0, 800, 600}, 2147483000, 0, 2000, 300,
         {2147483647, 0, 400, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FittedIn(c.window, 800, 600, c.areaLeft, c.areaTop, c.areaWidth, c.areaHeight),
                  c.fitted);
    }
}
