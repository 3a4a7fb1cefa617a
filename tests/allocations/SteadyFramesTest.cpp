// The real program's frame loop, on the headless back end with presenting
// and the virtual clock, counted by the allocator: once a screen is up and
// nothing new happens, a turn of the loop (events, turn hooks, timers, the
// frame with its composition and its present) allocates nothing, on a plant
// day also while garbage comes and goes and while a belt fills up from
// empty, with the developer trace on or off.
// A screen that stands still (the main menu, the pause screen, the
// end-of-day form) draws nothing and compares nothing: its frames are the
// last frame, and the loop may let it rest; what moves on it (a button
// under the pointer, a blinking caret) is drawn and compared in its own
// rectangle only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CountingAllocator.h"
#include "FreshProgram.h"
#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/ProgramState.h"
#include "app/TheMainWindow.h"
#include "core/TheGameCoreObject.h"
#include "diagnostics/ErrorReporter.h"
#include "dialogs/host/DialogHandler.h"
#include "dialogs/widgets/DialogButton.h"
#include "dialogs/widgets/DialogEditField.h"
#include "objects/ConveyerObject.h"
#include "objects/CurrentGameSettings.h"
#include "objects/SubLevelObject.h"
#include "objects/TruckObject.h"
#include "platform/Backends.h"
#include "platform/base/Clock.h"
#include "platform/video/Window.h"
#include "screens/customCursorObject.h"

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

// What the counted frames cost.
struct FrameCosts {
    uint64_t allocations = 0;
    // Frames the window drew anew, and the pixels it compared to find out.
    int drawn = 0;
    int64_t compared = 0;
};

class SteadyFramesTest : public ::testing::Test {
protected:
    void SetUp() override { Start(false); }
    void TearDown() override {
        ErrorReporter::CloseReportSenders();
        App::Destroy();
        ::unsetenv("SORTOMATICA_DAY");
        fs::remove_all(config);
    }

    // The program started as a player starts it, with or without the trace.
    void Start(bool trace) {
        ASSERT_TRUE(counting_allocator::Counts());
        // The temporary folder as the tests found it: each test points
        // TMPDIR into its own folder and removes that afterwards.
        static const fs::path base = fs::temp_directory_path();
        config = base / ("sorto-steady-" + std::to_string(::getpid()));
        fs::remove_all(config);
        fs::create_directories(config);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        ::setenv("TMPDIR", config.c_str(), 1);
        App::Options options;
        options.trace = trace;
        app = &App::Create(options);
        MenuBar1::Get();
        app->Loop().Guard([this] { app->Open(); });
        ASSERT_TRUE(TheMainWindow::Exists());
        window = dynamic_cast<platform::HeadlessWindow*>(app->GetWindow());
        ASSERT_NE(window, nullptr);
    }
    // The same program again, with the trace as asked.
    void Restart(bool trace) {
        App::Destroy();
        ResetProgramState();
        Start(trace);
    }

    // One turn of the loop a tick later, as the counted headless run turns it.
    void Tick() {
        platform::Clock::Advance(1e6 / 60.0);
        app->Loop().RunOnce();
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            Tick();
        }
    }
    // Ticks until the condition holds; false after `seconds` of game time.
    bool TickUntil(const std::function<bool()>& done, int seconds = 60) {
        for (int i = 0; i < seconds * 60; ++i) {
            if (done()) {
                return true;
            }
            Tick();
        }
        return done();
    }
    static TheMainWindow& Main() { return TheMainWindow::Get(); }
    static std::string Showing() {
        return Main().Currenthandler ? Main().Currenthandler->ScreenName() : "";
    }
    // Ticks until the current screen is a dialog of that kind, and the
    // cross-fade to it is over.
    bool TickUntilShowing(const std::string& dialog, int seconds = 60) {
        return TickUntil([&dialog] { return Showing() == "DialogHandler " + dialog; }, seconds);
    }
    bool TickUntilOnPlant() {
        return TickUntil([] {
            return Main().Game &&
                   Main().Currenthandler == std::static_pointer_cast<GameHandlerClass>(Main().Game);
        });
    }

    // What the next frames cost, each of which must be presented.
    FrameCosts Count(int frames) {
        const int presentedBefore = window->PresentedFrames();
        const int drawnBefore = window->DrawnFrames();
        const int64_t comparedBefore = window->ComparedPixels();
        counting_allocator::Start();
        Ticks(frames);
        FrameCosts costs;
        costs.allocations = counting_allocator::Stop();
        costs.drawn = window->DrawnFrames() - drawnBefore;
        costs.compared = window->ComparedPixels() - comparedBefore;
        EXPECT_EQ(window->PresentedFrames() - presentedBefore, frames);
        return costs;
    }

    // What `seconds` of game time with nothing stirring cost where the loop
    // waits as on the real clock: each turn moves the clock on by what the
    // loop would wait before it (EventLoop::WaitAhead). The turns (each a
    // wake-up of the real program) and the frames drawn anew.
    struct Wakes {
        int turns = 0;
        int drawn = 0;
    };
    Wakes WakeUpsOver(double seconds) {
        using platform::Clock;
        const double end = Clock::Microseconds() + seconds * 1e6;
        const int drawnBefore = window->DrawnFrames();
        Wakes wakes;
        while (Clock::Microseconds() < end && wakes.turns < seconds * 1000) {
            const double aheadUs = app->Loop().WaitAhead() * 1000.0;
            Clock::Advance(std::min(aheadUs, end - Clock::Microseconds()));
            app->Loop().RunOnce();
            ++wakes.turns;
        }
        wakes.drawn = window->DrawnFrames() - drawnBefore;
        return wakes;
    }

    // The screen composed from its recorded drawings, the system font's
    // texts among them as drawn once and kept, is the screen drawn directly,
    // pixel for pixel; no drawing stopped the recording.
    static void ExpectRecordedAsDrawn() {
        GameHandlerClass& shown = *Main().Currenthandler;
        const uint64_t interrupted = shown.Recorder().Interruptions();
        const platform::PicturePtr recorded = shown.ScreenShot();
        EXPECT_EQ(shown.Recorder().Interruptions(), interrupted);
        GameHandlerClass::CopyWholeCache = true;
        const platform::PicturePtr drawn = shown.ScreenShot();
        GameHandlerClass::CopyWholeCache = false;
        int differ = 0;
        for (int y = 0; y < drawn->Height(); ++y) {
            for (int x = 0; x < drawn->Width(); ++x) {
                differ += recorded->Pixel(x, y) != drawn->Pixel(x, y);
            }
        }
        EXPECT_EQ(differ, 0);
    }

    FreshProgram program{HeadlessTicks()};
    fs::path config;
    App* app = nullptr;
    platform::HeadlessWindow* window = nullptr;
};

}  // namespace

TEST_F(SteadyFramesTest, StillScreensDrawCompareAndAllocateNothing) {
    struct Case {
        const char* dialog;
        bool trace;
        // Where the pointer rests: on a button, or nowhere in particular.
        int x;
        int y;
        std::function<void()> reach;
    };
    const Case cases[] = {
        {"MainMenuDialog", false, 400, 300, [] {}},
        {"MainMenuDialog", true, 400, 300, [] {}},
        {"PauseDialog", true, 600, 500,
         [this] {
             ASSERT_TRUE(TickUntilOnPlant()) << "no plant after the logos";
             Ticks(60);
             window->InjectKey(std::string(1, char(27)));
         }},
        {"EndOfGameDialog", true, 600, 500,
         [this] {
             ASSERT_TRUE(TickUntilOnPlant()) << "no plant after the logos";
             Ticks(60);
             // Closing time, as the console's "notime" makes it.
             CurrentGameSettings& day = *Main().Game->CurrentGame;
             day.Time = day.CurrentLevel->Time;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + (c.trace ? ", traced" : ""));
        if (std::string(c.dialog) != "MainMenuDialog") {
            ::setenv("SORTOMATICA_DAY", "1-1", 1);
        }
        if (c.trace) {
            Restart(true);
        }
        c.reach();
        ASSERT_TRUE(TickUntilShowing(c.dialog, 120)) << "showing " << Showing();
        window->InjectMouseMove(c.x, c.y);
        Ticks(60);
        const FrameCosts costs = Count(kCountedFrames);
        EXPECT_EQ(costs.drawn, 0);
        EXPECT_EQ(costs.compared, 0);
        EXPECT_EQ(costs.allocations, 0u);
        EXPECT_EQ(Showing(), std::string("DialogHandler ") + c.dialog);
        // On the real clock the loop would leave it alone meanwhile.
        EXPECT_TRUE(Main().Resting());
    }
}

TEST_F(SteadyFramesTest, AButtonUnderThePointerAndABlinkingCaretCostOnlyTheirRectangles) {
    ASSERT_TRUE(TickUntilShowing("MainMenuDialog"));
    DialogHandler& menu = *Main().Dialogs;
    std::shared_ptr<DialogObject> button;
    for (const auto& widget : menu.MyObjects) {
        if (std::dynamic_pointer_cast<DialogButton>(widget) && widget->Enabled) {
            button = widget;
            break;
        }
    }
    ASSERT_NE(button, nullptr);
    const platform::Picture& pointer = *Main().cursorPointer->cursor;
    // Where a pointer picture may show at one place, and a button's face
    // (its rectangle and the margin the face draws around it).
    const int64_t pointerArea = int64_t(pointer.Width()) * pointer.Height();
    const int64_t faceArea = int64_t(button->Width + 20) * (button->Height + 20);
    // A place over no widget.
    std::pair<int, int> away{-1, -1};
    for (int y = 590; y > 0 && away.first < 0; y -= 10) {
        for (int x = 10; x < 800 && away.first < 0; x += 10) {
            if (!menu.findObject(x, y)) {
                away = {x, y};
            }
        }
    }
    ASSERT_GE(away.first, 0) << "widgets everywhere";
    window->InjectMouseMove(away.first, away.second);
    Ticks(60);

    // Onto the button, and off again: the face changes each time.
    for (const auto& [x, y] : {std::pair{button->CenterX(), button->CenterY()}, away}) {
        window->InjectMouseMove(x, y);
        const FrameCosts moved = Count(1);
        EXPECT_EQ(moved.drawn, 1);
        EXPECT_GT(moved.compared, 0);
        EXPECT_LE(moved.compared, faceArea + 2 * pointerArea);
        EXPECT_EQ(Count(kCountedFrames / 10).drawn, 0);
    }

    // The name entry's caret blinks: only where it stands is drawn.
    menu.ShowDialog(DialogHandler::PlayerNameDialog, nullptr, nullptr);
    Main().SwitchHandler(Main().Dialogs, false);
    ASSERT_TRUE(TickUntilShowing("PlayerNameDialog"));
    Ticks(60);
    const FrameCosts blinking = Count(kCountedFrames);
    EXPECT_GE(blinking.drawn, 4) << "the caret did not blink";
    EXPECT_LE(blinking.compared, int64_t(blinking.drawn) * 8 * 64);
}

TEST_F(SteadyFramesTest, APlantDayAllocatesNothingWhileGarbageComesAndGoesWithOrWithoutTheTrace) {
    for (const bool trace : {false, true}) {
        SCOPED_TRACE(trace ? "traced" : "not traced");
        ::setenv("SORTOMATICA_DAY", "1-1", 1);
        Restart(trace);
        ASSERT_TRUE(TickUntilOnPlant()) << "no plant after the logos";
        TheGameCoreObject& core = *Main().Game;
        ASSERT_EQ(core.Conveyers.size(), 3u);
        // The trucks park and stay while the frames are counted.
        ASSERT_TRUE(TickUntil([&core] {
            for (const auto& truck : core.Trucks) {
                if (!truck->isHidden && truck->Status != TruckStatusWaiting) {
                    return false;
                }
            }
            return true;
        })) << "the trucks did not park";
        for (const auto& truck : core.Trucks) {
            truck->WaitingTime = 1e9;
        }
        // Garbage rides the belts to their ends and falls off, and the
        // belts ask for more: the day's items go round.
        const CurrentGameSettings& day = *core.CurrentGame;
        const auto onBelts = [&core] {
            size_t items = 0;
            for (const auto& belt : core.Conveyers) {
                items += belt->items.size();
            }
            return int32_t(items);
        };
        // Every running belt has let two items fall (each one asks for the
        // next before the oldest falls: the day's items for a full belt and
        // one more have been made).
        std::vector<const ConveyerObject*> running;
        for (const auto& belt : core.Conveyers) {
            if (!belt->isHidden) {
                running.push_back(belt.get());
            }
        }
        ASSERT_FALSE(running.empty());
        std::vector<const TrashableItem*> lowest(running.size(), nullptr);
        std::vector<int> fell(running.size(), 0);
        ASSERT_TRUE(TickUntil([&running, &lowest, &fell] {
            for (size_t b = 0; b < lowest.size(); ++b) {
                const auto& items = running[b]->items;
                const TrashableItem* now = items.empty() ? nullptr : items.front().get();
                fell[b] += lowest[b] != nullptr && now != lowest[b];
                lowest[b] = now;
            }
            return *std::min_element(fell.begin(), fell.end()) >= 2;
        })) << "no garbage fell off the belts";
        window->InjectMouseMove(700, 40);
        Ticks(60);
        const int32_t made = day.itemsAvailable;
        const int32_t fallen = made - onBelts();
        const ConveyerObject& belt = *running[0];
        const int32_t firstTop = belt.items.front()->Top;
        const auto firstItem = belt.items.front();
        // The hand last turned five seconds ago: it turns again halfway
        // through the counted frames.
        core.lastClockUpdate = double(platform::Clock::Ticks()) - 300;
        const double turnedBefore = core.lastClockUpdate;
        EXPECT_EQ(Count(kCountedFrames).allocations, 0u);
        EXPECT_NE(core.lastClockUpdate, turnedBefore) << "the clock hand did not turn";
        EXPECT_GT(day.itemsAvailable, made) << "no garbage came";
        EXPECT_GT(day.itemsAvailable - onBelts(), fallen) << "no garbage went";
        EXPECT_TRUE(belt.items.front() != firstItem || belt.items.front()->Top > firstTop)
            << "the belts stood still";
        EXPECT_TRUE(Main().Currenthandler ==
                    std::static_pointer_cast<GameHandlerClass>(Main().Game));
        EXPECT_FALSE(Main().Resting());

        // A belt as the plant builds it (a list that never held an item),
        // reset as the start of a day resets it, fills up and lets its
        // oldest items fall without a frame growing its list.
        ConveyerObject& fresh = **std::find_if(core.Conveyers.begin(), core.Conveyers.end(),
                                               [](const auto& b) { return !b->isHidden; });
        std::vector<TrashableItemPtr>().swap(fresh.items);
        fresh.Reset();
        const TrashableItem* oldest = nullptr;
        int fellFromFresh = 0;
        const std::function<bool()> twoFell = [&fresh, &oldest, &fellFromFresh] {
            const TrashableItem* now = fresh.items.empty() ? nullptr : fresh.items.front().get();
            fellFromFresh += oldest != nullptr && now != oldest;
            oldest = now;
            return fellFromFresh >= 2;
        };
        counting_allocator::Start();
        const bool refilled = TickUntil(twoFell);
        const uint64_t filling = counting_allocator::Stop();
        ASSERT_TRUE(refilled) << "the emptied belt did not fill up";
        EXPECT_EQ(filling, 0u) << "the belt's list grew as it filled";
    }
}

// Where the player only looks, the loop wakes only for what changes on the
// screen: the main menu once a second at the most (nothing on it moves),
// the name entry at each blink of its caret, whether the name is drawn with
// the game's own font or the system font's. The caret blinks at its rate:
// on for 0.8 s, off for 0.8 s. What they show is what they showed when
// every frame was drawn.
TEST_F(SteadyFramesTest, ScreensThatWaitForThePlayerWakeOnlyForWhatChangesOnThem) {
    constexpr double kSeconds = 16;
    ASSERT_TRUE(TickUntilShowing("MainMenuDialog"));
    window->InjectMouseMove(790, 590);
    Ticks(60);
    const Wakes menu = WakeUpsOver(kSeconds);
    EXPECT_LE(menu.turns, kSeconds + 1);
    EXPECT_EQ(menu.drawn, 0);
    ExpectRecordedAsDrawn();

    DialogHandler& host = *Main().Dialogs;
    host.ShowDialog(DialogHandler::PlayerNameDialog, nullptr, nullptr);
    Main().SwitchHandler(Main().Dialogs, false);
    ASSERT_TRUE(TickUntilShowing("PlayerNameDialog"));
    std::shared_ptr<DialogEditField> field;
    for (const auto& widget : host.MyObjects) {
        field = field ? field : std::dynamic_pointer_cast<DialogEditField>(widget);
    }
    ASSERT_NE(field, nullptr);
    for (const std::string name : {"Ann", "\u0633\u0627\u0631\u0629"}) {
        SCOPED_TRACE(name);
        field->text.clear();
        window->InjectKey(name);
        ASSERT_EQ(field->text, name);
        Ticks(60);
        const Wakes blinking = WakeUpsOver(kSeconds);
        // Twenty changes of the caret, each a frame drawn and one more
        // frame that finds nothing changed before the rest.
        EXPECT_GE(blinking.drawn, 19);
        EXPECT_LE(blinking.drawn, 21);
        EXPECT_LE(blinking.turns, 2 * blinking.drawn + 2);
        ExpectRecordedAsDrawn();
    }
}
