// The remote control of the player's own music program, against a stand-in
// player on a session bus of the test's own.
#include "audio/iTunesController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "audio/SessionBusFixture.h"
#include "platform/audio/MprisPlayer.h"

namespace {

using Lines = std::vector<std::string>;
using bustest::FakeMprisPlayer;

constexpr int32_t kNotInstalled = iTunesController::iTunesStateNotInstalled;
constexpr int32_t kStopped = iTunesController::iTunesStateStopped;
constexpr int32_t kPlaying = iTunesController::iTunesStatePlaying;
constexpr int32_t kPaused = iTunesController::iTunesStatePaused;
using bustest::kQuery;
// What finding a player sends to the bus once it has a player's name.
const Lines kFinding = {"ListNames", "GetNameOwner", "AddMatch"};

Lines Plus(Lines lines, const Lines& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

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

// Turns the loop until the bridge has nothing left to do.
bool Settle(platform::EventLoop& loop, const iTunesController& bridge) {
    return TurnLoopUntil(
        loop, [&] { return !bridge.Busy(); }, bustest::kStartLimitMs, 1);
}

// The state the bridge's query hands over, once it came.
int32_t AskedState(platform::EventLoop& loop, iTunesController& bridge) {
    int32_t state = -1;
    bridge.status([&](int32_t answer) { state = answer; });
    EXPECT_TRUE(Settle(loop, bridge));
    return state;
}

// A bus of the test's own (the test does not run where it could not start).
class iTunesControllerTest : public ::testing::Test {
protected:
    void SetUp() override { world.Start(); }

    // A bridge that has looked for its player.
    std::unique_ptr<iTunesController> Started() {
        auto bridge = std::make_unique<iTunesController>();
        bridge->Constructor();
        EXPECT_TRUE(Settle(loop, *bridge)) << "the bridge never finished looking";
        return bridge;
    }

    bustest::SessionBusWorld world;
    platform::EventLoop loop;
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

        platform::EventLoop loop;
        iTunesController bridge;
        bridge.Constructor();
        ASSERT_TRUE(Settle(loop, bridge));
        EXPECT_EQ(bridge.intState, kNotInstalled);
        EXPECT_EQ(bridge.statusMessage, "Not Installed");
        EXPECT_FALSE(bridge.Player()->Found());
        const Lines listing = hasBus ? Lines{"ListNames"} : Lines{};
        EXPECT_EQ(bridge.Player()->Sent(), listing);

        SendEveryCommand(bridge);
        EXPECT_EQ(bridge.currentSong(), "");
        EXPECT_EQ(AskedState(loop, bridge), kNotInstalled);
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
            ASSERT_TRUE(Settle(loop, bridge));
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
    // Looking goes on after the constructor, and waits for nobody.
    EXPECT_EQ(bridge.intState, iTunesController::iTunesStateStarting);
    EXPECT_TRUE(bridge.Busy());
    ASSERT_TRUE(Settle(loop, bridge));
    EXPECT_EQ(bridge.Player()->BusName(), "org.mpris.MediaPlayer2.alpha");
    EXPECT_EQ(bridge.Player()->Sent(), Plus(kFinding, {kQuery}));
    EXPECT_EQ(first.TakeCalls(), Lines{kQuery});
    EXPECT_TRUE(later.TakeCalls().empty());
    EXPECT_EQ(bridge.intState, kPaused);
    EXPECT_EQ(bridge.statusMessage, "Paused");
    EXPECT_FALSE(bridge.iPausediTunes);

    // The state query reads the answer without regard to case, and keeps
    // nothing by itself.
    bridge.Play();
    ASSERT_TRUE(Settle(loop, bridge));
    first.TakeCalls();
    bridge.intState = kStopped;
    EXPECT_EQ(AskedState(loop, bridge), kPlaying);
    EXPECT_EQ(bridge.intState, kStopped);
    EXPECT_EQ(first.TakeCalls(), Lines{kQuery});
}

// A desktop session keeps its bus at $XDG_RUNTIME_DIR/bus.
TEST_F(iTunesControllerTest, WithoutABusAddressTheRuntimeFoldersBusIsUsed) {
    FakeMprisPlayer& fake = world.StartFake("Stopped");
    world.environment.Unset("DBUS_SESSION_BUS_ADDRESS");
    world.environment.Set("XDG_RUNTIME_DIR", world.Folder());

    const auto bridge = Started();
    EXPECT_EQ(bridge->intState, kStopped);
    EXPECT_EQ(fake.TakeCalls(), Lines{kQuery});
}

// On a bus that hangs, looking holds nothing up and gives up after about a
// second: the bridge is off, and the commands that waited send nothing.
TEST_F(iTunesControllerTest, AHangingBusHoldsNothingUpAndSwitchesTheBridgeOff) {
    using Clock = std::chrono::steady_clock;
    world.StartFake("Playing");
    world.FreezeBus();

    const auto start = Clock::now();
    iTunesController bridge;
    bridge.Constructor();
    SendEveryCommand(bridge);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 0.5);
    ASSERT_TRUE(Settle(loop, bridge));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_GE(seconds, 0.9) << "gave up before its second was out";
    EXPECT_LT(seconds, 3.0);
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
    const auto bridge = Started();
    ASSERT_EQ(fake.TakeCalls(), Lines{kQuery});
    const size_t sentBefore = bridge->Player()->Sent().size();
    bridge->iPausediTunes = c.pausedBefore;

    c.operation(*bridge);
    ASSERT_TRUE(Settle(loop, *bridge));
    EXPECT_EQ(fake.TakeCalls(), c.calls);
    EXPECT_EQ(SentSince(*bridge, sentBefore), c.calls);
    EXPECT_EQ(bridge->intState, c.stateAfter);
    EXPECT_EQ(bridge->iPausediTunes, c.pausedAfter);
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
        ASSERT_TRUE(Settle(loop, bridge));
        ASSERT_EQ(bridge.intState, kPlaying);
        const size_t sentBefore = bridge.Player()->Sent().size();
        if (c.quits) {
            fake->Quit();
        } else {
            ASSERT_TRUE(fake->GoOdd());
            fake->TakeCalls();
        }

        bridge.nextSong();
        ASSERT_TRUE(Settle(loop, bridge));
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
        ASSERT_TRUE(Settle(loop, bridge));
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
        const auto bridge = Started();
        fake.TakeCalls();

        // The first asking only starts the query: nothing was heard yet.
        EXPECT_EQ(bridge->currentSong(), "");
        ASSERT_TRUE(Settle(loop, *bridge));
        EXPECT_EQ(fake.TakeCalls(), Lines{"Get Metadata"});
        EXPECT_EQ(bridge->currentSong(), c.song);
        EXPECT_EQ(bridge->intState, kPaused);
        ASSERT_TRUE(Settle(loop, *bridge));
        fake.Quit();
    }
}

// The player switched to paused by its own buttons and told the bus: the
// bridge takes that state without asking, and so Resume plays again.
TEST_F(iTunesControllerTest, AStateThePlayerChangesToByItselfIsTakenAsItComes) {
    FakeMprisPlayer& fake = world.StartFake("Playing");
    const auto bridge = Started();
    ASSERT_EQ(bridge->intState, kPlaying);
    fake.TakeCalls();

    ASSERT_TRUE(fake.ChangeByItself());
    EXPECT_TRUE(TurnLoopUntil(
        loop, [&] { return bridge->intState == kPaused; }, bustest::kStartLimitMs, 1))
        << "the player's word never reached the bridge";
    EXPECT_EQ(bridge->statusMessage, "Paused");
    EXPECT_TRUE(fake.TakeCalls().empty()) << "the bridge asked instead of listening";

    bridge->Resume();
    ASSERT_TRUE(Settle(loop, *bridge));
    EXPECT_EQ(fake.TakeCalls(), (Lines{"PlayPause", kQuery}));
    EXPECT_EQ(bridge->intState, kPlaying);
}
