#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include <zlib.h>

#include "platform/Backends.h"
#include "platform/graphics/ImageFile.h"
#include "platform/system/DebugLog.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A tiny PNG writer of our own (stored deflate blocks, no compression), so
// the reader is checked against files it did not write itself.
class TestPng {
public:
    // colourType 2 = RGB, 6 = RGBA, 3 = palette; `rows` holds the raw samples.
    static std::string Make(int w, int h, int colourType, const std::vector<uint8_t>& samples,
                            const std::string& palette = "", const std::string& transparency = "") {
        std::string png = "\x89PNG\r\n\x1a\n";
        std::string ihdr;
        put32(ihdr, uint32_t(w));
        put32(ihdr, uint32_t(h));
        ihdr += char(8);
        ihdr += char(colourType);
        ihdr += std::string(3, '\0');
        chunk(png, "IHDR", ihdr);
        if (!palette.empty()) chunk(png, "PLTE", palette);
        if (!transparency.empty()) chunk(png, "tRNS", transparency);

        const size_t rowBytes = samples.size() / size_t(h);
        std::string raw;
        for (int y = 0; y < h; y++) {
            raw += '\0';  // filter: none
            raw.append(reinterpret_cast<const char*>(samples.data()) + size_t(y) * rowBytes,
                       rowBytes);
        }
        std::string z = "\x78\x01";
        for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
            size_t n = std::min<size_t>(65535, raw.size() - at);
            z += char(at + n >= raw.size() ? 1 : 0);
            z += char(n & 255);
            z += char(n >> 8);
            z += char(~n & 255);
            z += char((~n >> 8) & 255);
            z += raw.substr(at, n);
        }
        uint32_t a = 1, b = 0;
        for (unsigned char c : raw) {
            a = (a + c) % 65521;
            b = (b + a) % 65521;
        }
        put32(z, (b << 16) | a);
        chunk(png, "IDAT", z);
        chunk(png, "IEND", "");
        return png;
    }

    // Only the signature, the header chunk and the end: a PNG of a few bytes
    // that declares any size.
    static std::string Declaring(uint32_t w, uint32_t h) {
        std::string png = "\x89PNG\r\n\x1a\n";
        std::string ihdr;
        put32(ihdr, w);
        put32(ihdr, h);
        ihdr += std::string("\x08\x02\x00\x00\x00", 5);
        chunk(png, "IHDR", ihdr);
        chunk(png, "IEND", "");
        return png;
    }

    static void put32(std::string& s, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            s += char((v >> shift) & 255);
    }
    static uint32_t crc(const std::string& data) {
        return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
    }
    static void chunk(std::string& png, const char* type, const std::string& data) {
        put32(png, uint32_t(data.size()));
        std::string body = std::string(type) + data;
        png += body;
        put32(png, crc(body));
    }
    // One chunk on its own, its CRC right.
    static std::string Chunk(const char* type, const std::string& data) {
        std::string bytes;
        chunk(bytes, type, data);
        return bytes;
    }
};

// A fresh folder for files, removed afterwards.
class ImageFileTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "imagefile-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string pathOf(const std::string& name) const { return (dir_ / name).string(); }
    void writeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(pathOf(name), std::ios::binary) << bytes;
    }

    fs::path dir_;
};

// A picture with a colour gradient and, when asked, a mask gradient.
PicturePtr gradient(int w, int h, bool withMask) {
    auto pic = NewPicture(w, h);
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            pic->SetPixel(x, y, RGB(x * 255 / (w - 1), y * 255 / (h - 1), (x * 7 + y * 13) & 255));
            if (withMask) pic->SetMaskValue(x, y, uint8_t((x * 31 + y * 17) & 255));
        }
    }
    return pic;
}

void expectSamePicture(const Picture& expected, const Picture& actual) {
    ASSERT_EQ(actual.Width(), expected.Width());
    ASSERT_EQ(actual.Height(), expected.Height());
    ASSERT_EQ(actual.HasMask(), expected.HasMask());
    for (int y = 0; y < expected.Height(); y++) {
        for (int x = 0; x < expected.Width(); x++) {
            ASSERT_EQ(actual.Pixel(x, y), expected.Pixel(x, y)) << x << "," << y;
            ASSERT_EQ(actual.MaskValue(x, y), expected.MaskValue(x, y)) << x << "," << y;
        }
    }
}

}  // namespace

TEST_F(ImageFileTest, PngAlphaBecomesTheMask) {
    // 3 x 1 RGBA: half transparent, opaque, fully transparent.
    const std::string png =
        TestPng::Make(3, 1, 6, {10, 20, 30, 128, 200, 100, 50, 255, 1, 2, 3, 0});
    writeFile("alpha.png", png);
    for (const auto& pic : {ImageFile::Read(pathOf("alpha.png")), ImageFile::ReadBytes(png)}) {
        ASSERT_NE(pic, nullptr);
        ASSERT_EQ(pic->Width(), 3);
        ASSERT_EQ(pic->Height(), 1);
        ASSERT_TRUE(pic->HasMask());
        EXPECT_EQ(pic->Pixel(0, 0), RGB(10, 20, 30));
        EXPECT_NEAR(pic->MaskValue(0, 0), 127, 1);
        EXPECT_EQ(pic->Pixel(1, 0), RGB(200, 100, 50));
        EXPECT_EQ(pic->MaskValue(1, 0), 0);
        EXPECT_EQ(pic->MaskValue(2, 0), 255);
    }
    auto noMask = ImageFile::ReadBytes(png, true);
    ASSERT_NE(noMask, nullptr);
    EXPECT_FALSE(noMask->HasMask());
    EXPECT_EQ(noMask->Pixel(1, 0), RGB(200, 100, 50));
}

TEST_F(ImageFileTest, PaletteTransparencyBecomesTheMask) {
    // Entry 0 red and see-through, entry 1 blue and opaque.
    const std::string palette("\xFF\x00\x00\x00\x00\xFF", 6);
    auto pic = ImageFile::ReadBytes(TestPng::Make(2, 1, 3, {0, 1}, palette, std::string(1, '\0')));
    ASSERT_NE(pic, nullptr);
    ASSERT_TRUE(pic->HasMask());
    EXPECT_EQ(pic->MaskValue(0, 0), 255);
    EXPECT_EQ(pic->MaskValue(1, 0), 0);
    EXPECT_EQ(pic->Pixel(1, 0), RGB(0, 0, 255));
}

TEST_F(ImageFileTest, PictureWithoutAlphaLoadsWithoutMask) {
    auto pic =
        ImageFile::ReadBytes(TestPng::Make(2, 2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 250, 251, 252}));
    ASSERT_NE(pic, nullptr);
    EXPECT_FALSE(pic->HasMask());
    // Every pixel: the three bytes of each are widened to four in place.
    EXPECT_EQ(pic->Pixel(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(pic->Pixel(1, 0), RGB(4, 5, 6));
    EXPECT_EQ(pic->Pixel(0, 1), RGB(7, 8, 9));
    EXPECT_EQ(pic->Pixel(1, 1), RGB(250, 251, 252));
}

TEST_F(ImageFileTest, PngRoundTripKeepsColourAndMask) {
    for (bool withMask : {true, false}) {
        SCOPED_TRACE(withMask ? "with mask" : "without mask");
        auto original = gradient(37, 23, withMask);
        const std::string bytes = ImageFile::PngBytes(*original);
        ASSERT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
        auto again = ImageFile::ReadBytes(bytes);
        ASSERT_NE(again, nullptr);
        expectSamePicture(*original, *again);

        ASSERT_TRUE(ImageFile::WritePng(*original, pathOf("round.png")));
        auto fromFile = ImageFile::Read(pathOf("round.png"));
        ASSERT_NE(fromFile, nullptr);
        expectSamePicture(*original, *fromFile);
    }
}

TEST_F(ImageFileTest, JpegRoundTripKeepsColoursRoughly) {
    // Flat 16 x 16 blocks survive JPEG well.
    const uint32_t colours[] = {RGB(217, 75, 61), RGB(61, 125, 217), RGB(61, 166, 90),
                                RGB(232, 196, 64)};
    auto pic = NewPicture(32, 32);
    pic->EnsureMask();
    for (int y = 0; y < 32; y++) {
        for (int x = 0; x < 32; x++)
            pic->SetPixel(x, y, colours[(y / 16) * 2 + x / 16]);
    }
    const std::string bytes = ImageFile::JpegBytes(*pic, 90);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8");
    ASSERT_TRUE(ImageFile::WriteJpeg(*pic, pathOf("blocks.jpg"), 90));
    for (const auto& back : {ImageFile::ReadBytes(bytes), ImageFile::Read(pathOf("blocks.jpg"))}) {
        ASSERT_NE(back, nullptr);
        EXPECT_FALSE(back->HasMask());
        ASSERT_EQ(back->Width(), 32);
        for (int i = 0; i < 4; i++) {
            uint32_t c = back->Pixel((i % 2) * 16 + 8, (i / 2) * 16 + 8);
            EXPECT_NEAR(RedOf(c), RedOf(colours[i]), 10) << i;
            EXPECT_NEAR(GreenOf(c), GreenOf(colours[i]), 10) << i;
            EXPECT_NEAR(BlueOf(c), BlueOf(colours[i]), 10) << i;
        }
    }
    // A low quality makes a smaller file.
    EXPECT_LT(ImageFile::JpegBytes(*gradient(64, 64, false), 10).size(),
              ImageFile::JpegBytes(*gradient(64, 64, false), 95).size());
}

TEST_F(ImageFileTest, UnreadableInputGivesNothing) {
    const std::string png = ImageFile::PngBytes(*gradient(20, 20, true));
    ASSERT_GT(png.size(), 100u);
    const std::string jpeg = ImageFile::JpegBytes(*gradient(20, 20, false), 80);
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "This is not a picture.\n"},
        {"signature only", png.substr(0, 8)},
        {"truncated png", png.substr(0, png.size() / 2)},
        {"png header only", png.substr(0, 40)},
        {"truncated jpeg", jpeg.substr(0, 20)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ImageFile::ReadBytes(bytes), nullptr);
        writeFile("broken", bytes);
        EXPECT_EQ(ImageFile::Read(pathOf("broken")), nullptr);
    }
    EXPECT_EQ(ImageFile::Read(pathOf("missing.png")), nullptr);
    EXPECT_EQ(ImageFile::Read(dir_.string()), nullptr);
    EXPECT_EQ(ImageFile::Read(""), nullptr);
}

TEST_F(ImageFileTest, WritingToAnUnwritablePlaceFails) {
    auto pic = gradient(4, 4, false);
    EXPECT_FALSE(ImageFile::WritePng(*pic, pathOf("no/such/folder/x.png")));
    EXPECT_FALSE(ImageFile::WriteJpeg(*pic, pathOf("no/such/folder/x.jpg"), 80));
}

namespace {

// The most memory the process has held so far, in bytes.
long PeakMemory() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L;
}

// The start of a baseline JPEG up to its frame header, declaring the size,
// after an application segment; no picture data follows.
std::string JpegDeclaring(int w, int h) {
    std::string jpeg = "\xFF\xD8";
    jpeg += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    jpeg += std::string("\xFF\xC0\x00\x11\x08", 5);
    jpeg += char(h >> 8);
    jpeg += char(h & 255);
    jpeg += char(w >> 8);
    jpeg += char(w & 255);
    jpeg += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xFF\xD9", 12);
    return jpeg;
}

}  // namespace

// A file of a few bytes must not make us take gigabytes: what its header
// declares is checked before anything is decoded, against bounds fitted to
// the game (its largest picture is 800 x 600).
TEST_F(ImageFileTest, PicturesDeclaringTooManyPixelsAreNeverDecoded) {
    BackendGuard backends;
    const std::pair<const char*, std::string> cases[] = {
        {"46000 x 46000", TestPng::Declaring(46000, 46000)},
        {"5000 x 100", TestPng::Make(5000, 100, 2, std::vector<uint8_t>(5000 * 3 * 100, 0))},
        {"100 x 4097", TestPng::Make(100, 4097, 2, std::vector<uint8_t>(100 * 3 * 4097, 0))},
        {"4000 x 4001", TestPng::Declaring(4000, 4001)},
        {"a JPEG of 5000 x 100", JpegDeclaring(5000, 100)},
        {"a JPEG of 8000 x 8000", JpegDeclaring(8000, 8000)},
    };
    const long before = PeakMemory();
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        DebugLog::ClearRecorded();
        EXPECT_EQ(ImageFile::ReadBytes(bytes), nullptr);
        writeFile("huge", bytes);
        EXPECT_EQ(ImageFile::Read(pathOf("huge")), nullptr);
        ASSERT_EQ(DebugLog::Recorded().size(), 2u);
        EXPECT_NE(DebugLog::Recorded()[1].find(pathOf("huge")), std::string::npos)
            << DebugLog::Recorded()[1];
        const std::string size =
            std::string(name).substr(std::string(name).find_first_of("0123456789"));
        EXPECT_NE(DebugLog::Recorded()[0].find("declares " + size +
                                               " pixels, more than 4096 on a side or 16000000"),
                  std::string::npos)
            << DebugLog::Recorded()[0];
    }
    EXPECT_LT(PeakMemory() - before, 64L << 20);

    // Pictures within the bounds load as ever, up to a side of 4096.
    DebugLog::ClearRecorded();
    const auto picture = gradient(800, 600, true);
    const auto back = ImageFile::ReadBytes(ImageFile::PngBytes(*picture));
    ASSERT_NE(back, nullptr);
    expectSamePicture(*picture, *back);
    const auto jpeg = ImageFile::ReadBytes(ImageFile::JpegBytes(*gradient(800, 600, false), 90));
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->Width(), 800);
    const auto wide = ImageFile::ReadBytes(ImageFile::PngBytes(Picture(4096, 2)));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->Width(), 4096);
    const auto tall = ImageFile::ReadBytes(ImageFile::JpegBytes(Picture(2, 4096), 80));
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(tall->Height(), 4096);
    EXPECT_TRUE(DebugLog::Recorded().empty());
}

namespace {

// The pictures the tests keep as files (see pictures/make_pictures.py).
std::string Fixture(const char* name) {
    return std::string(PICTURE_FIXTURES) + "/" + name;
}

// How reading one picture file went in a process of its own, watched from
// outside so that a reader that never returns fails the test instead of
// hanging it.
struct WatchedRead {
    bool finished = false;
    // The child's verdict: 0 refused with one log line naming the file,
    // 1 a picture came back, 2 refused with other log lines.
    int outcome = -1;
    // Processor time the child used, in seconds.
    double processorSeconds = 0;
};

WatchedRead ReadInChild(const std::string& path) {
    WatchedRead result;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        // A decoder that loops may write without end: not into the test's output.
        const int nowhere = ::open("/dev/null", O_WRONLY);
        ::dup2(nowhere, 2);
        DebugLog::ClearRecorded();
        const PicturePtr pic = ImageFile::Read(path);
        const auto& lines = DebugLog::Recorded();
        const bool oneLine = lines.size() == 1 && lines[0].find(path) != std::string::npos;
        ::_exit(pic ? 1 : oneLine ? 0 : 2);
    }
    if (child < 0) {
        return result;
    }
    // A generous limit for a loaded machine; the time that counts is the
    // processor time below.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    struct rusage usage {};
    while (::wait4(child, &status, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ::kill(child, SIGKILL);
            ::wait4(child, &status, 0, &usage);
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    result.finished = WIFEXITED(status);
    result.outcome = result.finished ? WEXITSTATUS(status) : -1;
    result.processorSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                              double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return result;
}

}  // namespace

// A chunk that declares more bytes than the file holds once made the system's
// decoder read the end of the file for ever; a complete 8000 x 8000 cover
// took most of a gigabyte. Both are refused, with one line each, in far less
// than a second of processor time.
TEST_F(ImageFileTest, DamagedAndOversizedPicturesAreRefusedWithinASecond) {
    BackendGuard backends;
    for (const char* name : {"gamma_past_the_end.png", "cover_8000x8000.png"}) {
        SCOPED_TRACE(name);
        const WatchedRead read = ReadInChild(Fixture(name));
        ASSERT_TRUE(read.finished) << "still reading after 60 s";
        EXPECT_EQ(read.outcome, 0);
        EXPECT_LT(read.processorSeconds, 1.0);
    }
    DebugLog::ClearRecorded();
    EXPECT_EQ(ImageFile::Read(Fixture("gamma_past_the_end.png")), nullptr);
    ASSERT_EQ(DebugLog::Recorded().size(), 1u);
    EXPECT_NE(DebugLog::Recorded()[0].find("chunk gAMA at byte 33 declares 524292 bytes"),
              std::string::npos)
        << DebugLog::Recorded()[0];
}

// Every chunk of a PNG and every segment of a JPEG is walked before the
// decoder sees any of it; a damaged one is refused with one line that says
// what is wrong.
TEST_F(ImageFileTest, DamagedStructureIsRefusedBeforeDecoding) {
    BackendGuard backends;
    const std::string png = TestPng::Make(3, 3, 6, std::vector<uint8_t>(36, 90));
    const std::string signature = png.substr(0, 8);
    const std::string header = png.substr(8, 25);
    const std::string data = png.substr(33, png.size() - 33 - 12);
    const std::string end = png.substr(png.size() - 12);
    std::string badCrc = png;
    badCrc[badCrc.size() - 20] ^= 1;
    const std::string jpeg = ImageFile::JpegBytes(*gradient(16, 16, false), 80);
    std::string longSegment = jpeg;
    longSegment[4] = '\x7F';  // the first segment's length, past the end
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } table[] = {
        {"a chunk whose CRC is wrong", badCrc, "chunk IDAT at byte 33 fails its CRC"},
        {"no end chunk", png.substr(0, png.size() - 12), "without its end chunk (IEND)"},
        {"data before the header", signature + data + header + end, "first chunk is not"},
        {"a second header", signature + header + header + data + end, "a second header chunk"},
        {"no picture data", signature + header + end, "no picture data (IDAT)"},
        {"a chunk with no name", signature + header + TestPng::Chunk("I D2", "x") + data + end,
         "has no name of four letters"},
        {"a JPEG cut short", jpeg.substr(0, jpeg.size() - 2), "without its end marker"},
        {"a JPEG segment past the end", longSegment, "past the end"},
        {"a JPEG scan before its frame",
         std::string("\xFF\xD8\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\x12\xFF\xD9", 15),
         "picture data before the frame header"},
        {"a JPEG without scans", JpegDeclaring(16, 16), "no picture data"},
        {"neither PNG nor JPEG", "GIF89a\x01\x00\x01\x00", "neither a PNG nor a JPEG"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        DebugLog::ClearRecorded();
        EXPECT_EQ(ImageFile::ReadBytes(c.bytes), nullptr);
        ASSERT_EQ(DebugLog::Recorded().size(), 1u);
        EXPECT_NE(DebugLog::Recorded()[0].find(c.reason), std::string::npos)
            << DebugLog::Recorded()[0];
    }
    // What follows the end chunk or marker is not looked at.
    DebugLog::ClearRecorded();
    EXPECT_NE(ImageFile::ReadBytes(png + "trailing bytes"), nullptr);
    EXPECT_NE(ImageFile::ReadBytes(jpeg + "trailing bytes"), nullptr);
    EXPECT_TRUE(DebugLog::Recorded().empty());
}

namespace {

// `bytes` deflated as a PNG's compressed chunks hold them.
std::string Deflated(const std::string& bytes) {
    uLongf size = compressBound(uLong(bytes.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(bytes.data()), uLong(bytes.size()), 9);
    out.resize(size);
    return out;
}

// A 2 x 2 RGB picture with `extra` after its header chunk, and its picture
// data as given (a sound one when empty).
std::string PngWith(const std::string& extra, const std::string& header = "",
                    std::optional<std::string> data = std::nullopt) {
    const std::string sound = TestPng::Make(2, 2, 2, std::vector<uint8_t>(12, 200));
    const std::string ihdr = header.empty() ? sound.substr(8, 25) : header;
    const std::string idat =
        data ? TestPng::Chunk("IDAT", *data) : sound.substr(33, sound.size() - 45);
    return sound.substr(0, 8) + ihdr + extra + idat + TestPng::Chunk("IEND", "");
}

std::string Header(int depth, int colourType) {
    std::string ihdr;
    TestPng::put32(ihdr, 2);
    TestPng::put32(ihdr, 2);
    ihdr += char(depth);
    ihdr += char(colourType);
    ihdr += std::string(3, '\0');
    return TestPng::Chunk("IHDR", ihdr);
}

}  // namespace

// What the checks let through and the decoder still dislikes is refused
// with one line in the debug log, and a decoder never writes to standard
// error itself: the system's decoder once printed several lines per picture
// there, unescaped, a colour profile's name with its escape sequences
// included. Chunks the game makes nothing of are passed over unread.
TEST_F(ImageFileTest, DecodersSayNothingOnStandardErrorAndRefuseWithOneLine) {
    BackendGuard backends;
    std::string badAncillaries;
    for (int i = 0; i < 100; ++i) {
        badAncillaries += TestPng::Chunk("bKGD", "wrong length");
    }
    std::string crcWrong = TestPng::Chunk("tEXt", std::string("Comment\0x", 9));
    crcWrong[crcWrong.size() - 1] ^= 1;
    const std::string escapes = "\x1b]0;owned\x07\x1b[2J\x1b[31m";
    const std::string profile = TestPng::Chunk(
        "iCCP", escapes + std::string(1, '\0') + '\0' + Deflated(std::string(500, 'x')));
    // The sound picture's two rows.
    const std::string row = '\0' + std::string(6, '\xC8');
    const struct {
        const char* name;
        std::string png;
        bool decodes;
    } cases[] = {
        {"picture data of garbage", PngWith("", "", Deflated("not rows of pixels at all")), false},
        {"picture data of no bytes", PngWith("", "", std::string()), false},
        {"a palette picture without its palette", PngWith("", Header(8, 3)), false},
        {"a bit depth of 7", PngWith("", Header(7, 2)), false},
        {"an unknown critical chunk", PngWith(TestPng::Chunk("ZZZZ", "?")), false},
        {"100 damaged ancillary chunks", PngWith(badAncillaries), true},
        {"a text chunk whose CRC is wrong", PngWith(crcWrong), true},
        {"a colour profile named with escape sequences", PngWith(profile), true},
        {"picture data cut short", PngWith("", "", Deflated(row + row).substr(0, 6)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DebugLog::ClearRecorded();
        testing::internal::CaptureStderr();
        const PicturePtr pic = ImageFile::ReadBytes(c.png);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors, "");
        EXPECT_EQ(pic != nullptr, c.decodes);
        EXPECT_EQ(DebugLog::Recorded().size(), c.decodes ? 0u : 1u);
        if (pic) {
            EXPECT_EQ(pic->Pixel(1, 1), RGB(200, 200, 200));
        }
    }
}

// Text chunks that inflate to gigabytes inside every size bound are never
// inflated: a picture made of them reads at once. The system's decoder
// once took seconds of processor time on each.
TEST_F(ImageFileTest, CompressedTextChunksAreNeverInflated) {
    BackendGuard backends;
    const std::string bomb = Deflated(std::string(size_t(50) << 20, '\0'));
    std::string chunks;
    for (int i = 0; i < 100; ++i) {
        chunks += TestPng::Chunk(i % 2 ? "zTXt" : "iTXt",
                                 i % 2 ? std::string("Comment\0\0", 9) + bomb
                                       : std::string("Comment\0\1\0\0\0", 12) + bomb);
    }
    const std::string png = PngWith(chunks);
    ASSERT_GT(png.size(), size_t(4) << 20);
    writeFile("bomb.png", png);
    const WatchedRead read = ReadInChild(pathOf("bomb.png"));
    ASSERT_TRUE(read.finished) << "still reading after 60 s";
    EXPECT_EQ(read.outcome, 1);
    EXPECT_LT(read.processorSeconds, 1.0);
}
