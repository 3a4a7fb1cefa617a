/*
 * Drives ReportSender end to end against a loopback HTTP server. Each test opens a sender, fills
 * its fields and presses the main button pButt(0). It then turns the event loop until SendStatus
 * leaves 0 and checks the form the server decoded, the alert boxes, the saved preferences, the log
 * lines and the shrunken status strip. The fixture makes its own loop current and collects
 * ErrorReporter's recorded log lines in a vector, and Serve has to run before the press because it
 * repoints the static ReportFormURL. ReportSenderOutcome replays one send for each server
 * behaviour in OutcomeCase, and ReportSenderOnTheRealClock swaps in a real clock to count frames
 * while an answer is held back.
 */
#include <cerrno>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "LoopbackHttpServer.h"
#include "ReportSenderFixture.h"
#include "app/App.h"
#include "platform/desktop/EventLoop.h"
#include "platform/system/FolderItem.h"
#include "platform/video/Window.h"

namespace diag_test {
namespace {

using platform::SystemControl;

// A report sender with a report in its top field, the support settings the
// crash dialog copies in, and an event loop that carries its posts.
class ReportSenderSending : public ReportSenderTest {
protected:
    // The base setup runs first. Making this loop current lets the sender's posts land here, and
    // pointing RecordedLogItems at logged gathers the log lines each test checks.
    void SetUp() override {
        ReportSenderTest::SetUp();
        loop.MakeCurrent();
        ErrorReporter::RecordedLogItems = &logged;
    }
    void TearDown() override {
        // The static pointer is cleared before the base teardown, so no log write reaches the
        // vector once this fixture is gone.
        ErrorReporter::RecordedLogItems = nullptr;
        ReportSenderTest::TearDown();
    }

    // The publisher name and server address are set before Show, so the button caption and the
    // first log line can use them. The report text goes into edtext(0), and the name and address
    // fields keep whatever the preferences filled in.
    std::unique_ptr<ReportSender> OpenSender() {
        auto sender = std::make_unique<ReportSender>();
        sender->AppName = "Sortomatica";
        sender->Publisher = "Pellworks";
        sender->ServerAddr = "mail.example.org";
        sender->edtext(0).SetText("the report");
        sender->Show();
        return sender;
    }

    // A sender with a return address whose Send was pressed.
    std::unique_ptr<ReportSender> OpenAndSend() {
        // edtext(3) is the return address. With it filled, the press skips the no-address question
        // and starts the transfer at once.
        auto sender = OpenSender();
        sender->edtext(3).SetText("ann@example.org");
        sender->pButt(0).UserPressed();
        return sender;
    }

    // A default Answer is a plain success. EXPECT rather than ASSERT lets the test go on and fail
    // at its own checks. ReportFormURL is static, so every sender opened afterwards posts to this
    // server.
    std::unique_ptr<LoopbackHttpServer> Serve(const LoopbackHttpServer::Answer& answer = {}) {
        auto server = std::make_unique<LoopbackHttpServer>(answer);
        EXPECT_TRUE(server->Ready()) << "the test's web server did not start";
        ReportSender::ReportFormURL = server->Url();
        return server;
    }

    // Turns the loop until the whole report went out.
    bool RunUntilSent(ReportSender& sender) {
        // RunUntil turns the loop until the predicate holds and returns whether it did. The 100%
        // text is what Mailer_SendProgress shows once the whole body has gone out.
        return loopback_http::RunUntil(
            loop, [&] { return sender.sttext(0).Text() == "Sending Message... (100%)"; });
    }

    // Turns the loop until the transfer's first outcome.
    bool RunToOutcome(ReportSender& sender) {
        // SendStatus stays 0 until the first outcome. The tests read 1 for a failed transfer and 2
        // for a delivery.
        return loopback_http::RunUntil(loop, [&] { return sender.SendStatus != 0; });
    }

    // The fields of the next post the server read.
    static std::vector<std::pair<std::string, std::string>> PostedForm(LoopbackHttpServer& server) {
        // If nothing arrives, the test is marked failed and no fields are returned, so the
        // callers' size checks fail instead of indexing an empty vector.
        const auto request = server.WaitForRequest();
        if (!request) {
            ADD_FAILURE() << "nothing was posted";
            return {};
        }
        EXPECT_EQ(request->path, "/contactus/emailsupport.php");
        EXPECT_EQ(request->contentType, "application/x-www-form-urlencoded");
        // The fields come back as ordered name/value pairs. The tests expect email, subject and
        // message in that order.
        return loopback_http::DecodeForm(request->body);
    }

    // What the strip shows.
    struct Strip {
        // Compared as a whole with the defaulted ==, so one check covers the status text, the
        // caption, the default flag and whether the wheel shows.
        std::string status;
        std::string button;
        bool isDefault;
        bool wheel;
        bool operator==(const Strip&) const = default;
    };
    friend std::ostream& operator<<(std::ostream& out, const Strip& s) {
        return out << '"' << s.status << "\" / " << s.button << (s.isDefault ? " (default)" : "")
                   << (s.wheel ? " wheel" : "");
    }
    // isDefault is the main button's default flag, and wheel is whether ProgressWheel1 is visible.
    static Strip StripOf(ReportSender& sender) {
        return {sender.sttext(0).Text(), sender.pButt(0).Text(), sender.pButt(0).IsDefault(),
                sender.ProgressWheel1().Visible()};
    }

    // The controls that make up the form, besides the status line and the
    // main button.
    static std::vector<SystemControl*> FormControls(ReportSender& sender) {
        // pButt(2), the Attach button, is listed but stays hidden throughout, so the tests that
        // expect the form shown again skip it.
        return {&sender.edtext(0), &sender.edtext(1), &sender.edtext(2),
                &sender.edtext(3), &sender.sttext(1), &sender.sttext(2),
                &sender.sttext(3), &sender.sttext(4), &sender.pButt(2)};
    }

    platform::EventLoop loop;
    std::vector<std::string> logged;
};

// The subject ends in a 36-character id of digits, capitals and hyphens. The retry test shows that
// it changes from one send to the next.
const std::regex kSubject(R"(Sortomatica Error Report \[id:[0-9A-Z-]{36}\])");

// A send whose preferences cannot be saved says so in its box, in the words
// it ever had, over the sender's window; the report goes out all the same.
TEST_F(ReportSenderSending, APrefsFileThatCannotBeSavedIsToldOverTheWindow) {
    auto server = Serve();
    // Writes fail with ENOSPC only while the sender opens and sends. Resetting with 0 straight
    // after lets the later reads and the teardown use files normally.
    platform::FolderItem::FailWritesWith(ENOSPC);
    auto sender = OpenAndSend();
    platform::FolderItem::FailWritesWith(0);
    // There is exactly one box, and the failed save does not stop the transfer, which still posts
    // its three fields.
    ASSERT_EQ(platform::Alert::History().size(), 1u);
    const platform::Alert::Shown& box = platform::Alert::History()[0];
    EXPECT_EQ(box.message,
              "ErrorReporter Preferences Error\r\rUnable to create/access the prefernces file "
              "ErrorReporter.prefs");
    EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(box.parentTitle, "Error Report Sender");
    ASSERT_TRUE(RunToOutcome(*sender));
    EXPECT_EQ(PostedForm(*server).size(), 3u);
}

TEST_F(ReportSenderSending, EmptyAddressAskedThenPostedAsTyped) {
    auto server = Serve();
    auto sender = OpenSender();
    sender->edtext(1).SetText("I was sorting cans");
    // Answer 0 picks the first button, the send caption, for the question the press is about to
    // ask.
    platform::Alert::QueueAnswer(0);  // send without an address
    sender->pButt(0).UserPressed();

    ASSERT_EQ(platform::Alert::History().size(), 1u);
    const platform::Alert::Shown& question = platform::Alert::History()[0];
    EXPECT_EQ(question.icon, platform::AlertIcon::Question);
    EXPECT_EQ(question.title, "Sortomatica");
    EXPECT_EQ(question.message, "There is no return e-mail address specified");
    EXPECT_EQ(question.detail,
              "There is no return e-mail specified, you can still send the report e-mail but "
              "Pellworks will not be able to respond to your feedback, question or support "
              "request. Click \"Send to Pellworks...\" to send without a return e-mail address "
              "or click \"Cancel\" to specifiy a return e-mail address.");
    EXPECT_EQ(question.buttons, (std::vector<std::string>{"Send to Pellworks...", "Cancel"}));
    EXPECT_EQ(question.parentTitle, "Error Report Sender");

    ASSERT_TRUE(RunToOutcome(*sender));
    const auto form = PostedForm(*server);
    ASSERT_EQ(form.size(), 3u);
    // With an empty name and address, the email field is the name, a space and the address in
    // angle brackets, giving " <>". The message joins the report and the description with the
    // "User added the following" marker and a newline.
    EXPECT_EQ(form[0], (std::pair<std::string, std::string>{"email", " <>"}));
    EXPECT_EQ(form[1].first, "subject");
    EXPECT_TRUE(std::regex_match(form[1].second, kSubject)) << form[1].second;
    EXPECT_EQ(form[2],
              (std::pair<std::string, std::string>{
                  "message", "the report :: User added the following :: \nI was sorting cans"}));
}

TEST_F(ReportSenderSending, LineBreaksLeaveTheNameAndAddress) {
    auto server = Serve();
    auto sender = OpenSender();
    // CR and LF are dropped from both fields rather than kept, so the text after each break stays
    // inside the same field value. Nothing is asked because the address is not empty.
    sender->edtext(2).SetText("A\r\nB");
    sender->edtext(3).SetText("a@example.org\r\nBcc: all@example.org");
    sender->pButt(0).UserPressed();

    EXPECT_TRUE(platform::Alert::History().empty()) << "an address was given";
    ASSERT_TRUE(RunToOutcome(*sender));
    const auto form = PostedForm(*server);
    ASSERT_EQ(form.size(), 3u);
    EXPECT_EQ(form[0].second, "AB <a@example.orgBcc: all@example.org>");
}

TEST_F(ReportSenderSending, SendSavesTheSizeThenShrinksToTheStatusStrip) {
    auto server = Serve();
    auto sender = OpenSender();
    // Moved to 150,100 and sized 700 x 600 before the press, so the saved size differs from the
    // 500 x 500 default and the strip's position can be worked out.
    sender->Window().SetPosition(150, 100);
    sender->Window().SetSize(700, 600);
    sender->edtext(2).SetText("Ann");
    sender->edtext(3).SetText("ann@example.org");
    sender->pButt(0).UserPressed();

    // The preferences are saved at the press, before the loop turns, so LoadPrefs already reads
    // the new values here.
    const platform::DictionaryPtr prefs = ReportSender::LoadPrefs("Dunhollow", "ErrorReporter");
    EXPECT_EQ(prefs->Value("Width").IntegerValue(), 700);
    EXPECT_EQ(prefs->Value("height").IntegerValue(), 600);
    EXPECT_EQ(prefs->Value("UserName").StringValue(), "Ann");
    EXPECT_EQ(prefs->Value("UsereMail").StringValue(), "ann@example.org");
    EXPECT_EQ(prefs->Value("GeneratorID").StringValue(), sender->GeneratorID);

    // The middle of the top edge stays: 100 in from each side.
    platform::SystemWindow& w = sender->Window();
    // The old span runs from 150 to 850, with its middle at 500. A 500-wide strip centred there
    // starts at 500 - 250 = 250.
    EXPECT_EQ(w.Width(), 500);
    EXPECT_EQ(w.Height(), 54);
    EXPECT_EQ(w.Left(), 250);
    EXPECT_EQ(w.Top(), 100);
    // Status 1 marks a send under way. The main button then reads Cancel and is not the default.
    EXPECT_EQ(sender->Status, 1);
    const SystemControl& wheel = sender->ProgressWheel1();
    EXPECT_TRUE(wheel.Visible());
    EXPECT_EQ(wheel.Left(), 20);
    EXPECT_EQ(wheel.Top(), 11);
    EXPECT_EQ(sender->sttext(0).Left(), 50);
    EXPECT_EQ(sender->sttext(0).Text(), "Connecting...");
    // The status line's form caption is kept in OldstTextMessage, and Cancel puts it back, as the
    // retry test checks.
    EXPECT_EQ(sender->OldstTextMessage, "Problem and system information");
    const SystemControl& button = sender->pButt(0);
    EXPECT_EQ(button.Text(), "Cancel");
    EXPECT_FALSE(button.IsDefault());
    EXPECT_EQ(button.Top(), 14);
    // The button keeps its measured width and sits 20 from the strip's right edge.
    EXPECT_EQ(button.Left(), 500 - 20 - ButtonWidthFor(*sender));
    for (SystemControl* control : FormControls(*sender)) {
        EXPECT_FALSE(control->Visible()) << control->Name() << "(" << control->Index() << ")";
    }
    EXPECT_EQ(logged, (std::vector<std::string>{"ReportSender: Connecting to mail.example.org"}));
    // Mailer is already connected right after the press, before the loop has turned once.
    EXPECT_TRUE(sender->Mailer.IsConnected());
}

// A file whose header the sender cannot read (another version's, another
// program's, one made for another folder) is kept aside, byte for byte, as
// the sender opens and told in a box over its window; the fields stay empty,
// and the send that saves afresh leaves the kept file as it was.
TEST_F(ReportSenderSending, AFileWithAHeaderNotOursIsKeptAsideBeforeTheSendSaves) {
    // Three unreadable files are built from one good file. Byte 5 is altered to give another
    // version, the first five bytes are replaced to give another magic, and the third is written
    // for the folder name Elsewhere.
    const platform::DictionaryPtr theirs = Entries({{"UserName", "Bob"},
                                                    {"UsereMail", "bob@example.org"},
                                                    {"GeneratorID", "the installation's ID"}});
    const std::string written = ReportSender::PrefsBytes(theirs, "Dunhollow", "ErrorReporter");
    std::string otherVersion = written;
    otherVersion[5] = 0x02;
    std::string otherMagic = written;
    otherMagic.replace(0, 5, "XDBPF");
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"another version", otherVersion},
        {"another magic", otherMagic},
        {"another folder's name", ReportSender::PrefsBytes(theirs, "Elsewhere", "ErrorReporter")},
    };
    // The kept copy is the preferences path with .bad appended, and the box's detail names it.
    const fs::path aside = PrefsFile().string() + ".bad";
    auto server = Serve();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is removed and the file rewritten for each case, so no kept copy or saved
        // preferences leak from the case before.
        fs::remove_all(PrefsFile().parent_path());
        WriteFile(PrefsFile(), c.bytes);
        // The history is cleared for each case, so the single box counted is the one this opening
        // raised.
        platform::Alert::ClearHistory();
        auto sender = OpenSender();
        EXPECT_EQ(ReadFile(aside), c.bytes);
        const auto& boxes = platform::Alert::History();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].parentTitle, "Error Report Sender");
        EXPECT_EQ(boxes[0].message,
                  "Your name and e-mail address for error reports could not be read.");
        EXPECT_NE(boxes[0].detail.find("kept as " + aside.string() + ", untouched."),
                  std::string::npos)
            << boxes[0].detail;
        EXPECT_EQ(sender->edtext(2).Text(), "");
        EXPECT_EQ(sender->edtext(3).Text(), "");
        // No GeneratorID is taken from an unreadable file, so the sender makes a new one.
        EXPECT_NE(sender->GeneratorID, "the installation's ID");

        sender->edtext(3).SetText("ann@example.org");
        sender->pButt(0).UserPressed();
        ASSERT_TRUE(RunToOutcome(*sender));
        // The post is read here so that the next case's PostedForm gets its own request.
        PostedForm(*server);
        // Saving afresh writes only the preferences path. The kept copy is unchanged, and no
        // second copy with -2 is made.
        EXPECT_EQ(ReadFile(aside), c.bytes);
        EXPECT_FALSE(fs::exists(aside.string() + "-2"));
        EXPECT_EQ(ReportSender::LoadPrefs("Dunhollow", "ErrorReporter")->Value("UsereMail"),
                  platform::Variant("ann@example.org"));
        // boxes refers to the live history, so a count still at 1 means the send raised no further
        // box.
        EXPECT_EQ(boxes.size(), 1u);
    }
}

TEST_F(ReportSenderSending, DecliningTheQuestionSendsNothing) {
    auto server = Serve();
    auto sender = OpenSender();
    // An address of blanks and a tab counts as none, so the question is asked.
    sender->edtext(3).SetText(" \t ");
    platform::Alert::QueueAnswer(1);  // Cancel: give an address first
    sender->pButt(0).UserPressed();

    EXPECT_EQ(platform::Alert::History().size(), 1u);
    EXPECT_FALSE(sender->Mailer.IsConnected());
    // Declining returns before anything is saved or connected: there is no preferences file, no
    // log line and no shrink, and the window keeps its 500 height.
    EXPECT_FALSE(fs::exists(PrefsFile()));
    EXPECT_EQ(sender->Window().FocusedControl(), &sender->edtext(3));
    EXPECT_EQ(sender->Status, 0);
    EXPECT_EQ(sender->Window().Height(), 500);
    EXPECT_EQ(sender->pButt(0).Text(), "Send to Pellworks...");
    EXPECT_FALSE(sender->ProgressWheel1().Visible());
    for (SystemControl* control : FormControls(*sender)) {
        if (control != &sender->pButt(2)) {  // the Attach button stays out of view
            EXPECT_TRUE(control->Visible()) << control->Name() << "(" << control->Index() << ")";
        }
    }
    EXPECT_TRUE(logged.empty());
}

// What the server does, and what the strip shows when the transfer ends.
struct OutcomeCase {
    const char* name;
    int status;  // 0: nothing listens
    std::string statusLine;
    std::string button;
    bool isDefault;
    std::string lastLog;
    // A hostile server: it sends that many bytes (when 0 or more), or holds
    // its answer back for good.
    int64_t size = -1;
    bool silent = false;
};

// gtest names each case by this in its failure messages.
void PrintTo(const OutcomeCase& c, std::ostream* out) {
    *out << c.name;
}

class ReportSenderOutcome : public ReportSenderSending,
                            public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ReportSenderOutcome, FirstOutcomeIsFinal) {
    const OutcomeCase& c = GetParam();
    std::unique_ptr<LoopbackHttpServer> server;
    // The refusing port is made for every case, so its Url can stand in for the server's in the
    // late callbacks below.
    loopback_http::RefusingPort refusing;
    if (c.status != 0) {
        LoopbackHttpServer::Answer answer;
        answer.status = c.status;
        answer.size = c.size;
        // Holding for 600 seconds keeps the answer back far longer than the one-second low-speed
        // limit set below.
        answer.holdSeconds = c.silent ? 600 : 0;
        server = Serve(answer);
    } else {
        ReportSender::ReportFormURL = refusing.Url();
    }
    auto sender = OpenSender();
    // The game's limits, made short for the silent server only: the others
    // keep all the time a busy machine may take.
    const platform::HttpLimits& limits = sender->Mailer.Limits();
    // The default limits are checked before the silent case lowers them: answers up to 1 MiB, 15
    // seconds to connect, and failure below 1 byte per second for 30 seconds.
    EXPECT_EQ(limits.maxAnswerBytes, 1024 * 1024);
    EXPECT_EQ(limits.connectTimeoutMs, 15000);
    EXPECT_EQ(limits.lowSpeedBytes, 1);
    EXPECT_EQ(limits.lowSpeedSeconds, 30);
    if (c.silent) {
        // Only lowSpeedSeconds is shortened, to 1, so the silent case ends in about a second while
        // the other limits stay as they were.
        platform::HttpLimits shortLimits = limits;
        shortLimits.lowSpeedSeconds = 1;
        sender->Mailer.SetLimits(shortLimits);
    }
    sender->edtext(3).SetText("ann@example.org");
    sender->pButt(0).UserPressed();
    ASSERT_TRUE(RunToOutcome(*sender));
    // The process peak must stay under 200 MB, even in the case whose server sends a 300 MB
    // answer.
    const double peak = loopback_http::PeakResidentMegabytes();
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 200);

    const Strip shown{c.statusLine, c.button, c.isDefault, false};
    EXPECT_EQ(StripOf(*sender), shown);
    // Status becomes 2 only for a finished transfer whose status is below 300. For example,
    // Delivered at 200 gives 2, while ServerError at 500 finishes but leaves 1, like every error.
    EXPECT_EQ(sender->Status, c.lastLog == "ReportSender: Finished." && c.status < 300 ? 2 : 1);
    EXPECT_FALSE(sender->Mailer.IsConnected());
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.front(), "ReportSender: Connecting to mail.example.org");
    EXPECT_EQ(logged.back(), c.lastLog);
    if (c.status != 0) {
        // The Connected line appears in every case where a server listened.
        EXPECT_NE(std::find(logged.begin(), logged.end(), "ReportSender: Connected to 127.0.0.1"),
                  logged.end());
    }

    // Whatever comes later only writes its log line.
    const size_t lines = logged.size();
    // These are late callbacks after the outcome. None of them changes the strip, and together
    // they add two log lines, the last one from Mailer_Error.
    sender->Mailer_SendProgress(10, 10);
    sender->Mailer_ReceiveProgress(5, 10, "OK");
    sender->Mailer_PageReceived(server ? server->Url() : refusing.Url(), 200, {}, "OK");
    sender->Mailer_Error(103);
    EXPECT_EQ(StripOf(*sender), shown);
    EXPECT_EQ(logged.size(), lines + 2);
    EXPECT_EQ(logged.back(), "ReportSender: Error 103");
}

// Five servers: a delivery, an HTTP 500, nothing listening, a 300 << 20 byte answer, and an answer
// held back. The last two report their error with a reason in brackets.
INSTANTIATE_TEST_SUITE_P(
    Servers, ReportSenderOutcome,
    ::testing::Values(
        OutcomeCase{"Delivered", 200, "The Error Report has been sucessfully sent.", "Close", true,
                    "ReportSender: Finished."},
        OutcomeCase{"ServerError", 500, "Error: 500", "Cancel", false, "ReportSender: Finished."},
        OutcomeCase{"NothingListens", 0, "Error: 7", "Cancel", false, "ReportSender: Error 7"},
        OutcomeCase{"AnswerOf300MB", 200, "Error: 63 (the server's answer was too long)", "Cancel",
                    false, "ReportSender: Error 63", int64_t{300} << 20},
        OutcomeCase{"ServerNeverAnswers", 200, "Error: 28 (the server did not answer in time)",
                    "Cancel", false, "ReportSender: Error 28", -1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportSenderSending, ProgressShowsItsShareAndNeverDividesByNothing) {
    auto sender = OpenSender();
    sender->sttext(0).SetText("Connected");
    EXPECT_FALSE(sender->Mailer_SendProgress(250, 750));
    EXPECT_EQ(sender->sttext(0).Text(), "Sending Message... (25%)");
    // Zero of zero returns false and leaves the previous percentage shown instead of dividing by
    // zero.
    EXPECT_FALSE(sender->Mailer_SendProgress(0, 0));
    EXPECT_EQ(sender->sttext(0).Text(), "Sending Message... (25%)");
    // Receive progress replaces the percentage with the waiting text.
    sender->Mailer_ReceiveProgress(2, 2, "OK");
    EXPECT_EQ(sender->sttext(0).Text(), "Waiting for confirmation...");
}

TEST_F(ReportSenderSending, RetryAfterAnErrorStartsAfresh) {
    LoopbackHttpServer::Answer refuse;
    refuse.status = 500;
    auto failing = Serve(refuse);
    auto sender = OpenAndSend();
    ASSERT_TRUE(RunToOutcome(*sender));
    ASSERT_EQ(sender->sttext(0).Text(), "Error: 500");
    const auto firstForm = PostedForm(*failing);

    // After an error, Status is 1 and the button reads Cancel. Pressing it returns to Status 0 and
    // the full form.
    sender->pButt(0).UserPressed();  // Cancel
    EXPECT_EQ(sender->Status, 0);
    EXPECT_EQ(sender->sttext(0).Text(), "Problem and system information");
    // The status line moves back from 50 to 20, and the wheel from 20 to 0.
    EXPECT_EQ(sender->sttext(0).Left(), 20);
    EXPECT_EQ(sender->ProgressWheel1().Left(), 0);
    EXPECT_FALSE(sender->ProgressWheel1().Visible());
    EXPECT_EQ(sender->Window().Width(), 500);
    EXPECT_EQ(sender->Window().Height(), 500);
    for (SystemControl* control : FormControls(*sender)) {
        if (control != &sender->pButt(2)) {
            EXPECT_TRUE(control->Visible()) << control->Name() << "(" << control->Index() << ")";
        }
    }
    EXPECT_EQ(sender->pButt(0).Text(), "Send to Pellworks...");
    // 460 is the button's top in the restored 500-high window.
    EXPECT_EQ(sender->pButt(0).Top(), 460);

    auto answering = Serve();
    sender->pButt(0).UserPressed();
    // A second press shifts the status line and the wheel again, just as the first send did.
    EXPECT_EQ(sender->sttext(0).Left(), 50);
    EXPECT_EQ(sender->ProgressWheel1().Left(), 20);
    ASSERT_TRUE(RunToOutcome(*sender));
    EXPECT_EQ(StripOf(*sender),
              (Strip{"The Error Report has been sucessfully sent.", "Close", true, false}));
    const auto secondForm = PostedForm(*answering);
    ASSERT_EQ(firstForm.size(), 3u);
    ASSERT_EQ(secondForm.size(), 3u);
    EXPECT_NE(firstForm[1].second, secondForm[1].second) << "each send has an id of its own";
    // The saved GeneratorID is the sender's own; it is unchanged while each subject id is new.
    EXPECT_EQ(ReportSender::LoadPrefs("Dunhollow", "ErrorReporter")->Value("GeneratorID"),
              platform::Variant(sender->GeneratorID));

    // Close, in the sent state, closes the window.
    sender->pButt(0).UserPressed();
    EXPECT_TRUE(sender->Window().IsClosed());
}

TEST_F(ReportSenderSending, CancelWhileConnectingDropsTheTransfer) {
    LoopbackHttpServer::Answer slow;
    slow.holdSeconds = 30;
    auto server = Serve(slow);
    auto sender = OpenAndSend();
    // Waiting until the body is fully sent and the server holds the request means the Cancel lands
    // while the answer is held back.
    ASSERT_TRUE(RunUntilSent(*sender));
    ASSERT_TRUE(server->WaitForRequest());
    sender->pButt(0).UserPressed();
    EXPECT_FALSE(sender->Mailer.IsConnected());
    // The server logs "closed" once the client drops the socket.
    EXPECT_TRUE(server->WaitForLine("closed")) << "the server still holds the connection";
    // Cancel resets both Status and SendStatus to 0.
    EXPECT_EQ(sender->Status, 0);
    EXPECT_EQ(sender->SendStatus, 0);
}

TEST_F(ReportSenderSending, UnverifiedCertificateIsNeverADelivery) {
    EXPECT_EQ(std::string(ReportSender::kDefaultReportFormURL).rfind("https://", 0), 0u);
    EXPECT_EQ(ReportSender::ReportFormURL, ReportSender::kDefaultReportFormURL);

    // Both variables that can name an authority file are unset, so the self-signed certificate has
    // nothing to be checked against.
    test_process::ScopedEnvironment noAuthorityFile;
    noAuthorityFile.Unset("SSL_CERT_FILE");
    noAuthorityFile.Unset("CURL_CA_BUNDLE");
    SelfSignedCertificate certificate;
    ASSERT_TRUE(certificate.Made()) << "openssl at \"" << SelfSignedCertificate::OpensslPath()
                                    << "\" (tools/bootstrap installs it)";
    auto server = Serve(certificate.HttpsAnswer());
    auto sender = OpenAndSend();
    ASSERT_TRUE(RunToOutcome(*sender));
    // A certificate that cannot be verified counts as an error: SendStatus 1, Status 1, a status
    // line starting with "Error: " and the Cancel caption.
    EXPECT_EQ(sender->SendStatus, 1);
    EXPECT_EQ(sender->Status, 1);
    EXPECT_EQ(sender->sttext(0).Text().rfind("Error: ", 0), 0u) << sender->sttext(0).Text();
    EXPECT_EQ(sender->pButt(0).Text(), "Cancel");
}

// A server whose certificate the authority in SSL_CERT_FILE signed gets the
// report, told what sends it.
TEST_F(ReportSenderSending, AuthorityTheUserNamesMakesADelivery) {
    SelfSignedCertificate certificate;
    ASSERT_TRUE(certificate.Made()) << "openssl at \"" << SelfSignedCertificate::OpensslPath()
                                    << "\" (tools/bootstrap installs it)";
    test_process::ScopedEnvironment authorityFile;
    // CURL_CA_BUNDLE is unset, so SSL_CERT_FILE holding the test certificate is the only authority
    // named.
    authorityFile.Unset("CURL_CA_BUNDLE");
    authorityFile.Set("SSL_CERT_FILE", certificate.Certificate());
    auto server = Serve(certificate.HttpsAnswer());
    auto sender = OpenAndSend();
    ASSERT_TRUE(RunToOutcome(*sender));
    EXPECT_EQ(sender->sttext(0).Text(), "The Error Report has been sucessfully sent.");
    EXPECT_EQ(sender->Status, 2);
    const auto request = server->WaitForRequest();
    ASSERT_TRUE(request);
    // The User-Agent is the app name, a slash and its three-part short version.
    EXPECT_TRUE(std::regex_match(request->userAgent, std::regex(R"(Sortomatica/\d+\.\d+\.\d+)")))
        << request->userAgent;
    EXPECT_EQ(request->userAgent, std::string("Sortomatica/") + App::ShortVersion);
    // The third field, the message, carries the report text.
    EXPECT_NE(loopback_http::DecodeForm(request->body).at(2).second.find("the report"),
              std::string::npos);
}

// The same fixture, but the backends are rebuilt from the test choice with the virtual clock off,
// so the loop waits on real time.
class ReportSenderOnTheRealClock : public ReportSenderSending {
protected:
    void SetUp() override {
        ReportSenderSending::SetUp();
        platform::BackendChoice choice = platform::BackendChoice::Test();
        choice.virtualClock = false;
        backends.reset();
        backends.emplace(choice);
    }
};

TEST_F(ReportSenderOnTheRealClock, FramesKeepComingWhileTheServerHoldsTheReport) {
    LoopbackHttpServer::Answer answer;
    answer.holdSeconds = 2;
    auto server = Serve(answer);
    // A headless 800 x 600 window gives the frame task something to draw.
    const std::unique_ptr<platform::Window> window = platform::Window::CreateHeadless(800, 600);
    loop.SetWindow(window.get());
    loopback_http::CountingFrames frames;
    loop.StartFrameTask(&frames);
    auto sender = OpenAndSend();
    ASSERT_TRUE(RunUntilSent(*sender));
    // Frames are counted only from the end of the upload, so the count covers the two seconds the
    // server holds its answer.
    const int before = frames.passes;
    ASSERT_TRUE(RunToOutcome(*sender));
    EXPECT_EQ(sender->SendStatus, 2);
    // At least a frame for each 50 ms of the two seconds, loaded machine or not.
    EXPECT_GE(frames.passes - before, 40);
    // The frame task is stopped before frames goes out of scope.
    loop.KillFrameTask();
}

}  // namespace
}  // namespace diag_test
