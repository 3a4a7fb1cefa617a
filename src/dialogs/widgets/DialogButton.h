#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/widgets/DialogClickable.h"
#include "platform/graphics/Picture.h"

class bitMapTextEnginev2;

// The skinned push button: always 31 high, drawn every frame from the five
// state pictures every button shares (a plain face drawn in code stands in
// for one that is missing or damaged), with its caption rendered once by the
// button font and centred on it. It never decides by itself that it was
// clicked: its host (or the game core, for the plant screen's own buttons)
// tests the release point and acts.
class DialogButton : public DialogClickable {
public:
    // Esc presses the first button of a dialog that has it.
    bool Cancel = false;
    // Return and Enter press the first button that has it; drawn with the
    // default picture.
    bool Default = false;
    static inline platform::PicturePtr disabledImage;
    static inline platform::PicturePtr pressedImage;
    static inline platform::PicturePtr defaultImage;
    static inline platform::PicturePtr normalImage;
    // The caption font, the same as the shared engraved font; set at start-up.
    static inline std::shared_ptr<bitMapTextEnginev2> Font;
    std::string IntCaption;
    // The caption as the font rendered it; null when it gave no picture.
    platform::PicturePtr CaptionCache;
    // Where the caption picture stands from Left and Top.
    int32_t CaptionCacheX = 0;
    int32_t CaptionCacheY = 0;
    static inline platform::PicturePtr mouseOverImage;
    // The five faces every button shares, from the shared Resources folder;
    // one that is missing or damaged is left empty.
    static void LoadFaces();

    const std::string& Caption() const { return IntCaption; }
    // Renders the caption anew and centres it in the button.
    void Caption(const std::string& text);

    // The height is always 31 whatever is passed (callers pass 30); a width
    // of -1 fits the button to its caption with 30 pixels on either side.
    DialogButton(const std::string& name, const std::string& caption, int32_t left, int32_t top,
                 int32_t width, int32_t height, int32_t buttonID, bool isDefault, bool isCancel);
    // The width of the caption picture + 60, the caption centred anew.
    void Resize();

protected:
    void handleDrawforeground(platform::Graphics* g) override;
};

using DialogButtonPtr = std::shared_ptr<DialogButton>;
