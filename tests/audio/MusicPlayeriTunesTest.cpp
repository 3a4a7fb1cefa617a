// The music player of a profile that plays its own music (useiTunes): the
// game's music calls reach a stand-in player on a bus of the test's own, and
// the game's mixer plays nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "audio/AudioShellFixture.h"
#include "audio/MusicPlayerInterface.h"
#include "audio/SessionBusFixture.h"
#include "audio/iTunesController.h"
#include "platform/audio/MprisPlayer.h"

namespace {

using bustest::FakeMprisPlayer;
using bustest::kQuery;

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

    // One frame of 16 ms, its time on the machine's clock kept if it is the
    // longest yet.
    void TimedFrame() {
        Timed([&] { Frame(16); });
    }
    // Runs a call of the game, keeping its time on the machine's clock if
    // it is the longest yet.
    template <class Call>
    void Timed(Call call) {
        const auto start = std::chrono::steady_clock::now();
        call();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        longestMs = std::max(longestMs, ms);
    }
    // Frames, a moment apart, until the player's bridge has nothing left to
    // do; False when it still had after the limit.
    bool Settle(MusicPlayerInterface& player) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(bustest::kStartLimitMs);
        while (player.myiTunes && player.myiTunes->Busy()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            TimedFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    bustest::SessionBusWorld world;
    bool shellStarted = false;
    double longestMs = 0;
};

// A call or frame that waited for the player would last at least the
// player's delay (900 ms below) or the bridge's call limit (a second):
// anything under half of that did not wait, however busy the machine.
constexpr double kWaitedForThePlayerMs = 450;

}  // namespace

TEST_F(MusicPlayeriTunesTest, PlayOnlySendsPlayAndStopPausesTheOwnPlayer) {
    FakeMprisPlayer& fake = world.StartFake("Stopped");
    MusicPlayerInterface& player = GamePlayer();
    EXPECT_FALSE(player.myiTunes);

    player.Play(Song("day.wav"), Repeat, true);
    ASSERT_TRUE(player.myiTunes);
    ASSERT_TRUE(Settle(player));
    EXPECT_EQ(fake.TakeCalls(), (Lines{kQuery, "Play", kQuery}));
    EXPECT_EQ(player.Status, Stopped);
    const auto bridge = player.myiTunes;
    EXPECT_EQ(bridge->intState, iTunesController::iTunesStatePlaying);

    // Still stopped as far as the game knows, a cross-fade away does not
    // pause the own player.
    Window().SwitchHandler(Window().Dialogs, false);
    Frame(1100);
    ASSERT_EQ(Window().Currenthandler, Window().Dialogs);
    EXPECT_TRUE(fake.TakeCalls().empty());

    player.Stop();
    ASSERT_TRUE(Settle(player));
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
    EXPECT_EQ(player.Status, Playing);
    const auto bridge = player.myiTunes;
    ASSERT_TRUE(bridge);
    ASSERT_TRUE(Settle(player));
    EXPECT_EQ(fake.TakeCalls(), (Lines{kQuery, "PlayPause", kQuery}));

    // Queued one after the other, each command's guard on the state the
    // one before left.
    player.Pause();
    EXPECT_EQ(player.Status, Paused);
    player.Resume();
    EXPECT_EQ(player.Status, Playing);
    ASSERT_TRUE(Settle(player));
    EXPECT_EQ(fake.TakeCalls(), (Lines{"Pause", kQuery, "PlayPause", kQuery}));
    EXPECT_EQ(player.myiTunes, bridge);

    // The plant's music keys reach the same bridge.
    player.myiTunes->nextSong();
    player.myiTunes->prevSong();
    player.myiTunes->PlayPause();
    ASSERT_TRUE(Settle(player));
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
    Frame(1);
    EXPECT_TRUE(fake.TakeCalls().empty());
}

// A player that answers every call 900 ms late holds no frame up: none of
// the game's music calls and frames while the answers come waits for it,
// and the calls reach the player in their order.
TEST_F(MusicPlayeriTunesTest, ASlowPlayerHoldsNoFrameUp) {
    FakeMprisPlayer::Options slow;
    slow.status = "Paused";
    slow.delayMs = 900;
    FakeMprisPlayer& fake = world.StartFake(slow);
    MusicPlayerInterface& player = GamePlayer();
    player.Play(Song("day.wav"), Repeat, false);
    // A screen whose own frames cost next to nothing.
    auto screen = std::make_shared<RecordingController>();
    screen->Constructor(&Window());
    Window().SwitchHandler(screen, true);

    Timed([&] { player.Resume(); });
    TimedFrame();
    Timed([&] { player.Pause(); });
    TimedFrame();
    Timed([&] { player.myiTunes->nextSong(); });
    EXPECT_EQ(player.Status, Paused);
    ASSERT_TRUE(Settle(player));
    EXPECT_LT(longestMs, kWaitedForThePlayerMs) << "a call or a frame waited for the player";

    // Each call waits for the answer to the one before. On a machine so
    // loaded that an answer took over a second, that call counts as lost
    // and the bridge sends nothing more: the calls are then the beginning.
    const Lines all{kQuery, "PlayPause", kQuery, "Pause", kQuery, "Next", kQuery};
    const Lines calls = fake.TakeCalls();
    ASSERT_GE(calls.size(), 2u);
    ASSERT_LE(calls.size(), all.size());
    EXPECT_TRUE(std::equal(calls.begin(), calls.end(), all.begin()));
    if (player.myiTunes->intState != iTunesController::iTunesStateNotInstalled) {
        EXPECT_EQ(calls, all);
        EXPECT_EQ(player.myiTunes->intState, iTunesController::iTunesStatePaused);
    }
}

// A player that hangs holds the game up not at all: its call runs out of
// time behind the frames, the bridge is off from then on, and the game
// goes on.
TEST_F(MusicPlayeriTunesTest, AHangingPlayerNeverHoldsTheGame) {
    FakeMprisPlayer& fake = world.StartFake("Paused");
    MusicPlayerInterface& player = GamePlayer();
    player.Reset();  // as at a day start: the bridge is made here
    ASSERT_TRUE(player.myiTunes);
    ASSERT_TRUE(Settle(player));
    ASSERT_EQ(player.myiTunes->intState, iTunesController::iTunesStatePaused);
    player.Play(Song("day.wav"), Repeat, false);
    fake.TakeCalls();
    fake.Freeze();

    auto screen = std::make_shared<RecordingController>();
    screen->Constructor(&Window());
    Window().SwitchHandler(screen, true);
    Timed([&] { player.Resume(); });
    EXPECT_EQ(player.Status, Playing);
    const int updatesBefore = screen->timerUpdates;
    ASSERT_TRUE(Settle(player));
    EXPECT_EQ(player.myiTunes->intState, iTunesController::iTunesStateNotInstalled);
    EXPECT_GT(screen->timerUpdates, updatesBefore) << "no frame while the call was out";
    EXPECT_LT(longestMs, kWaitedForThePlayerMs) << "a call or a frame waited for the player";

    const size_t sent = player.myiTunes->Player()->Sent().size();
    Timed([&] {
        player.Pause();
        player.Resume();
        player.Stop();
    });
    ASSERT_TRUE(Settle(player));
    EXPECT_EQ(player.myiTunes->Player()->Sent().size(), sent) << "the bridge stayed on";
    EXPECT_LT(longestMs, kWaitedForThePlayerMs);
}
