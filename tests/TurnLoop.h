#pragma once

#include <chrono>
#include <functional>

#include "TestProcess.h"
#include "platform/desktop/EventLoop.h"

// Turns the event loop, each turn waiting up to waitMs, until the condition
// holds; False when it did not within the limit.
inline bool TurnLoopUntil(platform::EventLoop& loop, const std::function<bool()>& done,
                          int limitMs = test_process::kStartLimitMs, double waitMs = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        loop.RunOnce(waitMs);
    }
    return true;
}
