#include "dialogs/host/DialogHandler.h"

#include "audio/MusicPlayerInterface.h"
#include "dialogs/screens/DialogKinds.h"
#include "screens/ScreenHost.h"

void DialogHandler::Constructor(ScreenHost* window) {
    GameHandlerClass::Constructor(window);
    if (window) {
        MusicPlayer = std::make_shared<MusicPlayerInterface>();
    }
}

void DialogHandler::ShowDialog(int32_t kind, platform::DictionaryPtr data, GameHandlerPtr caller) {
    DialogKind = kind;
    DialogData = std::move(data);
    PreviousController = caller ? caller : (Parent ? Parent->Currenthandler : nullptr);
    Backdrop = PreviousController ? PreviousController->ScreenShot() : nullptr;
    if (const DialogKindEntry* builder = FindDialogKind(kind)) {
        builder->build(*this);
    }
    // The host's layers: the picture behind the dialog in the static layer,
    // copied into the cache that every frame starts from. Without them a
    // frame would keep whatever the screen before left in the buffer.
    createBackground();
    UpdateBackground();
}

std::string DialogHandler::ScreenName() const {
    const DialogKindEntry* kind = FindDialogKind(DialogKind);
    return GameHandlerClass::ScreenName() + " " + (kind ? kind->name : std::to_string(DialogKind));
}

void DialogHandler::handleCreateBackground(platform::Graphics& g) {
    if (Backdrop) {
        g.DrawPicture(*Backdrop, 0, 0);
    }
}
