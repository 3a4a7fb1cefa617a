#include <gtest/gtest.h>

#include <algorithm>

#include "platform/base/RuntimeException.h"

// Outside any unnamed namespace, so that the program exports its name.
[[gnu::noinline]] platform::KeyNotFoundException MakeErrorInANamedFunction() {
    return platform::KeyNotFoundException("no such key", 7);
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
    // Each entry names its program or library first.
    EXPECT_EQ(stack.back().find('/'), std::string::npos) << stack.back();
    // A copy describes the same calls.
    const platform::KeyNotFoundException copy = e;
    EXPECT_EQ(copy.Stack(), stack);
}

}  // namespace
