#pragma once

// The real window back end on SDL's dummy video driver (one display of
// 1024 x 768), for the tests of what the game's window does with SDL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/video/Window.h"

// A test with one real 800 x 600 window on SDL's dummy video driver. Every
// environment variable the test sets through SetEnvironment (the driver's
// own included) is put back as it was when the test ends, after the window
// has gone, so that no suite run after it in the same process inherits it.
// Base is the Google Test fixture to build on (a parameterised one, say).
template <class Base = ::testing::Test>
class SdlDummyWindowTest : public Base {
protected:
    // Opens the window, presenting by path; a failure ends the test.
    void OpenWindow(platform::Window::PresentPath path = platform::Window::PresentPath::Automatic) {
        SetEnvironment("SDL_VIDEODRIVER", "dummy");
        std::string error;
        window = platform::Window::CreateSdl("", 800, 600, &error, path);
        ASSERT_NE(window, nullptr) << error;
    }

    // Sets a variable for the rest of the test.
    void SetEnvironment(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name, value, 1);
    }

    void TearDown() override {
        window.reset();
        // Latest first, so that a variable set twice ends as it began.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
        saved_.clear();
    }

    std::unique_ptr<platform::Window> window;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
