// A screen that comes back after another one stood in front of it shows
// its buttons as the pointer finds them now: the button the pointer left
// for the screen in front does not keep its mouse-over face. Played in the
// headless window with injected pointer moves and clicks, through the
// window's 1000 ms cross-fades on the virtual clock.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "core/TheGameCoreObject.h"
#include "dialogs/host/DialogHandler.h"
#include "dialogs/widgets/DialogButton.h"

namespace {

using C = DialogCodes;

class ComingBackTest : public ShellTest {
protected:
    DialogHandlerPtr Current() {
        return std::dynamic_pointer_cast<DialogHandler>(Window().Currenthandler);
    }
    // The pointer moved onto the current screen's widget and clicked there,
    // then frames until the fade it starts is over.
    void ClickOn(const std::string& name) {
        const DialogHandlerPtr host = Current();
        ASSERT_TRUE(host);
        const DialogObjectPtr w = host->GetContol(name);
        ASSERT_TRUE(w) << name;
        Screen().InjectMouseMove(w->CenterX(), w->CenterY());
        Screen().InjectClick(w->CenterX(), w->CenterY());
        for (int i = 0; i < 12; ++i) {
            Frame(100);
        }
    }
    static std::vector<uint32_t> AllPixels(const platform::Picture& picture) {
        return {picture.Pixels(), picture.Pixels() + picture.Width() * picture.Height()};
    }
    // The rectangle of the frame last shown.
    std::vector<uint32_t> Shown(const DialogObject& w) {
        std::vector<uint32_t> pixels;
        const platform::Picture* frame = Screen().LastFrame();
        for (int32_t y = w.Top; y < w.Top + w.Height; ++y) {
            for (int32_t x = w.Left; x < w.Left + w.Width; ++x) {
                pixels.push_back(frame ? frame->Pixel(x, y) : 0);
            }
        }
        return pixels;
    }
};

}  // namespace

TEST_F(ComingBackTest, TheButtonThePointerLeftLosesItsMouseOverFaceWhenItsScreenComesBack) {
    // Past the splash, on the main menu with its buttons.
    auto onMenu = [this] {
        return Window().Currenthandler == Window().Dialogs &&
               Window().Dialogs->WhichDialog == C::MainMenuDialog &&
               Window().Dialogs->GetContol("changePlayer");
    };
    for (int i = 0; i < 600 && !onMenu(); ++i) {
        Frame(100);
    }
    ASSERT_TRUE(onMenu());
    // The two faces can be told apart.
    ASSERT_TRUE(DialogButton::normalImage && DialogButton::mouseOverImage);
    ASSERT_NE(AllPixels(*DialogButton::normalImage), AllPixels(*DialogButton::mouseOverImage));
    // Two players, so that Remove can be pressed.
    auto second = std::make_shared<UserProfileObject>();
    second->Name = "Bo";
    SharedGameFunctions::UserProfiles.push_back(second);

    struct Case {
        const char* name;
        std::function<void()> open;  // brings up the screen with the button
        const char* button;          // pressed; it opens a screen in front
        const char* cancel;          // on that screen, leads back
    };
    const Case cases[] = {
        {"player list, Remove, Cancel",
         [&] {
             Window().SwitchHandler(Window().Dialogs, true);
             ClickOn("changePlayer");
         },
         "remove", "Cancel"},
        {"pause, Customize, Cancel",
         [&] {
             Window().SwitchHandler(Window().Game, true);
             Window().Dialogs->ShowDialog(C::PauseDialog, nullptr, nullptr);
             Window().SwitchHandler(Window().Dialogs, true);
         },
         "options", "Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        const DialogHandlerPtr screen = Current();
        ASSERT_TRUE(screen);
        const DialogObjectPtr button = screen->GetContol(c.button);
        ASSERT_TRUE(button);
        ClickOn(c.button);
        ASSERT_NE(Current(), screen) << "a screen in front";
        ClickOn(c.cancel);
        ASSERT_EQ(Current(), screen) << "the screen is back";

        // The pointer rests on the Cancel button's place, off the button.
        EXPECT_FALSE(button->isWithin(Screen().MouseX(), Screen().MouseY()));
        EXPECT_FALSE(button->mouseOver);
        const std::vector<uint32_t> back = Shown(*button);
        // What the screen shows once the pointer moves there itself.
        Screen().InjectMouseMove(Screen().MouseX(), Screen().MouseY());
        Frame(16);
        EXPECT_EQ(back, Shown(*button));
    }
}
