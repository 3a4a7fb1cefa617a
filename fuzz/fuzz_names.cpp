// Feeds players' names of any make to the system-font path a name takes to
// the screen: measured, cut to a place (from either end), set apart and
// drawn, with a bitmap font that has the Latin letters and with one that has
// none, through Pango and through the placeholder boxes. The input spells a
// piece of a name and how often it repeats, up to a megabyte: long rows of
// marks on one letter, direction controls, joiners and random code points.
// Whatever the name, a cut fits its place, stands apart, and nothing handed
// to shaping holds more than 30 joined characters in a row.
//
// The input: a byte for the place's width and the font, a byte for how
// often the piece repeats (a power of two) and the direction of the system
// font's line, then the piece, token by token:
// a byte below 0x80 is that character; 0x80-0xBF picks one of the
// characters below; above that, it and the next two bytes give a code point.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backends.h"
#include "platform/base/Text.h"
#include "platform/graphics/FontModule.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/SystemFont.h"
#include "platform/graphics/TextPlaceholders.h"
#include "text/bitMapTextEnginev2.h"

namespace {

// The characters that make names hard to lay out: marks of several kinds,
// the direction controls, joiners, emoji and their modifiers and tags,
// letters of scripts written from the right or joined, Hangul in parts,
// signs that join the next character, invisible ones, line breaks.
const char32_t kHard[64] = {
    0x0301, 0x0308, 0x0327, 0x0345, 0x0489, 0x05B4, 0x064B, 0x0670,  //
    0x093F, 0x094D, 0x0E33, 0x0E48, 0x1AB0, 0x20DD, 0x302A, 0xFE0F,  //
    0x200E, 0x200F, 0x061C, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E,  //
    0x2066, 0x2067, 0x2068, 0x2069, 0x200D, 0x200C, 0x200B, 0x2060,  //
    0x1F468, 0x1F469, 0x1F467, 0x1F3FD, 0x1F1EF, 0x1F1F5, 0x1F3F4, 0xE0067,  //
    0xE007F, 0x2764, 0x05D0, 0x05E9, 0x0627, 0x0644, 0x0915, 0x0BB8,  //
    0x1100, 0x1161, 0x11A8, 0xAC00, 0x0600, 0x06DD, 0x00AD, 0xFEFF,  //
    0x2026, 0x0020, 0x000D, 0x000A, 0x0000, 0xFFFD, 0x65E5, 0x0416,  //
};

// Names no longer than this many bytes.
constexpr size_t kMostBytes = size_t(1) << 20;
// Names up to this many bytes are also drawn whole and boxed.
constexpr size_t kMostWhole = size_t(1) << 16;

void Must(bool promise) {
    if (!promise) {
        std::abort();
    }
}

const std::string kOpen = "\u2068";
const std::string kClose = "\u2069";

bool SetApart(const std::string& text) {
    return text.size() >= kOpen.size() + kClose.size() && text.rfind(kOpen, 0) == 0 &&
           text.compare(text.size() - kClose.size(), kClose.size(), kClose) == 0;
}

// The name the input spells.
std::string NameOf(const uint8_t* data, size_t size, size_t repeats) {
    std::string piece;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t token = data[i];
        if (token < 0x80) {
            piece += char(token);
        } else if (token < 0xC0) {
            platform::AppendUtf8(piece, kHard[token - 0x80]);
        } else {
            const uint8_t high = i + 1 < size ? data[i + 1] : 0;
            const uint8_t low = i + 2 < size ? data[i + 2] : 0;
            i += 2;
            platform::AppendUtf8(piece,
                                 (char32_t(token & 0x3F) << 16 | char32_t(high) << 8 | low) %
                                     0x110000);
        }
    }
    if (piece.empty()) {
        return piece;
    }
    std::string name;
    for (size_t n = 0; n < repeats && name.size() + piece.size() <= kMostBytes; ++n) {
        name += piece;
    }
    return name;
}

std::unique_ptr<bitMapTextEnginev2> latin;
std::unique_ptr<bitMapTextEnginev2> empty;

}  // namespace

// fontconfig keeps its configuration until the process ends; as in the tests'
// lsan.supp, that is not ours to report.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libfreetype\n";
}

// The fonts are made, and the system font's one-time set-up done, before
// the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Backends::Install(platform::BackendChoice::Test());
    latin = std::make_unique<bitMapTextEnginev2>();
    latin->CreateFont("DejaVu Sans", 22, 0, false, 4);
    latin->AddCreatedGlyphs({0x2026}, false);
    empty = std::make_unique<bitMapTextEnginev2>();
    empty->IntCurrentFontName = "DejaVu Sans";
    empty->IntCurrentTextSize = 20;
    platform::Picture warmUp(8, 8);
    platform::Graphics g = warmUp.GetGraphics();
    g.DrawString("Aa1 \xC2\xB1\xE2\x82\xAC \xD7\x90", 0, 6);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const int32_t width = int32_t(data[0] % 200) * 4;
    const bitMapTextEnginev2& font = (data[0] & 1) ? *empty : *latin;
    // Up to 256 repeats; one input in 32 up to 65,536 (a megabyte).
    const unsigned twice = data[1] >= 0xF8 ? data[1] % 17 : data[1] % 9;
    const std::string name = NameOf(data + 2, size - 2, size_t(1) << twice);

    // What shaping is handed is within the limit.
    Must(!platform::PastJoinLimit(platform::WithinJoinLimit(std::string_view(name))));

    platform::Picture canvas(820, 60);
    platform::Graphics g = canvas.GetGraphics();
    // Cut as every place cuts a name: it fits, it stands apart.
    for (const bool fromStart : {false, true}) {
        const std::string cut = fromStart ? font.CutToWidthFromStart(g, name, width)
                                          : font.CutToWidth(g, name, width);
        if (cut.empty()) {
            continue;
        }
        Must(font.StringWidth(g, cut) + font.Padding <= width);
        Must(SetApart(cut) || fromStart);
        Must(!platform::PastJoinLimit(cut));
        font.DrawString(g, cut, 5, 40, NoWrap);
        font.CaretOffset(g, cut);
    }
    Must(SetApart(platform::Isolated(name)));

    // The system font itself, and its placeholder boxes, with the name
    // whole: measured at any length, the rest (each a walk or two through
    // the whole text) up to a length that keeps the runs many.
    g.TextRightToLeft = (data[1] & 0x80) != 0;
    g.StringWidth(name);
    if (name.size() > kMostWhole) {
        return 0;
    }
    g.DrawString(name, -3, 30);
    const platform::SystemFont::Style style;
    platform::text_placeholders::StringWidth(name, style);
    platform::TextPlane plane;
    plane.colour = canvas.Pixels();
    plane.width = canvas.Width();
    plane.height = canvas.Height();
    platform::text_placeholders::Draw(plane, name, 2, 30, 0x336699, style);
    platform::SystemFont::ClusterOffsets(name);
    return 0;
}
