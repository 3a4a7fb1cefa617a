// The font module's entry point: its table of functions (Pango and cairo).
#include "platform/DesktopModules.h"
#include "platform/SystemFont.h"

const platform::FontModule* sortomatica_font_module() {
    using platform::SystemFont;
    static const platform::FontModule table{
        &SystemFont::StringWidth,
        &SystemFont::Ascent,
        &SystemFont::LineHeight,
        &SystemFont::Draw,
    };
    return &table;
}
