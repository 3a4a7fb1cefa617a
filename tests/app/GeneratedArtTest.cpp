/*
 * Checks the generated shared screens, cursors, interface widgets and click sounds against the
 * sizes, hot spots, stretchable columns and sound shape the game relies on. The fixture loads
 * pictures from the shared folder by file name. Small helpers read mask values, where 0 is fully
 * opaque and 255 fully clear. Other helpers average colours, find the box of opaque pixels and
 * parse a WAV file into the 16-bit samples of its first channel. Several loops skip a picture that
 * fails to load, but later assertions such as the count of screen means or the checkbox pair still
 * demand the files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ArtTestSupport.h"
#include "platform/graphics/ImageFile.h"
#include "platform/system/FolderItem.h"

using platform::FolderItem;
using platform::ImageFile;
using platform::Picture;
using platform::PicturePtr;
using namespace arttest;

namespace {

// The shared pictures and sounds.
class GeneratedArtTest : public GeneratedArt {
protected:
    GeneratedArtTest() : GeneratedArt("shared", "loadingCover.png") {}

    // Fixes the folder to "shared", so tests pass only a file name.
    static PicturePtr load(const std::string& name) { return GeneratedArt::load("shared", name); }

    FolderItem shared = resourcesFolder().Child("shared");
    FolderItem sounds = resourcesFolder().Child("sounds");
};

bool opaqueAt(const Picture& pic, int x, int y) {
    // Only a mask value of exactly 0 counts, so partly transparent edge pixels fail.
    return pic.MaskValue(x, y) == 0;
}
bool clearAt(const Picture& pic, int x, int y) {
    // A picture without a mask never counts as clear, and only a mask value of exactly 255 does.
    return pic.HasMask() && pic.MaskValue(x, y) == 255;
}

// The mean of each colour channel over the whole picture.
std::vector<double> meanColour(const Picture& pic) {
    std::vector<double> sum(3, 0.0);
    for (int y = 0; y < pic.Height(); ++y) {
        for (int x = 0; x < pic.Width(); ++x) {
            const uint32_t c = pic.Pixel(x, y);
            sum[0] += platform::RedOf(c);
            sum[1] += platform::GreenOf(c);
            sum[2] += platform::BlueOf(c);
        }
    }
    // Turns each channel sum into its 0-255 average by dividing by the pixel count.
    for (double& s : sum)
        s /= double(pic.Width()) * pic.Height();
    return sum;
}

// The bounding box of the mostly opaque pixels: {left, top, right, bottom}, inclusive.
std::vector<int> opaqueBounds(const Picture& pic) {
    // Starts inverted so the first counted pixel sets all four sides; a picture with nothing under
    // 128 keeps right and bottom at -1.
    std::vector<int> box = {pic.Width(), pic.Height(), -1, -1};
    for (int y = 0; y < pic.Height(); ++y) {
        for (int x = 0; x < pic.Width(); ++x) {
            if (pic.MaskValue(x, y) >= 128) continue;
            box[0] = std::min(box[0], x);
            box[1] = std::min(box[1], y);
            box[2] = std::max(box[2], x);
            box[3] = std::max(box[3], y);
        }
    }
    return box;
}

// A 16-bit PCM WAV file's format and samples (the first channel only).
struct Wav {
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
    // Samples hold one entry per frame, so 4410 samples at 22050 Hz give 0.2 s; a zero rate gives
    // 0 instead of dividing.
    double Seconds() const { return rate ? double(samples.size()) / rate : 0.0; }
};

// Builds the value from the highest byte down, so bytes 44 AC 00 00 give 0xAC44, 44100; the caller
// keeps at + size within b.
uint32_t littleEndian(const std::string& b, size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | uint8_t(b[at + size_t(i)]);
    return v;
}

// Reads the RIFF chunks of a WAV file; nullopt when it is not a PCM WAV.
std::optional<Wav> readWav(const FolderItem& file) {
    const std::optional<std::string> bytes = file.ReadAll();
    // Needs the 12-byte header of "RIFF", a size and "WAVE"; an unreadable or shorter file gives
    // nullopt.
    if (!bytes || bytes->size() < 12 || bytes->compare(0, 4, "RIFF") != 0 ||
        bytes->compare(8, 4, "WAVE") != 0) {
        return std::nullopt;
    }
    const std::string& b = *bytes;
    Wav wav;
    bool haveFormat = false;
    // Each chunk is a 4-byte id, a 4-byte size and its body; the walk stops once fewer than 8
    // bytes remain for a header.
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const size_t size = littleEndian(b, at + 4, 4);
        const size_t body = at + 8;
        // Written as a subtraction so that body + size cannot overflow; a chunk longer than the
        // bytes left rejects the file.
        if (size > b.size() - body) return std::nullopt;
        if (id == "fmt " && size >= 16) {
            if (littleEndian(b, body, 2) != 1) return std::nullopt;  // PCM only
            wav.channels = int(littleEndian(b, body + 2, 2));
            wav.rate = int(littleEndian(b, body + 4, 4));
            // Bits per sample sits at offset 14, after channels (2), rate (4), byte rate (4) and
            // block align (2).
            wav.bits = int(littleEndian(b, body + 14, 2));
            haveFormat = true;
        } else if (id == "data" && haveFormat && wav.bits == 16 && wav.channels > 0) {
            // A frame holds one 2-byte sample per channel, and only its first sample is kept. For
            // example, an 8000-byte stereo chunk yields 2000 samples, and a trailing partial frame
            // is dropped.
            const size_t frame = size_t(2 * wav.channels);
            for (size_t i = 0; i + frame <= size; i += frame) {
                wav.samples.push_back(int16_t(littleEndian(b, body + i, 2)));
            }
            // Returns at the first usable data chunk; any later chunks are never read.
            return wav;
        }
        // An odd-sized body is followed by one pad byte, which size & 1 skips.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

// Sign changes per second: a rough measure of how high a sound is.
double crossingsPerSecond(const Wav& wav) {
    int crossings = 0;
    for (size_t i = 1; i < wav.samples.size(); ++i) {
        // Zero counts with the positives, so only a move across the negative boundary is a
        // crossing.
        crossings += (wav.samples[i - 1] < 0) != (wav.samples[i] < 0);
    }
    // A pure tone crosses twice a cycle, so 200 Hz gives about 400 crossings a second.
    return crossings / wav.Seconds();
}

}  // namespace

TEST_F(GeneratedArtTest, ScreensAreFullSizeOpaqueAndDistinct) {
    std::vector<std::vector<double>> means;
    for (const char* name : {"loadingCover.png", "publisherLogo.jpg", "developerLogo.jpg"}) {
        SCOPED_TRACE(name);
        PicturePtr pic = load(name);
        if (!pic) continue;
        EXPECT_EQ(pic->Width(), 800);
        EXPECT_EQ(pic->Height(), 600);
        EXPECT_TRUE(fullyOpaque(*pic));
        // A real picture, not a flat fill: many colours across the screen.
        std::set<uint32_t> colours;
        // Samples every 7th pixel both ways, 115 columns by 86 rows, and needs over 50 distinct
        // colours among them.
        for (int y = 0; y < 600; y += 7) {
            for (int x = 0; x < 800; x += 7)
                colours.insert(pic->Pixel(x, y));
        }
        EXPECT_GT(colours.size(), 50u);
        means.push_back(meanColour(*pic));
    }
    // A screen skipped above for failing to load leaves fewer than three means and stops the test
    // here.
    ASSERT_EQ(means.size(), 3u);
    for (size_t a = 0; a < means.size(); ++a) {
        for (size_t b = a + 1; b < means.size(); ++b) {
            double distance = 0;
            for (int c = 0; c < 3; ++c)
                distance += std::fabs(means[a][c] - means[b][c]);
            EXPECT_GT(distance, 20.0) << "screens " << a << " and " << b << " look alike";
        }
    }
    // The optional third splash logo is left out on purpose.
    EXPECT_FALSE(shared.Child("distributerLogo.jpg").Exists());
}

TEST_F(GeneratedArtTest, ArrowTipSitsExactlyOnTheHotSpot) {
    PicturePtr arrow = load("cursorPointer.png");
    ASSERT_TRUE(arrow);
    EXPECT_GE(arrow->Width(), 28);
    EXPECT_LE(arrow->Width(), 36);
    EXPECT_GE(arrow->Height(), 28);
    EXPECT_LE(arrow->Height(), 36);
    ASSERT_TRUE(arrow->HasMask());
    // The tip pixel is solid and dark (the outline) ...
    EXPECT_TRUE(opaqueAt(*arrow, 9, 3));
    EXPECT_LT(platform::GreyOf(arrow->Pixel(9, 3)), 80);
    // ... and nothing at all lies above it or left of it.
    int covered = 0;
    std::string first;
    for (int y = 0; y < arrow->Height(); ++y) {
        for (int x = 0; x < arrow->Width(); ++x) {
            // Every pixel in the columns left of 9 or the rows above 3 must be fully clear. The
            // count keeps going past the first offender, whose position is kept for the message.
            if ((x < 9 || y < 3) && !clearAt(*arrow, x, y)) {
                if (covered++ == 0)
                    first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    EXPECT_EQ(covered, 0) << "pixels above or left of the tip, the first at " << first;
    // The arrow's body runs down and to the right of the tip, with a light fill.
    EXPECT_TRUE(opaqueAt(*arrow, 9, 20));
    EXPECT_GT(platform::GreyOf(arrow->Pixel(14, 14)), 200);
    // The far right of the tip's row is clear, so the arrow does not spread sideways from its tip.
    EXPECT_TRUE(clearAt(*arrow, arrow->Width() - 1, 3));
}

TEST_F(GeneratedArtTest, HandsAreCentredOnTheirHotSpot) {
    for (const char* name : {"cursorCanGrab.png", "cursorHolding.png"}) {
        SCOPED_TRACE(name);
        PicturePtr hand = load(name);
        if (!hand) continue;
        EXPECT_EQ(hand->Width(), 32);
        EXPECT_EQ(hand->Height(), 32);
        ASSERT_TRUE(hand->HasMask());
        EXPECT_TRUE(opaqueAt(*hand, 16, 16));
        EXPECT_GT(platform::GreyOf(hand->Pixel(16, 16)), 200) << "the hand's light fill";
        for (int corner : {0, 31}) {
            EXPECT_TRUE(clearAt(*hand, corner, 0));
            EXPECT_TRUE(clearAt(*hand, corner, 31));
        }
        const std::vector<int> box = opaqueBounds(*hand);
        // The point (left + right + 1) / 2 is the box's middle in edge terms, and 16.5 is the
        // centre of pixel 16. For example, a box from 4 to 28 gives exactly 16.5.
        EXPECT_NEAR((box[0] + box[2] + 1) / 2.0, 16.5, 1.5);
        EXPECT_NEAR((box[1] + box[3] + 1) / 2.0, 16.5, 1.5);
        // The difference of the sides, so 16 means at least 17 pixels across.
        EXPECT_GE(box[2] - box[0], 16) << "too small to read";
        EXPECT_GE(box[3] - box[1], 16) << "too small to read";
    }
}

namespace {

// A widget picture's size and the columns the game stretches.
struct Widget {
    const char* name;
    int minWidth, maxWidth, minHeight, maxHeight;
    int stretchFrom, stretchTo;  // columns that must all look alike; -1 when none
    bool lightMiddle;            // dark text is drawn over its middle
};

// The stretch columns are the even middle of each picture, such as columns 20 to 135 of a 156-wide
// button, and are checked against the first of them.
const Widget kWidgets[] = {
    {"interface_button_normal.png", 156, 156, 35, 40, 20, 135, true},
    {"interface_button_disabled.png", 156, 156, 35, 40, 20, 135, true},
    {"interface_button_pressed.png", 156, 156, 35, 40, 20, 135, true},
    {"interface_button_default.png", 156, 156, 35, 40, 20, 135, true},
    {"interface_button_over.png", 156, 156, 35, 40, 20, 135, true},
    {"interface_checkbox_off.png", 36, 48, 36, 45, -1, -1, true},
    {"interface_checkbox_on.png", 36, 48, 36, 45, -1, -1, false},
    {"interface_slider_track.png", 60, 60, 26, 34, 20, 39, false},
    {"interface_editfield_track.png", 60, 60, 26, 34, 20, 39, true},
    {"interface_slider_knob.png", 12, 20, 26, 34, -1, -1, false},
};

}  // namespace

TEST_F(GeneratedArtTest, WidgetsHaveTheirLayoutSizesAndEvenMiddles) {
    for (const Widget& w : kWidgets) {
        SCOPED_TRACE(w.name);
        PicturePtr pic = load(w.name);
        if (!pic) continue;
        EXPECT_GE(pic->Width(), w.minWidth);
        EXPECT_LE(pic->Width(), w.maxWidth);
        EXPECT_GE(pic->Height(), w.minHeight);
        EXPECT_LE(pic->Height(), w.maxHeight);
        if (w.stretchFrom >= 0) {
            // Stretched sideways, so each middle column must equal the first one.
            for (int x = w.stretchFrom + 1; x <= w.stretchTo; ++x) {
                for (int y = 0; y < pic->Height(); ++y) {
                    // Compares colour and mask; the assertion ends the whole test at the first
                    // mismatch, so one bad column reports once.
                    ASSERT_EQ(pic->Pixel(x, y), pic->Pixel(w.stretchFrom, y))
                        << "(" << x << ", " << y << ")";
                    ASSERT_EQ(pic->MaskValue(x, y), pic->MaskValue(w.stretchFrom, y))
                        << "(" << x << ", " << y << ")";
                }
            }
        }
        // Integer halves, so a 156 x 37 button is probed at (78, 18).
        const int cx = pic->Width() / 2, cy = pic->Height() / 2;
        EXPECT_TRUE(opaqueAt(*pic, cx, cy));
        if (w.lightMiddle) {
            EXPECT_GT(platform::GreyOf(pic->Pixel(cx, cy)), 180);
        }
    }
    // The ticked box differs from the empty one where the tick is.
    PicturePtr off = load("interface_checkbox_off.png");
    PicturePtr on = load("interface_checkbox_on.png");
    ASSERT_TRUE(off && on);
    int differing = 0;
    // Compares only the overlap, since the two boxes may differ in size within their 36-48 limits.
    for (int y = 0; y < std::min(off->Height(), on->Height()); ++y) {
        for (int x = 0; x < std::min(off->Width(), on->Width()); ++x)
            differing += off->Pixel(x, y) != on->Pixel(x, y);
    }
    EXPECT_GT(differing, 60);
}

TEST_F(GeneratedArtTest, ClickSoundsAreShortPcmAndClearlyDifferent) {
    const std::optional<Wav> click = readWav(sounds.Child("click.wav"));
    const std::optional<Wav> cantClick = readWav(sounds.Child("cantClick.wav"));
    ASSERT_TRUE(click) << "click.wav is not a 16-bit PCM WAV";
    ASSERT_TRUE(cantClick) << "cantClick.wav is not a 16-bit PCM WAV";
    // Pointers to both parsed sounds let one loop apply the same format and level checks.
    for (const Wav* wav : {&*click, &*cantClick}) {
        EXPECT_EQ(wav->bits, 16);
        EXPECT_TRUE(wav->rate == 22050 || wav->rate == 44100) << wav->rate;
        EXPECT_GE(wav->channels, 1);
        EXPECT_LE(wav->channels, 2);
        int peak = 0;
        for (int16_t s : wav->samples)
            peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 8000) << "too quiet";
        EXPECT_LT(peak, 32000) << "clipped";
        // Fades out rather than stopping on a step, which would pop.
        ASSERT_FALSE(wav->samples.empty());
        // The last sample must lie within 200 of silence.
        EXPECT_LT(std::abs(int(wav->samples.back())), 200);
    }
    EXPECT_GE(click->Seconds(), 0.1);
    EXPECT_LE(click->Seconds(), 0.3);
    EXPECT_GE(cantClick->Seconds(), 0.2);
    EXPECT_LE(cantClick->Seconds(), 0.4);
    // The refusal is a low buzz, far below the bright click.
    EXPECT_LT(crossingsPerSecond(*cantClick) * 3, crossingsPerSecond(*click));
    EXPECT_LT(crossingsPerSecond(*cantClick), 600);
}
