#include "platform/base/RuntimeException.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace platform {

namespace {

constexpr int kMostFrames = 64;

// A mangled C++ name made readable, with the standard string under its
// short name; other names as they are.
std::string Demangled(const std::string& name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), std::free);
    if (status != 0 || !readable) {
        return name;
    }
    std::string text = readable.get();
    const std::string longString =
        "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";
    for (size_t at = text.find(longString); at != std::string::npos;
         at = text.find(longString, at)) {
        text.replace(at, longString.size(), "std::string");
    }
    return text;
}

// "module  function + offset" from the system's description of one call,
// which reads "/path/module(symbol+0x1c) [0x5555...]", "/path/module(+0x1c)
// [...]" or "[0x5555...]".
std::string DescribeCall(const std::string& raw) {
    const size_t open = raw.find('(');
    const size_t close = raw.find(')', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos) {
        return raw;
    }
    std::string module = raw.substr(0, open);
    const size_t slash = module.rfind('/');
    if (slash != std::string::npos) {
        module.erase(0, slash + 1);
    }
    const std::string inside = raw.substr(open + 1, close - open - 1);
    const size_t plus = inside.rfind('+');
    const std::string symbol = inside.substr(0, plus);
    const std::string offset = plus == std::string::npos ? "" : inside.substr(plus + 1);
    if (symbol.empty()) {
        // No exported name (a function private to its file): the offset into the module.
        return offset.empty() ? raw : module + "  +" + offset;
    }
    return module + "  " + Demangled(symbol) + (offset.empty() ? "" : " + " + offset);
}

}  // namespace

RuntimeException::RuntimeException(const std::string& message, int errorNumber)
    : std::runtime_error(message), ErrorNumber(errorNumber), Message(message) {
    void* frames[kMostFrames];
    const int count = backtrace(frames, kMostFrames);
    // The calls begin where this constructor returns to; what comes before
    // is this constructor itself (and, in checked builds, the checker).
    void* const caller = __builtin_extract_return_addr(__builtin_return_address(0));
    int first = 1;
    for (int i = 0; i < count; ++i) {
        if (frames[i] == caller) {
            first = i;
            break;
        }
    }
    if (count > first) {
        frames_.assign(frames + first, frames + count);
    }
}

std::vector<std::string> RuntimeException::Stack() const {
    std::vector<std::string> calls;
    if (frames_.empty()) {
        return calls;
    }
    std::unique_ptr<char*, void (*)(void*)> described(
        backtrace_symbols(frames_.data(), static_cast<int>(frames_.size())), std::free);
    if (!described) {
        return calls;
    }
    calls.reserve(frames_.size());
    for (size_t i = 0; i < frames_.size(); ++i) {
        calls.push_back(DescribeCall(described.get()[i]));
    }
    return calls;
}

}  // namespace platform
