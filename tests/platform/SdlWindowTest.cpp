// The real window back end, driven through SDL's own event queue on SDL's
// dummy video driver: what the game hears for each kind of raw event.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Window.h"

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

class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        window = Window::CreateSdl("", 800, 600, &error);
        ASSERT_NE(window, nullptr) << error;
        window->SetListener(&recorder);
        window->PumpEvents(0);
        recorder.events.clear();
    }
    void TearDown() override { window.reset(); }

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

    std::unique_ptr<Window> window;
    Recorder recorder;
};

}  // namespace

TEST_F(SdlWindowTest, PrintableKeysComeOnceFromTextAndSpecialKeysAsControlCharacters) {
    PushKey(SDLK_a);  // the key event of a printable key is not delivered...
    PushText("a\xC3\xA9");  // ...its text is, one character at a time
    struct Case {
        SDL_Keycode key;
        char code;
    };
    const Case cases[] = {{SDLK_RETURN, 13}, {SDLK_KP_ENTER, 3}, {SDLK_ESCAPE, 27},
                          {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9}, {SDLK_DELETE, 127},
                          {SDLK_LEFT, 28}, {SDLK_RIGHT, 29}, {SDLK_UP, 30}, {SDLK_DOWN, 31}};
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
