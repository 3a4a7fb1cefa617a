// The game started on the pictures the build made, some of them damaged or
// missing, as a player's copy may be: it still reaches the main menu and
// plays on, with no crash dialog.
#include <filesystem>
#include <string>

#include "DamagedResources.h"
#include "ShellFixture.h"
#include "dialogs/host/DialogHandler.h"
#include "dialogs/widgets/DialogButton.h"
#include "platform/desktop/Alert.h"
#include "platform/system/DebugLog.h"

namespace fs = std::filesystem;

namespace {

// The built Resources with a damaged normal button face and no hover face.
class DamagedPicturesTest : public OwnResourcesTest {
protected:
    void PutResources() override {
        test_support::CopyResourcesDamaged(root / "Resources", [](const fs::path& file) {
            using test_support::Damage;
            return file == "shared/interface_button_normal.png" ? Damage::Cut
                   : file == "shared/interface_button_over.png" ? Damage::Missing
                                                                : Damage::None;
        });
    }

    // Frames of 1/60 s until the condition holds; false after a minute of
    // the game's time.
    template <typename Condition>
    bool FramesUntil(Condition done) {
        for (int frame = 0; frame < 3600; ++frame) {
            if (done()) {
                return true;
            }
            Frame(1000.0 / 60.0);
        }
        return done();
    }

    bool OnMainMenu() {
        return Window().Currenthandler == Window().Dialogs &&
               Window().Dialogs->WhichDialog == DialogHandler::MainMenuDialog;
    }

    // How many crash dialogs were shown.
    static int CrashDialogs() {
        int shown = 0;
        for (const platform::Alert::Shown& alert : platform::Alert::History()) {
            shown += alert.message == "Sortomatica ERROR" ? 1 : 0;
        }
        return shown;
    }
};

}  // namespace

TEST_F(DamagedPicturesTest, ADamagedAndAMissingButtonFaceReachTheMainMenuWithoutACrash) {
    ASSERT_TRUE(FramesUntil([this] { return OnMainMenu(); }));
    // The pointer rests on a menu button: its face is the missing one.
    std::shared_ptr<DialogButton> button;
    for (const DialogObjectPtr& widget : Window().Dialogs->MyObjects) {
        if (auto b = std::dynamic_pointer_cast<DialogButton>(widget); b && b->Enabled && !button) {
            button = b;
        }
    }
    ASSERT_TRUE(button);
    Screen().InjectMouseMove(button->CenterX(), button->CenterY());
    for (int frame = 0; frame < 120; ++frame) {
        Frame(1000.0 / 60.0);
    }
    EXPECT_TRUE(button->mouseOver);
    EXPECT_TRUE(OnMainMenu());
    EXPECT_TRUE(App::Get().Loop().FrameTaskRunning());
    EXPECT_EQ(CrashDialogs(), 0);
    // The plain face under the pointer, in the colour of the drawn one.
    EXPECT_EQ(Screen().LastFrame()->Pixel(button->Left + 8, button->Top + 20), 0xFCE3C8u);

    // The damaged face said why once; the missing one said it is missing.
    int damagedLines = 0;
    int missingLines = 0;
    for (const std::string& line : platform::DebugLog::Recorded()) {
        damagedLines += line.find("interface_button_normal.png not read") != std::string::npos;
        missingLines += line.find("interface_button_over.png is missing") != std::string::npos;
    }
    EXPECT_EQ(damagedLines, 1);
    EXPECT_EQ(missingLines, 1);
}
