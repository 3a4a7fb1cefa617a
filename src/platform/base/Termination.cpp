#include "platform/base/Termination.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace platform {

namespace {

// The signals that ask the program to end.
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t gRequested = 0;
volatile std::sig_atomic_t gTaken = 0;
bool gCatching = false;

// The pipe the handler writes to: made once, never closed, both ends
// non-blocking and kept from the programs the game starts.
struct WakePipe {
    WakePipe() {
        int ends[2] = {-1, -1};
        if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
            readEnd = ends[0];
            writeEnd = ends[1];
        }
    }
    int readEnd = -1;
    int writeEnd = -1;
};

WakePipe& Pipe() {
    static WakePipe* pipe = new WakePipe();
    return *pipe;
}

// Made before any handler can run, so that the handler only reads it.
int gWriteEnd = -1;

void NoteRequest(int) {
    const int saved = errno;
    gRequested = 1;
    if (gWriteEnd >= 0) {
        // A full pipe already says all there is to say.
        [[maybe_unused]] const ssize_t written = ::write(gWriteEnd, "!", 1);
    }
    errno = saved;
}

}  // namespace

void Termination::Catch(bool on) {
    gWriteEnd = Pipe().writeEnd;
    struct sigaction action {};
    action.sa_handler = on ? NoteRequest : SIG_DFL;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and writes go on: a save in progress must finish.
    action.sa_flags = on ? SA_RESTART : 0;
    for (const int signal : kSignals) {
        sigaction(signal, &action, nullptr);
    }
    gCatching = on;
    gRequested = 0;
    gTaken = 0;
    Drain();
}

bool Termination::Catching() {
    return gCatching;
}

bool Termination::Requested() {
    return gRequested != 0;
}

bool Termination::Take() {
    if (gRequested == 0 || gTaken != 0) {
        return false;
    }
    gTaken = 1;
    return true;
}

int Termination::WakeFd() {
    return Pipe().readEnd;
}

void Termination::Drain() {
    const int fd = Pipe().readEnd;
    char bytes[64];
    while (fd >= 0 && ::read(fd, bytes, sizeof bytes) > 0) {
    }
}

void Termination::Request() {
    gWriteEnd = Pipe().writeEnd;
    NoteRequest(0);
}

std::set<pid_t> Termination::ChildProcesses() {
    std::set<pid_t> children;
    const pid_t self = ::getpid();
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) {
        return children;
    }
    while (const dirent* entry = ::readdir(proc)) {
        const std::string name = entry->d_name;
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream stat("/proc/" + name + "/stat");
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
            children.insert(static_cast<pid_t>(std::atol(name.c_str())));
        }
    }
    ::closedir(proc);
    return children;
}

Lookout::Lookout(std::function<void()> look) : look_(std::move(look)) {
    if (Termination::Catching()) {
        thread_ = std::thread([this] {
            std::unique_lock<std::mutex> lock(mutex_);
            started_ = true;
            wake_.notify_all();
            while (!wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return done_; })) {
                look_();
            }
        });
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return started_; });
    }
}

Lookout::~Lookout() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace platform
