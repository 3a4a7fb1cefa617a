/*
 * Tests reading and writing the bitmap font file. The file is a four-byte magic and an eight-byte
 * version double, followed by chunks that each hold a four-byte tag, a 32-bit little-endian size
 * and a payload: the header (hddr), the glyph table (gllc) and the PNG atlas (ibis). FileBytes,
 * header, table and redBlueAtlas build such files byte by byte, and ScratchFolder holds them on
 * disk. Reading tests pin the result and ErrorMessage for damaged input, version-dependent header
 * fields, chunk order and case, clipping of glyph rectangles and refusal of huge atlases. Writing
 * tests check the byte layout, the square atlas grid and that a saved font draws the same pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "TextTestSupport.h"
#include "platform/Backends.h"
#include "platform/base/Text.h"
#include "platform/system/DebugLog.h"

using namespace texttest;
using platform::FolderItem;
using platform::Picture;

namespace {

// A valid font body after the preamble: a header, a table of an "A" in the red
// half and a "B" in the blue half of the 40 x 20 atlas, and the atlas.
std::string validChunks(const std::string& tagCase = "") {
    FileBytes b;
    // As HeaderFieldsAndThePaddingByteOfVersionOnePointOne shows, the arguments after the name are
    // size, style, ascent, one further field and the padding byte.
    b.chunk("hddr", header("DejaVu Sans", 16, 1, 14, 1, 4));
    // Entries are code, x, y, width and height. Each is a 16-bit value, so an entry takes 10
    // bytes, as WriterLayout reads them.
    b.chunk("gllc", table({{'A', 2, 3, 10, 12}, {'B', 25, 3, 10, 12}}));
    b.chunk("ibis", redBlueAtlas());
    return b.str();
}

// Each case names its scratch file and gives the bytes to write, the expected result of loadFont
// and the expected ErrorMessage.
struct LoadCase {
    const char* name;
    std::string bytes;  // empty: no file at all
    bool result;
    // An empty message means loadFont sets none, even for some failures such as magic_only.
    std::string message;
};

}  // namespace

class FontFileTest : public ::testing::Test {
protected:
    ScratchFolder scratch{"fontfile"};
};

TEST_F(FontFileTest, LoadResultsAndMessages) {
    const std::string body = validChunks();
    const std::string shortChunk = FileBytes().raw("junk").u32(100).raw("abc").str();
    const std::vector<LoadCase> cases = {
        {"missing", "", false, "Unable to open file"},
        {"not_a_font", FileBytes().raw("GIF89a-------").str(), false,
         "Not a Pellworks Bitmap Font File."},
        {"three_bytes", "PWB", false, "Not a Pellworks Bitmap Font File."},
        {"version_1_2", FileBytes().preamble(1.2).raw(body).str(), false,
         "Not a compatible version of file."},
        {"version_nan", FileBytes().preamble(std::nan("")).raw(body).str(), false,
         "Not a compatible version of file."},
        {"lower_case_magic", FileBytes().preamble(1.1, "pwbf").raw(body).str(), true, ""},
        {"version_1_0", FileBytes().preamble(1.0).raw(body).str(), true, ""},
        {"magic_only", "PWBF", false, ""},
        {"no_table",
         FileBytes()
             .preamble()
             .chunk("hddr", header("X", 1, 0, 1, 0, 0))
             .chunk("ibis", redBlueAtlas())
             .str(),
         false, ""},
        {"no_atlas", FileBytes().preamble().chunk("gllc", table({{'A', 0, 0, 4, 4}})).str(), false,
         ""},
        {"atlas_not_png",
         FileBytes()
             .preamble()
             .chunk("gllc", table({{'A', 0, 0, 4, 4}}))
             .chunk("ibis", "not a picture")
             .str(),
         false, ""},
        {"later_bad_atlas_replaces_good",
         FileBytes().preamble().raw(body).chunk("ibis", std::string(30, 'x')).str(), false, ""},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FolderItem f =
            c.bytes.empty() ? scratch.file(c.name) : scratch.write(c.name, c.bytes);
        bitMapTextEnginev2 font;
        EXPECT_EQ(font.loadFont(f), c.result);
        EXPECT_EQ(font.ErrorMessage, c.message);
        if (!c.result) {
            // A failed load must leave no glyph behind, even when some chunks before the failure
            // were sound.
            EXPECT_FALSE(font.Glymph("A"));
        } else {
            ASSERT_TRUE(font.Glymph("A"));
            // The A entry lies in the red half of the atlas, so its first pixel is pure red.
            EXPECT_EQ(font.Glymph("A")->Pixel(0, 0), 0xFF0000u);
        }
    }
}

TEST_F(FontFileTest, RejectedVersionLeavesTheFontEmpty) {
    // The constructor that takes a file loads it at once, as loadFont does.
    bitMapTextEnginev2 font(
        scratch.write("v12", FileBytes().preamble(1.2).raw(validChunks()).str()));
    EXPECT_EQ(font.ErrorMessage, "Not a compatible version of file.");
    // The version is rejected before any chunk is read, so nothing from the valid body is applied.
    EXPECT_FALSE(font.Characters.has_value());
    EXPECT_TRUE(font.Glymphs.empty());
    EXPECT_EQ(font.FontName(), "");
    EXPECT_EQ(font.FontSize(), 0);
    EXPECT_EQ(font.TextAscent(), 0);
    EXPECT_EQ(font.Padding, 0);
}

TEST_F(FontFileTest, ShortLastChunkAfterTableAndAtlasStillLoads) {
    const FolderItem f = scratch.write(
        "short.pwff",
        FileBytes().preamble().raw(validChunks()).raw("tail").u32(1000).raw("only a few").str());
    // The guard installs the test backends for this scope; here the debug log is recorded, so the
    // message can be read back from DebugLog::Recorded.
    platform::BackendGuard backends;
    bitMapTextEnginev2 font;
    const bool loaded = font.loadFont(f);

    // The message names the file path and the tag of the chunk whose size ran past the end.
    const std::string message = "PellworksBitMaptextEngine, failure reading " + f.Path() +
                                " file shorter than specified in tail";
    // The load still succeeds because header, table and atlas came before the short tail chunk.
    // That chunk only sets ErrorMessage and logs a single line.
    EXPECT_TRUE(loaded);
    EXPECT_EQ(font.ErrorMessage, message);
    ASSERT_EQ(platform::DebugLog::Recorded().size(), 1u);
    EXPECT_EQ(platform::DebugLog::Recorded()[0], message);
    EXPECT_EQ(font.AvailableGlymphs(), (std::vector<std::string>{"A", "B"}));

    // The same short chunk before the atlas: the read stops there without one.
    bitMapTextEnginev2 early;
    // The ibis chunk claims 99 bytes but only one follows, so no atlas is read and the load fails.
    EXPECT_FALSE(
        early.loadFont(scratch.write("early.pwff", FileBytes()
                                                       .preamble()
                                                       .chunk("gllc", table({{'A', 0, 0, 4, 4}}))
                                                       .raw("ibis")
                                                       .u32(99)
                                                       .raw("x")
                                                       .str())));
    EXPECT_NE(early.ErrorMessage.find("file shorter than specified in ibis"), std::string::npos);
}

// A chunk tag of terminal escapes and a line break reaches the log, and the
// terminal, escaped as one line.
TEST_F(FontFileTest, AChunkTagOfControlBytesIsLoggedEscaped) {
    const FolderItem f = scratch.write(
        "escapes.pwff",
        FileBytes().preamble().raw(validChunks()).raw("\x1b\n\x07J").u32(1000).raw("!").str());
    // Each control byte becomes a backslash, x and two hex digits, and printable bytes stay as
    // they are. The line feed therefore becomes \x0a and the log stays one line.
    const std::string logged = "PellworksBitMaptextEngine, failure reading " + f.Path() +
                               " file shorter than specified in \\x1b\\x0a\\x07J";
    platform::BackendChoice printing = platform::BackendChoice::Test();
    // With recording off, the same message is written to standard error instead.
    printing.recordedDebugLog = false;
    for (const bool recorded : {true, false}) {
        SCOPED_TRACE(recorded ? "recorded" : "printed");
        platform::BackendGuard backends(recorded ? platform::BackendChoice::Test() : printing);
        testing::internal::CaptureStderr();
        bitMapTextEnginev2 font;
        EXPECT_TRUE(font.loadFont(f));
        const std::string printed = testing::internal::GetCapturedStderr();
        if (recorded) {
            EXPECT_EQ(platform::DebugLog::Recorded(), std::vector<std::string>{logged});
            // A recorded message must not also reach standard error.
            EXPECT_EQ(printed, "");
        } else {
            EXPECT_EQ(printed, logged + "\n");
        }
    }
}

TEST_F(FontFileTest, HeaderFieldsAndThePaddingByteOfVersionOnePointOne) {
    struct Case {
        double version;
        int32_t padding;
    };
    // The same 11 + L byte header each time; only 1.1 itself reads its last byte.
    for (const Case c : {Case{1.1, 4}, Case{1.0, 0}, Case{1.05, 0}, Case{0.5, 0}}) {
        SCOPED_TRACE(c.version);
        bitMapTextEnginev2 font;
        font.loadFont(
            scratch.write("h.pwff", FileBytes()
                                        .preamble(c.version)
                                        .chunk("hddr", header("Comic Neue", 20, 5, 17, 223, 4))
                                        .chunk("gllc", table({{'A', 0, 0, 4, 4}}))
                                        .chunk("ibis", redBlueAtlas())
                                        .str()));
        EXPECT_EQ(font.FontName(), "Comic Neue");
        EXPECT_EQ(font.FontSize(), 20);
        EXPECT_EQ(font.TextStyle(), 5);
        EXPECT_EQ(font.TextAscent(), 17);
        EXPECT_EQ(font.Padding, c.padding);
    }
}

TEST_F(FontFileTest, HeaderNeverReadsPastItsChunk) {
    // A 1.1 header without its padding byte, followed by a chunk whose tag would
    // give 'g' (103) if the reader ran on; and a header cut inside the name.
    bitMapTextEnginev2 font;
    EXPECT_TRUE(
        font.loadFont(scratch.write("h.pwff", FileBytes()
                                                  .preamble()
                                                  .chunk("hddr", header("Sans", 12, 0, 10, 0, -1))
                                                  .chunk("gllc", table({{'A', 0, 0, 4, 4}}))
                                                  .chunk("ibis", redBlueAtlas())
                                                  .str())));
    EXPECT_EQ(font.Padding, 0);
    EXPECT_EQ(font.FontName(), "Sans");

    bitMapTextEnginev2 cut;
    cut.loadFont(scratch.write("cut.pwff",
                               FileBytes()
                                   .preamble()
                                   .chunk("hddr", header("LongName", 12, 3, 10, 0, 2).substr(0, 13))
                                   .str()));
    EXPECT_EQ(cut.FontSize(), 12);
    EXPECT_EQ(cut.TextStyle(), 3);
    EXPECT_EQ(cut.TextAscent(), 10);
    EXPECT_EQ(cut.FontName(), "");
    EXPECT_EQ(cut.Padding, 0);
}

TEST_F(FontFileTest, GlyphTableOfTwentyFiveBytesGivesTwoGlyphs) {
    // At 10 bytes an entry, 25 bytes hold two whole entries and 5 left-over bytes, which are
    // ignored.
    const std::string entries = table({{'A', 0, 0, 5, 6}, {'B', 20, 0, 7, 8}}) + "12345";
    ASSERT_EQ(entries.size(), 25u);
    bitMapTextEnginev2 font;
    EXPECT_TRUE(font.loadFont(scratch.write(
        "t.pwff",
        FileBytes().preamble().chunk("gllc", entries).chunk("ibis", redBlueAtlas()).str())));
    EXPECT_EQ(font.Glymphs.size(), 2u);
    EXPECT_EQ(font.AvailableGlymphs(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(font.Glymph("B")->Width(), 7);
    EXPECT_EQ(font.Glymph("B")->Height(), 8);
    // B at x 20 lies in the blue half of the atlas.
    EXPECT_EQ(font.Glymph("B")->Pixel(3, 3), 0x0000FFu);
}

TEST_F(FontFileTest, ChunksInAnyOrderAnyCaseAndUnknownOnesSkipped) {
    const std::string atlas = redBlueAtlas();
    const std::string entries =
        table({{'A', 2, 3, 10, 12}, {'B', 25, 3, 10, 12}, {'A', 25, 0, 3, 3}});
    bitMapTextEnginev2 font;
    EXPECT_TRUE(
        font.loadFont(scratch.write("o.pwff", FileBytes()
                                                  .preamble()
                                                  .chunk("IBIS", atlas)
                                                  .chunk("zzzz", "skipped by its size")
                                                  .chunk("Gllc", entries)
                                                  .chunk("hDDr", header("N", 9, 0, 7, 2, 0))
                                                  .raw("junk")
                                                  .u32(0)  // eight bytes at the end are ignored
                                                  .str())));
    EXPECT_EQ(font.ErrorMessage, "");
    EXPECT_EQ(font.FontName(), "N");
    // "A" twice: the later entry wins, both pictures stay.
    EXPECT_EQ(font.Glymphs.size(), 3u);
    EXPECT_EQ(font.AvailableGlymphs().size(), 2u);
    EXPECT_EQ(font.Glymph("A")->Width(), 3);
    EXPECT_EQ(font.Glymph("A")->Pixel(1, 1), 0x0000FFu);
}

TEST_F(FontFileTest, DamagedGlyphRectanglesAreClippedOrSkipped) {
    // Atlas 40 x 20. Entries: partly off the right edge, wholly outside, zero
    // size, wider and higher than the whole atlas, and a sound one.
    const std::string entries = table({{'P', 36, 16, 8, 8},
                                       {'O', 40, 0, 4, 4},
                                       {'Q', 0, 200, 4, 4},
                                       {'Z', 0, 0, 0, 5},
                                       {'W', 0, 0, 60000, 4},
                                       {'H', 0, 0, 4, 21},
                                       {'S', 0, 0, 3, 3}});
    bitMapTextEnginev2 font;
    ASSERT_TRUE(font.loadFont(scratch.write(
        "d.pwff",
        FileBytes().preamble().chunk("gllc", entries).chunk("ibis", redBlueAtlas()).str())));
    // Only P, which is clipped, and S survive. O starts at x 40, equal to the atlas width, and Q
    // starts at y 200. Z has zero width. W and H start inside but are wider or higher than the
    // whole atlas, so they are skipped.
    EXPECT_EQ(font.AvailableGlymphs(), (std::vector<std::string>{"P", "S"}));
    const auto p = font.Glymph("P");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Width(), 8);
    EXPECT_EQ(p->Height(), 8);
    EXPECT_EQ(p->MaskValue(3, 3), 0);  // inside the atlas: copied
    EXPECT_EQ(p->Pixel(3, 3), 0x0000FFu);
    EXPECT_EQ(p->MaskValue(4, 3), 255);  // beyond its right edge: transparent
    EXPECT_EQ(p->MaskValue(3, 4), 255);  // beyond its bottom edge: transparent
}

TEST_F(FontFileTest, AtlasOfUnreasonableSizeIsRefused) {
    // A real PNG, but wider than any font atlas may be.
    auto wide = platform::NewPicture(9000, 2);
    // The picture gets a mask before being written as PNG bytes.
    wide->EnsureMask();
    bitMapTextEnginev2 font;
    EXPECT_FALSE(font.loadFont(
        scratch.write("w.pwff", FileBytes()
                                    .preamble()
                                    .chunk("gllc", table({{'A', 0, 0, 4, 2}}))
                                    .chunk("ibis", platform::ImageFile::PngBytes(*wide))
                                    .str())));
    // A refused atlas leaves no glyphs, although the table was read.
    EXPECT_TRUE(font.Glymphs.empty());
}

TEST_F(FontFileTest, WriterLayout) {
    bitMapTextEnginev2 font;
    font.CreateFont("DejaVu Sans", 16, 0, false, 2);
    const std::string bytes = font.FontFileBytes();
    platform::BinaryInputStream in(bytes);
    // Every number in the file is little-endian.
    in.LittleEndian = true;

    EXPECT_EQ(in.ReadBytes(4), "PWBF");
    EXPECT_EQ(bytes.substr(4, 8), std::string("\x9A\x99\x99\x99\x99\x99\xF1\x3F", 8));
    in.SetPosition(12);
    EXPECT_EQ(in.ReadBytes(4), "hddr");
    // Five 16-bit fields (10 bytes), the 11 name bytes and one padding byte make 22.
    EXPECT_EQ(in.ReadUInt32(), 11u + 11u);  // "DejaVu Sans" is 11 bytes
    EXPECT_EQ(in.ReadUInt16(), 11);
    EXPECT_EQ(in.ReadUInt16(), 16);
    EXPECT_EQ(in.ReadUInt16(), 0);
    EXPECT_EQ(in.ReadUInt16(), font.TextAscent());
    EXPECT_EQ(in.ReadUInt16(), 223);
    EXPECT_EQ(in.ReadBytes(11), "DejaVu Sans");
    // The requested padding of 2 is written as 4, the stored Padding.
    EXPECT_EQ(in.ReadUInt8(), 4);

    EXPECT_EQ(in.ReadBytes(4), "gllc");
    // 224 entries of 10 bytes each give 2240.
    ASSERT_EQ(in.ReadUInt32(), 2240u);
    int maxW = 0, maxH = 0;
    for (const auto& g : font.Glymphs) {
        maxW = std::max(maxW, g->Width());
        maxH = std::max(maxH, g->Height());
    }
    // Each cell adds one transparent pixel on every side of the largest glyph.
    const int cellW = maxW + 2, cellH = maxH + 2;
    std::vector<Entry> entries;
    for (int k = 0; k < 224; ++k) {
        Entry e{in.ReadUInt16(), in.ReadUInt16(), in.ReadUInt16(), in.ReadUInt16(),
                in.ReadUInt16()};
        entries.push_back(e);
    }
    EXPECT_EQ(in.ReadBytes(4), "ibis");
    const uint32_t pngSize = in.ReadUInt32();
    const auto atlas = platform::ImageFile::ReadBytes(in.ReadBytes(pngSize));
    EXPECT_TRUE(in.EndOfFile());
    EXPECT_FALSE(in.Failed());
    ASSERT_TRUE(atlas);
    // The grid is square: 224 glyphs take 15 columns and 15 rows (15 * 15 = 225). The last row
    // then holds 224 - 14 * 15 = 14 glyphs, which lastRow checks.
    EXPECT_EQ(atlas->Width(), 15 * cellW);
    EXPECT_EQ(atlas->Height(), 15 * cellH);

    int lastRow = 0;
    for (int k = 0; k < 224; ++k) {
        const Entry& e = entries[size_t(k)];
        SCOPED_TRACE(k);
        EXPECT_EQ(e.code, 32 + k);  // code order, the space first
        EXPECT_EQ(e.x / cellW, k % 15);
        EXPECT_EQ(e.y / cellH, k / 15);
        // Inside its cell with at least one transparent pixel all round.
        EXPECT_GE(e.x % cellW, 1);
        EXPECT_GE(e.y % cellH, 1);
        EXPECT_LE(e.x % cellW + e.w, cellW - 1);
        EXPECT_LE(e.y % cellH + e.h, cellH - 1);
        lastRow += e.y / cellH == 14;
    }
    EXPECT_EQ(lastRow, 14);
}

TEST_F(FontFileTest, FiveGlyphsMakeAThreeByThreeGrid) {
    auto font = makeFont({{'a', makeGlyph(5, 9, 0)},
                          {'b', makeGlyph(7, 9, 0)},
                          {'c', makeGlyph(3, 9, 0)},
                          {'d', makeGlyph(6, 4, 0)},
                          {'e', makeGlyph(2, 2, 0)}},
                         0, 7);
    const FolderItem f = scratch.file("five.pwff");
    font.saveFont(f);
    bitMapTextEnginev2 back(f);
    ASSERT_EQ(back.AvailableGlymphs().size(), 5u);
    const std::string bytes = *f.ReadAll();
    const size_t at = bytes.find("ibis");
    // The atlas PNG starts 8 bytes after the tag: 4 bytes of tag and 4 bytes of size.
    const auto atlas = platform::ImageFile::ReadBytes(bytes.substr(at + 8));
    ASSERT_TRUE(atlas);
    // The largest glyph is 7 x 9, so a cell is 9 x 11. Five glyphs take a square of side 3, the
    // smallest n with n * n >= 5, although two rows would hold them.
    EXPECT_EQ(atlas->Width(), 3 * 9);
    EXPECT_EQ(atlas->Height(), 3 * 11);
}

TEST_F(FontFileTest, SavedFontReadsBackAndDrawsTheSamePixels) {
    bitMapTextEnginev2 font;
    font.CreateFont("DejaVu Sans", 18, 1, false, 2);
    // Colour the glyphs so that colours are carried too, not only shapes.
    for (auto& glyph : font.Glymphs) {
        for (int y = 0; y < glyph->Height(); ++y) {
            for (int x = 0; x < glyph->Width(); ++x)
                glyph->SetPixel(x, y, platform::RGB(40 * x, 9 * y, 200));
        }
    }
    const FolderItem f = scratch.file("round.pwff");
    font.saveFont(f);
    bitMapTextEnginev2 back(f);
    EXPECT_EQ(back.ErrorMessage, "");
    EXPECT_EQ(back.FontName(), "DejaVu Sans");
    EXPECT_EQ(back.FontSize(), 18);
    EXPECT_EQ(back.TextStyle(), 1);
    EXPECT_EQ(back.TextAscent(), font.TextAscent());
    // CreateFont's padding of 2 gives Padding 4, which the file keeps as it is.
    EXPECT_EQ(back.Padding, 4);
    EXPECT_EQ(back.AvailableGlymphs(), font.AvailableGlymphs());
    EXPECT_EQ(back.TextHeight(), font.TextHeight());
    // The font read back finds its letters' colour, in which it draws the
    // euro sign it lacks; the one made here is given the same.
    ASSERT_TRUE(back.InkColor);
    font.InkColor = back.InkColor;

    const std::string text = "Sortomatica 1,234 \xC2\xB1 \xE2\x82\xAC\rNext line";
    Picture a(400, 80), b(400, 80);
    auto ga = a.GetGraphics();
    auto gb = b.GetGraphics();
    font.DrawString(ga, text, 5, 25, NoWrap);
    back.DrawString(gb, text, 5, 25, NoWrap);
    int inked = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 400; ++x) {
            ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << x << "," << y;
            // Counting non-white pixels guards against two blank pictures matching trivially.
            inked += a.Pixel(x, y) != 0xFFFFFFu;
        }
    }
    EXPECT_GT(inked, 500);
}

TEST_F(FontFileTest, SaveIntoAMissingFolderWritesNothing) {
    auto font = makeFont({{'a', makeGlyph(5, 9, 0)}}, 0, 7);
    // The parent folder does not exist, so the save has nowhere to write.
    const FolderItem f = scratch.file("no such folder").Child("x.pwff");
    font.saveFont(f);
    // saveFont returns nothing here, so the test can only check that no file appeared.
    EXPECT_FALSE(f.Exists());
}
