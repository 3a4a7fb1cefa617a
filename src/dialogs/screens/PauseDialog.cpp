// The pause screen over a running day: Customize, Resume and Quit in the
// small frame.
#include "dialogs/host/DialogHandler.h"
#include "dialogs/screens/DialogBuilders.h"
#include "dialogs/screens/DialogLayout.h"

namespace {
// "Customize" stands 40 below the title, wider than a row button.
constexpr int32_t kCustomizeLeft = 300;
constexpr int32_t kCustomizeBelowTitle = 40;
constexpr int32_t kCustomizeWidth = 200;
constexpr int32_t kPauseButtonHeight = 30;
}  // namespace

void BuildPauseDialog(DialogHandler& host) {
    using C = DialogCodes;
    const DialogPicturePtr frame = AddSmallFrame(host);
    const DialogTextPtr title = AddFramedTitle(host, *frame, "Game is Paused");
    host.Add(std::make_shared<DialogButton>(
        "options", "Customize", kCustomizeLeft, title->Top + kCustomizeBelowTitle, kCustomizeWidth,
        kPauseButtonHeight, C::ButtonIDPauseCustomize, false, false));
    AddSmallRowButton(host, RowPlace::Default, "resume", "Resume", C::ButtonIDOK, true, false);
    AddSmallRowButton(host, RowPlace::Cancel, "Quit", "Quit", C::ButtonIDCancel, false, true);
}
