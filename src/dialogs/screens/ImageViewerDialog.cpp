// The picture pages: a story page over the whole screen and one button under
// it, "Next" while pages follow and "Done" on the last. The host turns the
// pages (DialogHandlerPages.cpp).
#include "dialogs/host/DialogHandler.h"
#include "dialogs/screens/DialogBuilders.h"
#include "dialogs/screens/DialogLayout.h"
#include "platform/graphics/PictureObject.h"

void BuildImageViewerDialog(DialogHandler& host) {
    using C = DialogCodes;
    const platform::DictionaryPtr& pages = host.tParamaters;
    // A page the caller could not read is nil: nothing draws for it.
    const platform::PicturePtr first =
        pages ? platform::PictureOf(pages->Lookup("image0", platform::Variant())) : nullptr;
    const int32_t last = pages ? pages->Lookup("imageCount", int32_t(0)).IntegerValue() : 0;
    AddFullScreenPicture(host, first)->Name = "imageViewer";
    AddFullScreenButton(host, "button", last != 0 ? "Next" : "Done", C::ButtonIDOK, true, true);
}
