// The report sender's localisable texts: each asks for "ReportSender.<name>"
// and falls back on its English default, word for word.
#include "diagnostics/ReportSender.h"
#include "platform/base/Localize.h"

namespace {
// The key is "ReportSender." plus the name, with the English text as Localize's fallback. For
// example, Text("CloseCaption", "Close") asks for "ReportSender.CloseCaption".
std::string Text(const char* name, const char* fallback) {
    return platform::Localize(std::string("ReportSender.") + name, fallback);
}
}  // namespace

std::string ReportSender::ProblemAndSystemInformation() {
    return Text("ProblemAndSystemInformation", "Problem and system information");
}

std::string ReportSender::PleaseDescribeWhatYouWereDoing() {
    return Text("PleaseDescribeWhatYouWereDoing",
                "Please describe what you were doing when the problem happened:");
}

std::string ReportSender::NameCaption() {
    return Text("NameCaption", "Name:");
}

std::string ReportSender::eMailCaption() {
    return Text("eMailCaption", "e-mail:");
}

std::string ReportSender::detailssecure() {
    return Text(
        "detailssecure",
        "Your details will be kept securely, please provide them so that we can contact you.");
}

// The <companyname> placeholder is left in the text. Send replaces it with Publisher both on the
// question's action button and inside the detail.
std::string ReportSender::SendCaption() {
    return Text("SendCaption", "Send to <companyname>...");
}

std::string ReportSender::DontSendCaption() {
    return Text("DontSendCaption", "Don't Send");
}

std::string ReportSender::AttachCaption() {
    return Text("AttachCaption", "Attach...");
}

// This serves as the question's cancel button, and it is also put into noeMailMessage in place of
// <cancelCaption>.
std::string ReportSender::CancelCaption() {
    return Text("CancelCaption", "Cancel");
}

std::string ReportSender::CloseCaption() {
    return Text("CloseCaption", "Close");
}

// This is the status line's first text, set when Send starts the post and kept until the socket's
// connect event.
std::string ReportSender::ConnectingCaption() {
    return Text("ConnectingCaption", "Connecting...");
}

// This is shown by Mailer_Connected and is replaced once sending progress reports a nonzero total.
std::string ReportSender::ConnectedCaption() {
    return Text("ConnectedCaption", "Connected");
}

// Mailer_SendProgress adds " (n%)" after this text.
std::string ReportSender::SendingCaption() {
    return Text("SendingCaption", "Sending Message...");
}

// This is shown as soon as the answer starts coming in, while the send is still undecided.
std::string ReportSender::WaitingCaption() {
    return Text("WaitingCaption", "Waiting for confirmation...");
}

// Mailer_PageReceived shows this or YourFeedbackSent on a 2xx answer, choosing by IntFeedBackMode.
std::string ReportSender::ReportSentCaption() {
    return Text("ReportSentCaption", "The Error Report has been sucessfully sent.");
}

std::string ReportSender::YourFeedbackSent() {
    return Text("YourFeedbackSent", "Your Feedback has been sucessfully sent.");
}

// This is the question's title when the address field is blank after trimming.
std::string ReportSender::noeMailTitle() {
    return Text("noeMailTitle", "There is no return e-mail address specified");
}

// The text has three placeholders, which Send fills in turn: <sendCaption> first, then
// <cancelCaption>, then every <companyname>. A translation has to keep all three or the question
// shows them raw.
std::string ReportSender::noeMailMessage() {
    return Text("noeMailMessage",
                "There is no return e-mail specified, you can still send the report e-mail but "
                "<companyname> will not be able to respond to your feedback, question or support "
                "request. Click \"<sendCaption>\" to send without a return e-mail address or click "
                "\"<cancelCaption>\" to specifiy a return e-mail address.");
}

std::string ReportSender::AttachScreenShotCaption() {
    return Text("AttachScreenShotCaption", "A Screen Shot...");
}

std::string ReportSender::ScreenshotdialogTitle() {
    return Text("ScreenshotdialogTitle", "Report Sender Screen Shot");
}

std::string ReportSender::ScreenShotDialogMessage() {
    return Text("ScreenShotDialogMessage",
                "Report Sender has the ability to attach a screen shot. You can use this to send "
                "onscreen messages and such. To take a screengrab click on the \"Take Screenshot\" "
                "button below. This dialog and the Report Sender will disapear while the "
                "screenshot is being taken, then re-appear once the screen shoot has been taken.");
}

std::string ReportSender::ScreenShotDialogActionCaption() {
    return Text("ScreenShotDialogActionCaption", "Take Screenshot");
}

std::string ReportSender::ScreenShotError0() {
    return Text("ScreenShotError0", "Unable to take Screenshot, cannot create picture object");
}

std::string ReportSender::ScreenShotError1() {
    return Text("ScreenShotError1",
                "Unable to take Screenshot, cannot create RGBS of picture object");
}

std::string ReportSender::FeedBackTitle() {
    return Text("FeedBackTitle", "Send Feedback");
}

std::string ReportSender::FeedbackMessage() {
    return Text("FeedbackMessage", "Please enter your question or comment below.");
}

// ErrorText adds this in parentheses after the timed-out socket code.
std::string ReportSender::NoAnswerReason() {
    return Text("NoAnswerReason", "the server did not answer in time");
}

// ErrorText adds this for the socket code that marks an answer as too large.
std::string ReportSender::AnswerTooLongReason() {
    return Text("AnswerTooLongReason", "the server's answer was too long");
}

// ErrorText adds this for the socket code that marks an answer that broke off.
std::string ReportSender::AnswerBrokeOffReason() {
    return Text("AnswerBrokeOffReason", "the server's answer broke off");
}
