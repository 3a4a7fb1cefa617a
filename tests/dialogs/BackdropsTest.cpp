// Every screen that opens over another shows that screen dimmed once as its
// backdrop: a screen opened over a dialog (the name entry over the player
// list, the settings over the pause screen) dims the dialog's own panel
// once, and leaves the screen under that dialog as dim as the dialog showed
// it, never dimmer.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "MenuScreensFixture.h"

using namespace menu_test;

namespace {

struct Rect {
    int x, y, w, h;
};
// The parts of the screen no dialog frame covers (frames stand from
// (75, 80) to (729, 592)); the part of the large frame under the small one.
constexpr Rect kAboveFrames{0, 0, 800, 80};
constexpr Rect kLeftOfFrames{0, 80, 75, 520};
constexpr Rect kRightOfFrames{729, 80, 71, 520};
constexpr Rect kLargeFrameBelowSmall{75, 400, 654, 190};
// The overlay leaves this share of every channel.
constexpr double kDimmed = 128.0 / 255.0;

// The mean of the colour channels over the rectangle, 0 to 255.
double brightness(const platform::Picture& p, const Rect& r) {
    double sum = 0;
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            const uint32_t c = p.Pixel(x, y);
            sum += platform::RedOf(c) + platform::GreenOf(c) + platform::BlueOf(c);
        }
    }
    return sum / (3.0 * r.w * r.h);
}

class BackdropsTest : public MenuScreensTest {
protected:
    void SetUp() override {
        MenuScreensTest::SetUp();
        SharedGameFunctions::LoadFonts();
        MakeProfile("Ann");
        MakeProfile("Bo");
        ShowMenu();
    }

    // The current screen's backdrop, which its static layer holds where the
    // dialog draws no picture, is in each rectangle as bright as `under`
    // dimmed once there. The backdrop itself is let go once in that layer.
    void ExpectDimmedOnce(const platform::Picture& under, std::initializer_list<Rect> rects,
                          const std::string& what) {
        SCOPED_TRACE(what);
        const DialogHandlerPtr host = Current();
        ASSERT_TRUE(host && host->backgroundImage);
        EXPECT_EQ(host->LastHandlerScreenShot, nullptr);
        for (const Rect& r : rects) {
            const double expected = brightness(under, r) * kDimmed;
            EXPECT_NEAR(brightness(*host->backgroundImage, r), expected, 1.0)
                << "at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        }
    }

    platform::PicturePtr Shot() const { return window->Currenthandler->ScreenShot(); }

    // A screen of the long-lived host over a running day (a stand-in of
    // one colour for the plant), made current.
    void ShowOverDay(int32_t kind, platform::DictionaryPtr data = nullptr) {
        window->Currenthandler = day;
        window->Dialogs->ShowDialog(kind, std::move(data), nullptr);
        window->Currenthandler = window->Dialogs;
    }

    std::shared_ptr<Receiver> day = std::make_shared<Receiver>(0x6699CC);
};

}  // namespace

TEST_F(BackdropsTest, ScreensOverTheMenuAndOverThePlayerList) {
    const platform::PicturePtr menu = Shot();
    Click("changePlayer");
    ASSERT_EQ(Shows(), C::ChangePlayerDialog);
    ExpectDimmedOnce(*menu, {kAboveFrames, kLeftOfFrames, kRightOfFrames},
                     "the player list over the menu");
    const DialogHandlerPtr list = Current();
    const platform::PicturePtr listShot = Shot();

    // The name entry (New Player, Rename) and the Remove prompt: the menu
    // around the list's frame stays as the list shows it, the list's own
    // frame and buttons dim once.
    for (const char* button : {"newProfile", "rename", "remove"}) {
        Click(button);
        ASSERT_NE(Current(), list) << button;
        ExpectDimmedOnce(*menu, {kAboveFrames, kLeftOfFrames, kRightOfFrames}, button);
        ExpectDimmedOnce(*listShot, {kLargeFrameBelowSmall}, button);
        Click("Cancel");
        ASSERT_EQ(Current(), list) << button;
    }

    // Built again after a new player: over the menu, dimmed once.
    Click("newProfile");
    std::dynamic_pointer_cast<DialogEditField>(Widget("UserName"))->text = "Cy";
    Type(kReturn);
    ASSERT_EQ(Shows(), C::ChangePlayerDialog);
    ExpectDimmedOnce(*menu, {kAboveFrames, kLeftOfFrames, kRightOfFrames},
                     "the player list built again");

    // The settings over the menu (the high scores, the awards and the world
    // map cover it whole with their pictures).
    window->returnToMainMenu();
    const platform::PicturePtr again = Shot();
    Click("options");
    ExpectDimmedOnce(*again, {kAboveFrames, kLeftOfFrames, kRightOfFrames}, "options");
}

TEST_F(BackdropsTest, ScreensOverTheDayAndOverThePauseScreen) {
    const platform::PicturePtr plant = day->ScreenShot();
    ShowOverDay(C::QuitConfirmDialog);
    ExpectDimmedOnce(*plant, {kAboveFrames, kLeftOfFrames, kRightOfFrames},
                     "the quit confirmation over the day");

    ShowOverDay(C::PauseDialog);
    ExpectDimmedOnce(*plant, {kAboveFrames, kLeftOfFrames, kRightOfFrames},
                     "the pause screen over the day");
    const DialogHandlerPtr pause = Current();
    Click("options");
    ASSERT_EQ(Shows(), C::CustomizeDialog);
    ExpectDimmedOnce(*plant, {kAboveFrames, kLeftOfFrames, kRightOfFrames},
                     "the settings over the pause screen");
    Click("Cancel");
    ASSERT_EQ(Current(), pause);

    // A host that shows a second screen over its first (the awards of a
    // day's end, one after the other).
    auto message = platform::Dictionary::Create();
    message->SetValue("Message", "One");
    ShowOverDay(C::MessageBoxDialog, message);
    window->Dialogs->ShowDialog(C::MessageBoxDialog, message, nullptr);
    ExpectDimmedOnce(*plant, {kAboveFrames, kLeftOfFrames, kRightOfFrames},
                     "a message over the message before it");
}
