/*
 * Places the widgets many dialogs share at fixed spots of the 800 x 600 screen: the small and
 * large frames, titles in a frame or across the screen, the name row with its edit field, and 150
 * x 30 buttons in three row places. Each helper adds its widget with the host's Add, so widgets
 * draw in call order, and returns it for further setup. Two font helpers cut or measure text.
 */
#include "dialogs/screens/DialogLayout.h"

#include "dialogs/host/DialogHandler.h"
#include "dialogs/widgets/DialogEditField.h"
#include "platform/base/Text.h"
#include "platform/graphics/ImageFile.h"
#include "services/SharedGameFunctions.h"
#include "text/bitMapTextEnginev2.h"

namespace {

// Both frames share their corner and width; only the height differs, so the large one reaches y
// 592 (80 + 512) and the small one y 398 (80 + 318).
constexpr int32_t kFrameLeft = 75;
constexpr int32_t kFrameTop = 80;
constexpr int32_t kFrameWidth = 654;
constexpr int32_t kSmallFrameHeight = 318;
constexpr int32_t kLargeFrameHeight = 512;
// The title's place inside a frame, and its size.
constexpr int32_t kTitleInsetX = 21;
constexpr int32_t kLayoutTitleInsetY = 75;
constexpr int32_t kTitleWidth = 610;
constexpr int32_t kTitleHeight = 30;
constexpr int32_t kFullScreenTitleTop = 72;
// Buttons are made 150 x 30 (and stand 31 high).
constexpr int32_t kLayoutButtonWidth = 150;
constexpr int32_t kLayoutButtonHeight = 30;
// These row tops keep a 30-high button inside its frame: 285 + 30 ends above the small frame's
// 398, and 480 + 30 ends above the large frame's 592.
constexpr int32_t kSmallRowTop = 285;
constexpr int32_t kLargeRowTop = 480;
constexpr int32_t kFullScreenButtonTop = 539;
// The name row, from the frame's corner; the field stands further right.
constexpr int32_t kNameRowInsetY = 115;
// The 40-wide label from inset 21 ends at 61, so the field starts well clear of it at 121 and,
// being 400 wide, ends at 521 inside the 654-wide frame.
constexpr int32_t kFieldInsetX = 121;
constexpr int32_t kLayoutLabelWidth = 40;
constexpr int32_t kFieldWidth = 400;

// Gives the left edge of a button in a row: Cancel at 236 ends at 386, leaving 23 before Default
// at 409. Any value outside the three gets Single's 322.
int32_t RowLeft(RowPlace place) {
    switch (place) {
        case RowPlace::Cancel:
            return 236;
        case RowPlace::Default:
            return 409;
        case RowPlace::Single:
        default:
            return 322;
    }
}

DialogPicturePtr AddPicture(DialogHandler& host, platform::PicturePtr pic, int32_t left,
                            int32_t top, int32_t width, int32_t height) {
    auto picture = std::make_shared<DialogPicture>(std::move(pic), left, top, width, height);
    host.Add(picture);
    return picture;
}

// The frame file is read from the shared folder on every call, and the widget is added whatever
// OpenAsPNG returns.
DialogPicturePtr AddFrame(DialogHandler& host, const char* file, int32_t height) {
    return AddPicture(
        host,
        SharedGameFunctions::OpenAsPNG(SharedGameFunctions::mySharedFolder().Child(file), false),
        kFrameLeft, kFrameTop, kFrameWidth, height);
}

DialogTextPtr AddTitle(DialogHandler& host, const std::string& name, const std::string& text,
                       int32_t left, int32_t top, int32_t width, int32_t alignment) {
    auto title = std::make_shared<DialogText>(name, text, left, top, width, kTitleHeight,
                                              SharedGameFunctions::mainTextLarge, alignment);
    host.Add(title);
    return title;
}

DialogButtonPtr AddButton(DialogHandler& host, int32_t left, int32_t top, const std::string& name,
                          const std::string& caption, int32_t buttonID, bool isDefault,
                          bool isCancel) {
    auto button = std::make_shared<DialogButton>(name, caption, left, top, kLayoutButtonWidth,
                                                 kLayoutButtonHeight, buttonID, isDefault, isCancel);
    host.Add(button);
    return button;
}

}  // namespace

DialogPicturePtr AddSmallFrame(DialogHandler& host) {
    return AddFrame(host, "dialogSmall.png", kSmallFrameHeight);
}

DialogPicturePtr AddLargeFrame(DialogHandler& host) {
    return AddFrame(host, "dialogLarge.png", kLargeFrameHeight);
}

platform::PicturePtr OpenSharedPicture(const std::string& file) {
    return platform::ImageFile::Read(SharedGameFunctions::mySharedFolder().Child(file).Path());
}

DialogPicturePtr AddFullScreenPicture(DialogHandler& host, platform::PicturePtr pic) {
    return AddPicture(host, std::move(pic), 0, 0, 800, 600);
}

DialogTextPtr AddFramedTitle(DialogHandler& host, const DialogPicture& frame,
                             const std::string& text, int32_t alignment, const std::string& name) {
    return AddTitle(host, name, text, frame.Left + kTitleInsetX, frame.Top + kLayoutTitleInsetY,
                    kTitleWidth, alignment);
}

DialogTextPtr AddFullScreenTitle(DialogHandler& host, const std::string& text) {
    return AddTitle(host, "sttext0", text, 0, kFullScreenTitleTop, 800, DialogText::AlignCenter);
}

// Label and field share the top 115 below the frame. The field takes the host's focus and gets
// GotFocus so keys reach it at once; a builder that sets Focus afterwards overrides this.
void AddNameRow(DialogHandler& host, const DialogPicture& frame, const std::string& name) {
    const int32_t rowTop = frame.Top + kNameRowInsetY;
    AddTitle(host, "sttext1", "Name:", frame.Left + kTitleInsetX, rowTop, kLayoutLabelWidth,
             DialogText::AlignLeft);
    auto field = std::make_shared<DialogEditField>("UserName", name, frame.Left + kFieldInsetX,
                                                   rowTop, kFieldWidth, kTitleHeight,
                                                   SharedGameFunctions::mainTextLarge);
    host.Add(field);
    host.Focus = field;
    field->GotFocus();
}

DialogButtonPtr AddSmallRowButton(DialogHandler& host, RowPlace place, const std::string& name,
                                  const std::string& caption, int32_t buttonID, bool isDefault,
                                  bool isCancel) {
    return AddButton(host, RowLeft(place), kSmallRowTop, name, caption, buttonID, isDefault,
                     isCancel);
}

DialogButtonPtr AddLargeRowButton(DialogHandler& host, RowPlace place, const std::string& name,
                                  const std::string& caption, int32_t buttonID, bool isDefault,
                                  bool isCancel) {
    return AddButton(host, RowLeft(place), kLargeRowTop, name, caption, buttonID, isDefault,
                     isCancel);
}

DialogButtonPtr AddFullScreenButton(DialogHandler& host, const std::string& name,
                                    const std::string& caption, int32_t buttonID, bool isDefault,
                                    bool isCancel) {
    return AddButton(host, RowLeft(RowPlace::Single), kFullScreenButtonTop, name, caption, buttonID,
                     isDefault, isCancel);
}

// Without a font the name comes back whole, only passed through Isolated. With one, the font cuts
// it to width, drawing on a 1 x 1 scratch picture only for its graphics context.
std::string NameToFit(const bitMapTextEnginev2* font, const std::string& name, int32_t width) {
    if (!font) {
        return platform::Isolated(name);
    }
    platform::Picture scratch(1, 1);
    platform::Graphics g = scratch.GetGraphics();
    return font->CutToWidth(g, name, width);
}

// Returns zero without a font; otherwise the text is measured the same way as in NameToFit, on a 1
// x 1 scratch picture.
int32_t WidthIn(const bitMapTextEnginev2* font, const std::string& text) {
    if (!font) {
        return 0;
    }
    platform::Picture scratch(1, 1);
    platform::Graphics g = scratch.GetGraphics();
    return font->StringWidth(g, text);
}
