#include "dialogs/widgets/DialogButton.h"

#include "diagnostics/ErrorReporter.h"
#include "dialogs/widgets/ThreeSlices.h"
#include "platform/base/Numbers.h"
#include "platform/system/DebugLog.h"
#include "services/SharedGameFunctions.h"
#include "text/bitMapTextEnginev2.h"

using platform::toInt;

namespace {
// Every button is this high, whatever its maker asks.
constexpr int32_t kDialogButtonHeight = 31;
// The face reaches this far beyond the button on the left, right and top.
constexpr int32_t kFaceMargin = 3;
// Room on either side of the caption of a button fitted to it.
constexpr int32_t kCaptionRoom = 30;
// The source width of the stretched middle slice of the button faces.
constexpr int32_t kMiddleSlice = 116;

// The size of the shared face pictures.
constexpr int32_t kFaceWidth = 156;
constexpr int32_t kFaceHeight = 37;

// The faces' states, in the order of the colour tables below.
enum FaceState { Disabled, Pressed, MouseOver, DefaultFace, Normal, FaceStates };

// The fill and rim of a plain face in each state, the colours of the drawn faces.
constexpr uint32_t kPlainFill[FaceStates] = {0xE3E7EB, 0xB4E2DB, 0xFCE3C8, 0xCDEDE8, 0xCDEDE8};
constexpr uint32_t kPlainRim[FaceStates] = {0x9AA5B1, 0x17605A, 0xA8582A, 0xA8582A, 0x17605A};
// The plain plate's place on the face and the roundness of its corners.
constexpr int32_t kPlateInset = 2;
constexpr int32_t kPlateWidth = kFaceWidth - 5;
constexpr int32_t kPlateHeight = kFaceHeight - 6;
constexpr int32_t kPlateArc = 18;

// A face drawn in code for a state whose picture is missing or damaged: a
// rounded plate with its rim, the corners transparent. Made once a state.
const platform::Picture& PlainFace(FaceState state) {
    static platform::PicturePtr faces[FaceStates];
    platform::PicturePtr& face = faces[state];
    if (!face) {
        face = platform::NewPicture(kFaceWidth, kFaceHeight);
        platform::Graphics g = face->GetGraphics();
        g.ForeColor = kPlainFill[state];
        g.FillRoundRect(kPlateInset, kPlateInset, kPlateWidth, kPlateHeight, kPlateArc, kPlateArc);
        g.ForeColor = kPlainRim[state];
        g.PenWidth = g.PenHeight = 2;
        g.DrawRoundRect(kPlateInset, kPlateInset, kPlateWidth, kPlateHeight, kPlateArc, kPlateArc);
        // The mask: white (transparent) but for the plate.
        platform::Graphics m = face->MaskGraphics();
        m.ForeColor = 0xFFFFFF;
        m.FillRect(0, 0, kFaceWidth, kFaceHeight);
        m.ForeColor = 0x000000;
        m.FillRoundRect(kPlateInset, kPlateInset, kPlateWidth, kPlateHeight, kPlateArc, kPlateArc);
    }
    return *face;
}

}  // namespace

DialogButton::DialogButton(const std::string& name, const std::string& caption, int32_t left,
                           int32_t top, int32_t width, int32_t /*height*/, int32_t buttonID,
                           bool isDefault, bool isCancel)
    : DialogClickable(name, left, top, width, kDialogButtonHeight, buttonID) {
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
    // A face that is missing or damaged is drawn plain (a damaged one has
    // its line in the debug log already).
    const auto png = [&shared](const char* name) {
        const platform::FolderItem file = shared.Child(name);
        if (!file.Exists()) {
            platform::DebugLog::Write(std::string("Button face ") + name +
                                      " is missing: buttons draw a plain face instead");
        }
        return SharedGameFunctions::OpenAsPNG(file, false);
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
    FaceState state;
    if (!Enabled) {
        face = disabledImage.get();
        state = Disabled;
    } else if (Down) {
        face = pressedImage.get();
        state = Pressed;
    } else if (mouseOver) {
        face = mouseOverImage.get();
        state = MouseOver;
    } else if (Default) {
        face = defaultImage.get();
        state = DefaultFace;
    } else {
        face = normalImage.get();
        state = Normal;
    }
    if (!g) {
        ErrorReporter::CreateError("NilObjectException", "Graphics Class is void", 0);
    }
    if (!face) {
        face = &PlainFace(state);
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
