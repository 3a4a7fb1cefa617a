#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestProcess.h"
#include "TurnLoop.h"
#include "platform/AudioTestFiles.h"
#include "platform/base/Termination.h"
#include "platform/desktop/EventLoop.h"

namespace bustest {

using test_process::FindOnPath;
using test_process::kStartLimitMs;
using test_process::ScopedEnvironment;
using test_process::TestProcess;

// The processes whose parent is this test program, by id.
inline std::set<pid_t> ChildProcesses() {
    return platform::Termination::ChildProcesses();
}

// A session bus of the test's own: dbus-daemon on a configuration that
// listens on the socket "bus" in a scratch folder (where a desktop session
// keeps its bus in the runtime folder) and lets everyone talk. Like a
// desktop's bus it would start a program on demand: asked for the stand-in
// player's name, it starts one. The game must never ask it to.
class PrivateSessionBus {
public:
    static std::string DaemonPath() { return FindOnPath("dbus-daemon"); }

    PrivateSessionBus() {
        const std::string folder = folder_.Path();
        std::filesystem::create_directory(folder + "/services");
        std::ofstream(folder + "/services/fake.service")
            << "[D-BUS Service]\n"
               "Name=org.mpris.MediaPlayer2.fake\n"
               "Exec="
            << FAKE_MPRIS_PLAYER << " --address unix:path=" << folder << "/bus\n";
        const std::string config = folder + "/bus.conf";
        std::ofstream(config)
            << "<!DOCTYPE busconfig PUBLIC\n"
               " \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig>\n"
               "  <type>session</type>\n"
               "  <listen>unix:path="
            << folder << "/bus</listen>\n"
            << "  <servicedir>" << folder << "/services</servicedir>\n"
            << "  <auth>EXTERNAL</auth>\n"
               "  <policy context=\"default\">\n"
               "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
               "    <allow eavesdrop=\"true\"/>\n"
               "    <allow own=\"*\"/>\n"
               "  </policy>\n"
               "</busconfig>\n";
        daemon_ = std::make_unique<TestProcess>(std::vector<std::string>{
            DaemonPath(), "--config-file=" + config, "--nofork", "--print-address"});
        auto anyText = [](const std::string& line) { return !line.empty(); };
        if (auto line = daemon_->WaitForLineWhere(anyText)) {
            address_ = *line;
        }
    }

    const std::string& Address() const { return address_; }
    // The bus hangs: it takes connections and never answers.
    void Freeze() { daemon_->Signal(SIGSTOP); }
    // The folder that holds the bus's socket "bus".
    const std::string& Folder() const { return folder_.Path(); }

private:
    AudioScratchFolder folder_;
    std::unique_ptr<TestProcess> daemon_;
    std::string address_;
};

// The call the stand-in player notes when asked for its playback status.
inline const std::string kQuery = "Get PlaybackStatus";

// The stand-in music player (built with the tests) on a bus.
class FakeMprisPlayer {
public:
    struct Options {
        std::string status = "Playing";
        std::string name = "org.mpris.MediaPlayer2.fake";
        std::string title = "Song";
        std::string artist = "Band";
        std::string album = "Record";
        // Each answer goes out this many milliseconds after its call came.
        int delayMs = 0;
    };

    static std::string ProgramPath() { return FAKE_MPRIS_PLAYER; }

    FakeMprisPlayer(const std::string& busAddress, const Options& options)
        : process_({ProgramPath(), "--address", busAddress, "--name", options.name, "--status",
                    options.status, "--title", options.title, "--artist", options.artist, "--album",
                    options.album, "--delay", std::to_string(options.delayMs)}) {
        ready_ = process_.WaitForLine("ready");
    }

    bool Ready() const { return ready_; }
    // The calls the player got since the last look, oldest first.
    std::vector<std::string> TakeCalls() { return process_.TakeLines(); }
    // From now on the player answers a status no player gives.
    bool GoOdd() {
        process_.Signal(SIGUSR1);
        return process_.WaitForLine("odd");
    }
    // The player switches between playing and paused by itself, as its own
    // buttons would, and tells the bus.
    bool ChangeByItself() {
        process_.Signal(SIGUSR2);
        auto changed = [](const std::string& line) { return line.rfind("changed ", 0) == 0; };
        return process_.WaitForLineWhere(changed).has_value();
    }
    // The player hangs: it takes calls and never answers them.
    void Freeze() { process_.Signal(SIGSTOP); }
    void Quit() { process_.Stop(); }

private:
    TestProcess process_;
    bool ready_ = false;
};

// What each test of the remote control stands on: a session bus of its own
// that the game's environment points at, and stand-in players on it. All of
// it ends with the test, whether it passed or not.
class SessionBusWorld {
public:
    // Starts the bus; skips the test (with the reason) only where
    // dbus-daemon is missing. The caller goes on only when the test was
    // neither skipped nor failed.
    void Start() {
        if (PrivateSessionBus::DaemonPath().empty()) {
            GTEST_SKIP() << "dbus-daemon is not installed (tools/bootstrap installs it)";
        }
        bus_ = std::make_unique<PrivateSessionBus>();
        ASSERT_FALSE(bus_->Address().empty()) << "the session bus did not start";
        environment.Set("DBUS_SESSION_BUS_ADDRESS", bus_->Address());
    }

    const std::string& Address() const { return bus_->Address(); }
    const std::string& Folder() const { return bus_->Folder(); }
    void FreezeBus() { bus_->Freeze(); }

    // Starts a stand-in player and waits until it owns its name.
    FakeMprisPlayer& StartFake(const FakeMprisPlayer::Options& options = {}) {
        fakes_.push_back(std::make_unique<FakeMprisPlayer>(bus_->Address(), options));
        EXPECT_TRUE(fakes_.back()->Ready()) << "the stand-in player did not come up";
        return *fakes_.back();
    }
    FakeMprisPlayer& StartFake(const std::string& status) {
        FakeMprisPlayer::Options options;
        options.status = status;
        return StartFake(options);
    }

    ScopedEnvironment environment;

private:
    // The players go before their bus.
    std::unique_ptr<PrivateSessionBus> bus_;
    std::vector<std::unique_ptr<FakeMprisPlayer>> fakes_;
};

}  // namespace bustest
