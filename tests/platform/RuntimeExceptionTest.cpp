#include <gtest/gtest.h>

#include <errno.h>

#include <algorithm>

#include "platform/base/RuntimeException.h"

namespace {

// Private to this file: the program exports no name of its own, and only
// its own symbol table names this one.
[[gnu::noinline]] platform::KeyNotFoundException MakeErrorInAPrivateFunction() {
    return platform::KeyNotFoundException("no such key", 7);
}

}  // namespace

[[gnu::noinline]] platform::KeyNotFoundException MakeErrorInANamedFunction() {
    return MakeErrorInAPrivateFunction();
}

namespace {

bool Names(const std::vector<std::string>& stack, const std::string& function) {
    return std::any_of(stack.begin(), stack.end(), [&](const std::string& entry) {
        return entry.find(function) != std::string::npos;
    });
}

TEST(RuntimeException, TakesTheCallsThatLedToIt) {
    const platform::KeyNotFoundException e = MakeErrorInANamedFunction();
    EXPECT_EQ(e.Message, "no such key");
    EXPECT_EQ(e.ErrorNumber, 7);
    const std::vector<std::string> stack = e.Stack();
    ASSERT_FALSE(stack.empty());
    EXPECT_TRUE(Names(stack, "MakeErrorInANamedFunction()")) << testing::PrintToString(stack);
    // A function private to its file is named too, after the program that
    // holds it, with the offset into it.
    const std::string program = program_invocation_short_name;
    EXPECT_TRUE(std::any_of(stack.begin(), stack.end(), [&](const std::string& entry) {
        return entry.rfind(program + "  (anonymous namespace)::MakeErrorInAPrivateFunction() + 0x",
                           0) == 0;
    })) << testing::PrintToString(stack);
    // Each entry names its program or library first.
    EXPECT_EQ(stack.back().find('/'), std::string::npos) << stack.back();
    // A copy describes the same calls.
    const platform::KeyNotFoundException copy = e;
    EXPECT_EQ(copy.Stack(), stack);
}

}  // namespace
