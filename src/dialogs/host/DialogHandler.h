#pragma once

#include <cstdint>

#include "platform/Dictionary.h"
#include "screens/GameHandlerClass.h"

// The dialog host: the screen controller of every dialog screen. For now it
// records the dialog it was asked to prepare and shows its backdrop.
class DialogHandler : public GameHandlerClass {
public:
    static constexpr int32_t MainMenuDialog = 356283756;
    static constexpr int32_t QuitConfirmDialog = -1985240793;
    static constexpr int32_t ButtonIDOK = -1;
    static constexpr int32_t ButtonIDCancel = -100;

    int32_t DialogKind = 0;
    platform::DictionaryPtr DialogData;
    GameHandlerPtr PreviousController;
    platform::PicturePtr Backdrop;

    void Constructor(ScreenHost* window) override;
    // Prepares a dialog without making the host current: the kind, the
    // previous controller (the caller, else the current controller) and a
    // still picture of that controller's screen as the backdrop, then the
    // kind's widgets (see dialogs/screens/DialogKinds.h), then the layers.
    void ShowDialog(int32_t kind, platform::DictionaryPtr data, GameHandlerPtr caller);
    // The class name and the kind shown.
    std::string ScreenName() const override;

protected:
    // The backdrop, first thing in the static layer.
    void handleCreateBackground(platform::Graphics& g) override;
};
