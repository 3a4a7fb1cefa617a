// Feeds players' names of any make to the system-font path a name takes to
// the screen: measured, cut to a place (from either end), set apart and
// drawn, with a bitmap font that has the Latin letters and with one that has
// none, through Pango and through the placeholder boxes. The input spells a
// piece of a name and how often it repeats, up to a megabyte: long rows of
// marks on one letter, direction controls, joiners and random code points.
// Whatever the name, a cut fits its place, stands apart, and nothing handed
// to shaping holds more than 30 joined characters in a row. How the input
// spells the name is in NameSpelling.h.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "NameSpelling.h"
#include "platform/Backends.h"
#include "platform/base/Text.h"
#include "platform/graphics/FontModule.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/SystemFont.h"
#include "platform/graphics/TextPlaceholders.h"
#include "text/bitMapTextEnginev2.h"

namespace {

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
    const std::string name =
        fuzz_support::NameOf(data + 2, size - 2, fuzz_support::RepeatsOf(data[1]));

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
    g.TextRightToLeft = fuzz_support::RightToLeft(data[1]);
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
