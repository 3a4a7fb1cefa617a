// The report sender's buttons and the post of a report: the form, the
// window shrinking to a status strip while the transfer runs, and the
// socket's events on the status line.
#include <algorithm>

#include "diagnostics/BuildSettings.h"
#include "diagnostics/ErrorReporter.h"
#include "diagnostics/Placeholders.h"
#include "diagnostics/ReportSender.h"
#include "platform/base/Numbers.h"
#include "platform/base/Text.h"
#include "platform/data/Dictionary.h"
#include "platform/desktop/Alert.h"

const char* const ReportSender::kDefaultReportFormURL = BuildSettings::ReportUrl();
std::string ReportSender::ReportFormURL = BuildSettings::ReportUrl();

namespace {

// Line breaks in a header-like field could start lines of their own at the
// server's mail program: they go.
std::string WithoutLineBreaks(std::string text) {
    // Removes every carriage return and line feed in place, so "Ann\r\nBcc: x" becomes "AnnBcc: x"
    // and stays on one line.
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

}  // namespace

// Button 0 follows Status: at 0 it sends, at 1 it cancels the transfer and brings the form back,
// and at 2 it closes the window. Button 1 always closes. Any other index returns before
// FinishAction, so no control's visibility changes.
void ReportSender::pButt_Action(int index) {
    bool showForm = false;
    bool close = false;
    if (index == 0) {
        switch (Status) {
            case 0:
                Send(&showForm);
                break;
            case 1:
                Cancel();
                showForm = true;
                break;
            case 2:
                close = true;
                break;
            default:
                break;
        }
    } else if (index == 1) {
        close = true;
    } else {
        // The Attach button's press is taken by its mouse-down.
        return;
    }
    FinishAction(showForm, close);
}

platform::DictionaryPtr ReportSender::ReportForm() const {
    platform::DictionaryPtr form = platform::Dictionary::Create();
    form->SetValue("email", WithoutLineBreaks(edtext(2).Text()) + " <" +
                                WithoutLineBreaks(edtext(3).Text()) + ">");
    form->SetValue("subject",
                   WithoutLineBreaks(AppName + (IntFeedBackMode ? " Feedback" : " Error Report") +
                                     " [id:" + UniqueID() + "]"));
    // The message keeps its line breaks. It is field 0's text, then UserInformation, then a marker
    // line, then the user's own words from field 1.
    form->SetValue("message", edtext(0).Text() + UserInformation +
                                  " :: User added the following :: " + "\n" + edtext(1).Text());
    return form;
}

// An address that is blank after trimming first raises a question. Answering Cancel puts the focus
// back on the address field and keeps the form shown. Every other path starts the post and sets
// *showForm to false, so FinishAction hides the form behind the status strip.
void ReportSender::Send(bool* showForm) {
    if (platform::Trimmed(edtext(3).Text()).empty()) {
        platform::AlertRequest question;
        question.icon = platform::AlertIcon::Question;
        question.title = AppName;
        question.message = noeMailTitle();
        // The order of these replacements matters. <companyname> is replaced after the send
        // caption is put into the detail, so the caption's own <companyname> is filled as well.
        std::string detail = ReplaceFirst(noeMailMessage(), "<sendCaption>", SendCaption());
        detail = ReplaceFirst(detail, "<cancelCaption>", CancelCaption());
        question.detail = ReplaceAll(detail, "<companyname>", Publisher);
        question.actionCaption = ReplaceFirst(SendCaption(), "<companyname>", Publisher);
        question.cancelCaption = CancelCaption();
        question.parent = &window_;
        if (platform::Alert::Run(question) == platform::AlertAnswer::Cancel) {
            edtext(3).SetFocus();
            *showForm = true;
            return;
        }
    }
    // Every send starts afresh: the outcome of an earlier one must not hold
    // this one's events back.
    SendStatus = 0;
    Mailer.SetFormData(*ReportForm());
    // Some servers turn away a post that does not say what sends it.
    Mailer.SetUserAgent(std::string("Sortomatica/") + BuildSettings::Version());

    // The width and height are read before SmoothResize shrinks the window. This stores the form's
    // size, not the strip's.
    platform::DictionaryPtr prefs = platform::Dictionary::Create();
    prefs->SetValue("UserName", edtext(2).Text());
    prefs->SetValue("UsereMail", edtext(3).Text());
    prefs->SetValue("Width", window_.Width());
    prefs->SetValue("height", window_.Height());
    prefs->SetValue("GeneratorID", GeneratorID);
    SavePrefs(prefs, kPrefsFolder, kPrefsName, &window_);

    // Anchor 4 keeps the middle of the top edge in place, so both sides move in by half the width
    // change. Setting Status to 1 turns button 0 into Cancel.
    SmoothResize(window_, 500, 54, 4);
    Status = 1;

    platform::SystemControl& status = sttext(0);
    platform::SystemControl& wheel = ProgressWheel1();
    // The status text is kept for Cancel to restore. The wheel moves to where the status line
    // began, and the status line moves right by the wheel's width plus 12. For example, left 20
    // and width 16 give the wheel 20 and the status 48.
    OldstTextMessage = status.Text();
    wheel.SetLeft(status.Left());
    status.SetLeft(wheel.Left() + wheel.Width() + 12);
    status.SetText(ConnectingCaption());

    ErrorReporter::Log("ReportSender: Connecting to " + ServerAddr);
    // The result comes back through the Mailer_ handlers below.
    Mailer.Post(ReportFormURL);
    *showForm = false;
}

// Status goes back to 0 so that button 0 sends again. The window grows back to 500 by 500 from the
// same top-middle point it shrank from.
void ReportSender::Cancel() {
    Mailer.Disconnect();
    platform::SystemControl& status = sttext(0);
    status.SetText(OldstTextMessage);
    // Back where they were laid out, so that the next send moves them from
    // there once more.
    status.SetLeft(laidOutStatusLeft_);
    ProgressWheel1().SetLeft(laidOutWheelLeft_);
    Status = 0;
    SmoothResize(window_, 500, 500, 4);
}

// With showForm true, the entry fields, their labels and the Attach button (pButt(2)) show and the
// wheel hides; with false, it is the other way round. In feedback mode, edtext(0) and sttext(1)
// are not touched here.
void ReportSender::FinishAction(bool showForm, bool close) {
    ProgressWheel1().SetVisible(!showForm);
    if (!IntFeedBackMode) {
        edtext(0).SetVisible(showForm);
        sttext(1).SetVisible(showForm);
    }
    for (int index = 1; index <= 3; ++index) {
        edtext(index).SetVisible(showForm);
    }
    for (int index = 2; index <= 4; ++index) {
        sttext(index).SetVisible(showForm);
    }
    pButt(2).SetVisible(showForm);
    SortSendButton();
    if (close) {
        window_.Close();
    }
}

void ReportSender::Timer1_Action() {
    ScreenshotTake();
}

void ReportSender::Mailer_Connected() {
    sttext(0).SetText(ConnectedCaption());
    ErrorReporter::Log("ReportSender: Connected to " + Mailer.RemoteAddress());
}

// The percentage is rounded through toInt. For example, 300 sent and 900 left give 300 / 1200 ×
// 100 = 25, shown as "(25%)". A total of 0 leaves the status line as it was.
bool ReportSender::Mailer_SendProgress(int64_t bytesSent, int64_t bytesLeft) {
    const int64_t all = bytesSent + bytesLeft;
    // Nothing sent of nothing says nothing about progress.
    if (SendStatus == 0 && all > 0) {
        const int percent = platform::toInt(double(bytesSent) / double(all) * 100.0);
        sttext(0).SetText(SendingCaption() + " (" + std::to_string(percent) + "%)");
    }
    return false;
}

// After a success or a failure has been recorded, later answer progress leaves the final message
// in place.
void ReportSender::Mailer_ReceiveProgress(int64_t, int64_t, const std::string&) {
    if (SendStatus == 0) {
        sttext(0).SetText(WaitingCaption());
    }
}

// Only the first outcome counts. A 2xx answer sets SendStatus and Status to 2, so button 0 now
// closes the window. Any other code, such as 404, shows "Error: 404" through SendFailed. The
// finish is logged either way.
void ReportSender::Mailer_PageReceived(const std::string&, int httpStatus,
                                       const platform::HttpHeaders&, const std::string&) {
    if (SendStatus == 0) {
        if (httpStatus >= 200 && httpStatus <= 299) {
            SendStatus = 2;
            const std::string sent = IntFeedBackMode ? YourFeedbackSent() : ReportSentCaption();
            ProgressWheel1().SetVisible(false);
            Mailer.Disconnect();
            Status = 2;
            SortSendButton();
            sttext(0).SetText(sent);
        } else {
            // The server turned the report away: it did not arrive.
            Mailer.Disconnect();
            SendFailed("Error: " + std::to_string(httpStatus));
        }
    }
    ErrorReporter::Log("ReportSender: Finished.");
}

// An error that arrives after the send already ended is only logged.
void ReportSender::Mailer_Error(int code) {
    if (SendStatus == 0) {
        SendFailed(ErrorText(code));
    }
    ErrorReporter::Log("ReportSender: Error " + std::to_string(code));
}

// Gives "Error: <code>", with a parenthesised reason added for three of the socket's codes. Any
// other code shows just the number.
std::string ReportSender::ErrorText(int code) {
    std::string text = "Error: " + std::to_string(code);
    if (code == platform::HttpSocket::kErrorTimedOut) {
        text += " (" + NoAnswerReason() + ")";
    } else if (code == platform::HttpSocket::kErrorAnswerTooLarge) {
        text += " (" + AnswerTooLongReason() + ")";
    } else if (code == platform::HttpSocket::kErrorAnswerBrokeOff) {
        text += " (" + AnswerBrokeOffReason() + ")";
    }
    return text;
}

// SendStatus 1 keeps later events from overwriting the message. Status stays 1, so button 0 still
// cancels, and cancelling restores the form and the window.
void ReportSender::SendFailed(const std::string& why) {
    SendStatus = 1;
    sttext(0).SetText(why);
    ProgressWheel1().SetVisible(false);
}
