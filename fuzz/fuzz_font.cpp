// Feeds arbitrary bytes to the font file reader, then measures and draws with
// whatever font it made, so that damaged glyph tables and atlases are walked too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Backends.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/system/DebugLog.h"
#include "platform/system/FolderItem.h"
#include "text/bitMapTextEnginev2.h"

// fontconfig keeps its configuration until the process ends; as in the tests'
// lsan.supp, that is not ours to report.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libfreetype\n";
}

// The system font's one-time set-up (fontconfig keeps some of it for good) is
// done before the first input, so that it is not taken for a leak of one.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The test back ends keep the short-file messages off the terminal.
    platform::Backends::Install(platform::BackendChoice::Test());
    platform::Picture warmUp(8, 8);
    platform::Graphics g = warmUp.GetGraphics();
    g.DrawString("Aa1 \xC2\xB1\xE2\x82\xAC", 0, 6);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each run starts with an empty debug log.
    platform::DebugLog::ClearRecorded();
    platform::BinaryInputStream in(std::string(reinterpret_cast<const char*>(data), size));
    bitMapTextEnginev2 font;
    font.loadFontFrom(in, "/fuzz/font.pwff");

    // Missing characters go to the system font; keep it to one face and a sane size
    // so that the run stays on the reader and the layout rather than in FreeType.
    font.IntCurrentFontName = "DejaVu Sans";
    font.IntCurrentTextSize = font.IntCurrentTextSize % 64;
    const std::string text = "Sortomatica 1,234\r\n\xC2\xB1 \xE2\x82\xAC A";
    platform::Picture canvas(64, 48);
    platform::Graphics g = canvas.GetGraphics();
    font.StringWidth(g, text);
    font.StringHeight(g, text, 30);
    font.DrawString(g, text, -3, 20, 40);
    font.DrawString(g, text, 5, 10, NoWrap);
    font.asPicture(text, 50);
    font.AvailableGlymphs();
    return 0;
}
