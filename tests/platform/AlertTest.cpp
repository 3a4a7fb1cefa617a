/*
 * Checks the recording alert backend. Each test holds a BackendGuard, may queue answers by button
 * number, runs or shows a box, and reads back from Alert's history what was recorded: icon, texts,
 * button order, default and cancel buttons, parent window title and the beeps counted before the
 * box.
 */
#include "platform/desktop/Alert.h"

#include <gtest/gtest.h>

#include "platform/Backends.h"
#include "platform/desktop/SystemWindow.h"

using namespace platform;

namespace {

// A box with all three captions, so the action, cancel and alternate buttons are numbered 0, 1 and
// 2.
AlertRequest ThreeButtons() {
    AlertRequest request;
    request.icon = AlertIcon::Caution;
    request.title = "Title";
    request.message = "Message";
    request.detail = "Detail";
    request.actionCaption = "Go";
    request.cancelCaption = "Stop";
    request.alternateCaption = "Other";
    return request;
}

TEST(AlertTest, ButtonsInRolesAreRecordedAndAnsweredByTheirNumbers) {
    BackendGuard backends;
    struct Case {
        std::vector<int> answers;
        AlertAnswer expected;
    };
    const Case cases[] = {
        {{}, AlertAnswer::Action},  // the default when nobody answers
        {{0}, AlertAnswer::Action},    {{1}, AlertAnswer::Cancel},
        {{2}, AlertAnswer::Alternate}, {{9}, AlertAnswer::Action},  // no such button: the default
    };
    // Each queued answer is used by the next Run; the first case queues none, and 9 names no
    // button, so both fall back to the action button.
    for (const Case& c : cases) {
        for (const int answer : c.answers) {
            Alert::QueueAnswer(answer);
        }
        EXPECT_EQ(Alert::Run(ThreeButtons()), c.expected);
    }
    const Alert::Shown& box = Alert::History().back();
    EXPECT_EQ(box.icon, AlertIcon::Caution);
    EXPECT_EQ(box.title, "Title");
    EXPECT_EQ(box.message, "Message");
    EXPECT_EQ(box.detail, "Detail");
    EXPECT_EQ(box.buttons, (std::vector<std::string>{"Go", "Stop", "Other"}));
    EXPECT_EQ(box.defaultButton, 0);
    EXPECT_EQ(box.cancelButton, 1);

    // Without a cancel button the alternate one is the second.
    AlertRequest twoButtons = ThreeButtons();
    // Clearing the cancel caption drops that button, so the alternate moves to number 1 and no
    // cancel button is recorded.
    twoButtons.cancelCaption.clear();
    Alert::QueueAnswer(1);
    EXPECT_EQ(Alert::Run(twoButtons), AlertAnswer::Alternate);
    EXPECT_EQ(Alert::History().back().cancelButton, -1);
    EXPECT_EQ(Alert::History().back().buttons, (std::vector<std::string>{"Go", "Other"}));
}

// A box without a title of its own carries the application's name in its
// title bar; one with a title keeps it.
TEST(AlertTest, BoxesWithoutATitleAreTitledWithTheApplicationsName) {
    BackendGuard backends;
    Alert::SetApplicationName("Sortomatica");
    Alert::Show("Plain");
    EXPECT_EQ(Alert::History().back().title, "Sortomatica");
    AlertRequest untitled = ThreeButtons();
    untitled.title.clear();
    Alert::Run(untitled);
    EXPECT_EQ(Alert::History().back().title, "Sortomatica");
    Alert::Run(ThreeButtons());
    EXPECT_EQ(Alert::History().back().title, "Title");
    // The name is cleared again so that later tests start without it.
    Alert::SetApplicationName("");
}

TEST(AlertTest, BeepsAreCountedBeforeTheBoxTheyLeadTo) {
    BackendGuard backends;
    Alert::Beep();
    Alert::Beep();
    int beepsWhenShown = -1;
    // The callback sees each box as it is shown, so it ends holding the second box's count.
    Alert::WhenShown([&](const Alert::Shown& box) { beepsWhenShown = box.beepsBefore; });
    Alert::Show("first");
    Alert::Show("second");
    Alert::Beep();
    EXPECT_EQ(Alert::Beeps(), 3);
    EXPECT_EQ(beepsWhenShown, 0);
    ASSERT_EQ(Alert::History().size(), 2u);
    // beepsBefore counts the beeps since the previous box: two before the first, none before the
    // second, and the last beep belongs to no box yet.
    EXPECT_EQ(Alert::History()[0].beepsBefore, 2);
    EXPECT_EQ(Alert::History()[1].beepsBefore, 0);
}

TEST(AlertTest, APlainBoxHasItsLastButtonAsTheDefaultAndNamesItsWindow) {
    BackendGuard backends;
    // Show returns the chosen button's number; with no answer queued, it is the default, here the
    // last button.
    EXPECT_EQ(Alert::Show("Quit?", "", {"Cancel", "Quit"}), 1);
    EXPECT_EQ(Alert::History()[0].defaultButton, 1);
    EXPECT_EQ(Alert::History()[0].icon, AlertIcon::Note);

    SystemWindow window("Error Report Sender", 300, 200);
    AlertRequest request;
    request.message = "Belongs to the window";
    request.parent = &window;
    Alert::Run(request);
    EXPECT_EQ(Alert::History()[1].parentTitle, "Error Report Sender");
    EXPECT_EQ(Alert::History()[1].buttons, std::vector<std::string>{"OK"});
}

}  // namespace
