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

    // Moves the virtual clock forward (ignored on the real clock).
    static void Advance(double microseconds);
    static void AdvanceMilliseconds(double milliseconds) { Advance(milliseconds * 1000.0); }
    static bool IsVirtual();

private:
    friend class Backends;
    // The virtual clock, standing at the given time; or the real one.
    static void UseVirtual(double startMicroseconds);
    static void UseReal();
};

}  // namespace platform
