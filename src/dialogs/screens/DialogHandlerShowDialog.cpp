// Building a dialog on a host: the common frame around every kind's widgets.
#include <vector>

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
// black overlay of half transparency. Where `dimmedAlready` (the previous
// screen's static layer) shows that screen's own backdrop, dimmed when that
// screen was made (`showsBackdrop`), and the shot shows it as it is, it is
// left alone, so that no screen underneath is dimmed twice.
void DimBehindOverlay(platform::Picture& shot, const platform::Picture* dimmedAlready,
                      const std::vector<bool>* showsBackdrop) {
    std::vector<bool> keep;
    if (dimmedAlready && showsBackdrop && dimmedAlready->Width() == shot.Width() &&
        dimmedAlready->Height() == shot.Height() &&
        showsBackdrop->size() == size_t(shot.Width()) * size_t(shot.Height())) {
        const size_t count = showsBackdrop->size();
        keep.resize(count);
        for (size_t i = 0; i < count; ++i) {
            keep[i] = (*showsBackdrop)[i] &&
                      ((shot.Pixels()[i] ^ dimmedAlready->Pixels()[i]) & 0xFFFFFFu) == 0;
        }
    }
    platform::PicturePtr overlay = platform::NewPicture(kScreenWidth, kScreenHeight);
    platform::Graphics colour = overlay->GetGraphics();
    colour.ForeColor = kOverlayColour;
    colour.FillRect(0, 0, overlay->Width(), overlay->Height());
    platform::Graphics mask = overlay->MaskGraphics();
    mask.ForeColor = kOverlayMaskGrey;
    mask.FillRect(0, 0, overlay->Width(), overlay->Height());
    platform::Graphics g = shot.GetGraphics();
    g.DrawPicture(*overlay, 0, 0);
    for (size_t i = 0; i < keep.size(); ++i) {
        if (keep[i]) {
            shot.Pixels()[i] = dimmedAlready->Pixels()[i];
        }
    }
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
        const auto* host = dynamic_cast<const DialogHandler*>(previous.get());
        const bool dimmedAlready = host && !host->showsBackdrop_.empty() && host->backgroundImage;
        LastHandlerScreenShot = previous->ScreenShot();
        DimBehindOverlay(*LastHandlerScreenShot,
                         dimmedAlready ? host->backgroundImage.get() : nullptr,
                         dimmedAlready ? &host->showsBackdrop_ : nullptr);
        dimmedBackdrop_ = LastHandlerScreenShot;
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
