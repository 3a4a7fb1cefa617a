/*
 * Answers time from the system's monotonic and real-time clocks, or from a virtual clock kept in
 * these globals that moves only by Advance. Backends switches between them with UseVirtual and
 * UseReal.
 */
#include "platform/base/Clock.h"

#include <ctime>

namespace platform {

namespace {

bool gVirtual = false;
double gVirtualMicroseconds = 0;
// The date the virtual clock gives, and where the clock stood when it was set.
double gVirtualDate = 0;
double gVirtualDateSetAt = 0;

double MonotonicMicroseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

}  // namespace

double Clock::Microseconds() {
    return gVirtual ? gVirtualMicroseconds : MonotonicMicroseconds();
}

// Truncates toward zero: 1,500,000 µs gives 90 ticks.
int64_t Clock::Ticks() {
    // 60 ticks a second: one tick is 1e6 / 60 microseconds.
    return static_cast<int64_t>(Microseconds() * 60.0 / 1e6);
}

double Clock::Now() {
    if (gVirtual) {
        // A date of 1000 set at 5e6 virtual µs reads 1002.5 at 7.5e6 µs.
        return gVirtualDate + (gVirtualMicroseconds - gVirtualDateSetAt) / 1e6;
    }
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void Clock::SetVirtualDate(double secondsSinceEpoch) {
    if (gVirtual) {
        gVirtualDate = secondsSinceEpoch;
        gVirtualDateSetAt = gVirtualMicroseconds;
    }
}

void Clock::UseVirtual(double startMicroseconds) {
    gVirtual = true;
    gVirtualMicroseconds = startMicroseconds;
    // The date starts at 0 until SetVirtualDate is called.
    gVirtualDate = 0;
    gVirtualDateSetAt = startMicroseconds;
}

void Clock::Advance(double microseconds) {
    // Zero or negative steps are ignored, so virtual time never runs back.
    if (gVirtual && microseconds > 0) {
        gVirtualMicroseconds += microseconds;
    }
}

void Clock::UseReal() {
    gVirtual = false;
}

bool Clock::IsVirtual() {
    return gVirtual;
}

}  // namespace platform
