#pragma once

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/GameHandlerClass.h"
#include "app/TheMainWindow.h"
#include "platform/Clock.h"
#include "platform/Window.h"

// A headless application with a virtual clock; each frame is one turn of the
// event loop after the clock has moved by the frame's milliseconds.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Clock::UseVirtual(10'000'000);
        App::Create(App::Options{true});
        App::Get().Open();
        // The first pass starts the loop and hands about 0 ms.
        App::Get().Loop().RunOnce();
    }
    void TearDown() override {
        App::Destroy();
        platform::Clock::UseReal();
    }

    void Frame(double ms) {
        platform::Clock::AdvanceMilliseconds(ms);
        App::Get().Loop().RunOnce();
    }
    TheMainWindow& Window() { return TheMainWindow::Get(); }
    platform::HeadlessWindow& Screen() {
        return static_cast<platform::HeadlessWindow&>(Window().PlatformWindow());
    }
};

// A controller that fills the frame with one colour and counts what reaches it.
class RecordingController : public GameHandlerClass {
public:
    explicit RecordingController(uint32_t colour = 0x000000, bool takePresses = true)
        : colour(colour), takePresses(takePresses) {}

    uint32_t colour;
    bool takePresses;
    int timerUpdates = 0;
    double lastMs = -1;
    int downs = 0, drags = 0, moves = 0, ups = 0;
    std::vector<std::string> keys;

protected:
    bool handleKeyDown(const std::string& key) override {
        keys.push_back(key);
        return true;
    }
    bool handleMouseDown(int, int) override {
        ++downs;
        return takePresses;
    }
    void handleMouseDrag(int, int) override { ++drags; }
    void handleMouseMove(int, int) override { ++moves; }
    void handleMouseUp(int, int) override { ++ups; }
    void handleTimerUpdate(double ms) override {
        ++timerUpdates;
        lastMs = ms;
    }
    void handleUpdateForeground(platform::Graphics& g) override {
        g.ForeColor = colour;
        g.FillRect(0, 0, 800, 600);
    }
};
