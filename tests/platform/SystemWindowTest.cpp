/*
 * Checks how a system window and its controls behave on their own, each test under a fresh
 * BackendGuard: anchored layout on resize, size limits, default buttons and presses, closing, font
 * names and text widths, headless output, and the localization lookup. Controls are built from
 * ControlSetup values and added with AddControl, which returns the control for further setup.
 * Callbacks such as Resized, Closed, Action and MouseDown are plain assignable functions, so each
 * test counts or records their calls. User* methods stand in for what the user does, while Set*
 * and Show stand in for what the program does.
 */
#include "platform/desktop/SystemWindow.h"

#include <gtest/gtest.h>

#include "platform/Backends.h"
#include "platform/base/Localize.h"
#include "platform/graphics/SystemFont.h"

using namespace platform;

namespace {

class SystemWindowTest : public ::testing::Test {
protected:
    BackendGuard backends;

    // Gives every button the same name and size. Only the index and position tell them apart.
    static ControlSetup Button(int index, int left, int top) {
        ControlSetup setup;
        setup.kind = ControlKind::PushButton;
        setup.name = "button";
        setup.index = index;
        setup.left = left;
        setup.top = top;
        setup.width = 80;
        setup.height = 20;
        return setup;
    }
};

TEST_F(SystemWindowTest, ControlsFollowTheirAnchorsWhenTheWindowGrowsOrShrinks) {
    struct Case {
        ControlAnchors anchors;        // left, top, right, bottom
        int left, top, width, height;  // after growing by 40 x 30
    };
    // Each case's expected values follow from the window growing from 300 by 200 to 340 by 230. A
    // right anchor without a left one moves the control by 40, so left goes from 10 to 50. With
    // both, the width stretches from 100 to 140. Bottom and top behave the same way with 30. A
    // control with no anchors stays put, like one anchored top-left.
    const Case cases[] = {
        {{true, true, false, false}, 10, 20, 100, 50},
        {{false, false, false, false}, 10, 20, 100, 50},
        {{true, true, true, false}, 10, 20, 140, 50},
        {{false, false, true, false}, 50, 20, 100, 50},
        {{false, false, false, true}, 10, 50, 100, 50},
        {{true, true, true, true}, 10, 20, 140, 80},
        {{false, true, true, true}, 50, 20, 100, 80},
    };
    SystemWindow window("anchors", 300, 200);
    for (const Case& c : cases) {
        ControlSetup setup;
        setup.name = "text";
        // The index is the current count of controls, so each control's index matches its case's
        // position in the table.
        setup.index = int(window.Controls().size());
        setup.left = 10;
        setup.top = 20;
        setup.width = 100;
        setup.height = 50;
        setup.anchors = c.anchors;
        window.AddControl(setup);
    }
    int resized = 0;
    window.Resized = [&] { ++resized; };
    window.SetSize(340, 230);
    // One program resize fires Resized once.
    EXPECT_EQ(resized, 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const SystemControl& control = *window.Controls()[i];
        const Case& c = cases[i];
        EXPECT_EQ(control.Left(), c.left) << i;
        EXPECT_EQ(control.Top(), c.top) << i;
        EXPECT_EQ(control.Width(), c.width) << i;
        EXPECT_EQ(control.Height(), c.height) << i;
    }
    // And back: every control where it started.
    window.SetSize(300, 200);
    for (const auto& control : window.Controls()) {
        EXPECT_EQ(control->Left(), 10);
        EXPECT_EQ(control->Top(), 20);
        EXPECT_EQ(control->Width(), 100);
        EXPECT_EQ(control->Height(), 50);
    }
}

TEST_F(SystemWindowTest, TheUserStaysWithinTheLimitsTheProgramDoesNot) {
    SystemWindow window("limits", 500, 500);
    window.SetMinimumSize(500, 300);
    window.SetMaximumSize(900, 800);
    int resizing = 0;
    int resized = 0;
    window.Resizing = [&] { ++resizing; };
    window.Resized = [&] { ++resized; };
    // A user resize is clamped to the limits: 450 by 250 becomes the 500 by 300 minimum, and later
    // 1000 by 1000 becomes the 900 by 800 maximum.
    window.UserResized(450, 250, false);
    EXPECT_EQ(window.Width(), 500);
    EXPECT_EQ(window.Height(), 300);
    window.UserResized(1000, 1000, true);
    EXPECT_EQ(window.Width(), 900);
    EXPECT_EQ(window.Height(), 800);
    // Resizing fires for each user resize. Resized fires only for the one passed true, the one
    // that ends the drag.
    EXPECT_EQ(resizing, 2);
    EXPECT_EQ(resized, 1);
    // A strip below the minimum, as a send asks for.
    window.SetSize(500, 54);
    EXPECT_EQ(window.Height(), 54);
}

// Making one button the default clears the flag on the other, leaving a single default per window.
TEST_F(SystemWindowTest, ButtonsPressOnlyWhenTheyCanAndAPressCanBeTaken) {
    SystemWindow window("buttons", 300, 200);
    SystemControl& a = window.AddControl(Button(0, 10, 10));
    ControlSetup defaultSpec = Button(1, 100, 10);
    defaultSpec.isDefault = true;
    SystemControl& b = window.AddControl(defaultSpec);
    EXPECT_TRUE(b.IsDefault());
    a.SetDefault(true);
    EXPECT_TRUE(a.IsDefault());
    EXPECT_FALSE(b.IsDefault());  // one default button per window

    std::vector<std::string> events;
    a.Action = [&] { events.push_back("action"); };
    bool take = false;
    a.MouseDown = [&](int x, int y) {
        events.push_back("down " + std::to_string(x) + "," + std::to_string(y));
        return take;
    };
    // The expected events trace as follows. A press with MouseDown returning false goes on to the
    // action. A press it takes stops there. UserClicked runs the action with no mouse-down. A
    // hidden or disabled button records nothing.
    a.UserPressed(3, 4);
    take = true;
    a.UserPressed(5, 6);
    take = false;
    a.UserClicked();  // from the keyboard: no mouse-down
    a.SetVisible(false);
    a.UserPressed();
    a.SetVisible(true);
    a.SetEnabled(false);
    a.UserPressed();
    EXPECT_EQ(events, (std::vector<std::string>{"down 3,4", "action", "down 5,6", "action"}));
}

TEST_F(SystemWindowTest, ClosingEndsTheWindowsEvents) {
    auto window = std::make_unique<SystemWindow>("closing", 300, 200);
    SystemControl& button = window->AddControl(Button(0, 10, 10));
    int actions = 0;
    int closed = 0;
    int activated = 0;
    button.Action = [&] { ++actions; };
    window->Closed = [&] { ++closed; };
    window->Activated = [&] { ++activated; };
    // A shown window comes to the front.
    window->Show();
    EXPECT_EQ(activated, 1);
    EXPECT_TRUE(window->IsActive());
    ASSERT_EQ(SystemWindow::OpenWindows(), std::vector<SystemWindow*>{window.get()});

    window->AddMenuHandler("FileClose", [&] {
        window->Close();
        return false;
    });
    // 'w' maps to FileClose, and an unmapped key gives an empty command. UserShortcut returns the
    // handler's false.
    EXPECT_EQ(SystemWindow::CommandForKey('w'), "FileClose");
    EXPECT_EQ(SystemWindow::CommandForKey('x'), "");
    EXPECT_FALSE(window->UserShortcut('w'));
    EXPECT_TRUE(window->IsClosed());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(SystemWindow::OpenWindows().empty());

    // After closing, user events, presses and Show all do nothing: the counters stay as they were
    // and the window stays hidden.
    window->UserClosed();
    window->UserActivated();
    button.UserPressed();
    window->Show();
    EXPECT_FALSE(window->Visible());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(actions, 0);
    // Destroying the closed window leaves no entry in OpenWindows.
    window.reset();
    EXPECT_TRUE(SystemWindow::OpenWindows().empty());
}

TEST_F(SystemWindowTest, FontsByTheirFrameworkNamesAndTextsMeasuredInThem) {
    // The table holds plain texts; each case's font is made as it is tried.
    struct Case {
        const char* name;
        double size;
        const char* family;
        double pixels;
    };
    // Framework names map to families and sizes. A size of 0 takes the name's own default: 13 for
    // System, 11 for SmallSystem. An empty name falls back to System. An ordinary family name
    // passes through with the size given.
    const Case cases[] = {
        {"System", 0, "DejaVu Sans", 13},
        {"SmallSystem", 0, "DejaVu Sans", 11},
        {"SmallSystem", 11, "DejaVu Sans", 11},
        {"Monaco", 10, "DejaVu Sans Mono", 10},
        {"", 0, "DejaVu Sans", 13},
        {"DejaVu Serif", 14, "DejaVu Serif", 14},
    };
    for (const Case& c : cases) {
        const FontFace face = ResolveFont(ControlFont{c.name, c.size});
        EXPECT_EQ(face.family, c.family) << c.name;
        EXPECT_EQ(face.pixels, c.pixels) << c.name;
    }
    SystemWindow window("measure", 300, 200);
    SystemFont::Style style;
    style.family = "DejaVu Sans";
    style.size = 13;
    // The window measures with the resolved face, so its width must match SystemFont measuring the
    // same family at 13. SmallSystem's smaller face must give a narrower width.
    const double width = window.TextWidth("Send to Pellworks...", {"System", 0});
    EXPECT_DOUBLE_EQ(width, SystemFont::StringWidth("Send to Pellworks...", style));
    EXPECT_GT(window.TextWidth("Send to Pellworks...", {"System", 0}),
              window.TextWidth("Send to Pellworks...", {"SmallSystem", 0}));
}

TEST_F(SystemWindowTest, AHeadlessRunWritesAShownWindowsTexts) {
    BackendGuard headless(BackendChoice::Headless());
    SystemWindow window("Error Report Sender", 300, 200);
    ControlSetup field;
    field.kind = ControlKind::EditField;
    field.name = "report";
    field.text = "line one\rline two";
    window.AddControl(field);
    ControlSetup hidden = field;
    hidden.name = "hidden";
    hidden.text = "not shown";
    hidden.visible = false;
    window.AddControl(hidden);
    testing::internal::CaptureStderr();
    window.Show();
    // Show writes the title and then each visible control's text to stderr. A carriage return
    // inside a text comes out as a newline, and the hidden control's text is left out.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error Report Sender\nline one\nline two\n");
}

TEST(LocalizeTest, TheDefaultUnlessATableHoldsTheKey) {
    BackendGuard backends;
    EXPECT_EQ(Localize("ReportSender.SendCaption", "Send to <companyname>..."),
              "Send to <companyname>...");
    Localizations::Install({{"ReportSender.SendCaption", "Senden an <companyname>..."}});
    // An installed table overrides the default. Keys match exactly, so a different case falls back
    // to the default.
    EXPECT_EQ(Localize("ReportSender.SendCaption", "x"), "Senden an <companyname>...");
    EXPECT_EQ(Localize("reportsender.sendcaption", "exact keys"), "exact keys");
    {
        // A new guard starts without the installed table, so the default comes back.
        BackendGuard fresh;
        EXPECT_EQ(Localize("ReportSender.SendCaption", "x"), "x");
    }
}

}  // namespace
