// The name entry: a title, "Name:" and the name field in the small frame,
// with Done and Cancel. The field has the keys from the start.
#include "dialogs/host/DialogHandler.h"
#include "dialogs/screens/DialogBuilders.h"
#include "dialogs/screens/DialogLayout.h"
#include "dialogs/widgets/DialogEditField.h"
#include "services/SharedGameFunctions.h"

namespace {
// The "Name:" row, from the frame's corner; the field stands further right.
constexpr int32_t kRowInsetX = 21;
constexpr int32_t kRowInsetY = 115;
constexpr int32_t kFieldInsetX = 121;
constexpr int32_t kLabelWidth = 40;
constexpr int32_t kFieldWidth = 400;
constexpr int32_t kRowHeight = 30;
}  // namespace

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
    const int32_t rowTop = frame->Top + kRowInsetY;
    host.Add(std::make_shared<DialogText>(
        "sttext1", "Name:", frame->Left + kRowInsetX, rowTop, kLabelWidth, kRowHeight,
        SharedGameFunctions::mainTextLarge, DialogText::AlignLeft));
    host.Add(std::make_shared<DialogEditField>("UserName", name, frame->Left + kFieldInsetX, rowTop,
                                               kFieldWidth, kRowHeight,
                                               SharedGameFunctions::mainTextLarge));
    AddSmallRowButton(host, RowPlace::Default, "OK", "Done", C::ButtonIDOK, true, false);
    AddSmallRowButton(host, RowPlace::Cancel, "Cancel", "Cancel", C::ButtonIDCancel, false, true);

    host.Focus = host.GetContol("UserName");
    host.Focus->GotFocus();
}
