#include "platform/base/Random.h"

#include <utility>

namespace platform {

Random::Random() : engine_(std::random_device{}()) {}

Random::Random(uint64_t seed) : engine_(seed) {}

double Random::Number() {
    // 53 random bits give every Double in [0, 1) on an even grid.
    return double(engine_() >> 11) * (1.0 / 9007199254740992.0);
}

int64_t Random::InRange(int64_t a, int64_t b) {
    if (a > b) {
        std::swap(a, b);
    }
    std::uniform_int_distribution<int64_t> pick(a, b);
    return pick(engine_);
}

}  // namespace platform
