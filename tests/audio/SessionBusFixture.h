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

#include "platform/AudioTestFiles.h"

extern char** environ;

namespace bustest {

// Generous limits for what other programs do: test machines are loaded.
constexpr int kStartLimitMs = 20000;

// Environment variables set for the life of the object, then put back as
// they were.
class ScopedEnvironment {
public:
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    void Set(const std::string& name, const std::string& value) {
        Save(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void Unset(const std::string& name) {
        Save(name);
        ::unsetenv(name.c_str());
    }

private:
    void Save(const std::string& name) {
        if (saved_.count(name) == 0) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

// The processes whose parent is this test program, by id.
inline std::set<pid_t> ChildProcesses() {
    std::set<pid_t> children;
    const pid_t self = ::getpid();
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // "pid (command) state ppid ...": the command may hold blanks.
        const size_t close = line.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == self) {
            children.insert(static_cast<pid_t>(std::stol(name)));
        }
    }
    return children;
}

// The program of that name on PATH; empty when there is none.
inline std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return "";
}

// A program a test starts with an argument vector (never through a shell),
// its standard output read line by line through a pipe. It is stopped by its
// process id when the object goes, also when the test failed.
class TestProcess {
public:
    explicit TestProcess(const std::vector<std::string>& argv) {
        int pipeEnds[2];
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        std::vector<std::string> args = argv;
        std::vector<char*> pointers;
        for (std::string& a : args) {
            pointers.push_back(a.data());
        }
        pointers.push_back(nullptr);
        pid_t pid = -1;
        if (posix_spawn(&pid, args[0].c_str(), &actions, nullptr, pointers.data(), environ) == 0) {
            pid_ = pid;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        output_ = pipeEnds[0];
        ::fcntl(output_, F_SETFL, ::fcntl(output_, F_GETFL) | O_NONBLOCK);
    }
    ~TestProcess() {
        Stop();
        if (output_ >= 0) {
            ::close(output_);
        }
    }
    TestProcess(const TestProcess&) = delete;
    TestProcess& operator=(const TestProcess&) = delete;

    pid_t Pid() const { return pid_; }
    bool Running() const { return pid_ > 0; }

    // Waits for a line of output that passes the test, keeping the lines
    // before it for TakeLines; nothing when none came within the limit or the
    // program closed its output.
    template <class Test>
    std::optional<std::string> WaitForLineWhere(Test matches, int limitMs = kStartLimitMs) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (true) {
            for (auto it = lines_.begin(); it != lines_.end(); ++it) {
                if (matches(*it)) {
                    std::string found = *it;
                    lines_.erase(it);
                    return found;
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !Read(static_cast<int>(left.count()))) {
                return std::nullopt;
            }
        }
    }
    bool WaitForLine(const std::string& line, int limitMs = kStartLimitMs) {
        return WaitForLineWhere([&line](const std::string& l) { return l == line; }, limitMs)
            .has_value();
    }
    // Every line that has come and was not taken yet, without waiting.
    std::vector<std::string> TakeLines() {
        while (Read(0)) {
        }
        std::vector<std::string> lines(lines_.begin(), lines_.end());
        lines_.clear();
        return lines;
    }

    void Signal(int signal) {
        if (pid_ > 0) {
            ::kill(pid_, signal);
        }
    }
    // Ends the program by its id: asked to end, then killed when it would not.
    void Stop() {
        if (pid_ <= 0) {
            return;
        }
        ::kill(pid_, SIGCONT);
        ::kill(pid_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        pid_ = -1;
    }

private:
    // Reads what there is within the limit into whole lines; False when
    // nothing came or the output is closed.
    bool Read(int limitMs) {
        if (output_ < 0) {
            return false;
        }
        pollfd watch{output_, POLLIN, 0};
        if (::poll(&watch, 1, limitMs) <= 0) {
            return false;
        }
        char chunk[4096];
        const ssize_t got = ::read(output_, chunk, sizeof chunk);
        if (got <= 0) {
            return false;
        }
        partial_.append(chunk, static_cast<size_t>(got));
        size_t end;
        while ((end = partial_.find('\n')) != std::string::npos) {
            lines_.push_back(partial_.substr(0, end));
            partial_.erase(0, end + 1);
        }
        return true;
    }

    pid_t pid_ = -1;
    int output_ = -1;
    std::string partial_;
    std::deque<std::string> lines_;
};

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

// The stand-in music player (built with the tests) on a bus.
class FakeMprisPlayer {
public:
    struct Options {
        std::string status = "Playing";
        std::string name = "org.mpris.MediaPlayer2.fake";
        std::string title = "Song";
        std::string artist = "Band";
        std::string album = "Record";
    };

    static std::string ProgramPath() { return FAKE_MPRIS_PLAYER; }

    FakeMprisPlayer(const std::string& busAddress, const Options& options)
        : process_({ProgramPath(), "--address", busAddress, "--name", options.name, "--status",
                    options.status, "--title", options.title, "--artist", options.artist, "--album",
                    options.album}) {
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
