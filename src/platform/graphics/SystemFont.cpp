// System-font text is the font module's (Pango and cairo): each call is
// handed on to it, and it is loaded with the first. Where the module cannot
// be loaded, every character still shows, as a placeholder box
// (TextPlaceholders).
#include "platform/graphics/SystemFont.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/Text.h"
#include "platform/graphics/FontModule.h"
#include "platform/graphics/KeptText.h"
#include "platform/graphics/TextPlaceholders.h"
#include "platform/system/DesktopModules.h"

namespace platform {

namespace {

// The first character that may turn the direction of a line.
constexpr char32_t kFirstTurning = 0x0590;

// Whether a character may turn the direction of a line: letters of the
// right-to-left scripts and the controls that make writing right to left.
// The others (left-to-right embeddings and isolates, a first-strong isolate
// and the ends) leave a line without right-to-left letters as it was.
bool mayTurnDirection(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF) || (c >= 0x10800 && c <= 0x10FFF) ||
           (c >= 0x1E800 && c <= 0x1EFFF) || c == 0x200F || c == 0x202B || c == 0x202E ||
           c == 0x2067;
}

// Below this no character joins the one before it: each begins one as read.
constexpr char32_t kFirstJoining = 0x0300;
constexpr char32_t kCarriageReturn = 13;

// The text as it is shaped: without what joins past the limit in a row (a
// letter with thousands of marks, from a file written by hand, is shaped
// with its first 30), which the shaping library need not and cannot take.
// `bounded` holds it where it is not the text itself.
const std::string& Shapeable(const std::string& utf8, std::string& bounded) {
    if (!PastJoinLimit(utf8)) {
        return utf8;
    }
    bounded = WithinJoinLimit(std::string_view(utf8));
    return bounded;
}

// The texts kept drawn, the longest text and the largest ink box one may
// have: a player's name or a line of a dialog fits many times over.
constexpr size_t kTextsKeptDrawn = 16;
constexpr size_t kLongestTextKeptDrawn = 1024;
constexpr int64_t kMostPixelsKeptDrawn = int64_t(1) << 15;

// A text kept drawn, with what it was drawn of; the newest last.
struct KeptEntry {
    std::string text;
    SystemFont::Style style;
    uint32_t colour = 0;
    double x = 0;
    double y = 0;
    std::unique_ptr<KeptText> kept;
};
std::vector<KeptEntry>& KeptEntries() {
    static std::vector<KeptEntry> entries;
    return entries;
}

}  // namespace

const KeptText* SystemFont::Kept(const std::string& text, double x, double y, uint32_t colour,
                                 const Style& style) {
    if (style.underline || text.empty() || text.size() > kLongestTextKeptDrawn) {
        return nullptr;
    }
    std::vector<KeptEntry>& entries = KeptEntries();
    for (size_t i = entries.size(); i-- > 0;) {
        const KeptEntry& e = entries[i];
        if (e.x == x && e.y == y && e.colour == colour && e.text == text && e.style == style) {
            return e.kept.get();
        }
    }
    const FontModule* fonts = DesktopModules::Fonts();
    if (fonts == nullptr) {
        return nullptr;
    }
    std::string bounded;
    const std::string& utf8 = Shapeable(text, bounded);
    auto kept = std::make_unique<KeptText>();
    if (!fonts->drawPlanes(utf8, x, y, colour, style, kMostPixelsKeptDrawn, kept->planes)) {
        return nullptr;
    }
    if (entries.size() >= kTextsKeptDrawn) {
        entries.erase(entries.begin());
    }
    entries.push_back(KeptEntry{text, style, colour, x, y, std::move(kept)});
    return entries.back().kept.get();
}

double SystemFont::StringWidth(const std::string& text, const Style& style) {
    std::string bounded;
    const std::string& utf8 = Shapeable(text, bounded);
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

void SystemFont::Draw(Picture& target, bool mask, const std::string& text, double x, double y,
                      uint32_t colour, const Style& style) {
    if (mask) {
        target.EnsureMask();
    }
    if (text.empty()) {
        return;
    }
    std::string bounded;
    const std::string& utf8 = Shapeable(text, bounded);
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
    // Letters of the Latin alphabets and their signs each stand alone (a
    // CR before a LF aside), without the module.
    if (std::all_of(text, text + count,
                    [](char32_t c) { return c < kFirstJoining && c != kCarriageReturn; })) {
        starts.assign(count + 1, true);
    } else if (const FontModule* fonts = DesktopModules::Fonts()) {
        fonts->clusterStarts(text, count, starts);
    } else {
        text_placeholders::ClusterStarts(text, count, starts);
    }
}

std::vector<size_t> SystemFont::ClusterOffsets(std::string_view utf8) {
    std::vector<size_t> offsets;
    std::vector<char32_t> characters;
    for (size_t pos = 0; pos < utf8.size();) {
        offsets.push_back(pos);
        characters.push_back(DecodeUtf8(utf8, pos));
    }
    offsets.push_back(utf8.size());
    std::vector<bool> starts;
    ClusterStarts(characters.data(), characters.size(), starts);
    size_t kept = 0;
    for (size_t i = 0; i < offsets.size(); ++i) {
        if (starts[i]) offsets[kept++] = offsets[i];
    }
    offsets.resize(kept);
    return offsets;
}

bool SystemFont::HasFamily(const std::string& family) {
    const FontModule* fonts = DesktopModules::Fonts();
    return fonts != nullptr && fonts->hasFamily(family);
}

}  // namespace platform
