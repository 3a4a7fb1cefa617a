#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace platform {

// SIGTERM, SIGINT and SIGHUP asking the program to end, on every screen and
// while any box is up. The handler only notes the request and writes a byte
// to a pipe of its own (all a handler may safely do); whoever is waiting
// notices: the event loop closes the main window as when the player quits,
// and a modal box that runs a loop of its own (the toolkit's, or SDL's
// message box) is closed as by its Cancel button, or its default button
// where it has none. Boxes asked for after the request are not shown.
class Termination {
public:
    // Installs the handlers (on) or gives the signals back to the system
    // (off); either way a request that came before is forgotten.
    static void Catch(bool on);
    static bool Catching();

    // A request came since the handlers were installed; it stays until they
    // are installed again.
    static bool Requested();
    // True once for each request: for the event loop, which acts on it.
    static bool Take();
    // Readable from the moment a request comes: a waiting loop watches it.
    // Reading it empty is allowed and leaves Requested() as it was.
    static int WakeFd();
    // Reads the pipe empty.
    static void Drain();

    // Asks to end as the signals do, from the program itself (for tests).
    static void Request();

    // The processes whose parent is this program, by id.
    static std::set<pid_t> ChildProcesses();
};

// While the program's own thread is held inside a library's call that
// hears nothing (SDL waiting for its message box, or for the window manager
// to show a new window), a thread looks out: it calls `look` every 20 ms
// until the lookout is destroyed, which ends it at once. Only where the
// signals are caught: otherwise nobody looks out. The lookout is made only
// once its thread has started: a library that copies the program with
// fork() (SDL's message box) never copies a thread caught halfway through
// its start, holding the allocator's locks for good in the copy.
class Lookout {
public:
    explicit Lookout(std::function<void()> look);
    ~Lookout();
    Lookout(const Lookout&) = delete;
    Lookout& operator=(const Lookout&) = delete;

private:
    std::function<void()> look_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool started_ = false;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace platform
