// The report sender's Attach button: its pop-up menu, a chosen file, and a
// picture of the whole screen.
#include "diagnostics/ReportSender.h"
#include "platform/base/Text.h"
#include "platform/desktop/Alert.h"
#include "platform/desktop/ScreenGrab.h"
#include "platform/graphics/ImageFile.h"

namespace {

// The quality given to JpegBytes when it encodes the screenshot.
constexpr int kJpegQuality = 80;

}  // namespace

// Only the Attach button (index 2) is handled here; the others return false so their press goes on
// to the Action handler. The menu opens at the button's lower-left corner, found by adding the
// window's position to the button's.
bool ReportSender::pButt_MouseDown(int index, int, int) {
    if (index != 2) {
        return false;
    }
    const platform::SystemControl& attach = pButt(2);
    const std::vector<platform::MenuItem> items{{AttachScreenShotCaption(), "screengrab"},
                                                {"File...", "file"}};
    const std::string tag = window_.PopUpMenu(items, window_.Left() + attach.Left(),
                                              window_.Top() + attach.Top() + attach.Height());
    // Tags are compared without regard to case. A menu dismissed without a choice matches neither
    // tag, but the press is still taken.
    if (platform::EqualsIgnoreCase(tag, "screengrab")) {
        platform::AlertRequest confirm;
        confirm.title = ScreenshotdialogTitle();
        confirm.message = ScreenshotdialogTitle();
        confirm.detail = ScreenShotDialogMessage();
        confirm.actionCaption = ScreenShotDialogActionCaption();
        confirm.cancelCaption = CancelCaption();
        confirm.parent = &window_;
        if (platform::Alert::Run(confirm) == platform::AlertAnswer::Action) {
            // Hidden so the window is not in the picture; ScreenshotTake shows it again whether or
            // not the grab succeeds.
            window_.Hide();
            ScreenshotTake();
        }
    } else if (platform::EqualsIgnoreCase(tag, "file")) {
        const std::string path = window_.ChooseFileToOpen();
        // An empty path means no file was chosen, and nothing is attached.
        if (!path.empty()) {
            Attachments.push_back(platform::FolderItem(path));
        }
    }
    return true;
}

void ReportSender::ScreenshotTake() {
    // In the private temporary folder, readable by the player alone: it
    // holds whatever the screen showed.
    const platform::FolderItem file =
        platform::FolderItem::TemporaryFolder().Child(AppName + "_screenshot.jpg");
    bool written = false;
    int width = 0;
    int height = 0;
    // Every step has to succeed for written to become true: a valid file, a non-zero screen size,
    // a picture allocated, a grab, and JPEG bytes that are written. Any failure leads to the error
    // box.
    if (file.IsValid() && platform::ScreenGrab::ScreenSize(&width, &height) && width > 0 &&
        height > 0) {
        const platform::PicturePtr screen = platform::TryNewPicture(width, height);
        if (screen && platform::ScreenGrab::Take(*screen)) {
            const std::string jpeg = platform::ImageFile::JpegBytes(*screen, kJpegQuality);
            written = !jpeg.empty() && file.WritePrivately(jpeg);
        }
    }
    if (written) {
        Attachments.push_back(file);
        // Kept so that DeleteScreenshot removes the file when the window closes or is destroyed.
        screenshot_ = file;
    } else {
        platform::Alert::Show(ScreenShotError0());
    }
    window_.Show();
}

void ReportSender::DeleteScreenshot() {
    if (screenshot_.IsValid()) {
        screenshot_.Delete();
        screenshot_ = platform::FolderItem();
    }
}
