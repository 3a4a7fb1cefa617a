#include "dialogs/widgets/DialogCheckBox.h"

#include "audio/sharedSoundEffects.h"
#include "dialogs/widgets/SystemFontLook.h"
#include "platform/base/Numbers.h"
#include "text/bitMapTextEnginev2.h"

using platform::toInt;

DialogCheckBox::DialogCheckBox(const std::string& name, const std::string& caption, int32_t left,
                               int32_t top, int32_t width, int32_t height, bool value,
                               std::shared_ptr<bitMapTextEnginev2> font)
    : IntValue(value), IntCaption(caption), bitmapFont(std::move(font)) {
    setUp(name, left, top, width, height);
}

void DialogCheckBox::Caption(const std::string& caption) {
    IntCaption = caption;
    updateBackground();
}

void DialogCheckBox::Value(bool value) {
    IntValue = value;
    updateBackground();
}

bool DialogCheckBox::HandleMouseDown(int32_t, int32_t) {
    if (Enabled && Visible) {
        sharedSoundEffects::click->Play();
        return true;
    }
    sharedSoundEffects::cantClick->Play();
    return false;
}

void DialogCheckBox::HandleMouseUP(int32_t, int32_t) {
    // Wherever the release lies: the box took the press.
    Value(!IntValue);
}

void DialogCheckBox::handleDrawbackground(platform::Graphics* g) {
    if (!g) {
        return;
    }
    const int32_t x = Left + kCaptionInset;
    if (bitmapFont) {
        const int32_t y =
            toInt((kRowHeight - bitmapFont->TextHeight()) / 2.0 + bitmapFont->TextAscent());
        // The caption (a player's name) as a name is shown everywhere: set
        // apart in its own direction, and where it is too long for the box
        // (a file written by hand) cut with "…".
        bitmapFont->DrawString(*g, bitmapFont->CutToWidth(*g, IntCaption, Width - kCaptionInset), x,
                               Top + y, NoWrap, 0);
    } else {
        const SystemFontLook look(*g, TextFont, TextSize, TextColor);
        const int32_t y = toInt((kRowHeight - g->TextHeight()) / 2.0 + g->TextAscent());
        g->DrawString(IntCaption, x, Top + y);
    }
    // The box over the caption's row, at its own size.
    if (const platform::PicturePtr& box = IntValue ? valueTrueImage : valueFalseImage) {
        g->DrawPicture(*box, Left, Top);
    }
}
