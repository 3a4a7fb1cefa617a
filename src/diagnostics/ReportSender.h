#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/data/Variant.h"
#include "platform/desktop/SystemWindow.h"
#include "platform/net/HttpSocket.h"
#include "platform/system/FolderItem.h"

// The report sender: the ordinary window in which the player looks at a
// crash report, says what was happening, gives a name and an e-mail
// address, and sends it all to us. The crash dialog makes one (hidden),
// fills in the support settings and the report, and shows it; from then on
// it lives on its own events until it is closed.
class ReportSender {
public:
    // Builds the window, hidden, with its controls, then runs Event_Open.
    ReportSender();
    ~ReportSender();
    ReportSender(const ReportSender&) = delete;
    ReportSender& operator=(const ReportSender&) = delete;

    // 0 not sent yet (the main button offers sending), 1 sending (it offers
    // cancelling), 2 sent (it offers closing).
    int32_t Status = 0;
    // The support e-mail address.
    std::string SendTo;
    // The mail server setting's host and port.
    std::string ServerAddr;
    int32_t ServerPort = 0;
    // The mail server's login. Kept in memory only: never logged, shown or
    // saved.
    std::string ServerUserName;
    std::string ServerPassword;
    // True once the window is the feedback form.
    bool IntFeedBackMode = false;
    // The status line's text while a send runs.
    std::string OldstTextMessage;
    // Text the send puts after the report.
    std::string UserInformation;
    std::string AppName;
    // The transfer's outcome: 0 pending, 1 failed, 2 done.
    int32_t SendStatus = 0;
    std::vector<platform::FolderItem> Attachments;
    // The maker's name, in place of "<companyname>" in the window's texts.
    std::string Publisher;
    // The installation's identifier, kept in the report sender's
    // preferences file.
    std::string GeneratorID;

    // The timer of the delayed screenshot: laid out off, never started.
    struct TimerSettings {
        bool enabled = false;
        int32_t period = 1000;
    };
    TimerSettings Timer1;
    // The HTTP client that carries a report: no address, port 0, no waiting
    // requests.
    struct MailerSocket : platform::HttpSocket {
        std::string address;
        int32_t port = 0;
        bool yield = false;
    };
    MailerSocket Mailer;

    // Where reports are posted: the build's setting, https by default. Tests
    // point it at a server of their own.
    static std::string ReportFormURL;
    static const char* const kDefaultReportFormURL;

    platform::SystemWindow& Window() { return window_; }
    // The members of the control sets and the single controls.
    platform::SystemControl& edtext(int index) const;
    platform::SystemControl& sttext(int index) const;
    platform::SystemControl& pButt(int index) const;
    platform::SystemControl& ProgressWheel1() const;

    // The window closed (by any of its ways).
    std::function<void()> Closed;

    // Shows the window; where its preferences file was moved aside when it
    // opened, a message box over it then says so, once.
    void Show();
    void Close() { window_.Close(); }

    // The window's initial properties.
    void Layout();
    // Creates, sets up and wires the controls (through _CreateControls0).
    void CreateControls();
    void _CreateControls0();
    // A button of the pButt set was pressed: the main button sends, cancels
    // or closes by Status; the hidden "Don't Send" button closes.
    void pButt_Action(int index);
    // The mouse went down on a pButt button; True takes the press. The
    // Attach button's press runs its pop-up menu and is taken.
    bool pButt_MouseDown(int index, int x, int y);
    // The delayed screenshot's timer went off.
    void Timer1_Action();

    // The socket's events. Only the first outcome of a transfer (a page or
    // an error) changes the window; later events write their log lines alone.
    void Mailer_Connected();
    bool Mailer_SendProgress(int64_t bytesSent, int64_t bytesLeft);
    void Mailer_ReceiveProgress(int64_t received, int64_t total, const std::string& newData);
    void Mailer_PageReceived(const std::string& url, int httpStatus,
                             const platform::HttpHeaders& headers, const std::string& content);
    void Mailer_Error(int code);

    // Resizes the window to a content size of width x height, keeping one of
    // its points where it is on the screen (anchor 0 to 7, see
    // ResizeTarget); any other anchor keeps the top-left corner.
    void SmoothResize(platform::SystemWindow& w, int width, int height, int anchor);
    // Where a resize takes the window: its new frame, and the new Top and
    // Left of its content area.
    struct ResizeResult {
        platform::WindowFrame frame;
        int top = 0;
        int left = 0;
        bool operator==(const ResizeResult&) const = default;
    };
    // The frame and place of a window of the given frame, Top, Left and size
    // once it is width x height with the anchor's point kept in place.
    static ResizeResult ResizeTarget(const platform::WindowFrame& frame, int top, int left,
                                     int oldWidth, int oldHeight, int width, int height,
                                     int anchor);

    // Takes a picture of the whole main screen into the temporary folder
    // and attaches it; an error box when it cannot.
    void ScreenshotTake();
    // Registers the window's menu command "FileClose".
    void AddMenuHandlers();

    // Opening: the remembered name, e-mail address and size, the identifier.
    void Event_Open();
    void Event_Activate();
    void Event_Resized();
    void Event_Resizing();
    // "FileClose": closes the window; the command counts as not handled.
    bool _FileClose_Action();
    // Switches the window to the feedback form.
    void FeedbackMode();
    // The main button's caption, default flag, width and place by Status.
    void SortSendButton();
    // Shares the window's width between the name and e-mail fields.
    void SortAddressFields();

    // The report sender's own preferences file: a big-endian typed
    // dictionary behind "TDBPF", in <preferences>/<folder>/<name>.prefs.
    // Saved whole and atomically; a file that cannot be written shows a
    // message box (over the window given, else on its own) and keeps what
    // it held.
    static void SavePrefs(const platform::DictionaryPtr& prefs, const std::string& folder,
                          const std::string& name, const platform::SystemWindow* over = nullptr);
    // The file's entries, or an empty dictionary (never nullptr). Where what
    // stands in the file's place was moved aside unread (one that cannot be
    // ours, or whose header is not ours), `keptAs` (when given) is where it
    // went, else "".
    static platform::DictionaryPtr LoadPrefs(const std::string& folder, const std::string& name,
                                             std::string* keptAs = nullptr);
    // The bytes of such a file, and the entries of such bytes; `ours`, when
    // given, is False where there are bytes but their header is not ours
    // (another magic, version, folder or name), which then read as none.
    static std::string PrefsBytes(const platform::DictionaryPtr& prefs, const std::string& folder,
                                  const std::string& name);
    static platform::DictionaryPtr ReadPrefsBytes(const std::string& bytes,
                                                  const std::string& folder,
                                                  const std::string& name, bool* ours = nullptr);
    // A new identifier of 36 characters: 16 pairs of hexadecimal digits
    // from "41" to "58" in groups of 8, 4, 4, 8 and 8, between dashes.
    static std::string UniqueID();

    // The window's texts, each the localised text of "ReportSender.<name>"
    // with an English default. Placeholders ("<companyname>", ...) are
    // left for the user of the text to fill.
    static std::string ProblemAndSystemInformation();
    static std::string PleaseDescribeWhatYouWereDoing();
    static std::string NameCaption();
    static std::string eMailCaption();
    static std::string detailssecure();
    static std::string SendCaption();
    static std::string DontSendCaption();
    static std::string AttachCaption();
    static std::string CancelCaption();
    static std::string CloseCaption();
    static std::string ConnectingCaption();
    static std::string ConnectedCaption();
    static std::string SendingCaption();
    static std::string WaitingCaption();
    static std::string ReportSentCaption();
    static std::string YourFeedbackSent();
    static std::string noeMailTitle();
    static std::string noeMailMessage();
    static std::string AttachScreenShotCaption();
    static std::string ScreenshotdialogTitle();
    static std::string ScreenShotDialogMessage();
    static std::string ScreenShotDialogActionCaption();
    static std::string ScreenShotError0();
    static std::string ScreenShotError1();
    static std::string FeedBackTitle();
    static std::string FeedbackMessage();
    // Why a transfer ended, in words, after its error code: the server kept
    // silent (or could not be reached) past the socket's limits, sent more
    // than an answer may hold, or its answer could not be received whole.
    static std::string NoAnswerReason();
    static std::string AnswerTooLongReason();
    static std::string AnswerBrokeOffReason();
    // The status line after the socket's error: "Error: " and the code, and
    // the reason in parentheses where there is one in words.
    static std::string ErrorText(int code);

    // The folder and base name of the report sender's preferences file.
    static const char* const kPrefsFolder;
    static const char* const kPrefsName;

private:
    platform::SystemControl& Member(const char* set, int index) const;
    // The steps of the main button.
    void Send(bool* showForm);
    void Cancel();
    // Shows or hides the form around the status line, then sorts the main
    // button; closes the window when asked.
    void FinishAction(bool showForm, bool close);
    // The three fields of the post.
    platform::DictionaryPtr ReportForm() const;
    // The transfer ended without delivery: the status line says why.
    void SendFailed(const std::string& why);
    // Deletes the screenshot this window wrote, if any.
    void DeleteScreenshot();
    void WindowClosed();

    // Where the status line and the wheel stand as laid out.
    int laidOutStatusLeft_ = 0;
    int laidOutWheelLeft_ = 0;
    // The screenshot this window wrote, deleted when it closes.
    platform::FolderItem screenshot_;
    // Where the preferences file was moved aside when the window opened,
    // until the player is told ("" for nothing to tell).
    std::string prefsKeptAs_;

    platform::SystemWindow window_;
};
