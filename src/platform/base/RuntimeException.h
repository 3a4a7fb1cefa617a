#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// The runtime errors of the game's framework: a message, an error number and
// the calls that led to the error, taken when it is made.
class RuntimeException : public std::runtime_error {
public:
    explicit RuntimeException(const std::string& message = "", int errorNumber = 0);

    // The calls that were open when the error was made, innermost first, one
    // text per call: the program or library, the function and the offset
    // into it ("sortomatica  TheMainWindow::Open() + 0x1c4").
    virtual std::vector<std::string> Stack() const;

    int ErrorNumber;
    std::string Message;

private:
    // Return addresses as taken; turned into texts only when asked for.
    std::vector<void*> frames_;
};

// The kinds of runtime error the framework raises. Each is a class of its
// own so that a handler can tell them apart, and a kind of one's own can
// derive from any of them.
#define PLATFORM_RUNTIME_EXCEPTION_KIND(Name)     \
    class Name : public RuntimeException {        \
    public:                                       \
        using RuntimeException::RuntimeException; \
    };

// A function looked up by name is not there.
PLATFORM_RUNTIME_EXCEPTION_KIND(FunctionNotFoundException)
// A search of the desktop's file index failed.
PLATFORM_RUNTIME_EXCEPTION_KIND(SpotlightException)
// A thread was started while it was running.
PLATFORM_RUNTIME_EXCEPTION_KIND(ThreadAlreadyRunningException)
// An object was taken for a class it does not belong to.
PLATFORM_RUNTIME_EXCEPTION_KIND(IllegalCastException)
// A control was put into a window it cannot belong to.
PLATFORM_RUNTIME_EXCEPTION_KIND(InvalidParentException)
// The password store refused or failed.
PLATFORM_RUNTIME_EXCEPTION_KIND(KeyChainException)
// A dictionary was asked for a key it does not have.
PLATFORM_RUNTIME_EXCEPTION_KIND(KeyNotFoundException)
// Something was used that does not exist (a missing picture, controller, ...).
PLATFORM_RUNTIME_EXCEPTION_KIND(NilObjectException)
// A call to another program's automation interface failed.
PLATFORM_RUNTIME_EXCEPTION_KIND(OLEException)
// An index outside a list or a collection.
PLATFORM_RUNTIME_EXCEPTION_KIND(OutOfBoundsException)
// Memory ran out.
PLATFORM_RUNTIME_EXCEPTION_KIND(OutOfMemoryException)
// A script was started while it was running.
PLATFORM_RUNTIME_EXCEPTION_KIND(KvScriptAlreadyRunningException)
// A search pattern could not be read or run.
PLATFORM_RUNTIME_EXCEPTION_KIND(RegExException)
// The system's settings store refused or failed.
PLATFORM_RUNTIME_EXCEPTION_KIND(RegistryAccessErrorException)
// A program run through the shell was asked for something while not running.
PLATFORM_RUNTIME_EXCEPTION_KIND(ShellNotRunningException)
// A web-service call failed.
PLATFORM_RUNTIME_EXCEPTION_KIND(SOAPException)
// Calls nested deeper than the stack holds.
PLATFORM_RUNTIME_EXCEPTION_KIND(StackOverflowException)
// A value of one kind was used as another.
PLATFORM_RUNTIME_EXCEPTION_KIND(TypeMismatchException)
// A file or value in a format that cannot be read.
PLATFORM_RUNTIME_EXCEPTION_KIND(UnsupportedFormatException)
// An XML document was changed in a way its model does not allow.
PLATFORM_RUNTIME_EXCEPTION_KIND(XmlDomException)
// XML that is not well formed.
PLATFORM_RUNTIME_EXCEPTION_KIND(XmlException)
// The XML reader failed.
PLATFORM_RUNTIME_EXCEPTION_KIND(XmlReaderException)

#undef PLATFORM_RUNTIME_EXCEPTION_KIND

// What a pointer points to; a NilObjectException with the text when it points
// nowhere, as the framework raises for any use of Nil.
template <class Pointer>
auto& NotNil(const Pointer& pointer, const char* what) {
    if (!pointer) {
        throw NilObjectException(what);
    }
    return *pointer;
}

}  // namespace platform
