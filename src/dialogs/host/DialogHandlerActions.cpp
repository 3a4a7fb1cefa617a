// The dialog kinds' own actions, called from the host's two tables. Each
// kind's screen brings its actions with it; until then an action does
// nothing, so its button is silent (a cancel button and every "handed on"
// row still answer).
#include "dialogs/host/DialogHandler.h"

// The main menu.
void DialogHandler::HandleMainMenuButtonClick(int32_t) {}
void DialogHandler::MainMenuDialogRelease(const DialogResponsePtr&) {}
void DialogHandler::MainMenuDialogAnswer(const DialogResponsePtr&) {}

// The name entry and the player list.
void DialogHandler::PlayerNameDialogDone(const DialogResponsePtr&) {}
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
void DialogHandler::HighScoresDialogRelease() {}
