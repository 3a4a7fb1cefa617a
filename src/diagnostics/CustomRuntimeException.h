#pragma once

#include <string>

#include "platform/base/RuntimeException.h"

// The program's own runtime error: a runtime error with a kind of its own,
// named by whoever raises it (ErrorReporter::CreateError).
class CustomRuntimeException : public platform::RuntimeException {
public:
    CustomRuntimeException(const std::string& kind, const std::string& message, int code)
        : platform::RuntimeException(message, code), CustomType(kind) {}

    std::string CustomType;
};
