// The music player on the real mixer (SDL's dummy driver) and on the silent
// back end that serves when no audio device opens.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/ShellFixture.h"
#include "audio/MusicPlayerInterface.h"
#include "audio/SoundEffectObject.h"
#include "core/TheGameCoreObject.h"
#include "dialogs/host/DialogHandler.h"
#include "platform/AudioTestFiles.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/system/DebugLog.h"

namespace {

constexpr int32_t kMusicPlaying = MusicPlayerInterface::MusicStatusPlaying;
constexpr int32_t kMusicPaused = MusicPlayerInterface::MusicStatusPaused;
constexpr int32_t kRepeat = MusicPlayerInterface::LoopingTypeRepeat;

// Wraps the device's own back end in a recording one, so each music call still reaches the dummy
// driver's mixer and is also written down for the checks.
class RealMixerMusicTest : public ShellTest {
protected:
    // Members are built before SetUp runs, so the dummy driver is chosen before SetUp checks the
    // device and the shell starts.
    RealMixerMusicTest() : driver("dummy") {}
    void SetUp() override {
        ASSERT_FALSE(platform::AudioDevice::IsSilent());
        // Watch what reaches the real mixer.
        mixer = std::make_shared<platform::RecordingAudioBackend>(platform::AudioDevice::Backend());
        ShellTest::SetUp();
    }
    platform::BackendChoice Backends() override {
        platform::BackendChoice choice = ShellTest::Backends();
        choice.audio = mixer;
        return choice;
    }
    // The shell goes first and the recorder after it, so nothing in the shell is left holding a
    // back end that has been dropped.
    void TearDown() override {
        ShellTest::TearDown();
        mixer.reset();
    }

    ScopedAudioDriver driver;
    AudioScratchFolder files;
    std::shared_ptr<platform::RecordingAudioBackend> mixer;
};

// Names a driver that cannot open, so the device falls back to its silent back end; the test
// checks this with IsSilent before doing anything else.
class SilentMusicTest : public ShellTest {
protected:
    SilentMusicTest() : driver("no-such-audio-driver") {}

    ScopedAudioDriver driver;
    AudioScratchFolder files;
};

}  // namespace

TEST_F(RealMixerMusicTest, ARepeatedSongThatEndsOnTheMixerStartsAgain) {
    Window().SwitchHandler(Window().Game, true);
    MusicPlayerInterface& player = *Window().Game->MusicPlayer;
    player.Play(std::make_shared<platform::FolderItem>(files.Wav("jingle.wav", 60)), kRepeat, true);
    // The real mixer plays in real time, so this polls in one-unit frames until a second play call
    // appears (the repeat after the song's end) or five seconds pass.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (mixer->CallsStartingWith("music play").size() < 2 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Frame(1);
    }
    // Exactly two starts, both from 0: the repeat begins the song again rather than going on from
    // where it ended.
    EXPECT_EQ(mixer->CallsStartingWith("music play"),
              std::vector<std::string>(2, "music play jingle.wav at 0"));
    EXPECT_EQ(player.Status, kMusicPlaying);
    player.Stop();
    EXPECT_FALSE(Window().MoviePlayer1.IsPlaying());
}

TEST_F(SilentMusicTest, WithoutADeviceTheGameGoesOnSilentlyWithALogLineOnly) {
    ASSERT_TRUE(platform::AudioDevice::IsSilent());
    Window().SwitchHandler(Window().Game, true);
    MusicPlayerInterface& player = *Window().Game->MusicPlayer;
    player.Play(std::make_shared<platform::FolderItem>(files.Wav("day.wav", 60)), kRepeat, true);
    for (int i = 0; i < 5; ++i) {
        Frame(16);
    }
    EXPECT_EQ(player.Status, kMusicPlaying);
    // Status is the game's own view: it says Playing even though nothing plays on the silent back
    // end.
    EXPECT_FALSE(Window().MoviePlayer1.IsPlaying());
    player.Pause();
    EXPECT_EQ(player.Status, kMusicPaused);
    player.Resume();
    // The cross-fade runs to its end within the 1100 frame, so the pause and resume it makes are
    // also exercised without a device.
    Window().SwitchHandler(Window().Dialogs, false);
    Frame(1100);
    player.Reset();

    auto effect = OpenAsSoundEffect(files.Wav("click.wav", 20));
    ASSERT_NE(effect->mySound, nullptr);
    effect->Play();
    EXPECT_FALSE(effect->isPlaying());

    // The whole run, the effect included, leaves one log line: the missing device is reported
    // once, not once per call.
    const auto& log = platform::DebugLog::Recorded();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("no audio device"), std::string::npos);
}
