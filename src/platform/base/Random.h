#pragma once

#include <cstdint>
#include <random>

namespace platform {

// The game's random generator: Number() in [0, 1) and InRange(a, b) with both
// bounds included, in whichever order they are given. Seeded from the system
// unless a seed is given (tests give one).
class Random {
public:
    Random();
    explicit Random(uint64_t seed);

    void Seed(uint64_t seed) { engine_.seed(seed); }
    double Number();
    int64_t InRange(int64_t a, int64_t b);

private:
    std::mt19937_64 engine_;
};

}  // namespace platform
