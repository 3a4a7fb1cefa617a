#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

// Base of the game's shared classes: it only counts how many of them are
// alive, the object count that the log stamp and the crash report show.
// Copies count as objects of their own.
class CountedObject {
public:
    // The objects alive now; 0 before the first one is made.
    static int64_t LiveCount() { return live_.load(std::memory_order_relaxed); }

protected:
    CountedObject() noexcept { live_.fetch_add(1, std::memory_order_relaxed); }
    CountedObject(const CountedObject&) noexcept { live_.fetch_add(1, std::memory_order_relaxed); }
    CountedObject& operator=(const CountedObject&) noexcept { return *this; }
    ~CountedObject() { live_.fetch_sub(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<int64_t> live_{0};
};

}  // namespace platform
