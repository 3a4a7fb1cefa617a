// Building a dialog on a host: the common frame around every kind's widgets.
#include "dialogs/host/DialogHandler.h"
#include "dialogs/screens/DialogKinds.h"
#include "screens/ScreenHost.h"

namespace {
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
// The overlay over the previous screen: black, about half transparent.
constexpr uint32_t kOverlayColour = 0x000000;
constexpr uint32_t kOverlayMaskGrey = 0x808080;

// The previous screen as the dialog's backdrop: dimmed to about half by a
// black overlay of half transparency.
void DimBehindOverlay(platform::Picture& shot) {
    platform::PicturePtr overlay = platform::NewPicture(kScreenWidth, kScreenHeight);
    platform::Graphics colour = overlay->GetGraphics();
    colour.ForeColor = kOverlayColour;
    colour.FillRect(0, 0, overlay->Width(), overlay->Height());
    platform::Graphics mask = overlay->MaskGraphics();
    mask.ForeColor = kOverlayMaskGrey;
    mask.FillRect(0, 0, overlay->Width(), overlay->Height());
    platform::Graphics g = shot.GetGraphics();
    g.DrawPicture(*overlay, 0, 0);
}

}  // namespace

void DialogHandler::ShowDialog(int32_t kind, platform::DictionaryPtr data, GameHandlerPtr caller) {
    WhichDialog = kind;
    clearWidgets();
    Focus = nullptr;
    // No fan-out reaches the list while it is rebuilt.
    MyObjectCount = -1;
    PreviousHandler = caller ? std::move(caller) : (Parent ? Parent->Currenthandler : nullptr);
    if (const GameHandlerPtr previous = PreviousHandler.get()) {
        // A host that answers to itself shows its old cache: its widgets
        // are gone already, so its buttons are not in the picture.
        LastHandlerScreenShot = previous->ScreenShot();
        DimBehindOverlay(*LastHandlerScreenShot);
    }
    tParamaters = std::move(data);
    const DialogKindEntry* entry = FindDialogKind(kind);
    if (entry && entry->build) {
        entry->build(*this);
    }
    MyObjectCount = int32_t(MyObjects.size()) - 1;
    createBackground();
    UpdateBackground();
}
