#pragma once

#include <gtest/gtest.h>

#include "FreshProgram.h"
#include "app/App.h"
#include "app/TheMainWindow.h"
#include "platform/Backends.h"
#include "platform/base/Clock.h"
#include "platform/video/Window.h"
#include "screens/GameHandlerClass.h"
#include "services/Preferences.h"
#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

// A headless application on the test back ends (virtual clock, scripted
// display), started as a player starts it: with its resources from the
// build, and a preferences folder of its own that holds one profile playing
// in a window (unless a test wants none). Each frame is one turn of the
// event loop after the clock has moved by the frame's milliseconds.
class ShellTest : public ::testing::Test {
protected:
    // Whether the preferences hold a windowed profile when the game starts.
    virtual bool StartWithWindowedProfile() { return true; }
    // The back ends the game starts on.
    virtual platform::BackendChoice Backends() {
        platform::BackendChoice choice = platform::BackendChoice::Test();
        choice.clockStart = 10'000'000;
        return choice;
    }

    void SetUp() override {
        program.emplace(Backends());
        const char* old = std::getenv("XDG_CONFIG_HOME");
        savedConfig = old ? std::optional<std::string>(old) : std::nullopt;
        // A folder of its own, removed whole afterwards (a parameterised
        // case's name holds a "/", which would make it two).
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sorto-shell-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        configDir = pattern;
        setenv("XDG_CONFIG_HOME", configDir.c_str(), 1);
        if (StartWithWindowedProfile()) {
            auto profile = std::make_shared<UserProfileObject>();
            profile->fullScreen = false;
            SharedGameFunctions::UserProfiles = {profile};
            SharedGameFunctions::CurrentProfile = profile;
            SharedGameFunctions::SavePrefs();
        }
        SharedGameFunctions::UserProfiles.clear();
        SharedGameFunctions::CurrentProfile.reset();

        App::Create(App::Options{});
        App::Get().Open();
        // The first pass starts the loop and hands about 0 ms.
        App::Get().Loop().RunOnce();
    }
    void TearDown() override {
        program.reset();
        if (savedConfig) {
            setenv("XDG_CONFIG_HOME", savedConfig->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        std::filesystem::remove_all(configDir);
    }

    void Frame(double ms) {
        platform::Clock::AdvanceMilliseconds(ms);
        App::Get().Loop().RunOnce();
    }
    TheMainWindow& Window() { return TheMainWindow::Get(); }
    platform::HeadlessWindow& Screen() {
        return static_cast<platform::HeadlessWindow&>(Window().PlatformWindow());
    }

    std::optional<FreshProgram> program;
    std::filesystem::path configDir;
    std::optional<std::string> savedConfig;
};

// A ShellTest whose game finds its resources beside a program of the test's
// own: a Resources folder that holds only what the test puts there, in
// PutResources, before the game starts.
class OwnResourcesTest : public ShellTest {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sorto-resources-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        std::filesystem::create_directories(root / "bin");
        std::filesystem::create_directories(Shared());
        std::ofstream(root / "bin" / "sortomatica") << "";
        PutResources();
        ShellTest::SetUp();
    }
    void TearDown() override {
        ShellTest::TearDown();
        std::filesystem::remove_all(root);
    }
    platform::BackendChoice Backends() override {
        platform::BackendChoice choice = ShellTest::Backends();
        choice.executable = (root / "bin" / "sortomatica").string();
        return choice;
    }
    virtual void PutResources() {}

    std::filesystem::path Shared() const { return root / "Resources" / "shared"; }

    std::filesystem::path root;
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
