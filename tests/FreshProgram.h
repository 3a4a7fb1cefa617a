#pragma once

#include "app/ProgramState.h"
#include "platform/Backends.h"

// A test's program as at start: the test's back ends (or the given ones) in
// place, and the program-wide state reset when the test begins and again
// when it ends, before the back ends go.
class FreshProgram {
public:
    explicit FreshProgram(const platform::BackendChoice& choice = platform::BackendChoice::Test())
        : backends_(choice) {
        ResetProgramState();
    }
    ~FreshProgram() { ResetProgramState(); }
    FreshProgram(const FreshProgram&) = delete;
    FreshProgram& operator=(const FreshProgram&) = delete;

    platform::BackendGuard& Backends() { return backends_; }

private:
    platform::BackendGuard backends_;
};
