// System-font text is the font module's (Pango and cairo): each call is
// handed on to it, and it is loaded with the first. Where the module cannot
// be loaded, every character still shows, as a placeholder box
// (TextPlaceholders).
#include "platform/graphics/SystemFont.h"

#include <cstring>

#include "platform/graphics/FontModule.h"
#include "platform/graphics/TextPlaceholders.h"
#include "platform/system/DesktopModules.h"

namespace platform {

namespace {

// The first character that may turn the direction of a line.
constexpr char32_t kFirstTurning = 0x0590;

// Whether a character may turn the direction of a line: letters of the
// right-to-left scripts and the explicit direction controls.
bool mayTurnDirection(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF) || (c >= 0x10800 && c <= 0x10FFF) ||
           (c >= 0x1E800 && c <= 0x1EFFF) || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

double SystemFont::StringWidth(const std::string& utf8, const Style& style) {
    const FontModule* fonts = DesktopModules::Fonts();
    return fonts != nullptr ? fonts->stringWidth(utf8, style)
                            : text_placeholders::StringWidth(utf8, style);
}

double SystemFont::Ascent(const Style& style) {
    const FontModule* fonts = DesktopModules::Fonts();
    return fonts != nullptr ? fonts->ascent(style) : text_placeholders::Ascent(style);
}

double SystemFont::LineHeight(const Style& style) {
    const FontModule* fonts = DesktopModules::Fonts();
    return fonts != nullptr ? fonts->lineHeight(style) : text_placeholders::LineHeight(style);
}

void SystemFont::Draw(Picture& target, bool mask, const std::string& utf8, double x, double y,
                      uint32_t colour, const Style& style) {
    if (mask) {
        target.EnsureMask();
    }
    if (utf8.empty()) {
        return;
    }
    TextPlane plane;
    if (mask) {
        plane.mask = target.MaskPixels();
    } else {
        plane.colour = target.Pixels();
    }
    plane.width = target.Width();
    plane.height = target.Height();
    if (const FontModule* fonts = DesktopModules::Fonts()) {
        fonts->draw(plane, utf8, x, y, colour, style);
    } else {
        text_placeholders::Draw(plane, utf8, x, y, colour, style);
    }
}

bool SystemFont::EmbeddingLevels(const char32_t* text, size_t count, uint8_t* levels) {
    std::memset(levels, 0, count);
    bool turns = false;
    for (size_t i = 0; i < count && !turns; i++) {
        turns = text[i] >= kFirstTurning && mayTurnDirection(text[i]);
    }
    if (!turns) {
        return false;
    }
    const FontModule* fonts = DesktopModules::Fonts();
    return fonts != nullptr && fonts->embeddingLevels(text, count, levels);
}

void SystemFont::ClusterStarts(const char32_t* text, size_t count, std::vector<bool>& starts) {
    if (const FontModule* fonts = DesktopModules::Fonts()) {
        fonts->clusterStarts(text, count, starts);
    } else {
        text_placeholders::ClusterStarts(text, count, starts);
    }
}

}  // namespace platform
