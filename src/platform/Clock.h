#pragma once

#include <cstdint>

namespace platform {

// Time since the machine started, as the game reads it: microseconds (a
// Double) and ticks of 1/60 s. Tests switch to a virtual clock that only
// moves when they advance it.
class Clock {
public:
    static double Microseconds();
    static int64_t Ticks();

    // Switches to the virtual clock, standing at the given time.
    static void UseVirtual(double startMicroseconds = 0);
    // Moves the virtual clock forward (ignored on the real clock).
    static void Advance(double microseconds);
    static void AdvanceMilliseconds(double milliseconds) { Advance(milliseconds * 1000.0); }
    // Back to the real monotonic clock.
    static void UseReal();
    static bool IsVirtual();
};

}  // namespace platform
