#include "dialogs/screens/DialogKinds.h"

#include "dialogs/host/DialogHandler.h"
#include "dialogs/screens/DialogBuilders.h"

const std::vector<DialogKindEntry>& DialogKinds() {
    static const std::vector<DialogKindEntry> kinds = {
        {DialogHandler::MainMenuDialog, "MainMenuDialog", BuildMainMenuDialog},
        {DialogHandler::QuitConfirmDialog, "QuitConfirmDialog", BuildQuitConfirmDialog},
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
