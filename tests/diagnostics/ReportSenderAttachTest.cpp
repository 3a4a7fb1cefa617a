/*
 * These tests drive ReportSender on the scripted desktop back ends. ResizeTarget is expected to
 * work out a frame that keeps one anchor point of the window still while its content changes size.
 * SmoothResize is expected to move the frame first and then set the exact place and size. The
 * Attach button's menu leads to a screenshot or a file attachment. Menu choices, alert answers and
 * file choices are queued before each PressAttach, because the press uses them up. The screenshot
 * goes to one fixed temporary file, which must be gone once the window closes.
 */
#include <sys/stat.h>

#include <string>
#include <vector>

#include "ReportSenderFixture.h"
#include "platform/desktop/ScreenGrab.h"
#include "platform/graphics/ImageFile.h"

namespace diag_test {
namespace {

using platform::ScriptedWindowBackend;
using platform::WindowFrame;

// The resize's anchors, on a window whose content stands at (100, 200) under
// a title bar of 24 pixels: the frame is 500 x 524 from (176, 100).
struct ResizeCase {
    const char* name;
    int oldWidth;
    int oldHeight;
    int width;
    int height;
    int anchor;
    WindowFrame frame;  // top, left, bottom, right
    int top;
    int left;
};

// Lets GoogleTest name a failing case by its name field instead of dumping the struct's bytes.
void PrintTo(const ResizeCase& c, std::ostream* out) {
    *out << c.name;
}

class SmoothResize : public ReportSenderTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(SmoothResize, KeepsTheAnchorsPointInPlace) {
    const ResizeCase& c = GetParam();
    // The content stands at (100, 200), so the frame's top is 176, 24 above it. For a 500 x 500
    // case this gives {176, 100, 700, 600}.
    const WindowFrame frame{176, 100, 200 + c.oldHeight, 100 + c.oldWidth};
    // Worked example, BottomRight: 600 x 550 from 500 x 500 grows by 100 and 50. The bottom-right
    // corner stays at (600, 700), so the left becomes 0 and the content top becomes 150. The frame
    // top becomes 126, which is 150 minus 24.
    const ReportSender::ResizeResult to = ReportSender::ResizeTarget(
        frame, 200, 100, c.oldWidth, c.oldHeight, c.width, c.height, c.anchor);
    EXPECT_EQ(to.frame, c.frame);
    EXPECT_EQ(to.top, c.top);
    EXPECT_EQ(to.left, c.left);
}

// Anchor codes as the cases use them: 0-3 are the corners, 4-7 are the middles of the top, left,
// bottom and right edges, and 9 keeps nothing still.
INSTANTIATE_TEST_SUITE_P(
    Anchors, SmoothResize,
    ::testing::Values(
        // A send's strip: only the bottom edge moves, up by 446.
        ResizeCase{"TopMiddleShrinks", 500, 500, 500, 54, 4, {176, 100, 254, 600}, 200, 100},
        ResizeCase{"TopMiddleGrows", 500, 54, 500, 500, 4, {176, 100, 700, 600}, 200, 100},
        // Each half of an odd difference is made whole on its own.
        ResizeCase{"TopMiddleOddWidth", 500, 500, 503, 500, 4, {176, 98, 700, 601}, 200, 98},
        ResizeCase{"BottomRight", 500, 500, 600, 550, 3, {126, 0, 700, 600}, 150, 0},
        ResizeCase{"TopLeft", 500, 500, 600, 550, 0, {176, 100, 750, 700}, 200, 100},
        ResizeCase{"TopRight", 500, 500, 600, 550, 1, {176, 0, 750, 600}, 200, 0},
        ResizeCase{"BottomLeft", 500, 500, 600, 550, 2, {126, 100, 700, 700}, 150, 100},
        ResizeCase{"LeftMiddle", 500, 500, 600, 550, 5, {151, 100, 725, 700}, 175, 100},
        ResizeCase{"BottomMiddle", 500, 500, 600, 550, 6, {126, 50, 700, 650}, 150, 50},
        ResizeCase{"RightMiddle", 500, 500, 600, 550, 7, {151, 0, 725, 600}, 175, 0},
        ResizeCase{"NoAnchor", 500, 500, 600, 550, 9, {176, 100, 700, 600}, 200, 100},
        ResizeCase{"SameSize", 500, 500, 500, 500, 4, {176, 100, 700, 600}, 200, 100}),
    [](const auto& info) { return std::string(info.param.name); });

// Starting from 500 x 500 at (100, 200), anchor 3 keeps (600, 700) still, so the content moves to
// (0, 150).
TEST_F(ReportSenderTest, SmoothResizeMovesTheFrameThenSetsTheExactPlaceAndSize) {
    ReportSender sender;
    platform::SystemWindow& w = sender.Window();
    w.SetPosition(100, 200);
    sender.SmoothResize(w, 600, 550, 3);
    auto& backend = dynamic_cast<ScriptedWindowBackend&>(w.Backend());
    ASSERT_EQ(backend.FramesMoved().size(), 1u);
    EXPECT_EQ(backend.FramesMoved()[0], (WindowFrame{150, 0, 700, 600}));
    EXPECT_EQ(w.Top(), 150);
    EXPECT_EQ(w.Left(), 0);
    EXPECT_EQ(w.Width(), 600);
    EXPECT_EQ(w.Height(), 550);

    // Without a point to keep, the size alone changes.
    sender.SmoothResize(w, 500, 300, 9);
    // No new frame is recorded, so the last entry is still the first call's frame; only the size
    // changes.
    EXPECT_EQ(backend.FramesMoved().back(), (WindowFrame{150, 0, 700, 600}));
    EXPECT_EQ(w.Top(), 150);
    EXPECT_EQ(w.Left(), 0);
    EXPECT_EQ(w.Width(), 500);
    EXPECT_EQ(w.Height(), 300);
}

// The Attach button's menu, its dialogs and the screenshot, on the scripted
// desktop.
class ReportSenderAttach : public ReportSenderTest {
protected:
    // The window's place at (150, 100) is what the menu coordinates checked below are built on.
    void SetUp() override {
        ReportSenderTest::SetUp();
        sender = std::make_unique<ReportSender>();
        sender->AppName = "Sortomatica";
        sender->Window().SetPosition(150, 100);
        sender->Show();
    }
    void TearDown() override {
        // The sender is destroyed before the base fixture's teardown runs.
        sender.reset();
        ReportSenderTest::TearDown();
    }

    // A press on the Attach button; it is always taken.
    void PressAttach() { EXPECT_TRUE(sender->pButt_MouseDown(2, 5, 5)); }

    // Every screenshot case looks for this same name in the temporary folder.
    static platform::FolderItem ScreenshotFile() {
        return platform::FolderItem::TemporaryFolder().Child("Sortomatica_screenshot.jpg");
    }

    // A screen of four coloured quarters.
    static platform::PicturePtr QuarteredScreen(int width, int height) {
        platform::PicturePtr screen = platform::NewPicture(width, height);
        const uint32_t colours[] = {0xD94B3D, 0x3D7DD9, 0x3DA65A, 0xE8C440};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Row half times 2 plus column half gives the colour index. On a 64 x 48 screen,
                // (40, 10) gives 0*2 + 1, which is colour 1, the top-right quarter.
                screen->SetPixel(x, y, colours[(y * 2 / height) * 2 + x * 2 / width]);
            }
        }
        return screen;
    }

    std::unique_ptr<ReportSender> sender;
};

TEST_F(ReportSenderAttach, TheMenuOffersScreenshotAndFileBelowTheButton) {
    PressAttach();
    const auto& menus = ScriptedWindowBackend::MenusShown();
    ASSERT_EQ(menus.size(), 1u);
    ASSERT_EQ(menus[0].items.size(), 2u);
    EXPECT_EQ(menus[0].items[0].text, "A Screen Shot...");
    EXPECT_EQ(menus[0].items[0].tag, "screengrab");
    EXPECT_EQ(menus[0].items[1].text, "File...");
    EXPECT_EQ(menus[0].items[1].tag, "file");
    // The button's lower-left corner: (20, 518), 20 high.
    EXPECT_EQ(menus[0].x, 150 + 20);
    // 100 + 518 + 20 = 638, the bottom edge of the button, so the menu opens just under it.
    EXPECT_EQ(menus[0].y, 100 + 518 + 20);

    // The other buttons' presses go on to their actions.
    EXPECT_FALSE(sender->pButt_MouseDown(0, 5, 5));
    EXPECT_FALSE(sender->pButt_MouseDown(1, 5, 5));
    EXPECT_EQ(ScriptedWindowBackend::MenusShown().size(), 1u);
}

TEST_F(ReportSenderAttach, NothingIsAttachedWhenTheUserBacksOut) {
    struct Case {
        const char* name;
        std::string menuChoice;  // "" dismisses the menu
        bool confirmCancelled;
    };
    const Case cases[] = {
        {"menu dismissed", "", false},
        {"confirmation cancelled", "SCREENGRAB", true},
        {"file dialog cancelled", "file", false},
    };
    for (const Case& c : cases) {
        platform::Alert::ClearHistory();
        // An empty choice dismisses the menu. The upper-case "SCREENGRAB" still reaches the
        // confirmation, so a choice is matched to its tag regardless of case.
        ScriptedWindowBackend::QueueMenuChoice(c.menuChoice);
        if (c.confirmCancelled) {
            // Answer 1 is the second button, "Cancel".
            platform::Alert::QueueAnswer(1);
        }
        PressAttach();
        EXPECT_TRUE(sender->Attachments.empty()) << c.name;
        EXPECT_TRUE(sender->Window().Visible()) << c.name;
        EXPECT_FALSE(ScreenshotFile().Exists()) << c.name;
        if (c.confirmCancelled) {
            ASSERT_EQ(platform::Alert::History().size(), 1u);
            const platform::Alert::Shown& confirm = platform::Alert::History()[0];
            EXPECT_EQ(confirm.title, "Report Sender Screen Shot");
            EXPECT_EQ(confirm.message, "Report Sender Screen Shot");
            EXPECT_EQ(confirm.buttons, (std::vector<std::string>{"Take Screenshot", "Cancel"}));
            EXPECT_EQ(confirm.parentTitle, "Error Report Sender");
        }
    }
    // The count covers all three cases; only the "file" case opens a dialog.
    EXPECT_EQ(ScriptedWindowBackend::FileDialogsShown(), 1);
}

TEST_F(ReportSenderAttach, TheSameFileChosenTwiceStandsTwice) {
    const platform::FolderItem file((scratch / "notes.txt").string());
    for (int i = 0; i < 2; ++i) {
        ScriptedWindowBackend::QueueMenuChoice("file");
        ScriptedWindowBackend::QueueFileChoice(file.Path());
        PressAttach();
    }
    // Choosing the same file twice is not merged; each choice is appended.
    EXPECT_EQ(sender->Attachments, (std::vector<platform::FolderItem>{file, file}));
}

TEST_F(ReportSenderAttach, AScreenshotIsAPrivateJpegOfTheWholeScreenUntilTheWindowCloses) {
    platform::ScreenGrab::Script(QuarteredScreen(64, 48));
    const platform::FolderItem earlier((scratch / "earlier.txt").string());
    sender->Attachments.push_back(earlier);
    ScriptedWindowBackend::QueueMenuChoice("screengrab");
    // Answer 0 is "Take Screenshot".
    platform::Alert::QueueAnswer(0);
    PressAttach();

    const platform::FolderItem file = ScreenshotFile();
    ASSERT_TRUE(file.Exists());
    // The screenshot is appended after the attachment already there, so it does not replace it.
    EXPECT_EQ(sender->Attachments, (std::vector<platform::FolderItem>{earlier, file}));
    EXPECT_TRUE(sender->Window().Visible());
    struct stat info {};
    ASSERT_EQ(::stat(file.Path().c_str(), &info), 0);
    // 0600 means only the owner may read and write the file.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const platform::PicturePtr shot = platform::ImageFile::Read(file.Path());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 64);
    EXPECT_EQ(shot->Height(), 48);
    // The middle of each quarter, give or take what JPEG makes of it.
    const uint32_t expected[] = {0xD94B3D, 0x3D7DD9, 0x3DA65A, 0xE8C440};
    for (int quarter = 0; quarter < 4; ++quarter) {
        // These are the quarter centres, in the same order QuarteredScreen uses. Quarter 3, for
        // example, is sampled at (48, 36).
        const uint32_t got = shot->Pixel(16 + 32 * (quarter % 2), 12 + 24 * (quarter / 2));
        // Red, green and blue are checked one byte each, allowing 12 levels of JPEG loss per
        // channel.
        for (int shift : {16, 8, 0}) {
            const int a = int((got >> shift) & 0xFF);
            const int b = int((expected[quarter] >> shift) & 0xFF);
            EXPECT_NEAR(a, b, 12) << "quarter " << quarter;
        }
    }

    sender->Close();
    // Closing the window deletes the screenshot file.
    EXPECT_FALSE(file.Exists()) << "the screen's picture outlived its window";
}

TEST_F(ReportSenderAttach, AFailedScreenshotShowsTheErrorAndAttachesNothing) {
    struct Case {
        const char* name;
        bool displayRefuses;
        bool linkInThePlace;
    };
    const Case cases[] = {
        {"display refuses", true, false},
        {"a link where the file goes", false, true},
    };
    for (const Case& c : cases) {
        platform::Alert::ClearHistory();
        // Scripting a null picture makes the grab fail. The link case grabs normally but finds a
        // symbolic link at the file's place.
        platform::ScreenGrab::Script(c.displayRefuses ? nullptr : QuarteredScreen(32, 32));
        const fs::path target = scratch / "elsewhere.jpg";
        if (c.linkInThePlace) {
            fs::create_symlink(target, ScreenshotFile().Path());
        }
        bool hiddenAtTheBox = false;
        // Records whether the window was hidden at the moment the error box appeared.
        platform::Alert::WhenShown([&](const platform::Alert::Shown& shown) {
            if (shown.message == "Unable to take Screenshot, cannot create picture object") {
                hiddenAtTheBox = !sender->Window().Visible();
            }
        });
        ScriptedWindowBackend::QueueMenuChoice("screengrab");
        platform::Alert::QueueAnswer(0);
        PressAttach();
        // The callback captures this iteration's locals by reference, so it is cleared before they
        // go out of scope.
        platform::Alert::WhenShown(nullptr);

        EXPECT_TRUE(hiddenAtTheBox) << c.name << ": no error box while the window was away";
        EXPECT_TRUE(sender->Attachments.empty()) << c.name;
        EXPECT_TRUE(sender->Window().Visible()) << c.name;
        // The link's target must stay uncreated, so the write never followed the link.
        EXPECT_FALSE(fs::exists(target)) << c.name << ": written through the link";
    }
}

}  // namespace
}  // namespace diag_test
