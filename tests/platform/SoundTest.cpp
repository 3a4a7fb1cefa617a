#include "platform/audio/Sound.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/AudioTestFiles.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/MoviePlayer.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/system/DebugLog.h"

using platform::AudioDevice;
using platform::DebugLog;
using platform::RecordingAudioBackend;
using platform::Sound;
using Lines = std::vector<std::string>;

namespace {

// Sounds on the recording mixer.
class RecordedSoundTest : public ::testing::Test {
protected:
    std::shared_ptr<Sound> Open(const std::string& name) {
        return Sound::Open(files.Wav(name, 50));
    }

    AudioScratchFolder files;
    std::shared_ptr<RecordingAudioBackend> mixer = std::make_shared<RecordingAudioBackend>();
    platform::BackendGuard backends{TestBackendsWith(mixer)};
};

bool LogMentions(const std::string& text) {
    for (const std::string& line : DebugLog::Recorded()) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST_F(RecordedSoundTest, LevelAndPanReachTheChannelBeforeTheSoundStarts) {
    struct Case {
        int volume;
        int pan;
        const char* level;    // what reaches the channel, before the start
        const char* panning;  // left and right, 0 to 255
    };
    const Case cases[] = {
        {100, 0, "volume 128", "panning 255 255"},
        {0, 0, "volume 0", "panning 255 255"},
        // Half way to the right: the left side at half level.
        {50, 50, "volume 64", "panning 127 255"},
        {100, -100, "volume 128", "panning 255 0"},
        // Out of range: held to 0..100 and -100..100.
        {250, -250, "volume 128", "panning 255 0"},
        {-3, 400, "volume 0", "panning 0 255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
        const Lines expected{std::string("channel 0 ") + c.level,
                             std::string("channel 0 ") + c.panning, "channel 0 play beep.wav once"};
        auto sound = Open("beep.wav");
        ASSERT_NE(sound, nullptr);
        mixer->Calls.clear();
        sound->Volume = c.volume;
        sound->Pan = c.pan;
        sound->Play();
        EXPECT_EQ(mixer->CallsStartingWith("channel"), expected);
        EXPECT_TRUE(sound->IsPlaying());
        sound->Stop();
        EXPECT_FALSE(sound->IsPlaying());
    }
}

TEST_F(RecordedSoundTest, OneSoundIsOneVoiceOnAChannelOfItsOwn) {
    auto first = Open("first.wav");
    auto second = Open("second.wav");
    first->Play();
    first->Play();  // again while it sounds: starts over on its channel
    second->PlayLooping();
    EXPECT_EQ(first->Channel(), 0);
    EXPECT_EQ(second->Channel(), 1);
    EXPECT_EQ(mixer->CallsStartingWith("channel 0 play"),
              (Lines{"channel 0 play first.wav once", "channel 0 play first.wav once"}));
    EXPECT_EQ(mixer->CallsStartingWith("channel 1 play"),
              Lines{"channel 1 play second.wav looping"});

    // Once its sound ended, a channel serves the next sound, and the sound
    // that had it neither plays nor stops the newcomer.
    mixer->EndChannel(0);
    EXPECT_FALSE(first->IsPlaying());
    auto third = Open("third.wav");
    third->Play();
    EXPECT_EQ(third->Channel(), 0);
    mixer->Calls.clear();
    first->Stop();
    EXPECT_TRUE(mixer->Calls.empty());
    EXPECT_TRUE(third->IsPlaying());
    second->Stop();
    EXPECT_EQ(mixer->Calls, Lines{"channel 1 halt"});
    EXPECT_FALSE(second->IsPlaying());
}

TEST_F(RecordedSoundTest, AStartFindingEveryChannelBusyIsDropped) {
    std::vector<std::shared_ptr<Sound>> sounds;
    for (int i = 0; i < platform::AudioBackend::kChannels; ++i) {
        sounds.push_back(Open("s" + std::to_string(i) + ".wav"));
        sounds.back()->PlayLooping();
    }
    auto extra = Open("extra.wav");
    mixer->Calls.clear();
    extra->Play();
    EXPECT_TRUE(mixer->Calls.empty());
    EXPECT_FALSE(extra->IsPlaying());
    for (const auto& s : sounds) {
        EXPECT_TRUE(s->IsPlaying());
    }
}

TEST_F(RecordedSoundTest, MissingFilesFoldersAndEmptyFilesOpenNoSound) {
    EXPECT_EQ(Sound::Open(files.File("missing.wav")), nullptr);
    EXPECT_EQ(Sound::Open(files.File("")), nullptr);
    EXPECT_EQ(Sound::Open(platform::FolderItem()), nullptr);
    EXPECT_EQ(Sound::Open(files.Bytes("empty.wav", "")), nullptr);
    EXPECT_TRUE(LogMentions("missing.wav"));
    EXPECT_TRUE(LogMentions("empty.wav"));
}

TEST_F(RecordedSoundTest, ASoundLetGoOfStopsSounding) {
    auto sound = Open("loop.wav");
    sound->PlayLooping();
    mixer->Calls.clear();
    sound.reset();
    EXPECT_EQ(mixer->Calls, Lines{"channel 0 halt"});
}

// The mixer on SDL's dummy driver: the real SDL_mixer path, nothing to hear.
TEST(SdlSoundTest, TheRealMixerPlaysSoundsAndRefusesOtherFiles) {
    ScopedAudioDriver driver("dummy");
    AudioScratchFolder files;
    ASSERT_FALSE(AudioDevice::IsSilent());
    EXPECT_EQ(Sound::Open(files.Bytes("noise.wav", "this is no sound at all")), nullptr);
    EXPECT_TRUE(LogMentions("noise.wav"));

    auto sound = Sound::Open(files.Wav("tone.wav", 2000));
    ASSERT_NE(sound, nullptr);
    sound->Volume = 30;
    sound->Pan = 50;
    sound->Play();
    EXPECT_TRUE(sound->IsPlaying());
    sound->Stop();
    EXPECT_FALSE(sound->IsPlaying());
    sound->PlayLooping();
    EXPECT_TRUE(sound->IsPlaying());
}

namespace {

// A WAV of silence: `frames` blocks of `channels` samples of `bits` bits at
// `rate`, its format chunk as given; `tail` follows the samples.
std::string WavBytes(uint32_t rate, uint32_t channels, uint32_t bits, uint32_t frames,
                     uint32_t format = 1, const std::string& tail = "") {
    std::string bytes;
    const auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(char((value >> (8 * i)) & 0xFF));
        }
    };
    const uint32_t block = channels * bits / 8;
    bytes += "RIFF";
    put(36 + frames * block + uint32_t(tail.size()), 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(format, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * block, 4);
    put(block, 2);
    put(bits, 2);
    bytes += "data";
    put(frames * block, 4);
    bytes += std::string(size_t(frames) * block, bits == 8 ? '\x80' : '\0');
    return bytes + tail;
}

}  // namespace

// What the mixer is handed is checked first: a damaged file, or one it
// cannot convert safely, is refused with one line and never reaches it. The
// mixer once took a rate of 16 MHz to a negative size.
TEST(SdlSoundTest, DamagedAndUnfitSoundFilesNeverReachTheMixer) {
    ScopedAudioDriver driver("dummy");
    AudioScratchFolder files;
    ASSERT_FALSE(AudioDevice::IsSilent());
    const std::string whole = WavBytes(22050, 1, 16, 2205);
    std::string longChunk = whole;
    longChunk[43] = '\x7F';  // the samples' length, past the end
    // A format chunk after the samples that says a block has no bytes: 132
    // bytes that once made the mixer's song reader divide by nothing.
    const std::string noBlocks = std::string("fmt \x10\0\0\0\x01\0\x01\0", 12) +
                                 std::string("\x22\x56\0\0\0\0\0\0\0\0\x10\0", 12);
    const std::string chunkOfSamples = std::string("data\x04\0\0\0", 8) + std::string(4, '\0');
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"a rate of 16 MHz", WavBytes(16132625, 2, 8, 100), "sample rate is 16132625 Hz"},
        {"a rate of 1 Hz", WavBytes(1, 1, 16, 100), "sample rate is 1 Hz"},
        {"samples past the end", longChunk, "past the end"},
        {"no samples", whole.substr(0, 36), "has no samples"},
        {"twelve channels", WavBytes(22050, 12, 16, 100), "has 12 channels"},
        {"blocks that do not fit", WavBytes(22050, 2, 12, 100), "do not fit blocks"},
        {"compressed samples", WavBytes(22050, 1, 16, 100, 2), "neither plain nor floating"},
        {"no WAV, no MP3", "OggS and then some", "neither a WAV nor an MP3"},
        {"a second format chunk after the samples", WavBytes(22050, 1, 16, 32, 1, noBlocks),
         "a second format chunk at byte 108"},
        {"a second chunk of samples", WavBytes(22050, 1, 16, 32, 1, chunkOfSamples),
         "a second chunk of samples at byte 108"},
    };
    ASSERT_EQ(WavBytes(22050, 1, 16, 32, 1, noBlocks).size(), 132u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool song : {false, true}) {
            DebugLog::ClearRecorded();
            const platform::FolderItem file = files.Bytes("damaged.wav", c.bytes);
            EXPECT_FALSE(song ? bool(platform::Movie::Open(file)) : bool(Sound::Open(file)));
            ASSERT_EQ(DebugLog::Recorded().size(), 1u);
            EXPECT_NE(DebugLog::Recorded()[0].find(c.reason), std::string::npos)
                << DebugLog::Recorded()[0];
        }
    }
    // What stands in a sound's place is refused when it is opened, never
    // waited on (a pipe nobody writes to once hung the game for good).
    ASSERT_EQ(::mkfifo(files.File("pipe.wav").Path().c_str(), 0600), 0);
    ASSERT_TRUE(files.File("folder.wav").CreateAsFolder());
    ASSERT_EQ(
        ::symlink(files.File("loop.wav").Path().c_str(), files.File("loop.wav").Path().c_str()), 0);
    const std::pair<const char*, const char*> inPlace[] = {
        {"pipe.wav", "no plain file"}, {"folder.wav", "a folder"}, {"loop.wav", "a loop"}};
    for (const auto& [name, reason] : inPlace) {
        SCOPED_TRACE(name);
        for (const bool song : {false, true}) {
            DebugLog::ClearRecorded();
            const platform::FolderItem file = files.File(name);
            EXPECT_FALSE(song ? bool(platform::Movie::Open(file)) : bool(Sound::Open(file)));
            ASSERT_EQ(DebugLog::Recorded().size(), 1u);
            EXPECT_NE(DebugLog::Recorded()[0].find(reason), std::string::npos)
                << DebugLog::Recorded()[0];
        }
    }
    // An effect is decoded whole: a WAV of at most a minute. A song is not.
    const platform::FolderItem minutes = files.Bytes("long.wav", WavBytes(8000, 1, 8, 8000 * 61));
    DebugLog::ClearRecorded();
    EXPECT_EQ(Sound::Open(minutes), nullptr);
    EXPECT_TRUE(LogMentions("longer than a minute"));
    EXPECT_NE(platform::Movie::Open(minutes), nullptr);
    // Sound files as they should be, extra chunks and floating point included.
    DebugLog::ClearRecorded();
    EXPECT_NE(Sound::Open(files.Bytes("float.wav", WavBytes(48000, 2, 32, 480, 3))), nullptr);
    const std::string list("LIST\x04\0\0\0abcd", 12);
    EXPECT_NE(Sound::Open(files.Bytes("list.wav", WavBytes(22050, 1, 16, 2205, 1, list))), nullptr);
    EXPECT_TRUE(DebugLog::Recorded().empty());
}

TEST(SilentAudioTest, ADriverThatCannotOpenGivesTheSilentMixerAndOneLogLine) {
    ScopedAudioDriver driver("no-such-audio-driver");
    AudioScratchFolder files;
    ASSERT_TRUE(AudioDevice::IsSilent());
    ASSERT_EQ(DebugLog::Recorded().size(), 1u);
    EXPECT_NE(DebugLog::Recorded()[0].find("no audio device"), std::string::npos);

    // Every call works and nothing sounds.
    auto sound = Sound::Open(files.Wav("tone.wav", 200));
    ASSERT_NE(sound, nullptr);
    sound->Play();
    sound->PlayLooping();
    EXPECT_FALSE(sound->IsPlaying());
    sound->Stop();
    EXPECT_EQ(Sound::Open(files.File("missing.wav")), nullptr);

    platform::MoviePlayer player;
    int plays = 0;
    int stops = 0;
    player.OnPlay = [&] { ++plays; };
    player.OnStop = [&] { ++stops; };
    player.SetMovie(platform::Movie::Open(files.Wav("song.wav", 200)));
    ASSERT_NE(player.GetMovie(), nullptr);
    player.SetPosition(3);
    player.SetVolume(40);
    player.Play();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.Position(), 3);
    player.DeliverEvents();
    EXPECT_EQ(stops, 0);
    player.Stop();
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(stops, 1);
}
