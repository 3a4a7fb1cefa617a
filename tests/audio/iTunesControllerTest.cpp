// The remote control of the player's own music program, against a stand-in
// player on a session bus of the test's own.
#include "audio/iTunesController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "audio/SessionBusFixture.h"
#include "platform/MprisPlayer.h"

namespace {

using Lines = std::vector<std::string>;
using bustest::FakeMprisPlayer;

constexpr int32_t kNotInstalled = iTunesController::iTunesStateNotInstalled;
constexpr int32_t kStopped = iTunesController::iTunesStateStopped;
constexpr int32_t kPlaying = iTunesController::iTunesStatePlaying;
constexpr int32_t kPaused = iTunesController::iTunesStatePaused;
const std::string kQuery = "Get PlaybackStatus";

// Every command of the bridge, as the game may send them.
void SendEveryCommand(iTunesController& bridge) {
    bridge.Pause();
    bridge.Resume();
    bridge.Play();
    bridge.Stop();
    bridge.nextSong();
    bridge.prevSong();
    bridge.PlayPause();
}

// The calls the bridge made after its constructor's.
Lines SentSince(const iTunesController& bridge, size_t count) {
    const Lines& sent = bridge.Player()->Sent();
    return Lines(sent.begin() + static_cast<long>(std::min(count, sent.size())), sent.end());
}

// A bus of the test's own (the test does not run where it could not start).
class iTunesControllerTest : public ::testing::Test {
protected:
    void SetUp() override { world.Start(); }

    bustest::SessionBusWorld world;
};

}  // namespace

// Where there is no player, the bridge is off from the start: it sends
// nothing, and nothing is started to look for one (no bus is launched).
TEST(iTunesControllerNotInstalled, OffWithoutABusOrAPlayerAndNothingLaunched) {
    if (bustest::PrivateSessionBus::DaemonPath().empty()) {
        GTEST_SKIP() << "dbus-daemon is not installed (tools/bootstrap installs it)";
    }
    struct Case {
        const char* what;
        // Sets the session up; True when it has a bus.
        std::function<bool(bustest::SessionBusWorld&)> arrange;
    };
    const Case cases[] = {
        {"no session bus at all",
         [](bustest::SessionBusWorld& world) {
             world.environment.Unset("DBUS_SESSION_BUS_ADDRESS");
             return false;
         }},
        {"a bus address that would launch a bus",
         [](bustest::SessionBusWorld& world) {
             world.environment.Set("DBUS_SESSION_BUS_ADDRESS", "autolaunch:");
             return false;
         }},
        {"a bus with no player on it, only another program",
         [](bustest::SessionBusWorld& world) {
             world.Start();
             FakeMprisPlayer::Options other;
             other.name = "org.example.NotAPlayer";
             world.StartFake(other);
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bustest::SessionBusWorld world;
        AudioScratchFolder runtime;
        AudioScratchFolder launcherFolder;
        // An empty runtime folder, and a display, so that a library that
        // would launch a bus could; a stand-in "dbus-launch" first on PATH
        // notes it if anything tries.
        world.environment.Set("XDG_RUNTIME_DIR", runtime.Path());
        world.environment.Set("DISPLAY", ":97");
        const std::string mark = launcherFolder.Path() + "/launched";
        std::filesystem::create_symlink(FakeMprisPlayer::ProgramPath(),
                                        launcherFolder.Path() + "/dbus-launch");
        world.environment.Set("FAKE_AUTOLAUNCH_MARK", mark);
        world.environment.Set("PATH", launcherFolder.Path() + ":" + std::getenv("PATH"));
        const bool hasBus = c.arrange(world);
        ASSERT_FALSE(HasFatalFailure());
        const auto childrenBefore = bustest::ChildProcesses();

        iTunesController bridge;
        bridge.Constructor();
        EXPECT_EQ(bridge.intState, kNotInstalled);
        EXPECT_EQ(bridge.statusMessage, "Not Installed");
        EXPECT_FALSE(bridge.Player()->Found());
        const Lines listing = hasBus ? Lines{"ListNames"} : Lines{};
        EXPECT_EQ(bridge.Player()->Sent(), listing);

        SendEveryCommand(bridge);
        EXPECT_EQ(bridge.currentSong(), "");
        EXPECT_EQ(bridge.status(), kNotInstalled);
        EXPECT_EQ(bridge.Player()->Sent(), listing) << "a command was sent";
        EXPECT_EQ(bridge.intState, kNotInstalled);
        EXPECT_EQ(bridge.statusMessage, "Not Installed");
        EXPECT_FALSE(bridge.iPausediTunes);

        EXPECT_EQ(bustest::ChildProcesses(), childrenBefore) << "a program was started";
        EXPECT_FALSE(std::filesystem::exists(mark)) << "something tried to launch a bus";
        EXPECT_TRUE(std::filesystem::is_empty(runtime.Path()));

        if (hasBus) {
            // A player that turns up later is not taken.
            FakeMprisPlayer& late = world.StartFake();
            SendEveryCommand(bridge);
            EXPECT_TRUE(late.TakeCalls().empty());
        }
    }
}

TEST_F(iTunesControllerTest, TheConstructorListsTheBusAndReadsTheFirstPlayersState) {
    FakeMprisPlayer::Options zeta;
    zeta.name = "org.mpris.MediaPlayer2.zeta";
    zeta.status = "Playing";
    FakeMprisPlayer::Options alpha;
    alpha.name = "org.mpris.MediaPlayer2.alpha";
    alpha.status = "Paused";
    FakeMprisPlayer& later = world.StartFake(zeta);
    FakeMprisPlayer& first = world.StartFake(alpha);

    iTunesController bridge;
    bridge.Constructor();
    EXPECT_EQ(bridge.Player()->BusName(), "org.mpris.MediaPlayer2.alpha");
    EXPECT_EQ(bridge.Player()->Sent(), (Lines{"ListNames", kQuery}));
    EXPECT_EQ(first.TakeCalls(), Lines{kQuery});
    EXPECT_TRUE(later.TakeCalls().empty());
    EXPECT_EQ(bridge.intState, kPaused);
    EXPECT_EQ(bridge.statusMessage, "Paused");
    EXPECT_FALSE(bridge.iPausediTunes);

    // The state query reads the answer without regard to case, and keeps
    // nothing by itself.
    bridge.Play();
    first.TakeCalls();
    bridge.intState = kStopped;
    EXPECT_EQ(bridge.status(), kPlaying);
    EXPECT_EQ(bridge.intState, kStopped);
    EXPECT_EQ(first.TakeCalls(), Lines{kQuery});
}

// A desktop session keeps its bus at $XDG_RUNTIME_DIR/bus.
TEST_F(iTunesControllerTest, WithoutABusAddressTheRuntimeFoldersBusIsUsed) {
    FakeMprisPlayer& fake = world.StartFake("Stopped");
    world.environment.Unset("DBUS_SESSION_BUS_ADDRESS");
    world.environment.Set("XDG_RUNTIME_DIR", world.Folder());

    iTunesController bridge;
    bridge.Constructor();
    EXPECT_EQ(bridge.intState, kStopped);
    EXPECT_EQ(fake.TakeCalls(), Lines{kQuery});
}

// Finding the player waits a second at most, also on a bus that hangs.
TEST_F(iTunesControllerTest, AHangingBusHoldsTheConstructorForAboutASecond) {
    world.StartFake("Playing");
    world.FreezeBus();

    const auto start = std::chrono::steady_clock::now();
    iTunesController bridge;
    bridge.Constructor();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, 0.9);
    EXPECT_LT(seconds, 1.9);
    EXPECT_EQ(bridge.intState, kNotInstalled);
    EXPECT_TRUE(bridge.Player()->Sent().empty());
}

namespace {

struct CommandCase {
    const char* what;
    const char* before;
    std::function<void(iTunesController&)> operation;
    bool pausedBefore;
    Lines calls;
    int32_t stateAfter;
    bool pausedAfter;
};

void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << c.what;
}

class iTunesCommandTest : public iTunesControllerTest,
                          public ::testing::WithParamInterface<CommandCase> {};

const CommandCase kCommands[] = {
    {"resume while playing",
     "Playing",
     [](iTunesController& b) { b.Resume(); },
     true,
     {kQuery},
     kPlaying,
     true},
    {"resume while paused",
     "Paused",
     [](iTunesController& b) { b.Resume(); },
     true,
     {"PlayPause", kQuery},
     kPlaying,
     false},
    {"resume while stopped",
     "Stopped",
     [](iTunesController& b) { b.Resume(); },
     true,
     {"PlayPause", kQuery},
     kPlaying,
     false},
    {"play-pause while playing",
     "Playing",
     [](iTunesController& b) { b.PlayPause(); },
     false,
     {kQuery, "Pause", kQuery},
     kPaused,
     true},
    {"play-pause while paused",
     "Paused",
     [](iTunesController& b) { b.PlayPause(); },
     true,
     {kQuery, "Play", kQuery},
     kPlaying,
     false},
    {"play-pause while stopped",
     "Stopped",
     [](iTunesController& b) { b.PlayPause(); },
     true,
     {kQuery, "Play", kQuery},
     kPlaying,
     false},
    {"pause",
     "Playing",
     [](iTunesController& b) { b.Pause(); },
     false,
     {"Pause", kQuery},
     kPaused,
     true},
    {"play",
     "Paused",
     [](iTunesController& b) { b.Play(); },
     true,
     {"Play", kQuery},
     kPlaying,
     false},
    {"stop",
     "Playing",
     [](iTunesController& b) { b.Stop(); },
     true,
     {"Stop", kQuery},
     kStopped,
     false},
    {"next song",
     "Playing",
     [](iTunesController& b) { b.nextSong(); },
     true,
     {"Next", kQuery},
     kPlaying,
     true},
    {"previous song",
     "Paused",
     [](iTunesController& b) { b.prevSong(); },
     false,
     {"Previous", kQuery},
     kPaused,
     false},
};

}  // namespace

// Each command makes its one call and one state query, PlayPause two queries.
TEST_P(iTunesCommandTest, SendsItsCallAndReadsTheStateAgain) {
    const CommandCase& c = GetParam();
    FakeMprisPlayer& fake = world.StartFake(c.before);
    iTunesController bridge;
    bridge.Constructor();
    ASSERT_EQ(fake.TakeCalls(), Lines{kQuery});
    const size_t sentBefore = bridge.Player()->Sent().size();
    bridge.iPausediTunes = c.pausedBefore;

    c.operation(bridge);
    EXPECT_EQ(fake.TakeCalls(), c.calls);
    EXPECT_EQ(SentSince(bridge, sentBefore), c.calls);
    EXPECT_EQ(bridge.intState, c.stateAfter);
    EXPECT_EQ(bridge.iPausediTunes, c.pausedAfter);
}

INSTANTIATE_TEST_SUITE_P(Commands, iTunesCommandTest, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// A player that is gone, or gives a state no player has, switches the
// bridge off for good: later commands send nothing, also to a player that
// comes back.
TEST_F(iTunesControllerTest, AStateThatCannotBeReadSwitchesTheBridgeOffForGood) {
    struct Case {
        const char* what;
        bool quits;
        const char* message;  // the state answer kept; empty: an error text
    };
    const Case cases[] = {
        {"the player quits", true, ""},
        {"the player answers a state it should not", false, "Buffering"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto fake = std::make_unique<FakeMprisPlayer>(world.Address(), FakeMprisPlayer::Options{});
        ASSERT_TRUE(fake->Ready());
        iTunesController bridge;
        bridge.Constructor();
        ASSERT_EQ(bridge.intState, kPlaying);
        const size_t sentBefore = bridge.Player()->Sent().size();
        if (c.quits) {
            fake->Quit();
        } else {
            ASSERT_TRUE(fake->GoOdd());
            fake->TakeCalls();
        }

        bridge.nextSong();
        EXPECT_EQ(bridge.intState, kNotInstalled);
        EXPECT_EQ(SentSince(bridge, sentBefore), (Lines{"Next", kQuery}));
        if (*c.message) {
            EXPECT_EQ(bridge.statusMessage, c.message);
        } else {
            EXPECT_NE(bridge.statusMessage, "Playing");
            EXPECT_FALSE(bridge.statusMessage.empty());
        }

        if (c.quits) {
            fake = std::make_unique<FakeMprisPlayer>(world.Address(), FakeMprisPlayer::Options{});
            ASSERT_TRUE(fake->Ready());
        }
        fake->TakeCalls();
        SendEveryCommand(bridge);
        EXPECT_EQ(bridge.currentSong(), "");
        EXPECT_TRUE(fake->TakeCalls().empty());
        EXPECT_EQ(SentSince(bridge, sentBefore).size(), 2u);
        EXPECT_EQ(bridge.intState, kNotInstalled);
        fake->Quit();
    }
}

TEST_F(iTunesControllerTest, TheCurrentSongIsTitleArtistAndAlbumOnThreeLines) {
    struct Case {
        const char* title;
        const char* song;
    };
    // A "|" in a name breaks the line as well.
    const Case cases[] = {{"Song", "Song\rBand\rRecord"}, {"Side|B", "Side\rB\rBand\rRecord"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        FakeMprisPlayer::Options options;
        options.title = c.title;
        options.status = "Paused";
        FakeMprisPlayer fake(world.Address(), options);
        ASSERT_TRUE(fake.Ready());
        iTunesController bridge;
        bridge.Constructor();
        fake.TakeCalls();

        EXPECT_EQ(bridge.currentSong(), c.song);
        EXPECT_EQ(fake.TakeCalls(), Lines{"Get Metadata"});
        EXPECT_EQ(bridge.intState, kPaused);
        fake.Quit();
    }
}
