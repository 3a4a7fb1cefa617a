#include "dialogs/widgets/DialogButton.h"

#include "diagnostics/ErrorReporter.h"
#include "dialogs/widgets/ThreeSlices.h"
#include "platform/Numbers.h"
#include "services/SharedGameFunctions.h"
#include "text/bitMapTextEnginev2.h"

using platform::toInt;

namespace {
// Every button is this high, whatever its maker asks.
constexpr int32_t kButtonHeight = 31;
// The face reaches this far beyond the button on the left, right and top.
constexpr int32_t kFaceMargin = 3;
// Room on either side of the caption of a button fitted to it.
constexpr int32_t kCaptionRoom = 30;
// The source width of the stretched middle slice of the button faces.
constexpr int32_t kMiddleSlice = 116;
}  // namespace

DialogButton::DialogButton(const std::string& name, const std::string& caption, int32_t left,
                           int32_t top, int32_t width, int32_t /*height*/, int32_t buttonID,
                           bool isDefault, bool isCancel)
    : DialogClickable(name, left, top, width, kButtonHeight, buttonID) {
    Caption(caption);
    Default = isDefault;
    Cancel = isCancel;
    if (width == -1) {
        Resize();
    }
}

void DialogButton::Caption(const std::string& text) {
    IntCaption = text;
    CaptionCache = Font ? Font->asPicture(text, NoWrap) : nullptr;
    if (CaptionCache) {
        CaptionCacheX = toInt((Width - CaptionCache->Width()) / 2.0);
        CaptionCacheY = toInt((Height - CaptionCache->Height()) / 2.0);
    }
}

void DialogButton::LoadFaces() {
    const platform::FolderItem shared = SharedGameFunctions::mySharedFolder();
    const auto png = [&shared](const char* name) {
        return SharedGameFunctions::OpenAsPNG(shared.Child(name), false);
    };
    normalImage = png("interface_button_normal.png");
    disabledImage = png("interface_button_disabled.png");
    pressedImage = png("interface_button_pressed.png");
    defaultImage = png("interface_button_default.png");
    mouseOverImage = png("interface_button_over.png");
}

void DialogButton::Resize() {
    // A caption that renders to nothing leaves just the room on both sides.
    Width = (CaptionCache ? CaptionCache->Width() : 0) + 2 * kCaptionRoom;
    Caption(Caption());
}

void DialogButton::handleDrawforeground(platform::Graphics* g) {
    const platform::Picture* face;
    const char* faceName;
    if (!Enabled) {
        face = disabledImage.get();
        faceName = "disabledImage";
    } else if (Down) {
        face = pressedImage.get();
        faceName = "pressedImage";
    } else if (mouseOver) {
        face = mouseOverImage.get();
        faceName = "mouseOverImage";
    } else if (Default) {
        face = defaultImage.get();
        faceName = "defaultImage";
    } else {
        face = normalImage.get();
        faceName = "normalImage";
    }
    if (!g) {
        ErrorReporter::CreateError("NilObjectException", "Graphics Class is void", 0);
    }
    if (!face) {
        ErrorReporter::CreateError("ResourcesMissingException",
                                   std::string("ButtonGraphic ") + faceName + " is void", 0);
    }
    const int32_t faceLeft = Left - kFaceMargin;
    const int32_t faceTop = Top - kFaceMargin;
    if (face->Width() == Width + 2 * kFaceMargin) {
        g->DrawPicture(*face, faceLeft, faceTop);
    } else {
        DrawThreeSlices(*g, *face, faceLeft, faceTop, Width + 2 * kFaceMargin, kMiddleSlice);
    }
    if (CaptionCache) {
        g->DrawPicture(*CaptionCache, Left + CaptionCacheX, Top + CaptionCacheY);
    }
}
