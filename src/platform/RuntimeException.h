#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// The runtime errors of the game's framework: each has a type name (as the
// crash report shows it), an error number and a message.
class RuntimeException : public std::runtime_error {
public:
    explicit RuntimeException(const std::string& message, int errorNumber = 0)
        : std::runtime_error(message), ErrorNumber(errorNumber), Message(message) {}
    virtual std::string TypeName() const { return "RuntimeException"; }

    int ErrorNumber;
    std::string Message;
};

// Something was used that does not exist (a missing picture, controller, ...).
class NilObjectException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
    std::string TypeName() const override { return "NilObjectException"; }
};

// A dictionary was asked for a key it does not have.
class KeyNotFoundException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
    std::string TypeName() const override { return "KeyNotFoundException"; }
};

// An index outside a list or a collection.
class OutOfBoundsException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
    std::string TypeName() const override { return "OutOfBoundsException"; }
};

}  // namespace platform
