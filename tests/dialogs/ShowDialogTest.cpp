// Building a dialog: the frame around every kind's widgets, the dimmed
// picture of the screen behind it, who answers, and the composed frame of a
// small dialog made with the shared layout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "DialogTestKit.h"
#include "audio/MusicPlayerInterface.h"
#include "dialogs/screens/DialogLayout.h"
#include "services/SharedGameFunctions.h"
#include "text/bitMapTextEnginev2.h"

using namespace dialog_test;
using C = DialogCodes;

namespace {

bool Near(uint32_t a, uint32_t b, int tolerance) {
    return std::abs(platform::RedOf(a) - platform::RedOf(b)) <= tolerance &&
           std::abs(platform::GreenOf(a) - platform::GreenOf(b)) <= tolerance &&
           std::abs(platform::BlueOf(a) - platform::BlueOf(b)) <= tolerance;
}

class ShowDialogTest : public ::testing::Test {
protected:
    ShowDialogTest() { host->Constructor(&window); }

    FreshProgram program;
    FakeWindow window;
    std::shared_ptr<DialogHandler> host = std::make_shared<DialogHandler>();
};

}  // namespace

TEST_F(ShowDialogTest, TheHostGetsItsOwnMusicPlayerOnTheWindowsMoviePlayer) {
    ASSERT_TRUE(host->MusicPlayer);
    EXPECT_EQ(host->MusicPlayer->GotControl, &window.player);
    DialogHandler alone;
    alone.Constructor(nullptr);
    EXPECT_FALSE(alone.MusicPlayer);
}

TEST_F(ShowDialogTest, ACodeOfNoKindShowsOnlyThePreviousScreenDimmed) {
    auto white = std::make_shared<Receiver>(0xFFFFFF);
    window.Currenthandler = white;
    const platform::DictionaryPtr data = platform::Dictionary::Create();
    host->ShowDialog(99999, data, nullptr);
    EXPECT_EQ(host->WhichDialog, 99999);
    EXPECT_TRUE(host->MyObjects.empty());
    EXPECT_EQ(host->MyObjectCount, -1);
    EXPECT_EQ(host->PreviousHandler.get(), white);
    EXPECT_EQ(host->tParamaters, data);
    // White behind a black overlay of half transparency, in the static
    // layer, which holds the backdrop from then on, and in the cache.
    EXPECT_EQ(host->LastHandlerScreenShot, nullptr);
    ASSERT_TRUE(host->backgroundImage && host->BackgroundCache);
    for (const auto& [x, y] : {std::pair{0, 0}, {799, 599}, {400, 300}}) {
        EXPECT_TRUE(Near(host->backgroundImage->Pixel(x, y), 0x808080, 2))
            << std::hex << host->backgroundImage->Pixel(x, y);
        EXPECT_EQ(host->BackgroundCache->Pixel(x, y), host->backgroundImage->Pixel(x, y));
    }
    // The caller, when given, answers rather than the current screen.
    auto caller = std::make_shared<Receiver>(0x000000);
    host->ShowDialog(99999, nullptr, caller);
    EXPECT_EQ(host->PreviousHandler.get(), caller);
    EXPECT_EQ(host->tParamaters, nullptr);
    EXPECT_EQ(host->backgroundImage->Pixel(400, 300), 0u);
}

TEST_F(ShowDialogTest, WithNoCurrentScreenThereIsNoPictureBehind) {
    host->ShowDialog(99999, nullptr, nullptr);
    EXPECT_FALSE(host->PreviousHandler);
    EXPECT_EQ(host->LastHandlerScreenShot, nullptr);
    EXPECT_EQ(host->BackgroundCache->Pixel(400, 300), 0xFFFFFFu);
    // Nor behind the next dialog of a host that had one: the backdrop went
    // into the last dialog's static layer.
    host->ShowDialog(99999, nullptr, std::make_shared<Receiver>(0x000000));
    ASSERT_EQ(host->BackgroundCache->Pixel(400, 300), 0u);
    host->ShowDialog(99999, nullptr, nullptr);
    EXPECT_EQ(host->LastHandlerScreenShot, nullptr);
    EXPECT_EQ(host->BackgroundCache->Pixel(400, 300), 0xFFFFFFu);
    EXPECT_FALSE(host->PreviousHandler);
}

TEST_F(ShowDialogTest, ANewDialogForgetsTheWidgetsOfTheOld) {
    host->ShowDialog(99999, nullptr, std::make_shared<Receiver>());
    auto old = std::make_shared<DialogButton>("ok", "", 322, 285, 150, 30, -1, true, false);
    AddBuilt(*host, {old});
    host->MouseDown(330, 290);
    EXPECT_EQ(host->Focus, old);
    host->ShowDialog(99999, nullptr, nullptr);
    EXPECT_TRUE(host->MyObjects.empty());
    EXPECT_EQ(host->Focus, nullptr);
    EXPECT_EQ(old->parent, nullptr) << "a widget no host holds points to none";
    old->updateBackground();  // and nothing happens
}

TEST_F(ShowDialogTest, AHostItsOwnPreviousScreenShowsItsCacheWithoutItsButtonsAndLeaksNothing) {
    DialogButton::normalImage = Solid(156, 37, 0x0000FF);
    std::weak_ptr<DialogHandler> watch = host;
    host->ShowDialog(99999, nullptr, std::make_shared<Receiver>(0xFFFFFF));
    AddBuilt(*host, {std::make_shared<DialogButton>("b", "", 322, 285, 150, 30, 1, false, false)});
    platform::PicturePtr frame = platform::NewPicture(800, 600);
    platform::Graphics g = frame->GetGraphics();
    host->UpdateForeground(g);
    ASSERT_EQ(frame->Pixel(400, 300), 0x0000FFu) << "the button is on screen";

    window.Currenthandler = host;
    host->ShowDialog(99999, nullptr, nullptr);
    EXPECT_EQ(host->PreviousHandler.get(), host);
    // The old cache (white dimmed to grey), not dimmed again, and no button.
    const uint32_t behind = host->backgroundImage->Pixel(100, 100);
    EXPECT_TRUE(Near(behind, 0x808080, 2)) << std::hex << behind;
    EXPECT_EQ(host->backgroundImage->Pixel(400, 300), behind);

    window.Currenthandler.reset();
    host.reset();
    EXPECT_TRUE(watch.expired()) << "the host keeps itself alive";
}

TEST_F(ShowDialogTest, TwoHostsAnsweringEachOtherDoNotKeepEachOtherAlive) {
    // The menu host opens a screen on a new host, then is rebuilt while
    // that screen is current: each answers the other.
    auto menu = std::make_shared<DialogHandler>();
    menu->Constructor(&window);
    auto screen = std::make_shared<DialogHandler>();
    screen->Constructor(&window);
    window.Currenthandler = menu;
    screen->ShowDialog(99999, nullptr, nullptr);
    window.Currenthandler = screen;
    menu->ShowDialog(99999, nullptr, nullptr);
    EXPECT_EQ(screen->PreviousHandler.get(), menu);
    EXPECT_EQ(menu->PreviousHandler.get(), screen);

    std::weak_ptr<DialogHandler> watchMenu = menu, watchScreen = screen;
    window.Currenthandler.reset();
    screen.reset();
    EXPECT_TRUE(watchScreen.expired());
    EXPECT_FALSE(menu->PreviousHandler) << "the screen it answered to is gone";
    menu.reset();
    EXPECT_TRUE(watchMenu.expired());

    // An ordinary receiver is kept alive by the host.
    auto game = std::make_shared<Receiver>();
    std::weak_ptr<Receiver> watchGame = game;
    host->ShowDialog(C::PauseDialog, nullptr, game);
    game.reset();
    EXPECT_FALSE(watchGame.expired());
}

TEST_F(ShowDialogTest, TheComposedFrameOfASmallDialog) {
    const platform::FolderItem shared = SharedGameFunctions::mySharedFolder();
    const platform::FolderItem fonts = SharedGameFunctions::myFontsFolder();
    ASSERT_TRUE(shared.IsFolder()) << "the build's resources";
    SharedGameFunctions::mainTextLarge =
        std::make_shared<bitMapTextEnginev2>(fonts.Child("mainText22pt.pwff"));
    DialogButton::Font = std::make_shared<bitMapTextEnginev2>(fonts.Child("buttonFont20.pwff"));
    DialogButton::defaultImage =
        SharedGameFunctions::OpenAsPNG(shared.Child("interface_button_default.png"), false);
    const platform::PicturePtr frameArt =
        SharedGameFunctions::OpenAsPNG(shared.Child("dialogSmall.png"), false);
    ASSERT_TRUE(frameArt && DialogButton::defaultImage);

    // Built as a kind's builder builds: the frame, its title, the default
    // button of the small row; then the host's layers.
    window.Currenthandler = std::make_shared<Receiver>(0x2A9D8F);
    host->ShowDialog(99999, nullptr, nullptr);
    // The dimmed backdrop, which the static layer of a dialog with no
    // widgets is, behind the layers built again below.
    host->LastHandlerScreenShot = host->backgroundImage;
    host->MyObjectCount = -1;
    const DialogPicturePtr frame = AddSmallFrame(*host);
    const DialogTextPtr title = AddFramedTitle(*host, *frame, "Game is Paused");
    const DialogButtonPtr ok =
        AddSmallRowButton(*host, RowPlace::Default, "resume", "Resume", C::ButtonIDOK, true, false);
    host->MyObjectCount = int32_t(host->MyObjects.size()) - 1;
    host->createBackground();
    host->UpdateBackground();
    EXPECT_EQ(frame->Left, 75);
    EXPECT_EQ(frame->Top, 80);
    EXPECT_EQ(frame->Width, 654);
    EXPECT_EQ(frame->Height, 318);
    EXPECT_EQ(title->Left, 96);
    EXPECT_EQ(title->Top, 155);
    EXPECT_EQ(title->Name, "sttext0");
    EXPECT_EQ(title->Alignment, DialogText::AlignCenter);
    EXPECT_EQ(ok->Left, 409);
    EXPECT_EQ(ok->Top, 285);

    platform::PicturePtr composed = platform::NewPicture(800, 600);
    platform::Graphics g = composed->GetGraphics();
    host->UpdateForeground(g);

    // The opaque pixels of a picture at (x, y) that show as drawn, out of
    // those compared; the rectangle skip is left out.
    struct Rect {
        int x, y, w, h;
    };
    const auto matching = [&](const platform::Picture& art, int x, int y, Rect skip) {
        int compared = 0, same = 0;
        for (int j = 0; j < art.Height(); ++j) {
            for (int i = 0; i < art.Width(); ++i) {
                const int sx = x + i, sy = y + j;
                if (art.MaskValue(i, j) != 0 || (sx >= skip.x && sx < skip.x + skip.w &&
                                                 sy >= skip.y && sy < skip.y + skip.h)) {
                    continue;
                }
                ++compared;
                same += Near(composed->Pixel(sx, sy), art.Pixel(i, j), 12);
            }
        }
        return compared > 0 ? double(same) / compared : 0.0;
    };
    const Rect titleAndButton{96, 150, 610, 175};
    EXPECT_GT(matching(*frameArt, 75, 80, titleAndButton), 0.98);
    EXPECT_GT(matching(*DialogButton::defaultImage, 406, 282, Rect{430, 285, 110, 31}), 0.95);
    // Around the frame, the previous screen dimmed.
    EXPECT_TRUE(Near(composed->Pixel(20, 20), 0x154E47, 3)) << std::hex << composed->Pixel(20, 20);
    // The title's ink lies in its rectangle, centred: some dark pixels in
    // the middle third, none near its ends.
    int ink = 0, inkAtEnds = 0;
    for (int y = 155; y < 185; ++y) {
        for (int x = 96; x < 706; ++x) {
            const bool dark = platform::RedOf(composed->Pixel(x, y)) < 120;
            ink += dark;
            inkAtEnds += dark && (x < 200 || x >= 600);
        }
    }
    EXPECT_GT(ink, 100);
    EXPECT_EQ(inkAtEnds, 0);
}
