// The picture pages turn themselves: a press on any page but the last shows
// the next one; only the last page's press answers.
#include "dialogs/host/DialogHandler.h"
#include "dialogs/widgets/DialogButton.h"
#include "dialogs/widgets/DialogPicture.h"
#include "platform/graphics/PictureObject.h"

void DialogHandler::ImageViewerDialogRelease(const DialogResponsePtr& r) {
    const platform::DictionaryPtr pages = tParamaters;
    const int32_t location = pages ? pages->Lookup("imageLocation", int32_t(0)).IntegerValue() : 0;
    const int32_t last = pages ? pages->Lookup("imageCount", int32_t(0)).IntegerValue() : 0;
    // Past the last page counts as the last, so a viewer always ends.
    if (location >= last) {
        handOn(r);
        return;
    }
    const int32_t next = location + 1;
    pages->SetValue("imageLocation", next);
    if (auto viewer = std::dynamic_pointer_cast<DialogPicture>(GetContol("imageViewer"))) {
        viewer->Image(platform::PictureOf(
            pages->Lookup("image" + std::to_string(next), platform::Variant())));
    }
    if (next == last) {
        if (auto button = std::dynamic_pointer_cast<DialogButton>(GetContol("button"))) {
            button->Caption("Done");
        }
    }
}
