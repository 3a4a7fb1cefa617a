#pragma once

#include <cstdint>
#include <string>

#include "dialogs/widgets/DialogButton.h"
#include "dialogs/widgets/DialogPicture.h"
#include "dialogs/widgets/DialogText.h"
#include "platform/graphics/Picture.h"

class DialogHandler;
class bitMapTextEnginev2;

// The places every dialog screen shares. Each function makes the widget,
// adds it to the host (on top of what is there) and gives it back for the
// screen to change further.

// The small frame: "dialogSmall.png" at (75, 80), 654 x 318; added first.
DialogPicturePtr AddSmallFrame(DialogHandler& host);
// The large frame: "dialogLarge.png" at (75, 80), 654 x 512; added first.
DialogPicturePtr AddLargeFrame(DialogHandler& host);
// A plain picture (a JPEG background) of the shared pictures folder, read
// anew on each call; null when it cannot be read.
platform::PicturePtr OpenSharedPicture(const std::string& file);
// A picture covering the whole screen, (0, 0) 800 x 600; added first.
DialogPicturePtr AddFullScreenPicture(DialogHandler& host, platform::PicturePtr pic);

// The title of a framed dialog: 21 right of the frame's left and 75 below
// its top ((96, 155) for both frames), 610 x 30, in the large font, centred
// unless the screen wants its message left-aligned there.
DialogTextPtr AddFramedTitle(DialogHandler& host, const DialogPicture& frame,
                             const std::string& text, int32_t alignment = DialogText::AlignCenter,
                             const std::string& name = "sttext0");
// The title of a full-screen dialog: (0, 72), 800 x 30, large font, centred.
DialogTextPtr AddFullScreenTitle(DialogHandler& host, const std::string& text);

// The name row of the name entry and the settings: "Name:" 21 right of the
// frame's left and 115 below its top, the field "UserName" holding `name`
// 100 further right; the field gets the keys from the start.
void AddNameRow(DialogHandler& host, const DialogPicture& frame, const std::string& name);

// Where a button of a row stands: the cancel button on the left, the
// default button on the right, a single button in the middle.
enum class RowPlace { Cancel, Default, Single };

// A button 150 wide in the small row (y 285) or the large row (y 480).
DialogButtonPtr AddSmallRowButton(DialogHandler& host, RowPlace place, const std::string& name,
                                  const std::string& caption, int32_t buttonID, bool isDefault,
                                  bool isCancel);
DialogButtonPtr AddLargeRowButton(DialogHandler& host, RowPlace place, const std::string& name,
                                  const std::string& caption, int32_t buttonID, bool isDefault,
                                  bool isCancel);
// The single button of a full-screen dialog: (322, 539), 150 wide.
DialogButtonPtr AddFullScreenButton(DialogHandler& host, const std::string& name,
                                    const std::string& caption, int32_t buttonID, bool isDefault,
                                    bool isCancel);

// A player's name as it is shown wherever it is shown, fitted to `width`
// pixels in the font on one line (bitMapTextEnginev2::CutToWidth): set apart
// from the words around it in its own direction, cut with "…" where it does
// not fit (the name itself stays whole where it is kept); without a font,
// the name set apart.
std::string NameToFit(const bitMapTextEnginev2* font, const std::string& name, int32_t width);
// The width of a text on one line in the font; 0 without a font.
int32_t WidthIn(const bitMapTextEnginev2* font, const std::string& text);
