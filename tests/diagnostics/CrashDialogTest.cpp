/*
 * Tests what happens when an error is handled: a caution dialog with three buttons, the report
 * logged first, then a report sender window, a quit, or nothing, depending on the button. Answers
 * are queued on the scripted alert before each error; with none queued, the default Send Report
 * button is taken. Each error report is also kept as a file, and the newest ones are pruned. The
 * support settings decide whether a sender opens or a problem box and a mailto link appear
 * instead. All dialog and sender texts are looked up by key, with a fixed default.
 */
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <regex>

#include "ReportSenderFixture.h"
#include "platform/base/Localize.h"
#include "platform/desktop/EventLoop.h"
#include "platform/system/Launcher.h"

namespace diag_test {
namespace {

using platform::Alert;

// The crash dialog's buttons by number: as the scripted alert lists them.
constexpr int kSendReport = 0;
constexpr int kCloseDialog = 1;
// Only queued in QuitEndsTheProgramWithExitCodeZero; the other tests use Send Report or Close
// Dialog.
constexpr int kQuit = 2;

class CrashDialog : public ReportSenderTest {
protected:
    // The loop is made current after the base SetUp, so windows and quits from the reporter land
    // on this loop and nowhere else.
    void SetUp() override {
        ReportSenderTest::SetUp();
        loop.MakeCurrent();
        // Each report the reporter logs is appended here, so tests can compare what was logged
        // with what the dialog or the sender shows.
        ErrorReporter::RecordedLogItems = &logged;
    }

    // Returns the exception that CreateError throws, so that HandleExceptionError gets a real
    // in-flight exception rather than a hand-built one.
    static std::exception_ptr Raised(const std::string& message) {
        try {
            ErrorReporter::CreateError("NilObjectException", message, 0);
        } catch (...) {
            return std::current_exception();
        }
        // Reached only if CreateError does not throw; the null pointer then makes the handling
        // assertions fail rather than crash the test.
        return nullptr;
    }

    platform::EventLoop loop;
    std::vector<std::string> logged;
};

// No answer is queued, so the alert takes its default button and a sender opens.
TEST_F(CrashDialog, ShowsTheErrorWithThreeButtonsAfterTwoBeepsAndTheLoggedReport) {
    std::vector<std::string> loggedWhenShown;
    // Takes a copy of the log when the dialog appears, which proves the report was logged before
    // the player could answer.
    Alert::WhenShown([&](const Alert::Shown&) { loggedWhenShown = logged; });
    const std::exception_ptr error = Raised("Graphics Class is void");
    ErrorReporter::HandleExceptionError(error);

    ASSERT_EQ(Alert::History().size(), 1u);
    const Alert::Shown& box = Alert::History()[0];
    EXPECT_EQ(box.icon, platform::AlertIcon::Caution);
    EXPECT_EQ(box.title, "Sortomatica");
    EXPECT_EQ(box.message, "Sortomatica ERROR");
    EXPECT_EQ(box.detail,
              "Sortomatica encountered an error. Please send this error report to Pellworks "
              "along with an explanation of what you were doing at the time the error occurred.");
    EXPECT_EQ(box.buttons,
              (std::vector<std::string>{"Send Report", "Close Dialog", "Quit Sortomatica"}));
    EXPECT_EQ(box.defaultButton, kSendReport);
    EXPECT_EQ(box.cancelButton, kCloseDialog);
    EXPECT_EQ(box.beepsBefore, 2);
    // An empty parent title means the alert is not attached to any window.
    EXPECT_EQ(box.parentTitle, "");
    // The report was in the log before the dialog came up.
    ASSERT_EQ(loggedWhenShown.size(), 1u);
    EXPECT_NE(loggedWhenShown[0].find("Exception: 22 NilObjectException {Graphics Class is void}"),
              std::string::npos);

    // Send Report (the default): a report sender with the report and the
    // support settings, shown.
    ASSERT_EQ(ErrorReporter::OpenReportSenders().size(), 1u);
    ReportSender& sender = *ErrorReporter::OpenReportSenders()[0];
    EXPECT_TRUE(sender.Window().Visible());
    EXPECT_EQ(sender.Window().Title(), "Error Report Sender");
    EXPECT_EQ(sender.edtext(0).Text(), loggedWhenShown[0]);
    EXPECT_EQ(sender.Publisher, "Pellworks");
    EXPECT_EQ(sender.AppName, "Sortomatica");
    EXPECT_EQ(sender.SendTo, "support@example.org");
    EXPECT_EQ(sender.ServerAddr, "mail.example.org");
    EXPECT_EQ(sender.ServerPort, 25);
    EXPECT_FALSE(loop.QuitRequested());
}

TEST_F(CrashDialog, QuitEndsTheProgramWithExitCodeZero) {
    // Sets a non-zero code first, so the later check for zero shows that Quit sets the code itself
    // rather than keeping the earlier one.
    loop.Quit(3);  // an earlier code must not stand
    Alert::QueueAnswer(kQuit);
    ErrorReporter::HandleExceptionError(Raised("a"));
    EXPECT_TRUE(loop.QuitRequested());
    EXPECT_EQ(loop.ExitCode(), 0);
    EXPECT_TRUE(ErrorReporter::OpenReportSenders().empty());
    // Quitting opens no sender and no other window before the loop ends.
    EXPECT_TRUE(platform::SystemWindow::OpenWindows().empty());
}

TEST_F(CrashDialog, CloseOpensNothingAndASecondErrorShowsANewDialogWithANewReport) {
    Alert::QueueAnswer(kCloseDialog);
    ErrorReporter::HandleExceptionError(Raised("first failure"));
    EXPECT_TRUE(platform::SystemWindow::OpenWindows().empty());
    EXPECT_TRUE(platform::Launcher::Opened().empty());
    EXPECT_FALSE(loop.QuitRequested());

    // No answer is queued this time, so the default Send Report opens one sender. Its text must be
    // the second report, which shows that each error builds a fresh report.
    ErrorReporter::HandleExceptionError(Raised("second failure"));
    ASSERT_EQ(Alert::History().size(), 2u);
    EXPECT_EQ(Alert::History()[1].beepsBefore, 2);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[1].find("{second failure}"), std::string::npos);
    ASSERT_EQ(ErrorReporter::OpenReportSenders().size(), 1u);
    EXPECT_EQ(ErrorReporter::OpenReportSenders()[0]->edtext(0).Text(), logged[1]);
}

// Whatever the player answers, the report stays as a file of the player's
// own in the game's folder of the state folder, and the newest ten stay.
TEST_F(CrashDialog, CloseDialogKeepsTheReportAsAPrivateFileAndTheNewestTenStay) {
    // Adds a file that is not a report, so the count and pruning must leave unrelated files alone.
    // The folder is first opened up to 0755, so the 0700 check below shows the reporter tightens
    // an existing folder.
    const fs::path folder = scratch / "state" / "sortomatica";
    WriteFile(folder / "notes.txt", "not a report");
    fs::permissions(folder, fs::perms(0755));
    // Lists the report files by name, skipping the notes file. Sorting by name orders them by
    // their six-digit sequence number.
    const auto reports = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename() != "notes.txt") {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    // With the mask cleared, the modes read back are exactly those the reporter asked for; a mask
    // could otherwise hide a too-open mode. The old mask is restored after the loop.
    const mode_t oldMask = ::umask(0);
    for (int n = 1; n <= 12; ++n) {
        Alert::QueueAnswer(kCloseDialog);
        ErrorReporter::HandleExceptionError(Raised("failure " + std::to_string(n)));
        if (n == 1) {
            const std::vector<std::string> first = reports();
            ASSERT_EQ(first.size(), 1u);
            // The name carries a zero-padded sequence number, then eight and six digits of date
            // and time.
            EXPECT_TRUE(
                std::regex_match(first[0], std::regex("crash-000001-[0-9]{8}-[0-9]{6}\\.txt")))
                << first[0];
            EXPECT_EQ(ReadFile(folder / first[0]), logged[0]);
            EXPECT_EQ(fs::status(folder / first[0]).permissions(), fs::perms(0600));
            EXPECT_EQ(fs::status(folder).permissions(), fs::perms(0700));
        }
    }
    ::umask(oldMask);
    const std::vector<std::string> kept = reports();
    // Twelve errors with ten kept leaves numbers 3 to 12. For i = 0 the prefix is "crash-000003-",
    // 13 characters; from i = 7 (number 10) the padding shrinks to four zeros, giving
    // "crash-000010-".
    ASSERT_EQ(kept.size(), ErrorReporter::kKeptCrashReports);
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].substr(0, 13), "crash-" + std::string(i + 3 < 10 ? "00000" : "0000") +
                                             std::to_string(i + 3) + "-");
        // Each kept file holds the report of its own failure, so pruning removed the oldest two,
        // not arbitrary ones.
        EXPECT_NE(ReadFile(folder / kept[i]).find("{failure " + std::to_string(i + 3) + "}"),
                  std::string::npos);
    }
    EXPECT_EQ(ReadFile(folder / "notes.txt"), "not a report");
    EXPECT_EQ(Alert::History().size(), 12u);
}

// With no answer queued both errors take Send Report, giving two distinct senders.
TEST_F(CrashDialog, EachSendOpensAWindowOfItsOwnThatLeavesTheListWhenClosed) {
    ErrorReporter::HandleExceptionError(Raised("a"));
    ErrorReporter::HandleExceptionError(Raised("b"));
    // A copy of the list, so the pointers compared after the close are the ones from before it.
    const auto senders = ErrorReporter::OpenReportSenders();
    ASSERT_EQ(senders.size(), 2u);
    EXPECT_NE(senders[0], senders[1]);
    senders[0]->Close();
    // Dropped on the loop's next turn, not inside its own close.
    loop.RunOnce();
    EXPECT_EQ(ErrorReporter::OpenReportSenders().size(), 1u);
    EXPECT_EQ(ErrorReporter::OpenReportSenders()[0], senders[1]);
}

// SafeToSendReport, on the crash dialog's Send Report.
TEST_F(CrashDialog, SupportSettingsDecideWhetherTheReportSenderOpens) {
    // Appended to the address in the mailto link that opens when no sender can open.
    const std::string mailtoSubject = "?subject=Error Report had a problem reporting an error.";
    struct Row {
        std::string mailServer;
        std::string address;
        // The window's settings when it opens.
        bool opens;
        std::string serverAddr;
        int serverPort;
        // Else the reason of the problem box.
        std::string reason;
    };
    // An empty server is reported before an empty address; the second row has both empty but shows
    // the server reason. The port comes from the text after the first colon: "host:2525:spare"
    // gives 2525, and "host:smtp" or no colon gives 0.
    const Row rows[] = {
        {"", "support@example.org", false, "", 0, "There is no Support Server configured. "},
        {"", "", false, "", 0, "There is no Support Server configured. "},
        {"mail.example.org:25", "", false, "", 0,
         "There is no e-mail address to which to send to. "},
        {"host", "support@example.org", true, "host", 0, ""},
        {"host:25", "support@example.org", true, "host", 25, ""},
        {"host:2525:spare", "support@example.org", true, "host", 2525, ""},
        {"host:smtp", "support@example.org", true, "host", 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mailServer + " / " + row.address);
        // Each row starts with no senders and, through the guard, a fresh alert history, so the
        // counts of one and two alerts hold per row. The loop is made current again after the
        // guard is created.
        ErrorReporter::CloseReportSenders();
        platform::BackendGuard fresh;
        loop.MakeCurrent();
        ErrorReporter::MailServer = row.mailServer;
        ErrorReporter::eMailAddress = row.address;
        ErrorReporter::HandleExceptionError(Raised("x"));
        const auto& senders = ErrorReporter::OpenReportSenders();
        if (row.opens) {
            ASSERT_EQ(senders.size(), 1u);
            EXPECT_EQ(senders[0]->ServerAddr, row.serverAddr);
            EXPECT_EQ(senders[0]->ServerPort, row.serverPort);
            // Only the crash dialog was shown; no problem box and no mailto link.
            EXPECT_EQ(Alert::History().size(), 1u);
            EXPECT_TRUE(platform::Launcher::Opened().empty());
            continue;
        }
        EXPECT_TRUE(senders.empty());
        EXPECT_TRUE(platform::SystemWindow::OpenWindows().empty());
        // The crash dialog is first and the problem box second. Its message joins a title, two
        // returns, the row's reason and the address.
        ASSERT_EQ(Alert::History().size(), 2u);
        const Alert::Shown& problem = Alert::History()[1];
        EXPECT_EQ(problem.message,
                  "Error Reporter Problem\r\rUnable to report the error because " + row.reason +
                      "Please contact Pellworks using the following e-mail address " + row.address +
                      ".");
        EXPECT_EQ(problem.buttons, std::vector<std::string>{"OK"});
        EXPECT_EQ(platform::Launcher::Opened(),
                  std::vector<std::string>{"mailto:" + row.address + mailtoSubject});
    }
}

TEST_F(CrashDialog, ALoginIsHandedOnOnlyWhenSet) {
    // With no mail login configured, SafeToSendReport still accepts and leaves a user name already
    // on the sender untouched.
    ReportSender untouched;
    untouched.ServerUserName = "kept";
    EXPECT_TRUE(ErrorReporter::SafeToSendReport(untouched));
    EXPECT_EQ(untouched.ServerUserName, "kept");
    EXPECT_EQ(untouched.ServerPassword, "");

    ErrorReporter::MailUserName = "reporter";
    ErrorReporter::MailPassword = "s3cret";
    ReportSender given;
    EXPECT_TRUE(ErrorReporter::SafeToSendReport(given));
    EXPECT_EQ(given.ServerUserName, "reporter");
    EXPECT_EQ(given.ServerPassword, "s3cret");
    // Never shown in the window.
    for (const auto& control : given.Window().Controls()) {
        EXPECT_EQ(control->Text().find("s3cret"), std::string::npos) << control->Name();
    }
}

// Every text of the crash dialog and the report sender: its key and its
// default, word for word.
TEST(ReportTexts, EachTextIsItsKeysTranslationOrItsDefault) {
    // Each entry pairs a getter with its key and default. The defaults keep placeholders such as
    // <appname> as written, since none is filled in by the getter.
    platform::BackendGuard backends;
    struct Text {
        std::function<std::string()> get;
        std::string key;
        std::string fallback;
    };
    const std::vector<Text> texts = {
        {ErrorReporter::SendReport, "ErrorReporter.SendReport", "Send Report"},
        {ErrorReporter::CloseDialog, "ErrorReporter.CloseDialog", "Close Dialog"},
        {ErrorReporter::QuitCaption, "ErrorReporter.QuitCaption", "Quit <appname>"},
        {ErrorReporter::DisplayMessage, "ErrorReporter.DisplayMessage",
         "<AppName> encountered an error. Please send this error report to <AppPublisher> along "
         "with an explanation of what you were doing at the time the error occurred."},
        {ReportSender::ProblemAndSystemInformation, "ReportSender.ProblemAndSystemInformation",
         "Problem and system information"},
        {ReportSender::PleaseDescribeWhatYouWereDoing,
         "ReportSender.PleaseDescribeWhatYouWereDoing",
         "Please describe what you were doing when the problem happened:"},
        {ReportSender::NameCaption, "ReportSender.NameCaption", "Name:"},
        {ReportSender::eMailCaption, "ReportSender.eMailCaption", "e-mail:"},
        {ReportSender::detailssecure, "ReportSender.detailssecure",
         "Your details will be kept securely, please provide them so that we can contact you."},
        {ReportSender::SendCaption, "ReportSender.SendCaption", "Send to <companyname>..."},
        {ReportSender::DontSendCaption, "ReportSender.DontSendCaption", "Don't Send"},
        {ReportSender::AttachCaption, "ReportSender.AttachCaption", "Attach..."},
        {ReportSender::CancelCaption, "ReportSender.CancelCaption", "Cancel"},
        {ReportSender::CloseCaption, "ReportSender.CloseCaption", "Close"},
        {ReportSender::ConnectingCaption, "ReportSender.ConnectingCaption", "Connecting..."},
        {ReportSender::ConnectedCaption, "ReportSender.ConnectedCaption", "Connected"},
        {ReportSender::SendingCaption, "ReportSender.SendingCaption", "Sending Message..."},
        {ReportSender::WaitingCaption, "ReportSender.WaitingCaption",
         "Waiting for confirmation..."},
        {ReportSender::ReportSentCaption, "ReportSender.ReportSentCaption",
         "The Error Report has been sucessfully sent."},
        {ReportSender::YourFeedbackSent, "ReportSender.YourFeedbackSent",
         "Your Feedback has been sucessfully sent."},
        {ReportSender::noeMailTitle, "ReportSender.noeMailTitle",
         "There is no return e-mail address specified"},
        {ReportSender::noeMailMessage, "ReportSender.noeMailMessage",
         "There is no return e-mail specified, you can still send the report e-mail but "
         "<companyname> will not be able to respond to your feedback, question or support "
         "request. Click \"<sendCaption>\" to send without a return e-mail address or click "
         "\"<cancelCaption>\" to specifiy a return e-mail address."},
        {ReportSender::AttachScreenShotCaption, "ReportSender.AttachScreenShotCaption",
         "A Screen Shot..."},
        {ReportSender::ScreenshotdialogTitle, "ReportSender.ScreenshotdialogTitle",
         "Report Sender Screen Shot"},
        {ReportSender::ScreenShotDialogMessage, "ReportSender.ScreenShotDialogMessage",
         "Report Sender has the ability to attach a screen shot. You can use this to send "
         "onscreen messages and such. To take a screengrab click on the \"Take Screenshot\" "
         "button below. This dialog and the Report Sender will disapear while the screenshot is "
         "being taken, then re-appear once the screen shoot has been taken."},
        {ReportSender::ScreenShotDialogActionCaption, "ReportSender.ScreenShotDialogActionCaption",
         "Take Screenshot"},
        {ReportSender::ScreenShotError0, "ReportSender.ScreenShotError0",
         "Unable to take Screenshot, cannot create picture object"},
        {ReportSender::ScreenShotError1, "ReportSender.ScreenShotError1",
         "Unable to take Screenshot, cannot create RGBS of picture object"},
        {ReportSender::FeedBackTitle, "ReportSender.FeedBackTitle", "Send Feedback"},
        {ReportSender::FeedbackMessage, "ReportSender.FeedbackMessage",
         "Please enter your question or comment below."},
    };
    // Pins the count, so adding or dropping a text without updating this table fails here.
    ASSERT_EQ(texts.size(), 30u);
    std::map<std::string, std::string> translations;
    for (const Text& text : texts) {
        EXPECT_EQ(text.get(), text.fallback) << text.key;
        translations[text.key] = "[" + text.key + "]";
    }
    // Checks the lengths of the two longest defaults, a second guard on their exact wording,
    // escaped quotes included.
    EXPECT_EQ(ReportSender::noeMailMessage().size(), 292u);
    EXPECT_EQ(ReportSender::ScreenShotDialogMessage().size(), 311u);

    // Asked afresh at every use, by exactly these keys.
    platform::Localizations::Install(translations);
    for (const Text& text : texts) {
        EXPECT_EQ(text.get(), "[" + text.key + "]");
    }
}

}  // namespace
}  // namespace diag_test
