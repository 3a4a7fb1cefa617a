#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/widgets/DialogObject.h"

class bitMapTextEnginev2;

// A line or block of text in a dialog, drawn into the cache with a bitmap
// font (or the system font when it has none), left-aligned, centred or
// right-aligned in its width. Lines break at CR and LF; every line starts
// where the whole text's width puts the first. A text is Enabled: a press on
// it makes it the host's focus, and it does nothing with it.
class DialogText : public DialogObject {
public:
    static constexpr int32_t AlignLeft = 0;
    static constexpr int32_t AlignCenter = 1;
    static constexpr int32_t AlignRight = 2;

    std::string IntText;
    // The system-font look, for a text without a bitmap font.
    uint32_t TextColor = 0x000000;
    std::string TextFont;
    int32_t TextSize = 0;
    // The bitmap font; null draws with the system font.
    std::shared_ptr<bitMapTextEnginev2> bitMapfont;
    // 0 left, 1 centred, 2 right; any other value draws as left.
    int32_t Alignment = AlignLeft;

    const std::string& Text() const { return IntText; }
    // Replaces the text and redraws the widget's rectangle of the cache
    // (only the rectangle: glyphs of a longer old text outside it stay).
    void Text(const std::string& text);

    DialogText(const std::string& name, const std::string& text, int32_t left, int32_t top,
               int32_t width, int32_t height, std::shared_ptr<bitMapTextEnginev2> font,
               int32_t alignment);

protected:
    void handleDrawbackground(platform::Graphics* g) override;

private:
    // How far right of Left a text this wide starts.
    int32_t alignedOffset(int32_t textWidth) const;
};

using DialogTextPtr = std::shared_ptr<DialogText>;
