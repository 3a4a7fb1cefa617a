// The quit confirmation over a running day: the three-line question in the
// small frame, with Cancel and Quit.
#include "dialogs/host/DialogHandler.h"
#include "dialogs/screens/DialogBuilders.h"
#include "dialogs/screens/DialogLayout.h"

void BuildQuitConfirmDialog(DialogHandler& host) {
    using C = DialogCodes;
    const DialogPicturePtr frame = AddSmallFrame(host);
    AddFramedTitle(host, *frame,
                   "Are you sure you wish to quit\rSortomatica? Your progress in this\rlevel will "
                   "be lost.",
                   DialogText::AlignLeft);
    AddSmallRowButton(host, RowPlace::Cancel, "Cancel", "Cancel", C::ButtonIDCancel, false, true);
    AddSmallRowButton(host, RowPlace::Default, "OK", "Quit", C::ButtonIDOK, true, false);
}
