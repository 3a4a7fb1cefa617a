#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/widgets/DialogObject.h"
#include "platform/graphics/Picture.h"

class bitMapTextEnginev2;

// A dialog check box: the box picture with its caption to the right, drawn
// into the cache; a bitmap-font caption longer than the box is wide is cut
// with "…" at its right edge. A press is taken with the click (refused with the refusal
// sound while disabled or hidden); the release flips the value wherever it
// lies, since the host sends it to the box that took the press. What a
// flipped box means (a chosen player, full screen) is the host's business.
class DialogCheckBox : public DialogObject {
public:
    // The caption stands this far right of Left, centred in a row this high
    // whatever the box's own Height.
    static constexpr int32_t kCaptionInset = 52;
    static constexpr int32_t kRowHeight = 45;

    bool IntValue = false;
    std::string IntCaption;
    // The system-font look, for a caption without a bitmap font.
    std::string TextFont;
    uint32_t TextColor = 0x000000;
    int32_t TextSize = 0;
    // The caption's font; null draws with the system font.
    std::shared_ptr<bitMapTextEnginev2> bitmapFont;
    // A number the screen that made the box keeps with it (the player list:
    // the index of the box's profile); -1 unless set.
    int32_t Index = -1;

    // The box pictures every check box shares; set at start-up.
    static inline platform::PicturePtr valueFalseImage;
    static inline platform::PicturePtr valueTrueImage;

    DialogCheckBox(const std::string& name, const std::string& caption, int32_t left, int32_t top,
                   int32_t width, int32_t height, bool value,
                   std::shared_ptr<bitMapTextEnginev2> font);

    const std::string& Caption() const { return IntCaption; }
    // Stores and redraws.
    void Caption(const std::string& caption);
    bool Value() const { return IntValue; }
    // Stores and redraws, also when the value stays the same.
    void Value(bool value);

protected:
    void HandleMouseUP(int32_t x, int32_t y) override;
    bool HandleMouseDown(int32_t x, int32_t y) override;
    void handleDrawbackground(platform::Graphics* g) override;
};

using DialogCheckBoxPtr = std::shared_ptr<DialogCheckBox>;
