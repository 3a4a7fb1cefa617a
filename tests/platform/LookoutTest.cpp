// The lookout: a thread that watches while a library holds the program's
// own thread.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/base/Termination.h"

namespace {

constexpr int kRounds = 100;
// The size of block a thread's start asks for (the C library's note of the
// new thread's processors), and how many of them the copy takes.
constexpr size_t kSize = 152;
constexpr int kBlocks = 2000;
constexpr int kTakenEachRound = 100;

// Waits up to `limit` for the child to end (told by its process file
// descriptor, no polling); kills it when it does not. True when it ended by
// itself with exit code 0.
bool EndsWithin(pid_t child, std::chrono::milliseconds limit) {
    // By number: the C library's own header for it lacks C linkage in
    // some versions.
    const int ends = int(::syscall(SYS_pidfd_open, child, 0));
    if (ends >= 0) {
        pollfd watch{ends, POLLIN, 0};
        int ready = 0;
        do {
            ready = ::poll(&watch, 1, int(limit.count()));
        } while (ready < 0 && errno == EINTR);
        const bool ended = ready == 1;
        ::close(ends);
        if (!ended) {
            ::kill(child, SIGKILL);
        }
    }
    // Without process file descriptors (a kernel before 5.3) the wait has
    // only the test's own time limit.
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// SDL shows its message box from a copy of the program made by fork() right
// after the lookout is made. The lookout's thread must be past its start by
// then: a thread caught starting holds the allocator's locks (the
// sanitizers' allocator takes them there), and the copy would hang on its
// first allocation, the box never shown.
TEST(LookoutTest, ACopyMadeRightAfterALookoutCanStillAllocate) {
    platform::Termination::Catch(true);
    // Blocks of that size taken between the rounds keep the allocator's
    // stock of them low, so that the thread's start often has to add to
    // it, the slow part it does holding the lock.
    std::vector<std::unique_ptr<char[]>> taken;
    for (int round = 0; round < kRounds; ++round) {
        for (int block = 0; block < kTakenEachRound; ++block) {
            taken.push_back(std::make_unique<char[]>(kSize));
        }
        const platform::Lookout lookout([] {});
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Enough blocks that the copy must go to the allocator's shared
            // stock for more.
            for (int block = 0; block < kBlocks; ++block) {
                if (std::calloc(1, kSize) == nullptr) {
                    ::_exit(1);
                }
            }
            ::_exit(0);
        }
        ASSERT_TRUE(EndsWithin(child, std::chrono::seconds(20)))
            << "round " << round << ": the copy hung in its allocations";
    }
    platform::Termination::Catch(false);
}

