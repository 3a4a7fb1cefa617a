// The dialog kinds' own actions, called from the host's two tables. Each
// kind's screen brings its actions with it; until then an action does
// nothing, so its button is silent (a cancel button and every "handed on"
// row still answer).
#include "core/TheGameCoreObject.h"
#include "dialogs/host/DialogHandler.h"
#include "dialogs/widgets/DialogEditField.h"
#include "objects/LevelObject.h"
#include "screens/ScreenHost.h"
#include "services/Preferences.h"
#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"

void DialogHandler::openOnNewHost(int32_t kind, platform::DictionaryPtr data) {
    if (!Parent) {
        return;
    }
    auto host = std::make_shared<DialogHandler>();
    host->Constructor(Parent);
    host->ShowDialog(kind, std::move(data), nullptr);
    Parent->SwitchHandler(host, false);
}

void DialogHandler::switchBackHere() {
    if (const GameHandlerPtr self = weak_from_this().lock(); self && Parent) {
        Parent->SwitchHandler(self, false);
    }
}

// The main menu.

void DialogHandler::HandleMainMenuButtonClick(int32_t id) {
    switch (id) {
        case ButtonIDPlayFullGame: {
            // The profile's next career day; a place the game does not have
            // (only a hand-edited file holds one) starts nothing.
            const auto& profile = SharedGameFunctions::CurrentProfile;
            if (!profile || !Parent || !Parent->Game) {
                return;
            }
            const auto& locations = Parent->Game->AvailableLevels;
            if (profile->Level < 0 || size_t(profile->Level) >= locations.size()) {
                return;
            }
            const auto& days = locations[size_t(profile->Level)]->SubLevels;
            if (profile->subLevel < 0 || size_t(profile->subLevel) >= days.size()) {
                return;
            }
            Parent->Game->StartGame(days[size_t(profile->subLevel)]);
            return;
        }
        case ButtonIDPlayEndlessGame:
            openOnNewHost(LocationMapDialog, nullptr);
            return;
        case ButtonIDAwards:
            openOnNewHost(MyAwardsDialog, nullptr);
            return;
        case ButtonIDHighScores:
            openOnNewHost(HighScoresDialog, nullptr);
            return;
        case ButtonIDMenuCustomize:
            openOnNewHost(CustomizeDialog, nullptr);
            return;
        case ButtonIDChangePlayer:
            openOnNewHost(ChangePlayerDialog, nullptr);
            return;
        case ButtonIDMenuQuit:
            if (Parent) {
                Parent->Quit(0);
            }
            return;
        default:
            return;
    }
}

void DialogHandler::MainMenuDialogRelease(const DialogResponsePtr& r) {
    if (!SharedGameFunctions::CurrentProfile && r->ButtonID != ButtonIDMenuQuit) {
        // No player yet: the name first, remembering the button pressed.
        platform::DictionaryPtr data = platform::Dictionary::Create();
        data->SetValue("Title", "Please Enter Your Name");
        data->SetValue("Name", SharedGameFunctions::SystemUserName(false));
        data->SetValue("ButtonID", r->ButtonID);
        openOnNewHost(PlayerNameDialog, data);
        return;
    }
    HandleMainMenuButtonClick(r->ButtonID);
}

void DialogHandler::MainMenuDialogAnswer(const DialogResponsePtr& r) {
    if (r->DialogID == PlayerNameDialog && r->ButtonID == ButtonIDOK) {
        // The first player: made, listed, current, and saved at once so
        // that quitting from the menu cannot lose it.
        auto profile = std::make_shared<UserProfileObject>();
        profile->ID = SharedGameFunctions::CreateGUID();
        profile->Name = SharedGameFunctions::AsString(r->Parameters->Lookup("Name", ""));
        SharedGameFunctions::UserProfiles.push_back(profile);
        SharedGameFunctions::CurrentProfile = profile;
        SharedGameFunctions::SavePrefs();
        if (Parent) {
            Parent->Currenthandler = shared_from_this();
        }
        HandleMainMenuButtonClick(r->Parameters->Lookup("ButtonID", 0).IntegerValue());
        return;
    }
    if (r->DialogID == LocationMapDialog && r->ButtonID != ButtonIDCancel) {
        if (Parent && Parent->Game) {
            Parent->Game->StartQuickGame(r->ButtonID);
        }
        return;
    }
    if (r->DialogID == CustomizeDialog && r->ButtonID == ButtonIDOK) {
        // The settings were saved: the greeting may name someone new.
        ShowDialog(MainMenuDialog, nullptr, nullptr);
    }
    switchBackHere();
}

// The name entry and the player list.

void DialogHandler::PlayerNameDialogDone(const DialogResponsePtr& r) {
    if (const auto field = std::dynamic_pointer_cast<DialogEditField>(GetContol("UserName"))) {
        r->Parameters->SetValue("Name", field->text);
    }
}

void DialogHandler::ChangePlayerDialogDone() {}
void DialogHandler::ChangePlayerDialogOpen(int32_t) {}
void DialogHandler::ChangePlayerDialogCheckBox(DialogCheckBox&) {}
void DialogHandler::ChangePlayerDialogAnswer(const DialogResponsePtr&) {}

// The settings and the pause screen's way to them.
void DialogHandler::CustomizeDialogSave(const DialogResponsePtr&) {}
void DialogHandler::CustomizeDialogRestoreScreen() {}
void DialogHandler::CustomizeDialogCheckBox(DialogCheckBox&) {}
void DialogHandler::PauseDialogCustomize() {}

// The upgrade shop.
void DialogHandler::UpgradeDialogAdjustEnabled() {}
void DialogHandler::UpgradeDialogBuy(int32_t) {}
void DialogHandler::UpgradeDialogRefreshPlant() {}

// The picture pages.
void DialogHandler::ImageViewerDialogRelease(const DialogResponsePtr&) {}

// The end-of-day form.
void DialogHandler::EndOfGameDialogEnterHighScore() {}
void DialogHandler::EndOfGameDialogLastDayDone() {}
void DialogHandler::EndOfGameDialogAnswer(const DialogResponsePtr&) {}

// The awards and the high scores.
void DialogHandler::MyAwardsDialogShowAward(int32_t) {}
void DialogHandler::MyAwardsDialogAnswer(const DialogResponsePtr&) {}

void DialogHandler::HighScoresDialogRelease() {
    // Every button (there is only "Done") goes back to the main menu.
    if (Parent) {
        Parent->returnToMainMenu();
    }
}
