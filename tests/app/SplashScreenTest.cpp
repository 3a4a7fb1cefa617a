#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ShellFixture.h"
#include "app/HandlerSwitcherObject.h"
#include "app/SplashScreenController.h"
#include "dialogs/host/DialogHandler.h"
#include "platform/graphics/ImageFile.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kPublisher = 0xE02020;
constexpr uint32_t kDeveloper = 0x20C020;
constexpr uint32_t kDistributor = 0x2020E0;
constexpr uint32_t kBlank = 0xFFFFFF;

// Colours survive JPEG only roughly.
bool Near(uint32_t a, uint32_t b) {
    return std::abs(platform::RedOf(a) - platform::RedOf(b)) < 40 &&
           std::abs(platform::GreenOf(a) - platform::GreenOf(b)) < 40 &&
           std::abs(platform::BlueOf(a) - platform::BlueOf(b)) < 40;
}

// A resources folder of our own with small one-colour logos.
class SplashTest : public OwnResourcesTest {
protected:
    void WriteLogo(const std::string& name, uint32_t colour) {
        platform::Picture pic(32, 24);
        platform::Graphics g = pic.GetGraphics();
        g.ForeColor = colour;
        g.FillRect(0, 0, 32, 24);
        ASSERT_TRUE(platform::ImageFile::WriteJpeg(pic, (Shared() / name).string(), 90));
    }
    // The main menu the splash fades to has buttons: their faces.
    void PutResources() override {
        platform::Picture face(156, 37);
        platform::Graphics g = face.GetGraphics();
        g.ForeColor = 0x2A9D8F;
        g.FillRect(0, 0, 156, 37);
        for (const char* state : {"normal", "disabled", "pressed", "default", "over"}) {
            const std::string name = std::string("interface_button_") + state + ".png";
            ASSERT_TRUE(platform::ImageFile::WritePng(face, (Shared() / name).string()));
        }
    }
    // The colour in the middle of the logos' corner of the last frame.
    uint32_t Shown() { return Screen().LastFrame()->Pixel(12, 10); }
};

}  // namespace

TEST_F(SplashTest, ShowsEachLogoForTwoSecondsThenFadesToTheMainMenuFromTheLastOne) {
    struct Case {
        bool logos;
        bool distributor;
        uint32_t publisher, developer, last;
        double handOver;
    };
    const Case cases[] = {
        {true, false, kPublisher, kDeveloper, kDeveloper, 4000},
        {true, true, kPublisher, kDeveloper, kDistributor, 6000},
        // Unreadable required logos: their periods show the blank screen.
        {false, false, kBlank, kBlank, kBlank, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.logos ? "logos" : "no logos") +
                     (c.distributor ? " with distributor" : ""));
        fs::remove(Shared() / "publisherLogo.jpg");
        fs::remove(Shared() / "developerLogo.jpg");
        fs::remove(Shared() / "distributerLogo.jpg");
        if (c.logos) {
            WriteLogo("publisherLogo.jpg", kPublisher);
            WriteLogo("developerLogo.jpg", kDeveloper);
        }
        if (c.distributor) {
            WriteLogo("distributerLogo.jpg", kDistributor);
        }
        auto splash = std::make_shared<SplashScreenController>();
        splash->Constructor(&Window());
        Window().Currenthandler = splash;
        splash->createBackground();
        EXPECT_EQ(splash->calculatedFrameDelay, 2000);
        EXPECT_EQ(splash->distributerLogo != nullptr, c.distributor);
        // Its frame is the logo over blank: no layers are kept for it.
        EXPECT_EQ(splash->BackgroundCache, nullptr);
        EXPECT_EQ(splash->backgroundImage, nullptr);

        Frame(1000);
        Frame(1000);  // exactly 2000 ms: still the publisher
        EXPECT_DOUBLE_EQ(splash->myTime, 2000);
        EXPECT_TRUE(Near(Shown(), c.publisher)) << std::hex << Shown();
        Frame(1);
        EXPECT_TRUE(Near(Shown(), c.developer)) << std::hex << Shown();
        // A logo whose time is over is let go.
        EXPECT_EQ(splash->publisherLogo, nullptr);
        Frame(1999);  // exactly 4000 ms: still the developer
        EXPECT_TRUE(Near(Shown(), c.developer)) << std::hex << Shown();
        if (c.distributor) {
            Frame(1);
            EXPECT_TRUE(Near(Shown(), kDistributor)) << std::hex << Shown();
            Frame(1999);
        }
        EXPECT_EQ(Window().Currenthandler, splash);
        EXPECT_DOUBLE_EQ(splash->myTime, c.handOver);

        // The first frame after it hands over to the main menu with a fade
        // that starts from the last logo.
        Frame(1);
        auto fade = std::dynamic_pointer_cast<HandlerSwitcherObject>(Window().Currenthandler);
        ASSERT_NE(fade, nullptr);
        EXPECT_EQ(fade->NextHandlerObject, Window().Dialogs);
        EXPECT_TRUE(Near(fade->PreviousHandler->Pixel(12, 10), c.last))
            << std::hex << fade->PreviousHandler->Pixel(12, 10);
        // Outside the small logo the screen stays blank.
        EXPECT_EQ(fade->PreviousHandler->Pixel(400, 300), kBlank);

        // Nothing holds the splash once it has handed over, nor the fade
        // once it is over: what they held is freed.
        const std::weak_ptr<SplashScreenController> splashGone = splash;
        const std::weak_ptr<HandlerSwitcherObject> fadeGone = fade;
        splash.reset();
        fade.reset();
        EXPECT_TRUE(splashGone.expired());
        Frame(1001);
        EXPECT_EQ(Window().Currenthandler, Window().Dialogs);
        EXPECT_TRUE(fadeGone.expired());
    }
}

// A last logo that covers the screen is the fade's first picture itself:
// handed over, not copied, and the same pixels a picture of the splash's
// frame holds.
TEST_F(SplashTest, AScreenSizedLastLogoIsHandedToTheFadeAsItsFirstPicture) {
    platform::Picture logo(800, 600);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            logo.SetPixel(x, y, platform::RGB(x % 256, y % 256, (x + y) % 256));
        }
    }
    WriteLogo("publisherLogo.jpg", kPublisher);
    ASSERT_TRUE(
        platform::ImageFile::WriteJpeg(logo, (Shared() / "developerLogo.jpg").string(), 90));
    auto splash = std::make_shared<SplashScreenController>();
    splash->Constructor(&Window());
    Window().Currenthandler = splash;
    splash->createBackground();
    Frame(1000);
    Frame(2000);
    const platform::Picture* last = splash->developerLogo.get();
    ASSERT_NE(last, nullptr);
    const platform::PicturePtr frame = splash->ScreenShot();
    ASSERT_NE(frame.get(), last);
    Frame(1001);

    auto fade = std::dynamic_pointer_cast<HandlerSwitcherObject>(Window().Currenthandler);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->PreviousHandler.get(), last);
    EXPECT_EQ(splash->developerLogo, nullptr);
    int differ = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            differ += fade->PreviousHandler->Pixel(x, y) != frame->Pixel(x, y);
        }
    }
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(fade->PreviousHandler->HasMask(), frame->HasMask());
}
