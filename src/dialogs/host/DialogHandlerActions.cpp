// The dialog kinds' own actions, called from the host's two tables. Each
// kind's screen brings its actions with it; until then an action does
// nothing, so its button is silent (a cancel button and every "handed on"
// row still answer).
#include "core/TheGameCoreObject.h"
#include "dialogs/host/DialogHandler.h"
#include "dialogs/screens/DialogLayout.h"
#include "dialogs/widgets/DialogCheckBox.h"
#include "dialogs/widgets/DialogEditField.h"
#include "dialogs/widgets/DialogSlider.h"
#include "objects/CurrentGameSettings.h"
#include "objects/LevelObject.h"
#include "objects/SubLevelObject.h"
#include "platform/base/Numbers.h"
#include "platform/base/Text.h"
#include "screens/ScreenHost.h"
#include "services/AwardObject.h"
#include "services/HighScores.h"
#include "services/Preferences.h"
#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"

namespace {

// A new player of that name at the end of the list, with a new identifier
// and the settings of a new player.
std::shared_ptr<UserProfileObject> AppendNewProfile(const std::string& name) {
    auto profile = std::make_shared<UserProfileObject>();
    profile->ID = SharedGameFunctions::CreateGUID();
    profile->Name = name;
    SharedGameFunctions::UserProfiles.push_back(profile);
    return profile;
}

std::string NameIn(const DialogResponsePtr& r) {
    return r->Parameters ? SharedGameFunctions::AsString(r->Parameters->Lookup("Name", "")) : "";
}

int32_t CallersMark(const DialogResponsePtr& r) {
    return r->Parameters ? r->Parameters->Lookup("ButtonID", 0).IntegerValue() : 0;
}

}  // namespace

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
        SharedGameFunctions::CurrentProfile = AppendNewProfile(NameIn(r));
        SharedGameFunctions::SavePrefs();
        if (Parent) {
            Parent->Currenthandler = shared_from_this();
        }
        HandleMainMenuButtonClick(CallersMark(r));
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

void DialogHandler::ChangePlayerDialogDone() {
    SharedGameFunctions::SavePrefs();
    if (Parent) {
        Parent->returnToMainMenu();
    }
}

void DialogHandler::ChangePlayerDialogOpen(int32_t buttonID) {
    // The prompt names the player on a line of its own, which the message's
    // width holds; the name stands apart from the prompt's quotes and
    // question mark, so that neither reorders the other.
    constexpr int32_t kPromptWidth = 610;
    const bitMapTextEnginev2* font = SharedGameFunctions::mainTextLarge.get();
    const auto& current = SharedGameFunctions::CurrentProfile;
    const std::string currentName = current ? current->Name : "";
    platform::DictionaryPtr data = platform::Dictionary::Create();
    switch (buttonID) {
        case ButtonIDNewPlayer:
            data->SetValue("Name", SharedGameFunctions::SystemUserName(false));
            data->SetValue("ButtonID", buttonID);
            openOnNewHost(PlayerNameDialog, data);
            return;
        case ButtonIDRenamePlayer:
            data->SetValue("Name", currentName);
            data->SetValue("ButtonID", buttonID);
            openOnNewHost(PlayerNameDialog, data);
            return;
        case ButtonIDRemovePlayer:
            data->SetValue("Message",
                           "Are you sure you wish to remove \r\"" +
                               NameToFit(font, currentName,
                                         kPromptWidth - WidthIn(font, "\"\"?")) +
                               "\"?");
            data->SetValue("defaultCaption", "Remove");
            data->SetValue("cancel", true);
            data->SetValue("ButtonID", buttonID);
            openOnNewHost(MessageBoxDialog, data);
            return;
        default:
            return;
    }
}

void DialogHandler::ChangePlayerDialogCheckBox(DialogCheckBox& chosen) {
    // The boxes are radio buttons: the chosen one is ticked (again, when the
    // release just unticked it) and its player is current.
    const auto& profiles = SharedGameFunctions::UserProfiles;
    for (int32_t i = 0; i <= MyObjectCount; ++i) {
        auto* box = dynamic_cast<DialogCheckBox*>(MyObjects[size_t(i)].get());
        if (!box) {
            continue;
        }
        if (box == &chosen) {
            if (box->Index >= 0 && size_t(box->Index) < profiles.size()) {
                SharedGameFunctions::CurrentProfile = profiles[size_t(box->Index)];
            }
            box->Value(true);
        } else {
            box->Value(false);
        }
    }
    if (const auto& current = SharedGameFunctions::CurrentProfile) {
        bringDisplayTo(current->fullScreen);
    }
}

void DialogHandler::ChangePlayerDialogAnswer(const DialogResponsePtr& r) {
    auto& profiles = SharedGameFunctions::UserProfiles;
    auto& current = SharedGameFunctions::CurrentProfile;
    bool changed = false;
    if (r->ButtonID == ButtonIDOK) {
        const int32_t mark = CallersMark(r);
        if (r->DialogID == MessageBoxDialog && mark == ButtonIDRemovePlayer) {
            // The current player goes, found by identifier from the end; the
            // first player left becomes current.
            for (size_t i = profiles.size(); current && i-- > 0;) {
                if (profiles[i]->ID == current->ID) {
                    profiles.erase(profiles.begin() + std::ptrdiff_t(i));
                    current = profiles.empty() ? nullptr : profiles.front();
                    break;
                }
            }
            changed = true;
        } else if (mark == ButtonIDNewPlayer) {
            // Saved at once: quitting before the next save keeps the player.
            AppendNewProfile(NameIn(r));
            changed = true;
        } else if (mark == ButtonIDRenamePlayer && current) {
            current->Name = NameIn(r);
            changed = true;
        }
    }
    if (changed) {
        SharedGameFunctions::SavePrefs();
        // Built again over the screen that opened it, dimmed once: the
        // answering screen's backdrop is this list dimmed already.
        ShowDialog(ChangePlayerDialog, tParamaters, PreviousHandler.get());
    }
    switchBackHere();
}

// The settings and the pause screen's way to them.

bool DialogHandler::displayIsFullScreen() const {
    // A pseudo capture (the display already had the game's size) is full
    // screen too: otherwise Cancel could not give such a display back.
    return Parent &&
           (Parent->myScreenResizer.capturedScreens || Parent->myScreenResizer.pSuedoCaptured);
}

void DialogHandler::bringDisplayTo(bool fullScreen) {
    if (!Parent || fullScreen == displayIsFullScreen()) {
        return;
    }
    if (fullScreen) {
        Parent->myScreenResizer.captureScreen(Parent->Width(), Parent->Height());
    } else {
        Parent->myScreenResizer.releaseScreen();
    }
}

void DialogHandler::CustomizeDialogSave(const DialogResponsePtr&) {
    const auto& profile = SharedGameFunctions::CurrentProfile;
    if (!profile) {
        return;
    }
    if (const auto field = std::dynamic_pointer_cast<DialogEditField>(GetContol("UserName"))) {
        profile->Name = field->text;
    }
    if (const auto box = std::dynamic_pointer_cast<DialogCheckBox>(GetContol("fullScreen"))) {
        profile->fullScreen = box->Value();
    }
    if (const auto slider = std::dynamic_pointer_cast<DialogSlider>(GetContol("volSlider0"))) {
        profile->effectsVolume = slider->Value;
    }
    if (const auto slider = std::dynamic_pointer_cast<DialogSlider>(GetContol("volSlider1"))) {
        profile->musicVolume = slider->Value;
    }
    // The music bridge drives the desktop's own player, so the box means
    // what it says and is stored with the rest.
    if (const auto box = std::dynamic_pointer_cast<DialogCheckBox>(GetContol("iTunes"))) {
        profile->useiTunes = box->Value();
    }
    SharedGameFunctions::SavePrefs();
    // The display already follows the box, unless a press on the box was
    // released outside it: then it follows the stored setting now.
    bringDisplayTo(profile->fullScreen);
}

void DialogHandler::CustomizeDialogRestoreScreen() {
    if (const auto& profile = SharedGameFunctions::CurrentProfile) {
        bringDisplayTo(profile->fullScreen);
    }
}

void DialogHandler::CustomizeDialogCheckBox(DialogCheckBox& box) {
    if (!Parent || !platform::EqualsIgnoreCase(box.Name, "FullScreen")) {
        return;
    }
    if (box.Value()) {
        Parent->myScreenResizer.captureScreen(ScreenHost::kScreenWidth, ScreenHost::kScreenHeight);
    } else {
        Parent->myScreenResizer.releaseScreen();
    }
}

void DialogHandler::CustomizeDialogShowFullScreen(bool on) {
    if (WhichDialog != CustomizeDialog) {
        return;
    }
    if (const auto box = std::dynamic_pointer_cast<DialogCheckBox>(GetContol("FullScreen"))) {
        box->Value(on);
    }
}

void DialogHandler::PauseDialogCustomize() {
    openOnNewHost(CustomizeDialog, nullptr);
}

// The end-of-day form.

void DialogHandler::EndOfGameDialogEnterHighScore() {
    // The name entry answers here, to the form.
    const auto& profile = SharedGameFunctions::CurrentProfile;
    platform::DictionaryPtr data = platform::Dictionary::Create();
    data->SetValue("Title", "You set a high score, enter your name");
    data->SetValue("Name", profile ? profile->Name : "");
    openOnNewHost(PlayerNameDialog, data);
}

void DialogHandler::EndOfGameDialogLastDayDone() {
    if (Parent) {
        Parent->returnToMainMenu();
    }
}

void DialogHandler::EndOfGameDialogAnswer(const DialogResponsePtr& r) {
    if (r->ButtonID != ButtonIDOK) {
        // The name entry was cancelled: no row.
        if (Parent) {
            Parent->returnToMainMenu();
        }
        return;
    }
    // An endless day enters the day's score in the free-play table, a
    // career day the player's career total in the career table.
    const auto& profile = SharedGameFunctions::CurrentProfile;
    const TheGameCoreObject* game = Parent ? Parent->Game.get() : nullptr;
    const CurrentGameSettings* day = game ? game->CurrentGame.get() : nullptr;
    if (day && day->CurrentLevel && day->CurrentLevel->isFreePlay) {
        SharedGameFunctions::highScoreAdd(NameIn(r), platform::toInt(day->Score), true);
    } else if (profile) {
        SharedGameFunctions::highScoreAdd(NameIn(r), platform::toInt(profile->Score), false);
    }
    // The form's host becomes the high scores, with the new row.
    ShowDialog(HighScoresDialog, tParamaters, nullptr);
    switchBackHere();
}

// The awards and the high scores.

void DialogHandler::MyAwardsDialogShowAward(int32_t buttonID) {
    const auto& awards = SharedGameFunctions::availableAwards;
    const int32_t index = buttonID - ButtonIDAwardBase;
    if (index < 0 || size_t(index) >= awards.size()) {
        return;
    }
    platform::DictionaryPtr data = platform::Dictionary::Create();
    data->SetValue("Award", awards[size_t(index)]);
    openOnNewHost(AwardWonDialog, data);
}

void DialogHandler::MyAwardsDialogAnswer(const DialogResponsePtr&) {
    // The presentation opened from the grid was closed: the same grid again.
    switchBackHere();
}

void DialogHandler::HighScoresDialogRelease() {
    // Every button (there is only "Done") goes back to the main menu.
    if (Parent) {
        Parent->returnToMainMenu();
    }
}
