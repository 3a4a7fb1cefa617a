// The font module's entry point: its table of functions (Pango and cairo).
#include "platform/graphics/FontModule.h"
#include "platform/graphics/PangoText.h"
#include "platform/system/DesktopModules.h"

const platform::FontModule* sortomatica_font_module() {
    namespace pango = platform::pango_text;
    static const platform::FontModule table{
        &pango::StringWidth, &pango::Ascent,          &pango::LineHeight,    &pango::Draw,
        &pango::DrawPlanes,  &pango::EmbeddingLevels, &pango::ClusterStarts, &pango::HasFamily,
    };
    return &table;
}
