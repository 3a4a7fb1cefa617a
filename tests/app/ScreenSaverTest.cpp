// The screen saver is held off only while a day is played in front: not on
// the logos or the menus, not on the pause screen, not while a window of
// ours is up, not in the back or minimised. Played on the headless window,
// which keeps what it was asked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "ShellFixture.h"
#include "core/TheGameCoreObject.h"
#include "dialogs/host/DialogHandler.h"
#include "platform/desktop/SystemWindow.h"

namespace {

// Straight into the first career day after the logos, as SORTOMATICA_DAY
// starts it.
class ScreenSaverTest : public ShellTest {
protected:
    void SetUp() override {
        setenv("SORTOMATICA_DAY", "1-1", 1);
        ShellTest::SetUp();
    }
    void TearDown() override {
        ShellTest::TearDown();
        unsetenv("SORTOMATICA_DAY");
    }
    bool OnPlant() { return Window().Game && Window().Currenthandler == Window().Game; }
    // Frames until the condition holds (a minute of game time at the most).
    bool FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 600 && !done(); ++i) {
            Frame(100);
        }
        return done();
    }
    bool Awake() { return Screen().ScreenKeptAwake(); }
};

}  // namespace

TEST_F(ScreenSaverTest, HeldOffOnlyWhileADayIsPlayedInFront) {
    bool awakeBefore = false;
    ASSERT_TRUE(FramesUntil([&] {
        awakeBefore = awakeBefore || (Awake() && !OnPlant());
        return OnPlant();
    }));
    EXPECT_FALSE(awakeBefore) << "held off on the logos";
    Frame(16);
    EXPECT_TRUE(Awake()) << "the day plays";

    // The pause screen, and back to the day.
    Screen().InjectKey(std::string(1, char(27)));
    ASSERT_TRUE(FramesUntil([&] { return Window().Currenthandler == Window().Dialogs; }));
    Frame(16);
    EXPECT_FALSE(Awake()) << "on the pause screen";
    // Return presses its default button, back to the day.
    Screen().InjectKey(std::string(1, char(13)));
    ASSERT_TRUE(FramesUntil([&] { return OnPlant(); }));
    Frame(16);
    EXPECT_TRUE(Awake()) << "the day plays again";

    // A window of ours over the day.
    {
        platform::SystemWindow box("Sortomatica", 300, 88);
        box.Show();
        Frame(16);
        EXPECT_FALSE(Awake()) << "a window of ours is up";
        box.Close();
    }
    Frame(16);
    EXPECT_TRUE(Awake());

    // In the back, and minimised (the window has the focus first, as on a
    // desktop).
    Window().Activate();
    Frame(16);
    EXPECT_TRUE(Awake());
    Window().Deactivate();
    Frame(16);
    EXPECT_FALSE(Awake()) << "in the back";
    Window().Activate();
    ASSERT_TRUE(FramesUntil([&] { return Awake(); })) << "in front again";
    Screen().Minimize();
    Frame(16);
    EXPECT_FALSE(Awake()) << "minimised";
}
