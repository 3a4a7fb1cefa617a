// The sound effects and tunes the build makes, checked by their samples as
// the mixer decodes them: each opens the way the game opens it, is as long
// as its use wants, is neither silent nor clipped and starts and ends at
// silence; the effects sound unlike each other; the plant music runs from
// its end back into its start without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Backends.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/DecodedSound.h"
#include "platform/audio/MoviePlayer.h"
#include "platform/audio/Sound.h"
#include "platform/system/FolderItem.h"

using platform::DecodedSound;
using platform::FolderItem;

namespace {

// What the game asks of each file: its length in seconds, and whether it is
// heard so often that it must stay soft.
struct Expected {
    const char* name;
    double minSeconds, maxSeconds;
    bool often;
};

const Expected kSounds[] = {
    {"click.wav", 0.1, 0.3, true},
    {"cantClick.wav", 0.2, 0.4, false},
    {"washer.wav", 1.0, 2.0, false},
    {"compactor.wav", 1.0, 2.0, false},
    {"madeCash.wav", 0.4, 0.6, false},
    {"multiplier.wav", 0.3, 0.5, true},
    {"lostCash.wav", 0.3, 0.5, false},
    {"madeSatisfaction.wav", 0.5, 1.0, false},
    {"lostSatisfaction.wav", 0.5, 1.0, false},
    {"processedGarbage.wav", 0.2, 0.4, true},
    {"timeUp.wav", 1.0, 2.0, false},
    // Restarted about every second while the truck backs in.
    {"truckArriving.wav", 0.2, 1.0, false},
    {"truckWarning.wav", 0.5, 1.0, false},
    {"truckLeaving.wav", 1.0, 2.0, false},
    {"background.mp3", 60.0, 120.0, false},
    {"endOfGame.mp3", 5.0, 15.0, false},
    {"awardWon.mp3", 3.0, 8.0, false},
};

bool isSong(const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0;
}

// A decoded file's figures, levels as fractions of full scale.
struct Figures {
    double seconds = 0;
    int rate = 0;
    double peak = 0;
    size_t clipped = 0;  // samples at the very end of the scale
    double rms = 0;
    double crossingsPerSecond = 0;  // sign changes: roughly how high it sounds
    double centre = 0;              // where its energy lies, 0 (start) to 1 (end)
    std::vector<double> mono;       // the channels averaged
};

Figures measure(const DecodedSound& sound) {
    Figures f;
    f.seconds = sound.Seconds();
    f.rate = sound.rate;
    for (int16_t s : sound.samples) {
        f.peak = std::max(f.peak, std::abs(int(s)) / 32768.0);
        f.clipped += s == INT16_MAX || s == INT16_MIN;
    }
    const size_t frames = sound.Frames(), channels = size_t(sound.channels);
    f.mono.resize(frames);
    double energy = 0, moment = 0;
    int crossings = 0;
    for (size_t i = 0; i < frames; i++) {
        double sum = 0;
        for (size_t c = 0; c < channels; c++)
            sum += sound.samples[i * channels + c];
        const double v = sum / double(channels) / 32768.0;
        f.mono[i] = v;
        energy += v * v;
        moment += v * v * double(i);
        if (i > 0) crossings += (f.mono[i - 1] < 0) != (v < 0);
    }
    f.rms = frames ? std::sqrt(energy / double(frames)) : 0;
    f.crossingsPerSecond = f.seconds > 0 ? crossings / f.seconds : 0;
    f.centre = energy > 0 ? moment / energy / double(frames) : 0;
    return f;
}

// The "fmt " chunk of a WAV file says 16-bit PCM.
bool sixteenBitPcm(const FolderItem& file) {
    const std::string bytes = file.ReadAll().value_or("");
    const size_t fmt = bytes.find("fmt ");
    if (bytes.compare(0, 4, "RIFF") != 0 || fmt == std::string::npos || fmt + 24 > bytes.size())
        return false;
    auto word = [&](size_t at) { return uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8; };
    return word(fmt + 8) == 1 && word(fmt + 22) == 16;
}

// The sounds every build makes into its Resources folder: without them the
// build's sound step is broken, and the checks fail rather than skip.
class GeneratedSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sounds = FolderItem::ExecutableFile().Parent().Parent().Child("Resources").Child("sounds");
        ASSERT_TRUE(sounds.Exists()) << "no generated sounds in " << sounds.Path();
    }

    // The mixer opens on the test's own back ends and closes with them.
    platform::BackendGuard backends;

    std::optional<Figures> decode(const std::string& name) {
        std::string error;
        const std::optional<DecodedSound> sound = DecodedSound::Read(sounds.Child(name), &error);
        EXPECT_TRUE(sound) << name << " does not decode: " << error;
        if (!sound) return std::nullopt;
        return measure(*sound);
    }

    FolderItem sounds;
};

}  // namespace

TEST_F(GeneratedSoundsTest, EveryFileOpensAtItsLengthNeitherSilentNorClippedAndQuietAtBothEnds) {
    ASSERT_FALSE(platform::AudioDevice::IsSilent()) << "the tests play on SDL's dummy audio driver";
    for (const Expected& e : kSounds) {
        SCOPED_TRACE(e.name);
        const FolderItem file = sounds.Child(e.name);
        ASSERT_TRUE(file.Exists());
        // The game's own loaders take it: effects whole, songs as music.
        if (isSong(e.name)) {
            EXPECT_TRUE(platform::Movie::Open(file));
        } else {
            EXPECT_TRUE(platform::Sound::Open(file));
            EXPECT_TRUE(sixteenBitPcm(file));
        }
        const std::optional<Figures> f = decode(e.name);
        if (!f) continue;
        EXPECT_GE(f->seconds, e.minSeconds);
        EXPECT_LE(f->seconds, e.maxSeconds);
        EXPECT_GT(f->peak, 0.25) << "too quiet";
        EXPECT_GT(f->rms, 0.02) << "mostly silence";
        EXPECT_LT(f->peak, 0.95) << "too close to clipping";
        EXPECT_EQ(f->clipped, 0u);
        if (e.often) {
            EXPECT_LE(f->peak, 0.65) << "heard all the time, so it must stay soft";
        }
        // A sound that starts or stops on a step pops.
        EXPECT_LT(std::fabs(f->mono.front()), 0.01);
        EXPECT_LT(std::fabs(f->mono.back()), 0.01);
    }
}

TEST_F(GeneratedSoundsTest, NoTwoEffectsSoundAlike) {
    struct Shape {
        std::string name;
        double seconds, crossings, centre;
    };
    std::vector<Shape> shapes;
    for (const Expected& e : kSounds) {
        if (isSong(e.name)) continue;
        const std::optional<Figures> f = decode(e.name);
        if (f) shapes.push_back({e.name, f->seconds, f->crossingsPerSecond, f->centre});
    }
    ASSERT_EQ(shapes.size(), 14u);
    auto near = [](double a, double b) { return std::fabs(a - b) <= 0.15 * std::max(a, b); };
    for (size_t a = 0; a < shapes.size(); a++) {
        for (size_t b = a + 1; b < shapes.size(); b++) {
            const Shape &x = shapes[a], &y = shapes[b];
            EXPECT_FALSE(near(x.seconds, y.seconds) && near(x.crossings, y.crossings) &&
                         near(x.centre, y.centre))
                << x.name << " and " << y.name << " are alike in length, pitch and shape";
        }
    }
}

TEST_F(GeneratedSoundsTest, PlantMusicRunsFromItsEndBackIntoItsStartWithoutASeam) {
    const std::optional<Figures> f = decode("background.mp3");
    ASSERT_TRUE(f);
    const std::vector<double>& s = f->mono;
    ASSERT_GT(s.size(), 44100u);
    // The step from the last sample to the first, and the slopes on either
    // side of the joint: no click.
    EXPECT_LT(std::fabs(s.back() - s.front()), 0.01);
    EXPECT_LT(std::fabs(s[s.size() - 1] - s[s.size() - 2]), 0.01);
    EXPECT_LT(std::fabs(s[1] - s[0]), 0.01);
    // No gap: the decoder's start-up and the encoder's padding are cut, so
    // the music starts at once and its last beat is only a short breath.
    auto quietRun = [&](auto first, auto last) {
        return double(std::find_if(first, last, [](double v) { return std::fabs(v) > 0.005; }) -
                      first) /
               f->rate;
    };
    EXPECT_LT(quietRun(s.begin(), s.end()), 0.015);
    EXPECT_LT(quietRun(s.rbegin(), s.rend()), 0.2);
}
