// The real window back end, driven through SDL's own event queue on SDL's
// dummy video driver: what the game hears for each kind of raw event.
#include <SDL.h>
#include <gtest/gtest.h>
#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's own count of the bytes allocated.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/SdlDummyWindow.h"
#include "platform/SdlScreen.h"
#include "platform/graphics/DamageList.h"
#include "platform/graphics/Graphics.h"
#include "platform/video/FrameScaler.h"
#include "platform/video/Window.h"

using namespace platform;

namespace {

class Recorder : public WindowListener {
public:
    std::vector<std::string> events;
    bool acceptPresses = true;
    bool keepOpen = false;

    bool KeyDown(const std::string& key) override {
        events.push_back("key:" + key);
        return true;
    }
    bool MouseDown(int x, int y) override {
        events.push_back("down:" + std::to_string(x) + "," + std::to_string(y));
        return acceptPresses;
    }
    void MouseDrag(int x, int y) override { events.push_back("drag:" + std::to_string(x)); }
    void MouseMove(int x, int y) override { events.push_back("move:" + std::to_string(x)); }
    void MouseUp(int x, int y) override { events.push_back("up:" + std::to_string(x)); }
    bool CancelClose(bool appQuitting) override {
        events.push_back(appQuitting ? "cancelclose:quitting" : "cancelclose");
        return keepOpen;
    }
    void Close() override { events.push_back("close"); }
    void Activate() override { events.push_back("activate"); }
    void Deactivate() override { events.push_back("deactivate"); }
};

class SdlWindowTest : public SdlDummyWindowTest<> {
protected:
    void SetUp() override {
        OpenWindow();
        window->SetListener(&recorder);
        window->PumpEvents(0);
        recorder.events.clear();
    }

    void Push(SDL_Event e) {
        SDL_PushEvent(&e);
        window->PumpEvents(0);
    }
    void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        Push(e);
    }
    void PushText(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
        Push(e);
    }
    void PushButton(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    void PushMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        Push(e);
    }

    Recorder recorder;
};

}  // namespace

TEST_F(SdlWindowTest, PrintableKeysComeOnceFromTextAndSpecialKeysAsControlCharacters) {
    PushKey(SDLK_a);        // the key event of a printable key is not delivered...
    PushText("a\xC3\xA9");  // ...its text is, one character at a time
    struct Case {
        SDL_Keycode key;
        char code;
    };
    const Case cases[] = {{SDLK_RETURN, 13},   {SDLK_KP_ENTER, 3}, {SDLK_ESCAPE, 27},
                          {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9},      {SDLK_DELETE, 127},
                          {SDLK_LEFT, 28},     {SDLK_RIGHT, 29},   {SDLK_UP, 30},
                          {SDLK_DOWN, 31}};
    std::vector<std::string> expected = {"key:a", "key:\xC3\xA9"};
    for (const Case& c : cases) {
        PushKey(c.key);
        expected.push_back("key:" + std::string(1, c.code));
    }
    EXPECT_EQ(recorder.events, expected);
}

TEST_F(SdlWindowTest, RefusedPressHasNoDragOrRelease) {
    recorder.acceptPresses = false;
    PushButton(SDL_MOUSEBUTTONDOWN, 10, 20);
    PushMotion(15, 25);
    PushButton(SDL_MOUSEBUTTONUP, 15, 25);
    PushMotion(16, 26);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"down:10,20", "move:16"}));
    EXPECT_EQ(window->MouseX(), 16);
    EXPECT_EQ(window->MouseY(), 26);

    recorder.events.clear();
    recorder.acceptPresses = true;
    PushButton(SDL_MOUSEBUTTONDOWN, 10, 20);
    PushMotion(15, 25);
    PushButton(SDL_MOUSEBUTTONUP, 15, 25);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"down:10,20", "drag:15", "up:15"}));
}

TEST_F(SdlWindowTest, CloseButtonAsksAndQuitDoesNotWait) {
    recorder.keepOpen = true;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(e);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"cancelclose"}));
    EXPECT_FALSE(window->IsClosed());

    // Ctrl+Q is the application quitting: asked as such, and then closed.
    recorder.keepOpen = false;
    recorder.events.clear();
    PushKey(SDLK_q, KMOD_LCTRL);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"cancelclose:quitting", "close"}));
    EXPECT_TRUE(window->IsClosed());
}

TEST_F(SdlWindowTest, FocusThatComesStraightBackIsNoDeactivation) {
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_Event gained = lost;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    // A message box of the game's own: lost and back before the game looks.
    SDL_PushEvent(&lost);
    SDL_PushEvent(&gained);
    window->PumpEvents(0);
    EXPECT_TRUE(recorder.events.empty());
    // Another program in front: lost for good, and later back.
    Push(lost);
    Push(gained);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"deactivate", "activate"}));
}

TEST_F(SdlWindowTest, SdlQuitIsTheApplicationQuitting) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    Push(e);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"cancelclose:quitting", "close"}));
}

TEST_F(SdlWindowTest, FullScreenKeepsThePlacementToGoBackTo) {
    window->SetPosition(40, 30);
    window->SetSize(800, 600);
    EXPECT_EQ(window->Bounds(), (WindowBounds{40, 30, 800, 600}));
    window->SetFullScreen(true);
    EXPECT_TRUE(window->IsFullScreen());
    // While it covers the screen it reports the placement it will go back to.
    EXPECT_EQ(window->Bounds(), (WindowBounds{40, 30, 800, 600}));
    window->SetPosition(0, 0);
    EXPECT_EQ(window->Bounds(), (WindowBounds{0, 0, 800, 600}));
    window->SetPosition(70, 50);
    window->SetFullScreen(false);
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_EQ(window->Bounds(), (WindowBounds{70, 50, 800, 600}));
}

// ---- Presenting, on both paths (on the dummy driver the renderer is SDL's
// software one), read back from the window's own surface.

namespace {

void ScribbleOnTheScreen() {
    SDL_Surface* s = SDL_GetWindowSurface(TheSdlWindow());
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 9, 9, 9));
}

// A frame with a left half and a right half of their own colours.
void PaintHalves(Picture& frame, uint32_t left, uint32_t right) {
    Graphics g = frame.GetGraphics();
    g.ForeColor = left;
    g.FillRect(0, 0, 400, 600);
    g.ForeColor = right;
    g.FillRect(400, 0, 400, 600);
}

using WallClock = std::chrono::steady_clock;

double Periods(WallClock::duration d) {
    return std::chrono::duration<double>(d).count() * 60.0;
}

class SdlPresentTest : public SdlDummyWindowTest<::testing::TestWithParam<Window::PresentPath>> {
protected:
    void SetUp() override {
        OpenWindow(GetParam());
        window->PumpEvents(0);
    }
};

}  // namespace

TEST_P(SdlPresentTest, DrawsOnlyFramesThatDifferAndShowsThemAgainWhenTheScreenLostThem) {
    Picture frame(800, 600);
    PaintHalves(frame, 0xD94B3D, 0x3D7DD9);
    window->Present(frame);
    EXPECT_EQ(window->DrawnFrames(), 1);
    EXPECT_EQ(ScreenPixel(10, 10), 0xD94B3Du);
    EXPECT_EQ(ScreenPixel(790, 590), 0x3D7DD9u);

    window->Present(frame);
    window->Present(frame);
    EXPECT_EQ(window->DrawnFrames(), 1) << "an unchanged frame is not drawn again";

    frame.SetPixel(799, 599, 0x3DA65A);  // one pixel is a different frame
    window->Present(frame);
    EXPECT_EQ(window->DrawnFrames(), 2);
    EXPECT_EQ(ScreenPixel(799, 599), 0x3DA65Au);

    // Uncovered: the window shows its frame again at once, no new frame
    // needed. (A window surface that shows the frame one to one keeps it
    // itself: only the screen's picture of the window is lost.)
    if (GetParam() == Window::PresentPath::Renderer) {
        ScribbleOnTheScreen();
    }
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&exposed);
    window->PumpEvents(0);
    EXPECT_EQ(window->DrawnFrames(), 3);
    EXPECT_EQ(ScreenPixel(10, 10), 0xD94B3Du);

    // Under a veil, and the same frame takes the veil away again.
    window->ShowVeiled(255);
    EXPECT_EQ(ScreenPixel(10, 10), 0u);
    window->Present(frame);
    EXPECT_EQ(ScreenPixel(10, 10), 0xD94B3Du);
    EXPECT_EQ(window->DrawnFrames(), 5);
}

namespace {
// The bytes the program holds on its heap now.
size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}
}  // namespace

// What a veil needs (a veiled copy of the frame, where the window draws into
// its surface) goes when the veil is lifted, by a new frame or by a veil of 0.
TEST_P(SdlPresentTest, WhatAVeilNeedsGoesWhenTheVeilIsLifted) {
    Picture frame(800, 600);
    PaintHalves(frame, 0xD94B3D, 0x3D7DD9);
    window->Present(frame);
    for (const bool byFrame : {true, false}) {
        SCOPED_TRACE(byFrame ? "lifted by a frame" : "lifted by a veil of 0");
        const size_t before = HeapInUse();
        window->ShowVeiled(128);
        window->ShowVeiled(200);
        if (byFrame) {
            window->Present(frame);
        } else {
            window->ShowVeiled(0);
        }
        EXPECT_EQ(ScreenPixel(10, 10), 0xD94B3Du);
        // Far less than a copy of the frame (1,920,000 bytes) stays.
        EXPECT_LT(HeapInUse(), before + 100'000);
    }
}

TEST_P(SdlPresentTest, FullScreenShowsTheLastFrameScaledAtOnceAndMapsThePointerBack) {
    Picture frame(800, 600);
    PaintHalves(frame, 0xD94B3D, 0x3D7DD9);
    window->Present(frame);
    window->SetFullScreen(true);
    int w = 0, h = 0;
    SDL_GetWindowSize(TheSdlWindow(), &w, &h);
    ASSERT_GT(w, 800) << "the dummy display is larger than the frame";
    // Shown again by the switch itself, no new frame needed, filling the
    // larger window.
    EXPECT_EQ(window->DrawnFrames(), 2);
    EXPECT_EQ(ScreenPixel(w / 4, h / 2), 0xD94B3Du);
    EXPECT_EQ(ScreenPixel(3 * w / 4, h / 2), 0x3D7DD9u);
    window->PumpEvents(0);
    // The pointer in the window's corner is the frame's corner.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(TheSdlWindow());
    motion.motion.x = w - 1;
    motion.motion.y = h - 1;
    SDL_PushEvent(&motion);
    window->PumpEvents(0);
    EXPECT_EQ(window->MouseX(), 799);
    EXPECT_EQ(window->MouseY(), 599);
}

// Where vsync is wanted, an unchanged frame still takes its display period
// (60 Hz on the dummy display), unless input is waiting: then it returns at
// once and leaves the input to the loop. With SDL_RENDER_VSYNC=0 it never waits.
TEST_P(SdlPresentTest, AnUndrawnFrameKeepsTheDisplayRateUnlessInputWaits) {
    Picture frame(800, 600);
    window->Present(frame);
    constexpr int kFrames = 12;
    WallClock::time_point start = WallClock::now();
    for (int i = 0; i < kFrames; ++i) {
        window->Present(frame);
    }
    EXPECT_GE(Periods(WallClock::now() - start), kFrames - 1.0);

    SDL_Event key{};
    key.type = SDL_USEREVENT;
    SDL_PushEvent(&key);
    start = WallClock::now();
    for (int i = 0; i < 2 * kFrames; ++i) {
        window->Present(frame);
    }
    EXPECT_LT(Periods(WallClock::now() - start), kFrames) << "input ends the wait";
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_USEREVENT, SDL_USEREVENT), 1)
        << "the input is left for the loop";
    SDL_FlushEvent(SDL_USEREVENT);

    window.reset();
    SetEnvironment("SDL_RENDER_VSYNC", "0");
    window = Window::CreateSdl("", 800, 600, nullptr, GetParam());
    ASSERT_NE(window, nullptr);
    window->Present(frame);
    start = WallClock::now();
    for (int i = 0; i < 2 * kFrames; ++i) {
        window->Present(frame);
    }
    EXPECT_LT(Periods(WallClock::now() - start), kFrames) << "no vsync wanted, no wait";
}

namespace {

// The window's pixels that differ from the frame's.
int PixelsNotShown(const Picture& frame) {
    SDL_Surface* s = SDL_GetWindowSurface(TheSdlWindow());
    int wrong = 0;
    SDL_LockSurface(s);
    for (int y = 0; y < frame.Height(); ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < frame.Width(); ++x) {
            wrong += (row[x] & 0xFFFFFFu) != frame.Pixel(x, y);
        }
    }
    SDL_UnlockSurface(s);
    return wrong;
}

}  // namespace

// Only what changed goes up, in bands: each frame of changes here and there
// must still be on the screen exactly as it is, whether the window compares
// the whole frame or only where the frame's list of changes says; with the
// list, some frames are drawn and not presented, and their changes come up
// with the next one.
TEST_P(SdlPresentTest, EveryFrameOfScatteredChangesIsShownExactly) {
    struct Spot {
        int x, y, w, h;
    };
    std::vector<std::vector<Spot>> changes = {
        {{0, 0, 1, 1}},                                      // the first pixel
        {{799, 599, 1, 1}},                                  // the last one
        {{0, 300, 800, 1}},                                  // one whole row
        {{10, 10, 5, 5}, {700, 16, 3, 3}},                   // near rows: one wide band
        {{5, 5, 2, 2}, {790, 580, 2, 2}, {400, 300, 1, 1}},  // far apart: bands of their own
        {{0, 0, 800, 600}},                                  // everything
    };
    // More bands than are kept apart: the last one takes in the rest.
    std::vector<Spot> many;
    for (int y = 3; y < 600; y += 15) {
        many.push_back({(y * 7) % 790, y, 1 + y % 9, 1});
    }
    changes.push_back(many);
    // More rectangles than the list keeps: it joins them.
    std::vector<Spot> scattered;
    for (int i = 0; i < 3 * int(DamageList::kCapacity); ++i) {
        scattered.push_back({(i * 97) % 797, (i * 61) % 597, 1 + i % 3, 1 + i % 2});
    }
    changes.push_back(scattered);
    changes.push_back({{300, 200, 1, 1}, {301, 201, 1, 1}});  // drawn and not presented...
    changes.push_back({{600, 500, 4, 4}});                    // ...shown with this one
    for (const bool withList : {false, true}) {
        SCOPED_TRACE(withList ? "with the list" : "without a list");
        Picture frame(800, 600);
        if (withList) {
            frame.TrackChangesSinceShown();
        }
        DamageList* const list = frame.ChangesSinceShown();
        PaintHalves(frame, 0xD94B3D, 0x3D7DD9);
        window->Present(frame, list);
        uint32_t colour = 0x101010;
        for (size_t i = 0; i < changes.size(); ++i) {
            SCOPED_TRACE(i);
            Graphics g = frame.GetGraphics();
            for (const Spot& spot : changes[i]) {
                colour = (colour + 0x050301) & 0xFFFFFFu;
                g.ForeColor = colour;
                g.FillRect(spot.x, spot.y, spot.w, spot.h);
            }
            if (withList && i == changes.size() - 2) {
                continue;
            }
            const int drawn = window->DrawnFrames();
            window->Present(frame, list);
            EXPECT_EQ(window->DrawnFrames(), drawn + 1);
            EXPECT_EQ(PixelsNotShown(frame), 0);
        }
        // After a veil the whole frame comes back.
        window->ShowVeiled(128);
        frame.SetPixel(1, 1, 0x3DA65A);
        window->Present(frame, list);
        EXPECT_EQ(PixelsNotShown(frame), 0);
    }
}

// The list of changes is trusted only where the window is sure that it
// counts from the frame on the screen. A pixel changed behind the list's
// back shows whether the window looked beyond the list: it must have in
// each of these cases, and it must not have in steady frames.
TEST_P(SdlPresentTest, WhereTheWindowCannotBeSureOfTheListItComparesTheWholeFrame) {
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<Window>&, Picture& frame)> happen;
        bool wholeCompared;
    };
    const auto exposed = [](std::unique_ptr<Window>& w, Picture&) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_EXPOSED;
        SDL_PushEvent(&e);
        w->PumpEvents(0);
    };
    Picture other(800, 600);
    other.TrackChangesSinceShown();
    DamageList otherList(800, 600);
    const Case cases[] = {
        {"steady frames", [](std::unique_ptr<Window>&, Picture&) {}, false},
        {"the first frame",
         [path = GetParam()](std::unique_ptr<Window>& w, Picture&) {
             w.reset();
             w = Window::CreateSdl("", 800, 600, nullptr, path);
         },
         true},
        {"a frame presented without its list",
         [](std::unique_ptr<Window>& w, Picture& f) { w->Present(f); }, true},
        {"another picture shown last",
         [&other](std::unique_ptr<Window>& w, Picture&) {
             w->Present(other, other.ChangesSinceShown());
         },
         true},
        {"another picture shown last with this list",
         [&other](std::unique_ptr<Window>& w, Picture& f) {
             w->Present(other, f.ChangesSinceShown());
         },
         true},
        {"the frame shown last with another list",
         [&otherList](std::unique_ptr<Window>& w, Picture& f) { w->Present(f, &otherList); }, true},
        {"a veil", [](std::unique_ptr<Window>& w, Picture&) { w->ShowVeiled(100); }, true},
        {"the window uncovered", exposed, true},
        {"full screen and back",
         [](std::unique_ptr<Window>& w, Picture&) {
             w->SetFullScreen(true);
             w->SetFullScreen(false);
         },
         true},
        {"another size and back",
         [](std::unique_ptr<Window>& w, Picture&) {
             w->SetSize(640, 480);
             w->SetSize(800, 600);
         },
         true},
        {"a list that says the whole frame",
         [](std::unique_ptr<Window>&, Picture& f) { f.ChangesSinceShown()->AddWhole(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture frame(800, 600);
        frame.TrackChangesSinceShown();
        PaintHalves(frame, 0xD94B3D, 0x3D7DD9);
        window->Present(frame, frame.ChangesSinceShown());
        Graphics g = frame.GetGraphics();
        g.ForeColor = 0x3DA65A;
        g.FillRect(100, 100, 10, 10);
        window->Present(frame, frame.ChangesSinceShown());
        ASSERT_EQ(PixelsNotShown(frame), 0);

        c.happen(window, frame);
        ASSERT_NE(window, nullptr);
        frame.Pixels()[601 * 7] = 0xE8C440;  // behind the list's back
        g.FillRect(700, 500, 3, 3);
        window->Present(frame, frame.ChangesSinceShown());
        EXPECT_EQ(ScreenPixel(701, 501), 0x3DA65Au);
        EXPECT_EQ(PixelsNotShown(frame), c.wholeCompared ? 0 : 1);
    }
}

// On the window surface's path the surface that shows the frame one to one
// keeps it, and a frame that changed in one place goes there alone: with its
// list of changes only the listed place is compared and written (what else
// is in the surface stays), without one the whole frame is compared.
namespace {
using SdlSurfacePresentTest = SdlDummyWindowTest<>;
}  // namespace

TEST_F(SdlSurfacePresentTest, WritesOnlyWhatChanged) {
    OpenWindow(Window::PresentPath::WindowSurface);
    for (const bool withList : {false, true}) {
        SCOPED_TRACE(withList ? "with the list" : "without a list");
        Picture frame(800, 600);
        if (withList) {
            frame.TrackChangesSinceShown();
        }
        PaintHalves(frame, 0xD94B3D, 0x3D7DD9);
        window->Present(frame, frame.ChangesSinceShown());
        window->Present(frame, frame.ChangesSinceShown());
        ScribbleOnTheScreen();
        Graphics g = frame.GetGraphics();
        g.ForeColor = 0x3DA65A;
        g.FillRect(500, 200, 20, 10);
        window->Present(frame, frame.ChangesSinceShown());
        EXPECT_EQ(ScreenPixel(500, 200), 0x3DA65Au);
        EXPECT_EQ(ScreenPixel(519, 209), 0x3DA65Au);
        const uint32_t away = withList ? 0x090909u : 0x3D7DD9u;
        EXPECT_EQ(ScreenPixel(520, 210), away);
        EXPECT_EQ(ScreenPixel(790, 590), away);
        EXPECT_EQ(ScreenPixel(10, 10), withList ? 0x090909u : 0xD94B3Du);
    }
}

// The window keeps no copy of the frame of its own while its surface shows
// the frame one to one (a copy is 1,920,000 bytes), through frames of
// changes and an uncovering; it takes one again to show the frame scaled in
// full screen, and lets it go once back in the window.
TEST_F(SdlSurfacePresentTest, ASurfaceShowingTheFrameOneToOneIsItsOnlyCopy) {
    OpenWindow(Window::PresentPath::WindowSurface);
    Picture frame(800, 600);
    PaintHalves(frame, 0xD94B3D, 0x3D7DD9);
    const size_t opened = HeapInUse();
    window->Present(frame);
    frame.SetPixel(10, 10, 0x3DA65A);
    window->Present(frame);
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&exposed);
    window->PumpEvents(0);
    EXPECT_EQ(ScreenPixel(10, 10), 0x3DA65Au);
    EXPECT_EQ(ScreenPixel(790, 590), 0x3D7DD9u);
    EXPECT_LT(HeapInUse() + 1'800'000, opened);

    window->SetFullScreen(true);
    const size_t scaled = HeapInUse();
    EXPECT_GT(scaled + 100'000, opened) << "a copy to scale from";
    window->SetFullScreen(false);
    window->PumpEvents(0);
    window->Present(frame);
    EXPECT_EQ(ScreenPixel(10, 10), 0x3DA65Au);
    EXPECT_LT(HeapInUse() + 1'800'000, scaled);
}

namespace {

// The window's pixels that differ from the frame scaled whole to the
// window's size (a full-screen window on the dummy display, which has the
// frame's shape).
int ScaledPixelsNotShown(const Picture& frame) {
    SDL_Surface* s = SDL_GetWindowSurface(TheSdlWindow());
    FrameScaler scaler;
    scaler.SetSizes(frame.Width(), frame.Height(), s->w, s->h);
    std::vector<uint32_t> scaled(size_t(s->w) * size_t(s->h));
    scaler.Scale(frame.Pixels(), size_t(frame.Width()), scaled.data(), size_t(s->w),
                 FrameScaler::Rect{0, 0, s->w, s->h});
    int wrong = 0;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            wrong += ScreenPixel(x, y) != scaled[size_t(y) * size_t(s->w) + size_t(x)];
        }
    }
    return wrong;
}

}  // namespace

// In full screen the window surface shows the frame scaled, and a frame that
// changed in places is scaled again only where the changes reach: the screen
// is the whole frame scaled after every frame, and outside the changes it
// keeps what was there.
TEST_F(SdlSurfacePresentTest, InFullScreenScalesAgainOnlyWhatChanged) {
    OpenWindow(Window::PresentPath::WindowSurface);
    Picture frame(800, 600);
    frame.TrackChangesSinceShown();
    DamageList* const list = frame.ChangesSinceShown();
    {
        Graphics g = frame.GetGraphics();
        for (int i = 0; i < 40; ++i) {
            g.ForeColor = (uint32_t(i) * 0x2F1D0Bu) & 0xFFFFFFu;
            g.FillOval((i * 53) % 760, (i * 31) % 560, 40 + i, 30 + i);
        }
    }
    window->Present(frame, list);
    window->SetFullScreen(true);
    SDL_Surface* screen = SDL_GetWindowSurface(TheSdlWindow());
    ASSERT_GT(screen->w, 800);
    ASSERT_EQ(screen->w * 600, screen->h * 800) << "the dummy display has the frame's shape";
    EXPECT_EQ(ScaledPixelsNotShown(frame), 0);

    struct Spot {
        int x, y, w, h;
    };
    const std::vector<std::vector<Spot>> changes = {
        {{0, 0, 1, 1}},     {{799, 599, 1, 1}},
        {{0, 300, 800, 1}}, {{10, 10, 5, 5}, {700, 16, 3, 3}, {400, 580, 30, 20}},
        {{0, 0, 800, 600}},
    };
    uint32_t colour = 0x101010;
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        Graphics g = frame.GetGraphics();
        for (const Spot& spot : changes[i]) {
            colour = (colour * 7 + 0x3B2917) & 0xFFFFFFu;
            g.ForeColor = colour;
            g.FillRect(spot.x, spot.y, spot.w, spot.h);
        }
        const int drawn = window->DrawnFrames();
        window->Present(frame, list);
        EXPECT_EQ(window->DrawnFrames(), drawn + 1);
        EXPECT_EQ(ScaledPixelsNotShown(frame), 0);
    }

    // What is on the screen away from a change is what was left there.
    ScribbleOnTheScreen();
    Graphics g = frame.GetGraphics();
    g.ForeColor = 0x3DA65A;
    g.FillRect(500, 200, 20, 10);
    window->Present(frame, list);
    const double scale = double(screen->w) / 800.0;
    EXPECT_EQ(ScreenPixel(int(510 * scale), int(205 * scale)), 0x3DA65Au);
    EXPECT_EQ(ScreenPixel(int(530 * scale), int(205 * scale)), 0x090909u);
    EXPECT_EQ(ScreenPixel(int(510 * scale), int(220 * scale)), 0x090909u);
    EXPECT_EQ(ScreenPixel(5, 5), 0x090909u);
}

INSTANTIATE_TEST_SUITE_P(Paths, SdlPresentTest,
                         ::testing::Values(Window::PresentPath::WindowSurface,
                                           Window::PresentPath::Renderer),
                         [](const ::testing::TestParamInfo<Window::PresentPath>& info) {
                             return std::string(info.param == Window::PresentPath::Renderer
                                                    ? "Renderer"
                                                    : "WindowSurface");
                         });

// The window fixture leaves the environment as it found it: a driver that
// was named is named again, a variable that was not set is not left set.
TEST(SdlDummyWindowFixtureTest, PutsBackEveryVariableItSet) {
    const char* before = std::getenv("SDL_VIDEODRIVER");
    const std::optional<std::string> driver =
        before ? std::optional<std::string>(before) : std::nullopt;
    ::setenv("SDL_VIDEODRIVER", "the-test's-own", 1);
    ::unsetenv("SDL_RENDER_VSYNC");
    struct Probe : SdlDummyWindowTest<> {
        void TestBody() override {
            OpenWindow();
            SetEnvironment("SDL_RENDER_VSYNC", "0");
            SetEnvironment("SDL_VIDEODRIVER", "another");
        }
        void RunAndEnd() {
            TestBody();
            TearDown();
        }
    } probe;
    probe.RunAndEnd();
    EXPECT_STREQ(std::getenv("SDL_VIDEODRIVER"), "the-test's-own");
    EXPECT_EQ(std::getenv("SDL_RENDER_VSYNC"), nullptr);
    if (driver) {
        ::setenv("SDL_VIDEODRIVER", driver->c_str(), 1);
    } else {
        ::unsetenv("SDL_VIDEODRIVER");
    }
}
