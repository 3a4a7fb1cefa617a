// The music player of a profile that plays its own music (useiTunes): the
// game's music calls reach a stand-in player on a bus of the test's own, and
// the game's mixer plays nothing.
#include <gtest/gtest.h>

#include <chrono>

#include "audio/AudioShellFixture.h"
#include "audio/MusicPlayerInterface.h"
#include "audio/SessionBusFixture.h"
#include "audio/iTunesController.h"

namespace {

using bustest::FakeMprisPlayer;
const std::string kQuery = "Get PlaybackStatus";

class MusicPlayeriTunesTest : public AudioShellTest {
protected:
    void SetUp() override {
        world.Start();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        AudioShellTest::SetUp();
        shellStarted = true;
        ASSERT_TRUE(SharedGameFunctions::CurrentProfile);
        SharedGameFunctions::CurrentProfile->useiTunes = true;
        Window().SwitchHandler(Window().Game, true);
    }
    void TearDown() override {
        if (shellStarted) {
            AudioShellTest::TearDown();
        }
    }

    bustest::SessionBusWorld world;
    bool shellStarted = false;
};

}  // namespace

TEST_F(MusicPlayeriTunesTest, PlayOnlySendsPlayAndStopPausesTheOwnPlayer) {
    FakeMprisPlayer& fake = world.StartFake("Stopped");
    MusicPlayerInterface& player = GamePlayer();
    EXPECT_FALSE(player.myiTunes);

    player.Play(Song("day.wav"), Repeat, true);
    EXPECT_EQ(fake.TakeCalls(), (Lines{kQuery, "Play", kQuery}));
    EXPECT_EQ(player.Status, Stopped);
    ASSERT_TRUE(player.myiTunes);
    const auto bridge = player.myiTunes;
    EXPECT_EQ(bridge->intState, iTunesController::iTunesStatePlaying);

    // Still stopped as far as the game knows, a cross-fade away does not
    // pause the own player.
    Window().SwitchHandler(Window().Dialogs, false);
    Frame(1100);
    ASSERT_EQ(Window().Currenthandler, Window().Dialogs);
    EXPECT_TRUE(fake.TakeCalls().empty());

    player.Stop();
    EXPECT_EQ(fake.TakeCalls(), (Lines{"Pause", kQuery}));
    EXPECT_EQ(player.Status, Stopped);
    EXPECT_TRUE(bridge->iPausediTunes);
    EXPECT_EQ(player.myiTunes, bridge) << "the bridge is made once";
    Frame(1);
    EXPECT_TRUE(TakeMusicCalls().empty()) << "the game's own music was touched";
}

// A day start prepares the day music; the cross-fade to the plant resumes it.
TEST_F(MusicPlayeriTunesTest, APreparedSongResumesThePausedOwnPlayer) {
    FakeMprisPlayer& fake = world.StartFake("Paused");
    MusicPlayerInterface& player = GamePlayer();
    player.Play(Song("day.wav"), Repeat, false);
    EXPECT_EQ(player.Status, Paused);
    EXPECT_FALSE(player.myiTunes) << "made before a call needed it";
    EXPECT_TRUE(fake.TakeCalls().empty());

    player.Resume();
    EXPECT_EQ(fake.TakeCalls(), (Lines{kQuery, "PlayPause", kQuery}));
    EXPECT_EQ(player.Status, Playing);
    const auto bridge = player.myiTunes;
    ASSERT_TRUE(bridge);

    player.Pause();
    EXPECT_EQ(fake.TakeCalls(), (Lines{"Pause", kQuery}));
    EXPECT_EQ(player.Status, Paused);
    player.Resume();
    EXPECT_EQ(fake.TakeCalls(), (Lines{"PlayPause", kQuery}));
    EXPECT_EQ(player.Status, Playing);
    EXPECT_EQ(player.myiTunes, bridge);

    // The plant's music keys reach the same bridge.
    player.myiTunes->nextSong();
    player.myiTunes->prevSong();
    player.myiTunes->PlayPause();
    EXPECT_EQ(fake.TakeCalls(),
              (Lines{"Next", kQuery, "Previous", kQuery, kQuery, "Pause", kQuery}));
    Frame(1);
    EXPECT_TRUE(TakeMusicCalls().empty()) << "the game's own music was touched";
}

TEST_F(MusicPlayeriTunesTest, WithoutTheSettingTheGamesOwnMusicPlays) {
    FakeMprisPlayer& fake = world.StartFake("Paused");
    SharedGameFunctions::CurrentProfile->useiTunes = false;
    MusicPlayerInterface& player = GamePlayer();

    player.Play(Song("day.wav"), Repeat, true);
    Frame(1);
    EXPECT_EQ(TakeMusicCalls(), Starts("day.wav"));
    player.Pause();
    player.Resume();
    player.Reset();
    EXPECT_EQ(player.Status, Stopped);
    EXPECT_FALSE(player.myiTunes);
    EXPECT_TRUE(fake.TakeCalls().empty());
}

// A player that hangs holds the game up for about a second, once; then the
// bridge is off and the game goes on.
TEST_F(MusicPlayeriTunesTest, AHangingPlayerHoldsTheGameForAboutASecondOnce) {
    FakeMprisPlayer& fake = world.StartFake("Paused");
    MusicPlayerInterface& player = GamePlayer();
    player.Reset();  // as at a day start: the bridge is made here
    ASSERT_TRUE(player.myiTunes);
    ASSERT_EQ(player.myiTunes->intState, iTunesController::iTunesStatePaused);
    player.Play(Song("day.wav"), Repeat, false);
    fake.Freeze();

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    player.Resume();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_GE(seconds, 0.9) << "the call did not wait for the player";
    EXPECT_LT(seconds, 1.9) << "the game waited more than once";
    EXPECT_EQ(player.myiTunes->intState, iTunesController::iTunesStateNotInstalled);
    EXPECT_EQ(player.Status, Playing);

    auto screen = std::make_shared<RecordingController>();
    screen->Constructor(&Window());
    Window().SwitchHandler(screen, true);
    Frame(16);
    Frame(16);
    EXPECT_EQ(screen->timerUpdates, 2);

    const auto again = Clock::now();
    player.Pause();
    player.Resume();
    player.Stop();
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - again).count(), 0.5);
}
