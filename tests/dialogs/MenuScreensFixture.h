#pragma once

// What the tests of the menu's screens share: a window that switches at once
// and rebuilds the menu as the real one does, with its game core and the
// menu on its long-lived host, in an empty preferences folder.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ButtonFaces.h"
#include "DialogTestKit.h"
#include "core/TheGameCoreObject.h"
#include "dialogs/widgets/DialogButton.h"
#include "dialogs/widgets/DialogEditField.h"
#include "dialogs/widgets/DialogPicture.h"
#include "dialogs/widgets/DialogPictureButton.h"
#include "dialogs/widgets/DialogText.h"
#include "objects/CurrentGameSettings.h"
#include "objects/LevelObject.h"
#include "objects/SubLevelObject.h"
#include "platform/base/Numbers.h"
#include "services/HighScoreLineItem.h"
#include "services/HighScores.h"
#include "services/PrefsTestSupport.h"
#include "services/UserProfileObject.h"
#include "text/bitMapTextEnginev2.h"

namespace menu_test {

using namespace dialog_test;
using C = DialogCodes;

const std::string kReturn(1, char(13));
const std::string kEscape(1, char(27));

// A window that switches at once where the real one fades, rebuilds the menu
// as the real one does and remembers the exit code it was asked for.
class MenuWindow : public FakeWindow {
public:
    // A started day gives its trucks their customers by the window's dice.
    MenuWindow() { rng = std::make_unique<platform::Random>(7); }

    int quitCode = -1;

    void SwitchHandler(GameHandlerPtr handler, bool immediate) override {
        FakeWindow::SwitchHandler(handler, immediate);
        Currenthandler = std::move(handler);
    }
    void returnToMainMenu() override {
        FakeWindow::returnToMainMenu();
        Dialogs->ShowDialog(C::MainMenuDialog, nullptr, nullptr);
        SwitchHandler(Dialogs, false);
    }
    void Quit(int exitCode) override { quitCode = exitCode; }
};

// The window with its game core and the menu on its long-lived host, in an
// empty preferences folder, with the button font of the game.
class MenuScreensTest : public prefs_test::PrefsFolderTest {
protected:
    void SetUp() override {
        PrefsFolderTest::SetUp();
        // The program again, on a mixer that records what it plays.
        program.emplace(TestBackendsWith(mixer));
        SharedGameFunctions::initateHighScores();
        DialogButton::Font = std::make_shared<bitMapTextEnginev2>(
            SharedGameFunctions::myFontsFolder().Child("buttonFont20.pwff"));
        // The faces a screen's picture needs when a new screen opens over it.
        test_support::GiveButtonsFace(Solid(156, 37, 0x2A9D8F));
        window.emplace();
        window->Game = std::make_shared<TheGameCoreObject>();
        window->Game->Constructor(&*window);
        window->Dialogs = std::make_shared<DialogHandler>();
        window->Dialogs->Constructor(&*window);
        ShowMenu();
    }
    void TearDown() override {
        window.reset();
        PrefsFolderTest::TearDown();
    }

    void ShowMenu() {
        window->Dialogs->ShowDialog(C::MainMenuDialog, nullptr, nullptr);
        window->Currenthandler = window->Dialogs;
    }

    static std::shared_ptr<UserProfileObject> MakeProfile(const std::string& name, int level = 0,
                                                          int day = 0) {
        auto profile = std::make_shared<UserProfileObject>();
        profile->ID = SharedGameFunctions::CreateGUID();
        profile->Name = name;
        profile->Level = level;
        profile->subLevel = day;
        SharedGameFunctions::UserProfiles.push_back(profile);
        SharedGameFunctions::CurrentProfile = profile;
        return profile;
    }

    DialogHandlerPtr Current() const {
        return std::dynamic_pointer_cast<DialogHandler>(window->Currenthandler);
    }
    int32_t Shows() const { return Current() ? Current()->WhichDialog : -12345; }

    DialogObjectPtr Widget(const std::string& name) const {
        const DialogObjectPtr w = Current()->GetContol(name);
        EXPECT_TRUE(w) << "no widget " << name;
        return w;
    }
    std::string TextOf(const std::string& name) const {
        const auto text = std::dynamic_pointer_cast<DialogText>(Widget(name));
        return text ? text->Text() : "(not a text)";
    }
    // A click on the current screen's widget, at its centre.
    void Click(const std::string& name) {
        const DialogHandlerPtr host = Current();
        const DialogObjectPtr w = Widget(name);
        ASSERT_TRUE(w);
        host->MouseDown(w->CenterX(), w->CenterY());
        host->MouseUp(w->CenterX(), w->CenterY());
    }
    void Type(const std::string& key) {
        const DialogHandlerPtr host = Current();
        host->KeyDown(key);
    }
    std::shared_ptr<SubLevelObject> Started() const {
        return window->Game->CurrentGame->CurrentLevel;
    }

    std::shared_ptr<platform::RecordingAudioBackend> mixer =
        std::make_shared<platform::RecordingAudioBackend>();
    std::optional<MenuWindow> window;
};

}  // namespace menu_test
