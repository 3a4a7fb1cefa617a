// The message box: a message in the small frame with "OK" alone, or with a
// cancel button beside it; the caller may name both captions.
#include "dialogs/host/DialogHandler.h"
#include "dialogs/screens/DialogBuilders.h"
#include "dialogs/screens/DialogLayout.h"
#include "services/SharedGameFunctions.h"

void BuildMessageBoxDialog(DialogHandler& host) {
    using C = DialogCodes;
    // With no parameters, an empty dictionary stands in, so every lookup below falls back to its
    // default: no message text, no cancel button, and captions "Cancel" and "OK".
    const platform::DictionaryPtr data =
        host.tParamaters ? host.tParamaters : platform::Dictionary::Create();
    const std::string message = SharedGameFunctions::AsString(data->Lookup("Message", ""));
    const bool cancel = data->Lookup("cancel", false).BooleanValue();
    const std::string cancelCaption =
        SharedGameFunctions::AsString(data->Lookup("cancelCaption", "Cancel"));
    const std::string defaultCaption =
        SharedGameFunctions::AsString(data->Lookup("defaultCaption", "OK"));

    const DialogPicturePtr frame = AddSmallFrame(host);
    // The message uses the title's place in the frame but is left-aligned instead of centred.
    AddFramedTitle(host, *frame, message, DialogText::AlignLeft);
    // With cancel, "Cancel" (the cancel button) goes on the left and the default on the right.
    // Without it, a lone default button is centred, and no button is marked as cancel.
    if (cancel) {
        AddSmallRowButton(host, RowPlace::Cancel, "Cancel", cancelCaption, C::ButtonIDCancel, false,
                          true);
        AddSmallRowButton(host, RowPlace::Default, "OK", defaultCaption, C::ButtonIDOK, true,
                          false);
    } else {
        AddSmallRowButton(host, RowPlace::Single, "OK", defaultCaption, C::ButtonIDOK, true, false);
    }
}
