/*
 * Holds the table that maps each dialog code to its name and builder, and finds an entry by code
 * with a linear scan. ShowDialog calls the builder of the entry it finds and builds nothing for an
 * unknown code.
 */
#include "dialogs/screens/DialogKinds.h"

#include "dialogs/screens/DialogBuilders.h"
#include "dialogs/screens/DialogCodes.h"

const std::vector<DialogKindEntry>& DialogKinds() {
    using C = DialogCodes;
    // A function-local static is built once, on the first call, so the table is ready whenever a
    // code is looked up, whatever the order of static initialisation. The pointers FindDialogKind
    // returns stay valid for the whole run.
    static const std::vector<DialogKindEntry> kinds = {
        {C::BeginningOfGameDialog, "BeginningOfGameDialog", BuildBeginningOfGameDialog},
        {C::EndOfGameDialog, "EndOfGameDialog", BuildEndOfGameDialog},
        {C::PauseDialog, "PauseDialog", BuildPauseDialog},
        {C::UpgradeDialog, "UpgradeDialog", BuildUpgradeDialog},
        {C::LocationMapDialog, "LocationMapDialog", BuildLocationMapDialog},
        {C::CustomizeDialog, "CustomizeDialog", BuildCustomizeDialog},
        {C::PlayerNameDialog, "PlayerNameDialog", BuildPlayerNameDialog},
        {C::ChangePlayerDialog, "ChangePlayerDialog", BuildChangePlayerDialog},
        {C::AwardWonDialog, "AwardWonDialog", BuildAwardWonDialog},
        {C::MessageBoxDialog, "MessageBoxDialog", BuildMessageBoxDialog},
        {C::MyAwardsDialog, "MyAwardsDialog", BuildMyAwardsDialog},
        {C::HighScoresDialog, "HighScoresDialog", BuildHighScoresDialog},
        {C::TruckIntroDialog, "TruckIntroDialog", BuildTruckIntroDialog},
        {C::MainMenuDialog, "MainMenuDialog", BuildMainMenuDialog},
        {C::ImageViewerDialog, "ImageViewerDialog", BuildImageViewerDialog},
        {C::QuitConfirmDialog, "QuitConfirmDialog", BuildQuitConfirmDialog},
    };
    return kinds;
}

const DialogKindEntry* FindDialogKind(int32_t code) {
    for (const DialogKindEntry& kind : DialogKinds()) {
        if (kind.code == code) {
            return &kind;
        }
    }
    return nullptr;
}
