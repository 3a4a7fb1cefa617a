// The game started on the pictures the build made, some of them damaged or
// missing, as a player's copy may be: it still reaches the main menu and
// plays on, with no crash dialog.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "ShellFixture.h"
#include "TestFiles.h"
#include "dialogs/host/DialogHandler.h"
#include "dialogs/widgets/DialogButton.h"
#include "platform/Alert.h"
#include "platform/DebugLog.h"

namespace fs = std::filesystem;

namespace {

// The Resources the build made, beside the folder of the test program.
fs::path BuiltResources() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "Resources";
}

// The built Resources, linked into the test's own folder, but for a few
// shared pictures: those named in `damaged` cut to their first 100 bytes,
// those named in `missing` left out.
class DamagedPicturesTest : public OwnResourcesTest {
protected:
    std::set<std::string> damaged{"interface_button_normal.png"};
    std::set<std::string> missing{"interface_button_over.png"};

    void PutResources() override {
        for (const fs::directory_entry& entry : fs::directory_iterator(BuiltResources())) {
            if (entry.path().filename() != "shared") {
                fs::create_directory_symlink(entry.path(),
                                             root / "Resources" / entry.path().filename());
            }
        }
        for (const fs::directory_entry& entry :
             fs::directory_iterator(BuiltResources() / "shared")) {
            const std::string name = entry.path().filename().string();
            if (damaged.count(name) != 0) {
                const std::string bytes = test_files::ReadFile(entry.path());
                ASSERT_GT(bytes.size(), 100u);
                std::ofstream(Shared() / name, std::ios::binary) << bytes.substr(0, 100);
            } else if (missing.count(name) == 0) {
                fs::create_symlink(entry.path(), Shared() / name);
            }
        }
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
