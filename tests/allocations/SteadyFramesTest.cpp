// The real program's frame loop, on the headless back end with presenting
// and the virtual clock, counted by the allocator: once the main menu or a
// plant day is up and nothing new happens, a turn of the loop (events,
// turn hooks, timers, the frame with its composition and its present)
// allocates nothing.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "CountingAllocator.h"
#include "FreshProgram.h"
#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/TheMainWindow.h"
#include "core/TheGameCoreObject.h"
#include "diagnostics/ErrorReporter.h"
#include "dialogs/host/DialogHandler.h"
#include "objects/ConveyerObject.h"
#include "platform/Backends.h"
#include "platform/base/Clock.h"
#include "platform/video/Window.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCountedFrames = 600;

// A headless run as `sortomatica --headless --ticks N` makes it: headless
// window and sound, the clock virtual.
platform::BackendChoice HeadlessTicks() {
    platform::BackendChoice choice = platform::BackendChoice::Headless();
    choice.virtualClock = true;
    return choice;
}

class SteadyFramesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(counting_allocator::Counts());
        // The temporary folder as the tests found it: each test points
        // TMPDIR into its own folder and removes that afterwards.
        static const fs::path base = fs::temp_directory_path();
        config = base / ("sorto-steady-" + std::to_string(::getpid()));
        fs::remove_all(config);
        fs::create_directories(config);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        ::setenv("TMPDIR", config.c_str(), 1);
        ::unsetenv("SORTOMATICA_DAY");
        app = &App::Create(App::Options{});
        MenuBar1::Get();
        app->Loop().Guard([this] { app->Open(); });
        ASSERT_TRUE(TheMainWindow::Exists());
        window = dynamic_cast<platform::HeadlessWindow*>(app->GetWindow());
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        ErrorReporter::CloseReportSenders();
        App::Destroy();
        ::unsetenv("SORTOMATICA_DAY");
        fs::remove_all(config);
    }

    // One turn of the loop a tick later, as the counted headless run turns it.
    void Tick() {
        platform::Clock::Advance(1e6 / 60.0);
        app->Loop().RunOnce();
    }
    // Ticks until the condition holds; false after a minute of game time.
    bool TickUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 3600; ++i) {
            if (done()) {
                return true;
            }
            Tick();
        }
        return done();
    }
    static TheMainWindow& Main() { return TheMainWindow::Get(); }

    // The allocations of the counted frames, which must all be presented.
    uint64_t CountSteadyFrames() {
        const int presentedBefore = window->PresentedFrames();
        counting_allocator::Start();
        for (int i = 0; i < kCountedFrames; ++i) {
            Tick();
        }
        const uint64_t allocations = counting_allocator::Stop();
        EXPECT_EQ(window->PresentedFrames() - presentedBefore, kCountedFrames);
        return allocations;
    }

    FreshProgram program{HeadlessTicks()};
    fs::path config;
    App* app = nullptr;
    platform::HeadlessWindow* window = nullptr;
};

}  // namespace

TEST_F(SteadyFramesTest, TheMainMenuAllocatesNothing) {
    ASSERT_TRUE(TickUntil([] {
        return Main().Currenthandler && Main().Currenthandler == Main().Dialogs;
    })) << "no main menu after the logos";
    ASSERT_EQ(Main().Currenthandler->ScreenName(), "DialogHandler MainMenuDialog");
    // The pointer rests on the menu, as a player's does.
    window->InjectMouseMove(400, 300);
    for (int i = 0; i < 60; ++i) {
        Tick();
    }
    EXPECT_EQ(CountSteadyFrames(), 0u);
}

TEST_F(SteadyFramesTest, APlantDayAllocatesNothingWhileNoGarbageComesAndTheClockHandTurns) {
    ::setenv("SORTOMATICA_DAY", "1-1", 1);
    ASSERT_TRUE(TickUntil([] {
        return Main().Game &&
               Main().Currenthandler == std::static_pointer_cast<GameHandlerClass>(Main().Game);
    })) << "no plant after the logos";
    TheGameCoreObject& core = *Main().Game;
    ASSERT_EQ(core.Conveyers.size(), 3u);
    // A belt carries garbage; then the generator pauses: the belts keep
    // moving their items, none is asked for and none falls off. The day
    // clock's hand turns now and then, into the picture it turned into
    // before.
    ConveyerObject* carrying = nullptr;
    ASSERT_TRUE(TickUntil([&core, &carrying] {
        for (const auto& belt : core.Conveyers) {
            if (belt->items.size() >= 2) {
                carrying = belt.get();
            }
        }
        return carrying != nullptr;
    })) << "no garbage on the belts";
    size_t items = 0;
    for (const auto& belt : core.Conveyers) {
        belt->addNewPoint = INT32_MAX;
        belt->cutOffPoint = INT32_MAX;
        items += belt->items.size();
    }
    window->InjectMouseMove(700, 40);
    for (int i = 0; i < 60; ++i) {
        Tick();
    }
    const int32_t firstTop = carrying->items.front()->Top;
    const size_t objects = core.UpdateAbleObjects.size();
    // The hand last turned five seconds ago: it turns again halfway through
    // the counted frames.
    core.lastClockUpdate = double(platform::Clock::Ticks()) - 300;
    const double turnedBefore = core.lastClockUpdate;
    EXPECT_EQ(CountSteadyFrames(), 0u);
    EXPECT_NE(core.lastClockUpdate, turnedBefore) << "the clock hand did not turn";
    size_t itemsAfter = 0;
    for (const auto& belt : core.Conveyers) {
        itemsAfter += belt->items.size();
    }
    EXPECT_EQ(itemsAfter, items) << "garbage came or went";
    EXPECT_EQ(core.UpdateAbleObjects.size(), objects);
    EXPECT_GT(carrying->items.front()->Top, firstTop) << "the belts stood still";
    EXPECT_TRUE(Main().Currenthandler == std::static_pointer_cast<GameHandlerClass>(Main().Game));
}
