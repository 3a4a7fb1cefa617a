// The dialog host: pointer and key routing, the fan-outs, and what a
// released button and an answer from another dialog do.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DialogTestKit.h"
#include "dialogs/screens/DialogKinds.h"
#include "dialogs/widgets/DialogButton.h"
#include "dialogs/widgets/DialogCheckBox.h"
#include "dialogs/widgets/DialogPictureButton.h"

using namespace dialog_test;
using Strings = std::vector<std::string>;
using C = DialogCodes;

namespace {

// A widget that writes down, under its name, what reaches it.
class Probe : public DialogObject {
public:
    // Keeps the log by reference, so the log must outlive every call into the probe; each probe is
    // a 100 by 100 square at (left, top), so "a" at 0,0 and "b" at 50,50 overlap at 60,60.
    Probe(const std::string& name, Strings& log, int left, int top, bool takesKeys = false)
        : log_(log), takesKeys_(takesKeys) {
        Name = name;
        Left = left;
        Top = top;
        Width = 100;
        Height = 100;
        // Enabled and Visible start true so hit tests find the probe; PointerRouting then
        // overrides them per case.
        Enabled = true;
        Visible = true;
    }

protected:
    void HandleTimerUpdate(double) override { note("timer"); }
    void handleDrawforeground(platform::Graphics*) override { note("draw"); }
    // Notes the key, then claims it only if built with takesKeys, so a test can tell a widget that
    // keeps a key from one that passes it on.
    bool handleKeyDown(const std::string&) override {
        note("key");
        return takesKeys_;
    }
    // Claims every press, so a press the host reports as not taken can only have missed every
    // probe.
    bool HandleMouseDown(int32_t, int32_t) override {
        note("down");
        return true;
    }
    void handleMouseDrag(int32_t, int32_t) override { note("drag"); }
    void HandleMouseUP(int32_t, int32_t) override { note("up"); }
    void handleMouseIn() override { note("in"); }
    void handleMouseOut() override { note("out"); }
    void handleGotFocus() override { note("focus"); }
    void handleLostFocus() override { note("blur"); }

private:
    // Each entry reads as name, space, event, e.g. "a down", the form the case tables expect.
    void note(const char* what) { log_.push_back(Name + " " + what); }
    Strings& log_;
    bool takesKeys_;
};

// A host that writes down which of its kinds' actions the tables call.
class RecordingHost : public DialogHandler {
public:
    // Filled in call order, so a table can expect "buy ..." before "refresh plant".
    Strings actions;

protected:
    void UpgradeDialogBuy(int32_t id) override { note("buy " + std::to_string(id)); }
    void UpgradeDialogRefreshPlant() override { note("refresh plant"); }
    void CustomizeDialogSave(const DialogResponsePtr&) override { note("save settings"); }
    void CustomizeDialogRestoreScreen() override { note("restore screen"); }
    void CustomizeDialogCheckBox(DialogCheckBox& box) override { note("settings box " + box.Name); }
    void PauseDialogCustomize() override { note("open settings"); }
    // Writes into the very response the host hands on, which shows whether the write comes before
    // the receiver gets it.
    void PlayerNameDialogDone(const DialogResponsePtr& r) override {
        note("name done");
        r->Parameters->SetValue("Name", "Ann");
    }
    void ChangePlayerDialogDone() override { note("player list done"); }
    void ChangePlayerDialogOpen(int32_t id) override { note("player list " + std::to_string(id)); }
    void ChangePlayerDialogCheckBox(DialogCheckBox& box) override {
        note("player box " + box.Name);
    }
    void EndOfGameDialogEnterHighScore() override { note("enter high score"); }
    void EndOfGameDialogLastDayDone() override { note("last day done"); }
    void MyAwardsDialogShowAward(int32_t id) override { note("show award " + std::to_string(id)); }
    void HighScoresDialogRelease() override { note("high scores"); }
    // Records the released button's id, so ButtonIDPlayFullGame appears as "menu 1" in the release
    // table.
    void MainMenuDialogRelease(const DialogResponsePtr& r) override {
        note("menu " + std::to_string(r->ButtonID));
    }
    void ImageViewerDialogRelease(const DialogResponsePtr&) override { note("next page"); }
    void ChangePlayerDialogAnswer(const DialogResponsePtr&) override { note("player list answer"); }
    void MyAwardsDialogAnswer(const DialogResponsePtr&) override { note("awards answer"); }
    void EndOfGameDialogAnswer(const DialogResponsePtr&) override { note("end of day answer"); }
    void MainMenuDialogAnswer(const DialogResponsePtr&) override { note("menu answer"); }

private:
    void note(const std::string& what) { actions.push_back(what); }
};

// SoundsFixture supplies TakeSounds, which the release test uses to count clicks.
class DialogHandlerTest : public ::testing::Test, public SoundsFixture {
protected:
    // All three members are built by their initializers before this body attaches the host to the
    // window and makes the receiver the window's current handler.
    DialogHandlerTest() {
        host->Constructor(&window);
        window.Currenthandler = receiver;
    }

    // Shows the kind answering the receiver with the given widgets in place
    // of the kind's own.
    void Show(int32_t kind, const std::vector<DialogObjectPtr>& widgets,
              platform::DictionaryPtr data = nullptr) {
        // ShowDialog builds the kind's own widgets first; clearing them and the focus afterwards
        // leaves only the test's widgets and no focus carried over from an earlier case.
        host->ShowDialog(kind, std::move(data), receiver);
        host->MyObjects.clear();
        host->Focus = nullptr;
        AddBuilt(*host, widgets);
    }
    // The default geometry spans x 236 to 386 and y 285 to 315, so (300, 300) lands inside and
    // (600, 300) or (700, 100) outside; default and cancel stay off unless asked for.
    static DialogButtonPtr Button(int32_t id, int left = 236, bool isDefault = false,
                                  bool isCancel = false) {
        return std::make_shared<DialogButton>("b" + std::to_string(id), "", left, 285, 150, 30, id,
                                              isDefault, isCancel);
    }
    // A click in the middle of the widget.
    void Click(const DialogObject& w) {
        // Press and release share the centre point, so the release falls inside the widget and an
        // enabled button answers.
        host->MouseDown(w.CenterX(), w.CenterY());
        host->MouseUp(w.CenterX(), w.CenterY());
    }
    // The ids in the order the receiver got the answers; the receiver lives across cases, so tests
    // clear it first.
    std::vector<int32_t> AnswerIDs() const {
        std::vector<int32_t> ids;
        for (const DialogResponsePtr& r : receiver->answers) {
            ids.push_back(r->ButtonID);
        }
        return ids;
    }

    // FakeWindow records each switch, read back in WhatAnAnswerFromAnotherDialogDoes.
    FakeWindow window;
    std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
};

}  // namespace

// Each case builds fresh probes in table order, shows them, plays its steps, then compares the
// whole log, the result of the last press and the final focus.
TEST_F(DialogHandlerTest, PointerRouting) {
    // A Key step sends "x" and expects the host to answer false even with a focused probe.
    enum Act { Down, Drag, Move, Up, Key };
    struct Step {
        Act act;
        // Zero by default, so Key steps need no position.
        int x = 0, y = 0;
    };
    struct ProbeAt {
        const char* name;
        int left, top;
        bool enabled = true, visible = true;
    };
    struct Case {
        const char* what;
        std::vector<ProbeAt> probes;
        std::vector<Step> steps;
        Strings log;
        // Stays false in a case with no Down step, as in the hover case.
        bool lastPressTaken;
        // Empty when no widget has the focus.
        const char* focus;
    };
    // Within a case the order is exact: a press on a widget without the focus notes "focus" before
    // "down", and a moving focus notes "blur" on the old widget before "focus" on the new.
    const Case cases[] = {
        {"the later added gets the press and the hover",
         {{"a", 0, 0}, {"b", 50, 50}},
         {{Move, 60, 60}, {Down, 60, 60}},
         {"b in", "b focus", "b down"},
         true,
         "b"},
        {"disabled and invisible widgets take neither; the one below does",
         {{"a", 0, 0}, {"off", 0, 0, false}, {"hidden", 0, 0, true, false}},
         {{Move, 10, 10}, {Down, 10, 10}},
         {"a in", "a focus", "a down"},
         true,
         "a"},
        {"a press on empty space answers False and keeps the focus",
         {{"a", 0, 0}},
         {{Down, 10, 10}, {Up, 10, 10}, {Down, 500, 500}, {Key}},
         {"a focus", "a down", "a up", "a key"},
         false,
         "a"},
        {"a press on the focus again neither blurs nor focuses",
         {{"a", 0, 0}},
         {{Down, 10, 10}, {Up, 10, 10}, {Down, 20, 20}},
         {"a focus", "a down", "a up", "a down"},
         true,
         "a"},
        {"the focus moves to the newly pressed widget",
         {{"a", 0, 0}, {"b", 200, 0}},
         {{Down, 10, 10}, {Up, 10, 10}, {Down, 210, 10}},
         {"a focus", "a down", "a up", "a blur", "b focus", "b down"},
         true,
         "b"},
        {"the hover follows the pointer",
         {{"a", 0, 0}, {"b", 200, 0}},
         {{Move, 10, 10}, {Move, 20, 20}, {Move, 210, 10}, {Move, 500, 500}},
         {"a in", "a out", "b in", "b out"},
         false,
         ""},
        {"the pressed widget gets the drag and the release wherever they are",
         {{"a", 0, 0}},
         {{Down, 10, 10}, {Drag, 500, 500}, {Up, 500, 500}},
         {"a focus", "a down", "a drag", "a up"},
         true,
         "a"},
        {"no drag or release for a press on empty space",
         {{"a", 0, 0}},
         {{Down, 10, 10}, {Up, 10, 10}, {Down, 500, 500}, {Drag, 10, 10}, {Up, 10, 10}},
         {"a focus", "a down", "a up"},
         false,
         "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh log per case, written to only by this case's probes.
        Strings log;
        std::vector<DialogObjectPtr> widgets;
        for (const ProbeAt& p : c.probes) {
            auto probe = std::make_shared<Probe>(p.name, log, p.left, p.top);
            probe->Enabled = p.enabled;
            probe->Visible = p.visible;
            widgets.push_back(probe);
        }
        Show(99999, widgets);
        bool taken = false;
        for (const Step& s : c.steps) {
            switch (s.act) {
                case Down:
                    // Only Down steps change taken, so it ends as the last press's result.
                    taken = host->MouseDown(s.x, s.y);
                    break;
                case Drag:
                    host->MouseDrag(s.x, s.y);
                    break;
                case Move:
                    host->MouseMove(s.x, s.y);
                    break;
                case Up:
                    host->MouseUp(s.x, s.y);
                    break;
                case Key:
                    EXPECT_FALSE(host->KeyDown("x"));
                    break;
            }
        }
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(taken, c.lastPressTaken);
        EXPECT_EQ(host->Focus ? host->Focus->Name : "", c.focus);
        // A new dialog forgets the focus; the hovered widget stays noted.
        host->MouseMove(500, 500);
    }
}

// Buttons are placed left to right in table order, so "first" in the expected answers means first
// added.
TEST_F(DialogHandlerTest, KeyRouting) {
    struct ButtonAt {
        int32_t id;
        // These two have no defaults, so each table row states both.
        bool isDefault, isCancel;
        bool enabled = true, visible = true;
    };
    struct Case {
        const char* what;
        std::vector<ButtonAt> buttons;
        std::string key;
        std::vector<int32_t> answers;
    };
    const std::string esc(1, char(27)), ret(1, char(13)), enter(1, char(3));
    const Case cases[] = {
        {"Return releases the first of two default buttons",
         {{1, true, false}, {2, true, false}},
         ret,
         {1}},
        {"Enter too", {{1, true, false}, {2, true, false}}, enter, {1}},
        {"Esc releases the cancel button", {{-1, true, false}, {-100, false, true}}, esc, {-100}},
        {"Esc without a cancel button does nothing", {{-1, true, false}}, esc, {}},
        {"Return on a disabled default button: no answer", {{-1, true, false, false}}, ret, {}},
        {"a button both default and cancel: Return", {{-1, true, true}}, ret, {-1}},
        {"a button both default and cancel: Esc", {{-1, true, true}}, esc, {-1}},
        {"the walk does not ask whether the button shows",
         {{-1, true, false, true, false}},
         ret,
         {-1}},
        {"other keys press nothing", {{-1, true, true}}, "a", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The receiver lives across cases, so its answers are cleared before each.
        receiver->answers.clear();
        std::vector<DialogObjectPtr> widgets;
        int left = 0;
        for (const ButtonAt& b : c.buttons) {
            // left += 160 places buttons at 160, 320 and so on; each is 150 wide, leaving 10
            // pixels between neighbours so none overlap.
            auto button = Button(b.id, left += 160, b.isDefault, b.isCancel);
            button->Enabled = b.enabled;
            button->Visible = b.visible;
            widgets.push_back(button);
        }
        Show(99999, widgets);
        // The host answers false even when the key released a button.
        EXPECT_FALSE(host->KeyDown(c.key));
        EXPECT_EQ(AnswerIDs(), c.answers);
    }

    // The disabled default button became the focus all the same, untold.
    Show(99999, {Button(-1, 236, true)});
    // Disabled after Show, so the walk meets a default button that cannot answer.
    host->MyObjects[0]->Enabled = false;
    host->KeyDown(ret);
    EXPECT_EQ(host->Focus, host->MyObjects[0]);
    EXPECT_FALSE(host->Focus->HasFocus());
    // Picture buttons have no Default: Return finds none.
    receiver->answers.clear();
    // The last argument is the id the picture button answers with, as the thumb below shows with
    // 1983.
    Show(99999, {std::make_shared<DialogPictureButton>("p", Solid(20, 20, 0), 0, 0, -1, -1, 3)});
    host->KeyDown(ret);
    EXPECT_TRUE(receiver->answers.empty());
}

TEST_F(DialogHandlerTest, AFieldThatTakesAKeyStillAnswersFalseAndKeepsTheKey) {
    Strings log;
    auto field = std::make_shared<Probe>("field", log, 0, 0, true);
    // The button is both default and cancel, so any answer would mean Return went past the focused
    // field.
    Show(99999, {field, Button(-1, 236, true, true)});
    host->MouseDown(10, 10);
    // False although the field took the key.
    EXPECT_FALSE(host->KeyDown(std::string(1, char(13))));
    EXPECT_EQ(log, (Strings{"field focus", "field down", "field key"}));
    EXPECT_TRUE(receiver->answers.empty());
}

// Show with no widgets leaves the count at -1, the state Add is called in while a dialog is built.
TEST_F(DialogHandlerTest, FanOutsStopAtTheCountButTheNameLookUpDoesNot) {
    Strings log;
    Show(99999, {});
    auto late = std::make_shared<Probe>("FullScreen", log, 0, 0);
    host->Add(late);  // as while a dialog is being built: the count is still -1
    // Add sets the parent at once, whatever the count.
    EXPECT_EQ(late->parent, host.get());
    platform::PicturePtr frame = platform::NewPicture(800, 600);
    platform::Graphics g = frame->GetGraphics();
    host->TimerUpdate(16);
    host->UpdateForeground(g);
    host->MouseMove(10, 10);
    // No widget is reached, so the press is not taken.
    EXPECT_FALSE(host->MouseDown(10, 10));
    EXPECT_TRUE(log.empty());
    // The lookup ignores case, "fullScreen" finding "FullScreen", but needs the whole name:
    // "fullScreens" finds nothing.
    EXPECT_EQ(host->GetContol("fullScreen"), late);
    EXPECT_EQ(host->GetContol("fullScreens"), nullptr);

    // With the count at 0 the widget at index 0 is reached, so the fan-outs run up to and
    // including the count.
    host->MyObjectCount = 0;
    host->TimerUpdate(16);
    host->UpdateForeground(g);
    EXPECT_EQ(log, (Strings{"FullScreen timer", "FullScreen draw"}));
}

TEST_F(DialogHandlerTest, AReleaseAnswersOnlyInsideAnEnabledButton) {
    auto ok = Button(-1);
    Show(99999, {ok});

    // Press, move off, release: the button pops up, no answer.
    host->MouseDown(300, 300);
    // Dragging off the button drops its Down state before any release.
    host->MouseDrag(600, 300);
    EXPECT_FALSE(ok->Down);
    host->MouseUp(600, 300);
    EXPECT_FALSE(ok->Down);
    EXPECT_TRUE(receiver->answers.empty());

    // Disabled between press and release.
    host->MouseDown(300, 300);
    // Disabled after the press, so only the release sees it disabled.
    ok->Enabled = false;
    host->MouseUp(300, 300);
    EXPECT_TRUE(receiver->answers.empty());
    ok->Enabled = true;

    // The decided case: a press on empty space, released on the button
    // pressed last.
    host->MouseDown(300, 300);
    host->MouseUp(300, 300);
    // ASSERT stops the test if this first answer is missing, since the checks below count on
    // exactly one.
    ASSERT_EQ(AnswerIDs(), std::vector<int32_t>{-1});
    // (700, 100) is outside the button, so this press lands on empty space.
    host->MouseDown(700, 100);
    host->MouseDrag(300, 300);
    EXPECT_FALSE(ok->Down);
    host->MouseUp(300, 300);
    EXPECT_EQ(AnswerIDs(), std::vector<int32_t>{-1});

    // The edges count: a release on the last pixel of the hit area answers.
    host->MouseDown(236, 285);
    host->MouseUp(386, 316);
    EXPECT_EQ(AnswerIDs(), (std::vector<int32_t>{-1, -1}));
    // One click per press on the button: three at (300, 300) and one at (236, 285); the press at
    // (700, 100) adds none, and presses click even when no answer follows.
    EXPECT_EQ(TakeSounds(), (Strings{"click.wav", "click.wav", "click.wav", "click.wav"}));
}

TEST_F(DialogHandlerTest, AnAnswerCarriesTheKindTheButtonAndTheVeryDataGiven) {
    const platform::DictionaryPtr data = platform::Dictionary::Create();
    // A ButtonID in the data does not override the button's own: the answer still carries -1.
    data->SetValue("ButtonID", 47);
    auto ok = Button(-1);
    Show(C::MessageBoxDialog, {ok}, data);
    Click(*ok);
    ASSERT_EQ(receiver->answers.size(), 1u);
    const DialogResponsePtr r = receiver->answers[0];
    EXPECT_EQ(r->DialogID, C::MessageBoxDialog);
    EXPECT_EQ(r->ButtonID, -1);
    // The same dictionary object, compared by pointer.
    EXPECT_EQ(r->Parameters, data);
    EXPECT_EQ(host->Focus, ok) << "the release leaves the focus";

    // Without data, a new empty dictionary each time.
    Show(C::MessageBoxDialog, {ok = Button(-1)});
    Click(*ok);
    Click(*ok);
    ASSERT_EQ(receiver->answers.size(), 3u);
    ASSERT_TRUE(receiver->answers[1]->Parameters);
    EXPECT_EQ(receiver->answers[1]->Parameters->Count(), 0);
    // Each answer without data gets its own dictionary.
    EXPECT_NE(receiver->answers[1]->Parameters, receiver->answers[2]->Parameters);

    // A picture button answers the same way.
    auto thumb = std::make_shared<DialogPictureButton>("p", Solid(40, 40, 0), 10, 10, -1, -1, 1983);
    Show(C::AwardWonDialog, {thumb});
    Click(*thumb);
    EXPECT_EQ(receiver->answers.back()->ButtonID, 1983);
    EXPECT_EQ(receiver->answers.back()->DialogID, C::AwardWonDialog);
}

TEST_F(DialogHandlerTest, CancelIsHandedOnForEveryKind) {
    // 99999 is tried besides every code DialogKinds lists.
    std::vector<int32_t> kinds = {99999};
    for (const auto& kind : DialogKinds()) {
        kinds.push_back(kind.code);
    }
    for (const int32_t kind : kinds) {
        SCOPED_TRACE(kind);
        receiver->answers.clear();
        host->actions.clear();
        // A cancel button with ButtonIDCancel, pressed by Esc rather than a click.
        auto cancel = Button(C::ButtonIDCancel, 236, false, true);
        Show(kind, {cancel});
        host->KeyDown(std::string(1, char(27)));
        ASSERT_EQ(AnswerIDs(), std::vector<int32_t>{C::ButtonIDCancel});
        // The answer carries whichever kind was shown.
        EXPECT_EQ(receiver->answers[0]->DialogID, kind);
        // Only the settings first bring the display back.
        EXPECT_EQ(host->actions,
                  kind == C::CustomizeDialog ? Strings{"restore screen"} : Strings{});
    }
}

// Each row: the kind shown, the id of the one button clicked, the host actions expected in order,
// and whether the receiver gets the answer.
TEST_F(DialogHandlerTest, WhatAReleaseDoesByKindAndButton) {
    struct Case {
        int32_t kind;
        int32_t id;
        Strings actions;
        bool handedOn;
    };
    // An action and a hand-on can both happen, as OK in CustomizeDialog saves and answers; every
    // UpgradeDialog row, id 12 included, notes "refresh plant".
    const Case cases[] = {
        {C::UpgradeDialog, C::ButtonIDBuyConveyer, {"buy 3701", "refresh plant"}, false},
        {C::UpgradeDialog, C::ButtonIDBuyStorage, {"buy 3704", "refresh plant"}, false},
        {C::UpgradeDialog, C::ButtonIDOK, {"refresh plant"}, true},
        {C::UpgradeDialog, 12, {"refresh plant"}, false},
        {C::LocationMapDialog, 3, {}, true},
        {C::CustomizeDialog, C::ButtonIDOK, {"save settings"}, true},
        {C::CustomizeDialog, 7, {}, false},
        {C::PauseDialog, C::ButtonIDOK, {}, true},
        {C::PauseDialog, C::ButtonIDPauseCustomize, {"open settings"}, false},
        {C::PauseDialog, 9, {}, false},
        {C::PlayerNameDialog, C::ButtonIDOK, {"name done"}, true},
        {C::PlayerNameDialog, 3, {}, false},
        {C::ChangePlayerDialog, C::ButtonIDOK, {"player list done"}, false},
        {C::ChangePlayerDialog, C::ButtonIDNewPlayer, {"player list 47"}, false},
        {C::ChangePlayerDialog, C::ButtonIDRenamePlayer, {"player list 48"}, false},
        {C::ChangePlayerDialog, C::ButtonIDRemovePlayer, {"player list 49"}, false},
        {C::ChangePlayerDialog, 50, {}, false},
        {C::EndOfGameDialog, C::ButtonIDEnterHighScore, {"enter high score"}, false},
        {C::EndOfGameDialog, C::ButtonIDLastDayDone, {"last day done"}, false},
        {C::EndOfGameDialog, C::ButtonIDOK, {}, true},
        {C::MyAwardsDialog, C::ButtonIDOK, {}, true},
        {C::MyAwardsDialog, 1983, {"show award 1983"}, false},
        {C::HighScoresDialog, C::ButtonIDOK, {"high scores"}, false},
        {C::MainMenuDialog, C::ButtonIDPlayFullGame, {"menu 1"}, false},
        {C::ImageViewerDialog, C::ButtonIDOK, {"next page"}, false},
        {C::BeginningOfGameDialog, C::ButtonIDSkipTutorial, {}, true},
        {C::AwardWonDialog, C::ButtonIDOK, {}, true},
        {C::AwardWonDialog, 77, {}, true},
        {C::MessageBoxDialog, 77, {}, true},
        {C::TruckIntroDialog, 77, {}, true},
        {C::QuitConfirmDialog, 77, {}, true},
        {99999, 77, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " button " << c.id);
        // Host and receiver persist across rows, so both records are cleared first.
        receiver->answers.clear();
        host->actions.clear();
        auto button = Button(c.id);
        Show(c.kind, {button});
        Click(*button);
        EXPECT_EQ(host->actions, c.actions);
        EXPECT_EQ(receiver->answers.size(), c.handedOn ? 1u : 0u);
    }
}

TEST_F(DialogHandlerTest, TheNameEntryWritesIntoTheAnswerBeforeHandingItOn) {
    // "typed before" is overwritten by the host's action before the receiver sees the data.
    const platform::DictionaryPtr data = platform::Dictionary::Create();
    data->SetValue("Name", "typed before");
    auto done = Button(C::ButtonIDOK, 409, true);
    Show(C::PlayerNameDialog, {done}, data);
    Click(*done);
    ASSERT_EQ(receiver->answers.size(), 1u);
    EXPECT_EQ(receiver->answers[0]->Parameters, data);
    // Set as "Name" and read back as "name", so the test expects the dictionary lookup to ignore
    // case.
    EXPECT_EQ(data->Value("name").StringValue(), "Ann");
}

TEST_F(DialogHandlerTest, AReleasedCheckBoxActsOnlyOnThePlayerListAndTheSettings) {
    // PauseDialog is the control: the same box there calls nothing.
    for (const int32_t kind : {C::ChangePlayerDialog, C::CustomizeDialog, C::PauseDialog}) {
        SCOPED_TRACE(kind);
        host->actions.clear();
        auto box =
            std::make_shared<DialogCheckBox>("FullScreen", "", 96, 227, 600, 45, false, nullptr);
        Show(kind, {box});
        Click(*box);
        // Released outside the box: the host's own reaction does not run.
        host->MouseDown(100, 230);
        host->MouseUp(100, 500);
        EXPECT_EQ(host->actions, kind == C::ChangePlayerDialog ? Strings{"player box FullScreen"}
                                 : kind == C::CustomizeDialog  ? Strings{"settings box FullScreen"}
                                                               : Strings{});
        // A released check box hands no answer on in any of these three kinds.
        EXPECT_TRUE(receiver->answers.empty());
    }
}

// Each row shows a kind, then hands the host a CustomizeDialog OK answer as if from another
// dialog.
TEST_F(DialogHandlerTest, WhatAnAnswerFromAnotherDialogDoes) {
    struct Case {
        int32_t shows;
        Strings actions;
        bool switchesBack;
    };
    const Case cases[] = {
        {C::PauseDialog, {}, true},
        {C::ChangePlayerDialog, {"player list answer"}, false},
        {C::MyAwardsDialog, {"awards answer"}, false},
        {C::EndOfGameDialog, {"end of day answer"}, false},
        {C::MainMenuDialog, {"menu answer"}, false},
        {C::UpgradeDialog, {}, false},
        {C::CustomizeDialog, {}, false},
        {99999, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        host->actions.clear();
        window.switches.clear();
        Show(c.shows, {});
        auto r = std::make_shared<DialogResponse>();
        r->DialogID = C::CustomizeDialog;
        r->ButtonID = C::ButtonIDOK;
        host->DialogResponded(r);
        EXPECT_EQ(host->actions, c.actions);
        if (c.switchesBack) {
            // One switch, back to this host, with false as its second value.
            ASSERT_EQ(window.switches.size(), 1u);
            EXPECT_EQ(window.switches[0].first, host);
            EXPECT_FALSE(window.switches[0].second);
        } else {
            EXPECT_TRUE(window.switches.empty());
        }
        // DialogResponded passes nothing to the receiver in any row.
        EXPECT_TRUE(receiver->answers.empty());
    }
}

TEST_F(DialogHandlerTest, AnAnswerWithNoReceiverGoesNowhere) {
    // Neither the window nor ShowDialog supplies a receiver here.
    window.Currenthandler = nullptr;
    auto ok = Button(-1);
    // ShowDialog is called directly because Show always passes the fixture's receiver; the kind's
    // own widgets stay, with ok added beside them.
    host->ShowDialog(C::MessageBoxDialog, nullptr, nullptr);
    AddBuilt(*host, {ok});
    EXPECT_FALSE(host->PreviousHandler);
    Click(*ok);
    // The fixture's receiver, never given to the host here, gets nothing.
    EXPECT_TRUE(receiver->answers.empty());
}
