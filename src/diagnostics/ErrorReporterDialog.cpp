// The crash dialog: what the player sees of an error that no code handled,
// and the hand-over of the report to a report sender window.
#include <algorithm>
#include <cstdlib>

#include "diagnostics/ErrorReporter.h"
#include "diagnostics/Placeholders.h"
#include "diagnostics/ReportSender.h"
#include "platform/base/Localize.h"
#include "platform/desktop/Alert.h"
#include "platform/desktop/EventLoop.h"
#include "platform/system/Launcher.h"

namespace ErrorReporter {

namespace {

// The report sender windows that are open; each is dropped once closed.
// Never destroyed with the program's statics: the application closes them
// when it ends (CloseReportSenders), before the toolkit goes.
std::vector<std::shared_ptr<ReportSender>>& gSenders =
    *new std::vector<std::shared_ptr<ReportSender>>();

// Removes every sender whose window reports itself closed. It runs on the loop's turn after a
// close, at the start of each crash report, and before the list is handed out, so readers of the
// list see only open windows.
void DropClosedSenders() {
    std::erase_if(gSenders, [](const std::shared_ptr<ReportSender>& sender) {
        return sender->Window().IsClosed();
    });
}

// Keeps a shown window until it closes; it is dropped on the loop's next
// turn, never inside its own events.
void Keep(const std::shared_ptr<ReportSender>& sender) {
    // A closing window is still handling its own events, so it is not erased here; a zero-delay
    // timer drops it on the next turn. With no current loop nothing is scheduled, and the window
    // stays listed until the next DropClosedSenders call.
    sender->Closed = [] {
        if (platform::EventLoop* loop = platform::EventLoop::Current()) {
            loop->AddTimer(0, DropClosedSenders);
        }
    };
    // The list's shared pointer keeps the sender alive after HandleExceptionError returns.
    gSenders.push_back(sender);
}

void QuitApplication(int exitCode) {
    // Quitting through the running loop lets it wind down; with no loop, the process exits at once
    // with the same code.
    if (platform::EventLoop* loop = platform::EventLoop::Current()) {
        loop->Quit(exitCode);
        return;
    }
    std::exit(exitCode);
}

std::string Text(const char* name, const char* fallback) {
    // For example, "SendReport" looks up "ErrorReporter.SendReport" and falls back to the English
    // text.
    return platform::Localize(std::string("ErrorReporter.") + name, fallback);
}

}  // namespace

std::string SendReport() {
    return Text("SendReport", "Send Report");
}

std::string CloseDialog() {
    return Text("CloseDialog", "Close Dialog");
}

std::string QuitCaption() {
    // The lower-case "<appname>" here is the placeholder that HandleExceptionError replaces;
    // DisplayMessage uses the separate "<AppName>".
    return Text("QuitCaption", "Quit <appname>");
}

std::string DisplayMessage() {
    return Text("DisplayMessage",
                "<AppName> encountered an error. Please send this error report to "
                "<AppPublisher> along with an explanation of what you were doing at the time "
                "the error occurred.");
}

const std::vector<std::shared_ptr<ReportSender>>& OpenReportSenders() {
    DropClosedSenders();
    return gSenders;
}

void CloseReportSenders() {
    // The list is moved out and cleared before any window closes, so code that runs during a close
    // sees an empty list. Closed is cleared first so that no drop timer is queued for a window
    // already being let go.
    const std::vector<std::shared_ptr<ReportSender>> senders = std::move(gSenders);
    gSenders.clear();
    for (const auto& sender : senders) {
        sender->Closed = nullptr;
        sender->Close();
    }
}

bool SafeToSendReport(ReportSender& window) {
    std::string reason;
    // The server is checked first, so with both settings missing the reason names only the server.
    if (MailServer.empty()) {
        reason = "There is no Support Server configured. ";
    } else if (eMailAddress.empty()) {
        reason = "There is no e-mail address to which to send to. ";
    } else {
        window.Publisher = AppPublisher;
        window.AppName = AppName;
        window.SendTo = eMailAddress;
        // Splits at the first colon: "host:587:x" gives host "host" and port text "587", since
        // anything after a second colon is cut off. Without a colon the whole text is the host and
        // the port text is empty.
        const size_t colon = MailServer.find(':');
        window.ServerAddr = MailServer.substr(0, colon);
        std::string port = colon == std::string::npos ? "" : MailServer.substr(colon + 1);
        port = port.substr(0, port.find(':'));
        window.ServerPort = platform::Variant(port).IntegerValue();
        // An empty login field leaves the sender's own value as it is.
        if (!MailUserName.empty()) {
            window.ServerUserName = MailUserName;
        }
        if (!MailPassword.empty()) {
            window.ServerPassword = MailPassword;
        }
        return true;
    }
    // Reached only when a setting is missing. The player is told why, and a mail draft to the
    // support address is opened instead.
    platform::Alert::Show("Error Reporter Problem\r\rUnable to report the error because " + reason +
                          "Please contact " + AppPublisher +
                          " using the following e-mail address " + eMailAddress + ".");
    platform::Launcher::OpenURL("mailto:" + eMailAddress +
                                "?subject=Error Report had a problem reporting an error.");
    return false;
}

void HandleExceptionError(std::exception_ptr error) {
    // Closed senders are dropped before the new report is made.
    DropClosedSenders();
    const std::string report = CrashReport(error);
    // The report is logged and kept as a file before the dialog opens, so it survives whichever
    // answer is chosen.
    LogItem(report, false);
    KeepReport(report);

    platform::AlertRequest dialog;
    dialog.icon = platform::AlertIcon::Caution;
    dialog.actionCaption = SendReport();
    dialog.cancelCaption = CloseDialog();
    // The placeholders are filled with the application and publisher names before the dialog is
    // shown.
    dialog.alternateCaption = ReplaceFirst(QuitCaption(), "<appname>", AppName);
    dialog.title = AppName;
    dialog.message = AppName + " ERROR";
    dialog.detail = ReplaceFirst(ReplaceFirst(DisplayMessage(), "<AppName>", AppName),
                                 "<AppPublisher>", AppPublisher);
    platform::Alert::Beep();
    platform::Alert::Beep();
    switch (platform::Alert::Run(dialog)) {
        case platform::AlertAnswer::Action: {
            // A sender is made only for Send Report; when a setting is missing it is discarded
            // without ever being shown.
            const auto sender = std::make_shared<ReportSender>();
            if (SafeToSendReport(*sender)) {
                // The sender's first text field gets the whole report before the window appears.
                sender->edtext(0).SetText(report);
                Keep(sender);
                sender->Show();
            }
            break;
        }
        case platform::AlertAnswer::Alternate:
            // Quit ends the program with exit code 0.
            QuitApplication(0);
            break;
        // Close Dialog just returns, and the program keeps running.
        case platform::AlertAnswer::Cancel:
            break;
    }
}

}  // namespace ErrorReporter
