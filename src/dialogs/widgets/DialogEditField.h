#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/widgets/DialogObject.h"
#include "platform/base/Text.h"
#include "platform/graphics/Picture.h"

class bitMapTextEnginev2;

// The one-line text entry of the dialogs (the player's name): a skinned track
// in the cache, the typed text and a blinking caret drawn every frame. It
// types only while it is the host's focus, keeps at most 16 characters and
// knows only Backspace: no cursor keys, selection or clipboard. A character
// is what the player sees as one (a letter with its marks, an emoji joined
// of several, a flag): Backspace takes it whole and the limit counts it once.
// A code point that would join the one before it past the limit the system
// font draws (platform::kMostJoinedInARow: 30 marks on one letter) is
// refused, and so is one past kMaxCodePoints.
// Return, Enter and Esc are left to the host, which presses its buttons with
// them. A text longer than the field shows its end after "…", which stands
// where the text was cut in its own direction; the caret stands after the
// last character, on its left where the text ends in right-to-left writing.
class DialogEditField : public DialogObject {
public:
    // Typing stops at this many characters as seen (a longer initial text
    // stays whole).
    static constexpr size_t kMaxCharacters = 16;
    // Typing stops at this many code points too: as many as sixteen
    // characters of the most that join can hold (sixteen families of seven
    // code points each fit many times over).
    static constexpr size_t kMaxCodePoints = kMaxCharacters * (platform::kMostJoinedInARow + 1);
    // The caret shows while the counter is below this, and the counter starts
    // again after kBlinkCycle (units of 10 ms).
    static constexpr double kCaretOnUntil = 80;
    static constexpr double kBlinkCycle = 160;

    std::string text;
    // The system-font look, for a field without a bitmap font.
    std::string TextFont;
    int32_t TextSize = 0;
    uint32_t TextColor = 0x000000;
    // Kept with the field; the drawing does not use it.
    uint32_t BackColor = 0xFFFFFF;
    // Tab is typed like a character instead of being left alone.
    bool AcceptTabs = false;
    // The text's font; null draws with the system font.
    std::shared_ptr<bitMapTextEnginev2> bitmapFont;
    // The track every field shares, three 20-pixel columns; set at start-up.
    static inline platform::PicturePtr editfieldtrack;
    // The caret's blink counter in units of 10 ms, 0 to 160. It keeps the
    // fractions, so short frames still make the caret blink.
    double blinkinTimer = 0;

    DialogEditField(const std::string& name, const std::string& text, int32_t left, int32_t top,
                    int32_t width, int32_t height, std::shared_ptr<bitMapTextEnginev2> font);

    // Whether the caret is in its visible half of the blink.
    bool CaretShows() const { return blinkinTimer < kCaretOnUntil; }
    // The caret blinks while the field has the focus: the field stays as it
    // is until the caret's next change.
    double StillForMs() const override;

protected:
    void handleDrawforeground(platform::Graphics* g) override;
    bool handleKeyDown(const std::string& key) override;
    void handleDrawbackground(platform::Graphics* g) override;
    void HandleTimerUpdate(double delta) override;

private:
    // What the field shows of its text with the bitmap font: the text, or
    // its end after "…" where it is too long; where the caret stands from
    // the text's left, and the width shown. Made again only when the text,
    // the field's width or the font changes, not for each blink.
    struct Shown {
        std::string text;
        int32_t caret = 0;
        int32_t width = 0;
    };
    const Shown& shownWith(platform::Graphics& g);

    // The last character typed was refused at the limit: what would join
    // it (its marks, the rest of its emoji) is refused with it rather than
    // joined to the character before.
    bool refusedLast_ = false;
    Shown shown_;
    // What shown_ was made of; no font before the first.
    std::string shownOf_;
    int32_t shownRoom_ = 0;
    const bitMapTextEnginev2* shownFont_ = nullptr;
};

using DialogEditFieldPtr = std::shared_ptr<DialogEditField>;
