/*
 * Walks the debug stack through pushes, value changes and pops. After each step it checks the last
 * log line, the ordered key list ErrorStackObjectAndFunction and the point count in
 * ErrorStackDebugPoints. Keys match without regard to case but keep the case they were first
 * pushed with. Each log line is indented by one blank per place the point holds on the stack.
 */
#include "DiagnosticsFixture.h"
#include "platform/data/Dictionary.h"

namespace diag_test {
namespace {

using Keys = std::vector<std::string>;

// One step on the debug stack: a push (Add) or a pop (Remove), the line it
// logs ("" for none) and the keys on the stack afterwards, bottom first.
struct Step {
    bool push;
    const char* obj;
    const char* func;
    const char* value;
    // The expected log text after the stamp, or "" when the step must write no line; its leading
    // blanks equal the point's place, so Game.Start at place 1 gets one blank.
    const char* logged;
    Keys stack;
};

class DebugStack : public DiagnosticsTest {
protected:
    // Hidden counts leave the stamp with exactly one blank, which LoggedTexts needs to cut the
    // stamp off each line.
    void SetUp() override {
        DiagnosticsTest::SetUp();
        ErrorReporter::HideObjectAndMemoryCount = true;
    }
    // Needs an earlier Add, since the dictionary only exists after one; the lookup ignores case,
    // as the first test's last checks show.
    static std::string ValueOf(const std::string& key) {
        return ErrorReporter::ErrorStackDebugPoints->Value(key).StringValue();
    }
};

TEST_F(DebugStack, PushesChangesAndPopsWithIndentedLogLines) {
    const Step steps[] = {
        {true,
         "App",
         "Open",
         "showing main window",
         "Added App.Open.showing main window",
         {"App.Open"}},
        {true,
         "TheMainWindow",
         "LoadFonts",
         "",
         " Added TheMainWindow.LoadFonts",
         {"App.Open", "TheMainWindow.LoadFonts"}},
        {true,
         "DialogHandler",
         "ShowDialog",
         "main menu",
         "  Added DialogHandler.ShowDialog.main menu",
         {"App.Open", "TheMainWindow.LoadFonts", "DialogHandler.ShowDialog"}},
        // An empty value for a point already pushed changes nothing.
        {true,
         "themainwindow",
         "loadfonts",
         "",
         "",
         {"App.Open", "TheMainWindow.LoadFonts", "DialogHandler.ShowDialog"}},
        {true,
         "TheMainWindow",
         "LoadFonts",
         "fonts/Main.pwff",
         " Changed TheMainWindow.LoadFonts.fonts/Main.pwff",
         {"App.Open", "TheMainWindow.LoadFonts", "DialogHandler.ShowDialog"}},
        // A middle point goes; the one above moves down.
        {false,
         "TheMainWindow",
         "LoadFonts",
         "",
         " Removed TheMainWindow.LoadFonts",
         {"App.Open", "DialogHandler.ShowDialog"}},
        {false, "Nobody", "Pushed", "", "", {"App.Open", "DialogHandler.ShowDialog"}},
        {false, "TheMainWindow", "LoadFonts", "", "", {"App.Open", "DialogHandler.ShowDialog"}},
        // App.Open and app.open are one point.
        {false, "app", "open", "", "Removed app.open", {"DialogHandler.ShowDialog"}},
        {true,
         "Game",
         "Start",
         "day 2",
         " Added Game.Start.day 2",
         {"DialogHandler.ShowDialog", "Game.Start"}},
    };
    // The dictionary is created by the first Add, not before.
    EXPECT_EQ(ErrorReporter::ErrorStackDebugPoints, nullptr);
    size_t lines = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.push ? "Add " : "Remove ") + step.obj + "." + step.func);
        if (step.push) {
            ErrorReporter::Add(step.obj, step.func, step.value);
        } else {
            ErrorReporter::Remove(step.obj, step.func);
        }
        const std::vector<std::string> logged = LoggedTexts();
        if (*step.logged) {
            // A logging step adds exactly one line; ASSERT stops the test before back() is read
            // from a log that did not grow.
            ASSERT_EQ(logged.size(), lines + 1);
            EXPECT_EQ(logged.back(), step.logged);
            lines = logged.size();
        } else {
            EXPECT_EQ(logged.size(), lines);
        }
        // A value change or a push in other case keeps the first spelling,
        // "TheMainWindow.LoadFonts", in the list.
        EXPECT_EQ(ErrorReporter::ErrorStackObjectAndFunction, step.stack);
        EXPECT_EQ(ErrorReporter::ErrorStackDebugPoints->Count(), int(step.stack.size()));
    }
    EXPECT_EQ(ValueOf("dialoghandler.showdialog"), "main menu");
    EXPECT_EQ(ValueOf("Game.Start"), "day 2");
}

// An empty value is stored as "[none set]" but adds nothing after the key in the log line.
TEST_F(DebugStack, PointWithoutValueHoldsNoneSet) {
    ErrorReporter::Add("App", "Open", "");
    EXPECT_EQ(ValueOf("App.Open"), "[none set]");
    EXPECT_EQ(LoggedTexts(), std::vector<std::string>{"Added App.Open"});
}

TEST_F(DebugStack, LocAndSpace) {
    ErrorReporter::Add("App", "Open", "");
    ErrorReporter::Add("Game", "Start", "");
    // Loc ignores case and counts from the bottom; an absent key also gives 0, the same as the
    // bottom point, and Space gives nothing for zero or negative counts.
    EXPECT_EQ(ErrorReporter::Loc("game.START"), 1);
    EXPECT_EQ(ErrorReporter::Loc("App.Open"), 0);
    EXPECT_EQ(ErrorReporter::Loc("Not.There"), 0);
    EXPECT_EQ(ErrorReporter::Space(3), "   ");
    EXPECT_EQ(ErrorReporter::Space(0), "");
    EXPECT_EQ(ErrorReporter::Space(-1), "");
}

// A Remove on a stack never created neither creates the dictionary nor opens the log file.
TEST_F(DebugStack, RemoveBeforeAnyAddDoesNothing) {
    ErrorReporter::Remove("App", "Open");
    EXPECT_EQ(ErrorReporter::ErrorStackDebugPoints, nullptr);
    EXPECT_TRUE(ErrorReporter::ErrorStackObjectAndFunction.empty());
    EXPECT_FALSE(fs::exists(LogFile()));
}

}  // namespace
}  // namespace diag_test
