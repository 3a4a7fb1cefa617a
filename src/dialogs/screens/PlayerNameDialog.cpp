// The name entry: a title, "Name:" and the name field in the small frame,
// with Done and Cancel. The field has the keys from the start.
#include "dialogs/host/DialogHandler.h"
#include "dialogs/screens/DialogBuilders.h"
#include "dialogs/screens/DialogLayout.h"
#include "services/SharedGameFunctions.h"

void BuildPlayerNameDialog(DialogHandler& host) {
    using C = DialogCodes;
    const platform::DictionaryPtr& data = host.tParamaters;
    // Every caller gives the name to start with; a caller that gives none
    // gets an empty field rather than no screen.
    const std::string title =
        data ? SharedGameFunctions::AsString(data->Lookup("title", "Player's Name"))
             : "Player's Name";
    const std::string name = data ? SharedGameFunctions::AsString(data->Lookup("Name", "")) : "";

    const DialogPicturePtr frame = AddSmallFrame(host);
    AddFramedTitle(host, *frame, title);
    AddNameRow(host, *frame, name);
    AddSmallRowButton(host, RowPlace::Default, "OK", "Done", C::ButtonIDOK, true, false);
    AddSmallRowButton(host, RowPlace::Cancel, "Cancel", "Cancel", C::ButtonIDCancel, false, true);
}
