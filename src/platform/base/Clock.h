#pragma once

#include <cstdint>

namespace platform {

// Time since the machine started, as the game reads it: microseconds (a
// Double) and ticks of 1/60 s. Tests and counted headless runs stand on a
// virtual clock that only moves when it is advanced (see Backends).
class Clock {
public:
    static double Microseconds();
    static int64_t Ticks();
    // The date and time now, in seconds since 1970-01-01 00:00:00 UTC. On
    // the virtual clock: the date given to SetVirtualDate, moved on by the
    // virtual time advanced since.
    static double Now();

    // Moves the virtual clock forward (ignored on the real clock).
    static void Advance(double microseconds);
    // Sets what Now answers on the virtual clock (ignored on the real one).
    static void SetVirtualDate(double secondsSinceEpoch);
    static void AdvanceMilliseconds(double milliseconds) { Advance(milliseconds * 1000.0); }
    static bool IsVirtual();

private:
    friend class Backends;
    // The virtual clock, standing at the given time; or the real one.
    static void UseVirtual(double startMicroseconds);
    static void UseReal();
};

}  // namespace platform
