#include "platform/audio/MoviePlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/AudioTestFiles.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/base/Clock.h"
#include "platform/desktop/EventLoop.h"

using platform::AudioDevice;
using platform::Movie;
using platform::MoviePlayer;
using platform::RecordingAudioBackend;
using Lines = std::vector<std::string>;

namespace {

// A movie player on the recording mixer that counts its events.
class RecordedMoviePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = std::make_unique<MoviePlayer>();
        player->OnPlay = [this] { ++plays; };
        player->OnStop = [this] { ++stops; };
    }
    void TearDown() override { player.reset(); }

    std::shared_ptr<Movie> Song(const std::string& name) {
        return Movie::Open(files.Wav(name, 50));
    }

    AudioScratchFolder files;
    std::shared_ptr<RecordingAudioBackend> mixer = std::make_shared<RecordingAudioBackend>();
    platform::BackendGuard backends{TestBackendsWith(mixer)};
    std::unique_ptr<MoviePlayer> player;
    int plays = 0;
    int stops = 0;
};

}  // namespace

TEST_F(RecordedMoviePlayerTest, PlayStartsFromThePositionAtTheVolume) {
    player->SetMovie(Song("song.wav"));
    player->SetPosition(12.5);
    player->SetVolume(50);
    EXPECT_EQ(mixer->CallsStartingWith("music"), Lines{"music load song.wav"});
    player->Play();
    EXPECT_EQ(mixer->CallsStartingWith("music"),
              (Lines{"music load song.wav", "music volume 64", "music play song.wav at 12.5"}));
    EXPECT_EQ(plays, 1);
    EXPECT_TRUE(player->IsPlaying());
    mixer->SetMusicPositionNow(20);
    EXPECT_EQ(player->Position(), 20);

    // Play while it plays changes nothing; position and volume go straight
    // to the mixer.
    player->Play();
    player->SetPosition(5);
    player->SetVolume(100);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(mixer->Calls.back(), "music volume 128");
    EXPECT_EQ(player->Position(), 5);
}

TEST_F(RecordedMoviePlayerTest, StopRaisesStopInsideTheCallAndKeepsThePosition) {
    player->SetMovie(Song("song.wav"));
    player->Play();
    mixer->SetMusicPositionNow(7.25);
    bool stoppedInside = false;
    player->OnStop = [&] {
        ++stops;
        stoppedInside = true;
    };
    player->Stop();
    EXPECT_TRUE(stoppedInside);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Position(), 7.25);
    // The mixer noted the halt as an end: it must not come round again.
    player->DeliverEvents();
    player->Stop();
    EXPECT_EQ(stops, 1);
}

TEST_F(RecordedMoviePlayerTest, TheEndOfASongReachesTheLoopAsOneStopEvent) {
    platform::EventLoop loop;
    const int hook = loop.AddTurnHook([this] { player->DeliverEvents(); });
    player->SetMovie(Song("song.wav"));
    player->Play();
    mixer->EndMusic();
    EXPECT_EQ(stops, 0);  // nothing happens on the mixer's side
    loop.RunOnce();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(player->Position(), 0);
    loop.RunOnce();
    EXPECT_EQ(stops, 1);

    // Played again from the start; its end no longer reaches a removed hook.
    player->Play();
    EXPECT_EQ(mixer->Calls.back(), "music play song.wav at 0");
    loop.RemoveTurnHook(hook);
    mixer->EndMusic();
    loop.RunOnce();
    EXPECT_EQ(stops, 1);
}

TEST_F(RecordedMoviePlayerTest, ANewSongReplacesTheOldWithoutAStopEvent) {
    player->SetMovie(Song("a.wav"));
    player->Play();
    player->SetMovie(Song("b.wav"));
    EXPECT_EQ(mixer->Calls.back(), "music halt");
    EXPECT_FALSE(player->IsPlaying());
    player->DeliverEvents();
    EXPECT_EQ(stops, 0);

    // An end that was still on its way belongs to the song replaced.
    player->Play();
    mixer->EndMusic();
    player->SetMovie(Song("c.wav"));
    player->Play();
    player->DeliverEvents();
    EXPECT_EQ(stops, 0);
    EXPECT_TRUE(player->IsPlaying());
}

TEST_F(RecordedMoviePlayerTest, APlayerThatStartsTakesTheMusicFromAnother) {
    MoviePlayer other;
    int otherStops = 0;
    other.OnStop = [&] { ++otherStops; };
    player->SetMovie(Song("a.wav"));
    player->Play();
    other.SetMovie(Song("b.wav"));
    other.Play();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(other.IsPlaying());
    mixer->EndMusic();
    player->DeliverEvents();
    EXPECT_EQ(stops, 0);
    other.DeliverEvents();
    EXPECT_EQ(otherStops, 1);
    // The player that lost the music has nothing left to stop.
    player->Stop();
    EXPECT_EQ(stops, 0);
}

TEST_F(RecordedMoviePlayerTest, NothingPlaysWithoutASong) {
    EXPECT_EQ(Movie::Open(files.File("missing.mp3")), nullptr);
    player->SetMovie(nullptr);
    player->Play();
    player->Stop();
    EXPECT_EQ(plays, 0);
    EXPECT_EQ(stops, 0);
    EXPECT_TRUE(mixer->CallsStartingWith("music play").empty());
}

// The real SDL_mixer path on the dummy driver: the song really ends on the
// mixer's thread, and the event arrives on the thread that asks for it.
TEST(SdlMoviePlayerTest, ASongEndsOnTheMixersThreadAndIsHandedToTheMainThread) {
    ScopedAudioDriver driver("dummy");
    AudioScratchFolder files;
    ASSERT_FALSE(AudioDevice::IsSilent());
    MoviePlayer player;
    int stops = 0;
    std::thread::id stopThread;
    player.OnStop = [&] {
        ++stops;
        stopThread = std::this_thread::get_id();
    };

    // Started midway, a song is past that point.
    player.SetMovie(Movie::Open(files.Wav("long.wav", 2000)));
    ASSERT_NE(player.GetMovie(), nullptr);
    player.SetPosition(1.0);
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_GE(player.Position(), 1.0);
    player.Stop();
    EXPECT_EQ(stops, 1);

    player.SetMovie(Movie::Open(files.Wav("short.wav", 60)));
    player.Play();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (stops < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        player.DeliverEvents();
    }
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(stopThread, std::this_thread::get_id());
    EXPECT_FALSE(player.IsPlaying());
}
