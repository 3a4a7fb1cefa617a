/*
 * Checks ReportSender's window without sending anything: the controls it builds and their order,
 * fonts and anchors, how the main button's caption follows Status, and how resizing moves controls
 * and splits the address row. It also checks the window's minimum size and what construction reads
 * from the preferences file. The ReportSenderWindow fixture only adds Geometry and Of, which
 * compare a control's left, top, width and height in one check. Each test constructs its own
 * ReportSender. Construction alone loads the preferences and sizes the window, while Show sets the
 * caption from Publisher and activates the window.
 */
#include "ReportSenderFixture.h"

namespace diag_test {
namespace {

using platform::ControlAnchors;
using platform::ControlKind;
using platform::SystemControl;

class ReportSenderWindow : public ReportSenderTest {
protected:
    // Compared with the defaulted ==, so one check covers all four numbers of a control's
    // rectangle.
    struct Geometry {
        int left;
        int top;
        int width;
        int height;
        bool operator==(const Geometry&) const = default;
    };
    static Geometry Of(const SystemControl& c) {
        return {c.Left(), c.Top(), c.Width(), c.Height()};
    }
};

// The window as built: every control in the order it was made.
TEST_F(ReportSenderWindow, IsBuiltHiddenWithItsControlsInOrder) {
    // Constructed but never shown, so the captions keep their laid-out text, such as the
    // placeholder in the send button.
    ReportSender sender;
    platform::SystemWindow& w = sender.Window();
    EXPECT_FALSE(w.Visible());
    EXPECT_EQ(w.Title(), "Error Report Sender");
    EXPECT_EQ(w.Width(), 500);
    EXPECT_EQ(w.Height(), 500);
    EXPECT_EQ(w.MinimumWidth(), 500);
    EXPECT_EQ(w.MinimumHeight(), 407);
    EXPECT_EQ(w.MaximumWidth(), 32000);
    EXPECT_EQ(w.MaximumHeight(), 32000);

    struct Expected {
        const char* name;
        int index;
        ControlKind kind;
        Geometry at;
        std::string text;
        platform::ControlFont font;
        bool multiLine;
        bool readOnly;
        bool visible;
        platform::TextAlignment alignment;
        ControlAnchors anchors;  // left, top, right, bottom
    };
    using platform::TextAlignment;
    const platform::ControlFont small{"SmallSystem", 0};
    const platform::ControlFont system{"System", 0};
    // The rows follow the order Controls() returns. edtext(1), the description, comes before
    // edtext(0), the report. The description is anchored left, right and bottom but not top, so it
    // moves down as the window grows, while the report, anchored on all four sides, grows instead.
    const Expected expected[] = {
        {"edtext",
         1,
         ControlKind::EditField,
         {20, 227, 460, 153},
         "",
         small,
         true,
         false,
         true,
         TextAlignment::Left,
         {true, false, true, true}},
        {"edtext",
         0,
         ControlKind::EditField,
         {20, 38, 460, 153},
         "",
         {"Monaco", 10},
         true,
         true,
         true,
         TextAlignment::Left,
         {true, true, true, true}},
        {"sttext",
         0,
         ControlKind::StaticText,
         {20, 11, 407, 20},
         "Problem and system information",
         small,
         false,
         false,
         true,
         TextAlignment::Left,
         {true, false, true, false}},
        {"sttext",
         1,
         ControlKind::StaticText,
         {20, 203, 460, 20},
         "Please describe what you were doing when the problem happened:",
         small,
         false,
         false,
         true,
         TextAlignment::Left,
         {true, false, true, true}},
        {"sttext",
         2,
         ControlKind::StaticText,
         {20, 423, 50, 20},
         "Name:",
         small,
         false,
         false,
         true,
         TextAlignment::Right,
         {false, false, false, true}},
        {"edtext",
         2,
         ControlKind::EditField,
         {82, 422, 160, 22},
         "",
         small,
         false,
         false,
         true,
         TextAlignment::Left,
         {false, false, false, true}},
        {"sttext",
         3,
         ControlKind::StaticText,
         {254, 423, 50, 20},
         "e-mail:",
         small,
         false,
         false,
         true,
         TextAlignment::Right,
         {false, false, false, true}},
        {"edtext",
         3,
         ControlKind::EditField,
         {316, 422, 160, 22},
         "",
         small,
         false,
         false,
         true,
         TextAlignment::Left,
         {false, false, false, true}},
        {"pButt",
         0,
         ControlKind::PushButton,
         {386, 460, 90, 20},
         "Send to <companyname>...",
         system,
         false,
         false,
         true,
         TextAlignment::Left,
         {false, false, true, true}},
        {"pButt",
         1,
         ControlKind::PushButton,
         {274, 518, 100, 20},
         "Don't Send",
         system,
         false,
         false,
         false,
         TextAlignment::Left,
         {false, false, true, true}},
        {"sttext",
         4,
         ControlKind::StaticText,
         {20, 392, 456, 18},
         "Your details will be kept securely, please provide them so that we can contact you.",
         {"SmallSystem", 11},
         true,
         false,
         true,
         TextAlignment::Left,
         {false, false, false, true}},
        {"pButt",
         2,
         ControlKind::PushButton,
         {20, 518, 100, 20},
         "Attach...",
         system,
         false,
         false,
         false,
         TextAlignment::Left,
         {false, false, false, true}},
        {"ProgressWheel1",
         -1,
         ControlKind::ProgressWheel,
         {0, 11, 18, 18},
         "",
         system,
         false,
         false,
         false,
         TextAlignment::Left,
         {false, false, false, false}},
    };
    const auto& controls = w.Controls();
    ASSERT_EQ(controls.size(), std::size(expected));
    for (size_t i = 0; i < controls.size(); ++i) {
        const SystemControl& c = *controls[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(std::string(e.name) + "(" + std::to_string(e.index) + ")");
        EXPECT_EQ(c.Name(), e.name);
        EXPECT_EQ(c.Index(), e.index);
        EXPECT_EQ(c.Kind(), e.kind);
        EXPECT_EQ(Of(c), e.at);
        EXPECT_EQ(c.Text(), e.text);
        EXPECT_EQ(c.Font(), e.font);
        EXPECT_EQ(c.MultiLine(), e.multiLine);
        EXPECT_EQ(c.ReadOnly(), e.readOnly);
        EXPECT_EQ(c.Visible(), e.visible);
        EXPECT_EQ(c.Alignment(), e.alignment);
        EXPECT_EQ(c.Anchors(), e.anchors);
        EXPECT_TRUE(c.Enabled());
        // Only the ninth control, pButt(0), is the default button.
        EXPECT_EQ(c.IsDefault(), i == 8);
    }
    // Timer1 is off with a period of 1000. Mailer has no address or port yet and yield off, both
    // status values start at 0, and there are no attachments.
    EXPECT_FALSE(sender.Timer1.enabled);
    EXPECT_EQ(sender.Timer1.period, 1000);
    EXPECT_EQ(sender.Mailer.address, "");
    EXPECT_EQ(sender.Mailer.port, 0);
    EXPECT_FALSE(sender.Mailer.yield);
    EXPECT_EQ(sender.Status, 0);
    EXPECT_EQ(sender.SendStatus, 0);
    EXPECT_TRUE(sender.Attachments.empty());
}

TEST_F(ReportSenderWindow, FirstOpeningShowsTheSendButtonAtItsPlace) {
    ReportSender sender;
    sender.Publisher = "Pellworks";
    // Show takes the caption from Publisher and sizes the button to fit it, keeping it 20 from the
    // right edge.
    sender.Show();
    EXPECT_TRUE(sender.Window().IsActive());
    EXPECT_EQ(sender.edtext(2).Text(), "");
    EXPECT_EQ(sender.edtext(3).Text(), "");
    const SystemControl& send = sender.pButt(0);
    EXPECT_EQ(send.Text(), "Send to Pellworks...");
    EXPECT_TRUE(send.IsDefault());
    const int width = ButtonWidthFor(sender);
    EXPECT_GT(width, 100);  // the caption measured, not the laid-out 90
    EXPECT_EQ(Of(send), (Geometry{500 - 20 - width, 460, width, 20}));
    EXPECT_FALSE(sender.pButt(1).Visible());
    EXPECT_FALSE(sender.pButt(2).Visible());
    // The hidden buttons stay at top 518, below the 500-high window.
    EXPECT_EQ(sender.pButt(1).Top(), 518);
    EXPECT_EQ(sender.pButt(2).Top(), 518);
    EXPECT_FALSE(sender.ProgressWheel1().Visible());
    EXPECT_EQ(Of(sender.ProgressWheel1()), (Geometry{0, 11, 18, 18}));
}

TEST_F(ReportSenderWindow, TheMainButtonFollowsTheStatus) {
    ReportSender sender;
    sender.Publisher = "Pellworks";
    struct Case {
        int status;
        std::string caption;
        bool isDefault;
    };
    // SortSendButton reads Status. 0 gives the send caption as the default, 1 gives Cancel, and 2
    // gives Close as the default. The cases run in order, so the unknown 7 keeps the Close caption
    // and default flag left by 2.
    const Case cases[] = {
        {0, "Send to Pellworks...", true},
        {1, "Cancel", false},
        {2, "Close", true},
        {7, "Close", true},  // an unknown status keeps the caption
    };
    for (const Case& c : cases) {
        sender.Status = c.status;
        sender.SortSendButton();
        const SystemControl& button = sender.pButt(0);
        EXPECT_EQ(button.Text(), c.caption) << c.status;
        EXPECT_EQ(button.IsDefault(), c.isDefault) << c.status;
        // Each time, the width is measured again for the caption and the button is set 20 from the
        // right of the 500-wide window.
        EXPECT_EQ(button.Left(), 500 - 20 - ButtonWidthFor(sender)) << c.status;
    }
    // In the strip a send shrinks the window to, 14 from its top.
    sender.Window().SetSize(500, 54);
    sender.Status = 1;
    // With the window resized to the 54-high strip, Status 1 puts the button at top 14.
    sender.SortSendButton();
    EXPECT_EQ(sender.pButt(0).Top(), 14);
}

TEST_F(ReportSenderWindow, ResizingMovesEachControlAsItsAnchorsSay) {
    ReportSender sender;
    sender.Show();
    std::vector<Geometry> before;
    for (const auto& c : sender.Window().Controls()) {
        before.push_back(Of(*c));
    }
    const int dw = 120;
    const int dh = 70;
    // Grows the window by 120 x 70. A control anchored on both sides stretches by the difference,
    // and one anchored on the right or bottom only is moved by it.
    sender.Window().UserResized(500 + dw, 500 + dh, true);
    const auto& controls = sender.Window().Controls();
    for (size_t i = 0; i < controls.size(); ++i) {
        const SystemControl& c = *controls[i];
        SCOPED_TRACE(c.Name() + "(" + std::to_string(c.Index()) + ")");
        if ((c.Name() == "edtext" && c.Index() >= 2) || (c.Name() == "sttext" && c.Index() == 3)) {
            continue;  // the address row is laid out again below
        }
        Geometry expected = before[i];
        const ControlAnchors& a = c.Anchors();
        // A control anchored on neither side of an axis keeps its place on that axis.
        if (a.left && a.right) {
            expected.width += dw;
        } else if (a.right) {
            expected.left += dw;
        }
        if (a.top && a.bottom) {
            expected.height += dh;
        } else if (a.bottom) {
            expected.top += dh;
        }
        EXPECT_EQ(Of(c), expected);
    }
    // The places that follow.
    EXPECT_EQ(Of(sender.edtext(0)), (Geometry{20, 38, 580, 223}));
    EXPECT_EQ(Of(sender.edtext(1)), (Geometry{20, 297, 580, 153}));
    EXPECT_EQ(Of(sender.sttext(0)), (Geometry{20, 11, 527, 20}));
    EXPECT_EQ(Of(sender.sttext(1)), (Geometry{20, 273, 580, 20}));
    EXPECT_EQ(sender.pButt(1).Top(), 518 + dh);
    // The address row shares the new width: (620 - 180) / 2 each.
    EXPECT_EQ(Of(sender.edtext(2)), (Geometry{82, 492, 220, 22}));
    // The name field spans 82 to 302. The e-mail label starts 12 further on at 314, and its field
    // at 314 + 50 + 12 = 376.
    EXPECT_EQ(Of(sender.sttext(3)), (Geometry{314, 493, 50, 20}));
    EXPECT_EQ(Of(sender.edtext(3)), (Geometry{376, 492, 220, 22}));

    // Never smaller than 500 x 407.
    sender.Window().UserResized(100, 100, true);
    EXPECT_EQ(sender.Window().Width(), 500);
    EXPECT_EQ(sender.Window().Height(), 407);
    // The description follows the bottom edge, which moved up 93 from 500 to 407, so its top is
    // 227 - 93 = 134.
    EXPECT_EQ(sender.edtext(1).Top(), 134);

    // While the user drags, at an odd width: the half is cut, (501 - 180) / 2
    // gives 160, not 161.
    sender.Window().UserResized(501, 407, false);
    EXPECT_EQ(sender.edtext(2).Width(), 160);
    // With 160-wide fields, as at width 500, the label sits at 82 + 160 + 12 = 254 and its field
    // at 316.
    EXPECT_EQ(sender.sttext(3).Left(), 254);
    EXPECT_EQ(sender.edtext(3).Left(), 316);
    EXPECT_EQ(sender.edtext(3).Width(), 160);
}

// The user's smallest window still shows 60 pixels of the report, and
// nothing lies on anything else; the program's own status strip may be
// smaller.
TEST_F(ReportSenderWindow, TheSmallestWindowKeepsTheReportFieldAndNoControlsOverlap) {
    ReportSender sender;
    sender.Publisher = "Pellworks";
    sender.Show();
    platform::SystemWindow& w = sender.Window();
    // Asked for 300 x 1, the window clamps to its 500 x 407 minimum.
    w.UserResized(300, 1, true);
    ASSERT_EQ(w.Width(), w.MinimumWidth());
    ASSERT_EQ(w.Height(), w.MinimumHeight());
    // The smallest height that keeps it so.
    EXPECT_EQ(sender.edtext(0).Height(), 60);

    std::vector<const SystemControl*> shown;
    for (const auto& c : w.Controls()) {
        if (c->Visible()) {
            shown.push_back(c.get());
        }
    }
    // Ten controls show: all but pButt(1), pButt(2) and ProgressWheel1, which the layout made
    // hidden.
    ASSERT_EQ(shown.size(), 10u);
    for (const SystemControl* c : shown) {
        SCOPED_TRACE(c->Name() + "(" + std::to_string(c->Index()) + ")");
        EXPECT_GT(c->Width(), 0);
        EXPECT_GT(c->Height(), 0);
        EXPECT_GE(c->Left(), 0);
        EXPECT_GE(c->Top(), 0);
        EXPECT_LE(c->Left() + c->Width(), w.Width());
        EXPECT_LE(c->Top() + c->Height(), w.Height());
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const SystemControl& a = *shown[i];
            const SystemControl& b = *shown[j];
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis, so touching edges count as apart.
            const bool apart = a.Left() + a.Width() <= b.Left() ||
                               b.Left() + b.Width() <= a.Left() ||
                               a.Top() + a.Height() <= b.Top() || b.Top() + b.Height() <= a.Top();
            EXPECT_TRUE(apart) << a.Name() << "(" << a.Index() << ") and " << b.Name() << "("
                               << b.Index() << ")";
        }
    }

    // The status strip of a send is the program's size, not the user's.
    sender.SmoothResize(w, 500, 54, 4);
    EXPECT_EQ(w.Height(), 54);
}

TEST_F(ReportSenderWindow, OpensWithTheRememberedNameAddressAndSize) {
    // The size keys are written as width and Height, and the sender still opens at 700 x 600 from
    // them.
    WritePrefs(Entries({{"UserName", "Ann"},
                        {"UsereMail", "ann@example.org"},
                        {"width", int32_t(700)},
                        {"Height", int32_t(600)},
                        {"GeneratorID", "stored-id"}}));
    ReportSender sender;
    EXPECT_EQ(sender.edtext(2).Text(), "Ann");
    EXPECT_EQ(sender.edtext(3).Text(), "ann@example.org");
    EXPECT_EQ(sender.Window().Width(), 700);
    EXPECT_EQ(sender.Window().Height(), 600);
    EXPECT_EQ(sender.GeneratorID, "stored-id");
    // At width 700 each address field gets (700 - 180) / 2 = 260. The label then sits at 82 + 260
    // + 12 = 354 and its field at 416.
    EXPECT_EQ(sender.edtext(2).Width(), 260);
    EXPECT_EQ(sender.sttext(3).Left(), 354);
    EXPECT_EQ(sender.edtext(3).Left(), 416);
    EXPECT_EQ(sender.edtext(3).Width(), 260);
    // The controls followed the size.
    EXPECT_EQ(sender.edtext(0).Width(), 660);
    // The bottom-anchored address row moves from 422 down by the extra 100 of height.
    EXPECT_EQ(sender.edtext(2).Top(), 522);
}

TEST_F(ReportSenderWindow, OpeningsWithoutASendMakeNewIdentifiersAndWriteNothing) {
    ReportSender first;
    ReportSender second;
    // Without stored preferences, each sender makes a new 36-character GeneratorID. The folder is
    // created, but no file is written until a send.
    EXPECT_EQ(first.GeneratorID.size(), 36u);
    EXPECT_NE(first.GeneratorID, second.GeneratorID);
    EXPECT_FALSE(fs::exists(PrefsFile()));
    EXPECT_TRUE(fs::is_directory(PrefsFile().parent_path()));
}

TEST_F(ReportSenderWindow, AForeignOrDamagedFileOpensTheWindowAsLaidOut) {
    struct Case {
        const char* what;
        std::string bytes;
        int height;
    };
    // An unreadable or cut-short file leaves the laid-out 500 x 500. Stored sizes of 10 and -4 are
    // raised to the 500 x 407 minimum.
    const Case cases[] = {
        {"another program's file", "not ours at all", 500},
        {"cut short",
         ReportSender::PrefsBytes(Entries({{"UserName", "Ann"}}), "Dunhollow", "ErrorReporter")
             .substr(0, 40),
         500},
        // Kept within the window's limits.
        {"sizes out of range",
         ReportSender::PrefsBytes(Entries({{"Width", int32_t(10)}, {"height", int32_t(-4)}}),
                                  "Dunhollow", "ErrorReporter"),
         407},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(PrefsFile(), c.bytes);
        ReportSender sender;
        EXPECT_EQ(sender.Window().Width(), 500);
        EXPECT_EQ(sender.Window().Height(), c.height);
        EXPECT_EQ(sender.edtext(2).Text(), "");
        EXPECT_EQ(sender.GeneratorID.size(), 36u);
    }
}

TEST_F(ReportSenderWindow, FeedbackModeLetsTheDescriptionTakeTheReportsPlace) {
    ReportSender sender;
    sender.Publisher = "Pellworks";
    // FeedbackMode retitles the window, hides the report and its caption, and stretches the
    // description from 38 down to 380, where the report had ended.
    sender.FeedbackMode();
    EXPECT_TRUE(sender.IntFeedBackMode);
    EXPECT_EQ(sender.Window().Title(), "Send Feedback");
    EXPECT_FALSE(sender.edtext(0).Visible());
    EXPECT_FALSE(sender.sttext(1).Visible());
    EXPECT_EQ(sender.sttext(0).Text(), "Please enter your question or comment below.");
    const SystemControl& description = sender.edtext(1);
    EXPECT_EQ(description.Top(), 38);
    EXPECT_EQ(description.Top() + description.Height(), 380);
    EXPECT_EQ(sender.pButt(0).Text(), "Send to Pellworks...");
    // From now on it stretches with the window.
    sender.Window().UserResized(500, 600, true);
    EXPECT_EQ(description.Top(), 38);
    // Growing the window by 100 moves the description's bottom from 380 to 480, while its top
    // stays at 38.
    EXPECT_EQ(description.Top() + description.Height(), 480);
}

TEST_F(ReportSenderWindow, CtrlWClosesTheWindow) {
    ReportSender sender;
    sender.Show();
    int closed = 0;
    sender.Window().Closed = [&] { ++closed; };
    // The 'q' shortcut is not handled and leaves the window open. 'W' closes and hides it and runs
    // the Closed callback once.
    EXPECT_FALSE(sender.Window().UserShortcut('q'));
    EXPECT_FALSE(sender.Window().IsClosed());
    // Closed, though the command counts as not handled.
    EXPECT_FALSE(sender.Window().UserShortcut('W'));
    EXPECT_TRUE(sender.Window().IsClosed());
    EXPECT_FALSE(sender.Window().Visible());
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace diag_test
