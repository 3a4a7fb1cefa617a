/*
 * Draws the text into the cache at Left plus an offset from its measured width. It uses the bitmap
 * font when there is one. Otherwise it uses the system font under the text's own look.
 */
#include "dialogs/widgets/DialogText.h"

#include "dialogs/widgets/SystemFontLook.h"
#include "platform/base/Numbers.h"
#include "text/bitMapTextEnginev2.h"

using platform::toInt;

DialogText::DialogText(const std::string& name, const std::string& text, int32_t left, int32_t top,
                       int32_t width, int32_t height, std::shared_ptr<bitMapTextEnginev2> font,
                       int32_t alignment) {
    setUp(name, left, top, width, height);
    IntText = text;
    bitMapfont = std::move(font);
    Alignment = alignment;
}

void DialogText::Text(const std::string& text) {
    IntText = text;
    updateBackground();
}

int32_t DialogText::alignedOffset(int32_t textWidth) const {
    switch (Alignment) {
        case AlignCenter:
            // Width 200 with a 150-pixel text gives 25; a text wider than the field gets a
            // negative offset and starts left of Left.
            return toInt((Width - textWidth) / 2.0);
        case AlignRight:
            return Width - textWidth;
        default:
            return 0;
    }
}

void DialogText::handleDrawbackground(platform::Graphics* g) {
    if (!g) {
        return;
    }
    if (bitMapfont) {
        const int32_t w = bitMapfont->StringWidth(*g, IntText);
        // The baseline lies one ascent below Top, so the glyphs' tops meet Top.
        bitMapfont->DrawString(*g, IntText, Left + alignedOffset(w), Top + bitMapfont->TextAscent(),
                               NoWrap, 0);
        return;
    }
    // The system font, in the text's own font, size and colour.
    const SystemFontLook look(*g, TextFont, TextSize, TextColor);
    // The system font may measure in fractions, so the width is rounded.
    const int32_t w = toInt(g->StringWidth(IntText));
    g->DrawString(IntText, Left + alignedOffset(w), Top + g->TextAscent());
}
