// The report sender's window: its properties, its controls and their
// wiring, and what it does when it opens, comes to the front, is resized or
// closed.
#include "diagnostics/ReportSender.h"

#include <algorithm>

#include "diagnostics/Placeholders.h"
#include "platform/base/Numbers.h"
#include "platform/base/RuntimeException.h"
#include "platform/data/Dictionary.h"
#include "platform/desktop/Alert.h"

using platform::ControlAnchors;
using platform::ControlKind;
using platform::ControlSetup;
using platform::SystemControl;

// Together with kPrefsName, names the preferences file that LoadPrefs and SavePrefs work on:
// <preferences>/<this folder>/<that name>.prefs. The same two names are also written into the
// file's header, and checked when it is read back.
const char* const ReportSender::kPrefsFolder = "Dunhollow";
const char* const ReportSender::kPrefsName = "ErrorReporter";

namespace {

// Set when the window is built and again by Layout; FeedbackMode replaces it with the feedback
// title.
const char* const kTitle = "Error Report Sender";
// The size the control positions in _CreateControls0 are worked out for.
constexpr int kReportSenderWidth = 500;
constexpr int kReportSenderHeight = 500;
// The report field as laid out: it alone takes up what the window's height
// gains or loses, so the window is never made shorter than leaves it this
// high (everything below it keeps its size and moves with the lower edge).
constexpr int kReportHeight = 153;
constexpr int kReportMinimumHeight = 60;
constexpr int kMinimumWidth = 500;
// Worked: 500 - (153 - 60) = 407. At that height the report field is 60 high, and every other
// control keeps its laid-out size.
constexpr int kMinimumHeight = kReportSenderHeight - (kReportHeight - kReportMinimumHeight);

// The anchors of the layout, by the edges named.
constexpr ControlAnchors kLeftRightBottom{true, false, true, true};
// Only the report field uses it, so that field alone stretches both ways as the window is resized.
constexpr ControlAnchors kAllEdges{true, true, true, true};
constexpr ControlAnchors kLeftRight{true, false, true, false};
// Controls anchored only at the bottom keep their size and their distance from the lower edge. The
// address fields' horizontal places come from SortAddressFields instead.
constexpr ControlAnchors kBottom{false, false, false, true};
constexpr ControlAnchors kRightBottom{false, false, true, true};
// Only the progress wheel uses it, so it stays where it is placed whatever the window does.
constexpr ControlAnchors kNone{false, false, false, false};

// Fills the fields that every control shares. The name picks the control set that Member later
// looks it up in, together with the index; -1 is used for the wheel, which stands alone.
ControlSetup Setup(ControlKind kind, const char* name, int index, int left, int top, int width,
                   int height, const ControlAnchors& anchors) {
    ControlSetup setup;
    setup.kind = kind;
    setup.name = name;
    setup.index = index;
    setup.left = left;
    setup.top = top;
    setup.width = width;
    setup.height = height;
    setup.anchors = anchors;
    return setup;
}

// Edit fields start in the small system font; the report field overrides the font after this.
ControlSetup EditField(int index, int left, int top, int width, int height, bool multiLine,
                       const ControlAnchors& anchors) {
    ControlSetup setup =
        Setup(ControlKind::EditField, "edtext", index, left, top, width, height, anchors);
    setup.multiLine = multiLine;
    setup.font = {"SmallSystem", 0};
    return setup;
}

ControlSetup StaticText(int index, int left, int top, int width, int height,
                        const std::string& text, const ControlAnchors& anchors) {
    ControlSetup setup =
        Setup(ControlKind::StaticText, "sttext", index, left, top, width, height, anchors);
    setup.text = text;
    setup.font = {"SmallSystem", 0};
    return setup;
}

// Buttons are always 20 high. The visible flag lets a button be laid out now and stay hidden.
ControlSetup PushButton(int index, int left, int top, int width, const std::string& caption,
                        bool visible, const ControlAnchors& anchors) {
    ControlSetup setup =
        Setup(ControlKind::PushButton, "pButt", index, left, top, width, 20, anchors);
    setup.text = caption;
    setup.font = {"System", 0};
    setup.visible = visible;
    return setup;
}

}  // namespace

// Controls must exist before Event_Open runs, because Member throws for any control that is
// missing, and Event_Open fills edtext(2) and edtext(3).
ReportSender::ReportSender() : window_(kTitle, kReportSenderWidth, kReportSenderHeight) {
    Layout();
    CreateControls();
    AddMenuHandlers();
    // Each handler captures this; the destructor clears the window's handlers again.
    window_.Activated = [this] { Event_Activate(); };
    window_.Resized = [this] { Event_Resized(); };
    window_.Resizing = [this] { Event_Resizing(); };
    window_.Closed = [this] { WindowClosed(); };
    Mailer.OnConnected = [this](const std::string&) { Mailer_Connected(); };
    // The handler's bool result is handed back to the socket.
    Mailer.OnSendProgress = [this](int64_t sent, int64_t left) {
        return Mailer_SendProgress(sent, left);
    };
    Mailer.OnReceiveProgress = [this](int64_t received, int64_t total, const std::string& data) {
        Mailer_ReceiveProgress(received, total, data);
    };
    Mailer.OnPageReceived =
        [this](const std::string& url, int status, const platform::HttpHeaders& headers,
               const std::string& content) { Mailer_PageReceived(url, status, headers, content); };
    Mailer.OnError = [this](int code) { Mailer_Error(code); };
    Event_Open();
}

ReportSender::~ReportSender() {
    // The window's events end with it.
    window_.Activated = nullptr;
    window_.Resized = nullptr;
    window_.Resizing = nullptr;
    window_.Closed = nullptr;
    // DeleteScreenshot resets screenshot_ after deleting the file, so running it here after
    // WindowClosed has already run does nothing more.
    Mailer.Disconnect();
    DeleteScreenshot();
}

void ReportSender::WindowClosed() {
    // Nothing more goes to the server, and the screen's picture goes.
    Mailer.Disconnect();
    DeleteScreenshot();
    if (Closed) {
        // The handler may drop this window's owner: nothing of it is touched
        // after.
        const std::function<void()> closed = Closed;
        closed();
    }
}

// Looks a control up by its set name and index. Rather than returning null it throws, naming the
// control (for example "edtext(5)"), and every accessor below depends on that.
SystemControl& ReportSender::Member(const char* set, int index) const {
    SystemControl* control = window_.Control(set, index);
    if (control == nullptr) {
        throw platform::NilObjectException(std::string("the report sender has no control ") + set +
                                           "(" + std::to_string(index) + ")");
    }
    return *control;
}

SystemControl& ReportSender::edtext(int index) const {
    return Member("edtext", index);
}

SystemControl& ReportSender::sttext(int index) const {
    return Member("sttext", index);
}

SystemControl& ReportSender::pButt(int index) const {
    return Member("pButt", index);
}

// The wheel was added with index -1, so it is looked up with -1 too.
SystemControl& ReportSender::ProgressWheel1() const {
    return Member("ProgressWheel1", -1);
}

void ReportSender::Layout() {
    window_.SetTitle(kTitle);
    window_.SetSize(kReportSenderWidth, kReportSenderHeight);
    window_.SetMinimumSize(kMinimumWidth, kMinimumHeight);
    window_.SetMaximumSize(32000, 32000);
}

void ReportSender::CreateControls() {
    _CreateControls0();
}

void ReportSender::_CreateControls0() {
    // In the order of the form: the keyboard goes through them so.
    window_.AddControl(EditField(1, 20, 227, 460, 153, true, kLeftRightBottom));
    // The read-only report field, edtext(0). With kAllEdges it takes all of the window's change in
    // height, and its kReportHeight is what kMinimumHeight is worked out from.
    ControlSetup report = EditField(0, 20, 38, 460, kReportHeight, true, kAllEdges);
    report.readOnly = true;
    report.font = {"Monaco", 10};
    window_.AddControl(report);
    window_.AddControl(StaticText(0, 20, 11, 407, 20, ProblemAndSystemInformation(), kLeftRight));
    window_.AddControl(
        StaticText(1, 20, 203, 460, 20, PleaseDescribeWhatYouWereDoing(), kLeftRightBottom));
    ControlSetup nameLabel = StaticText(2, 20, 423, 50, 20, NameCaption(), kBottom);
    nameLabel.alignment = platform::TextAlignment::Right;
    window_.AddControl(nameLabel);
    window_.AddControl(EditField(2, 82, 422, 160, 22, false, kBottom));
    ControlSetup mailLabel = StaticText(3, 254, 423, 50, 20, eMailCaption(), kBottom);
    mailLabel.alignment = platform::TextAlignment::Right;
    window_.AddControl(mailLabel);
    window_.AddControl(EditField(3, 316, 422, 160, 22, false, kBottom));
    // SortSendButton later recomputes this button's caption, width and place from Status.
    ControlSetup send = PushButton(0, 386, 460, 90, SendCaption(), true, kRightBottom);
    send.isDefault = true;
    window_.AddControl(send);
    // The "Don't Send" and Attach buttons are laid out hidden, at a top of 518, which is below the
    // lower edge of the 500-high window.
    window_.AddControl(PushButton(1, 274, 518, 100, DontSendCaption(), false, kRightBottom));
    ControlSetup note = StaticText(4, 20, 392, 456, 18, detailssecure(), kBottom);
    note.multiLine = true;
    note.font = {"SmallSystem", 11};
    window_.AddControl(note);
    window_.AddControl(PushButton(2, 20, 518, 100, AttachCaption(), false, kBottom));
    // The timer gets its default settings: disabled, with a period of 1000.
    Timer1 = TimerSettings{};
    ControlSetup wheel =
        Setup(ControlKind::ProgressWheel, "ProgressWheel1", -1, 0, 11, 18, 18, kNone);
    wheel.visible = false;
    window_.AddControl(wheel);
    // Read back from the controls once they exist, so the recorded values are the controls' own.
    laidOutStatusLeft_ = sttext(0).Left();
    laidOutWheelLeft_ = ProgressWheel1().Left();
    Mailer.address.clear();
    Mailer.port = 0;
    Mailer.yield = false;

    // Buttons 0 to 2 are wired here; index is captured by value so each handler knows which button
    // called it.
    for (int index = 0; index < 3; ++index) {
        SystemControl& button = pButt(index);
        button.Action = [this, index] { pButt_Action(index); };
        button.MouseDown = [this, index](int x, int y) { return pButt_MouseDown(index, x, y); };
    }
}

void ReportSender::AddMenuHandlers() {
    window_.AddMenuHandler("FileClose", [this] { return _FileClose_Action(); });
}

// The message box is run only after the window is shown, so it has a window to stand over.
void ReportSender::Show() {
    window_.Show();
    if (prefsKeptAs_.empty()) {
        return;
    }
    // Told once the window is there to stand over: the name and address the
    // player typed before are gone from its fields.
    platform::AlertRequest box;
    box.icon = platform::AlertIcon::Caution;
    box.title = AppName;
    box.message = "Your name and e-mail address for error reports could not be read.";
    box.detail = "The file they were in is kept as " + prefsKeptAs_ +
                 ", untouched. Type them in again; sending a report saves them afresh.";
    box.parent = &window_;
    // Cleared before the box runs, so that any later call to Show has nothing more to tell.
    prefsKeptAs_.clear();
    platform::Alert::Run(box);
}

void ReportSender::Event_Open() {
    // LoadPrefs returns an empty dictionary rather than nullptr. A missing file, or one set aside,
    // therefore just finds no keys, and prefsKeptAs_ is left for Show to report.
    const platform::DictionaryPtr prefs = LoadPrefs(kPrefsFolder, kPrefsName, &prefsKeptAs_);
    if (prefs->HasKey("UserName")) {
        edtext(2).SetText(prefs->Value("UserName").StringValue());
    }
    if (prefs->HasKey("UsereMail")) {
        edtext(3).SetText(prefs->Value("UsereMail").StringValue());
    }
    // The stored size within the window's own limits: a damaged file must
    // not make a window too small to use.
    if (prefs->HasKey("Width")) {
        // Worked: a stored width of 300 becomes the minimum, 500; a stored width of 40000 becomes
        // the maximum, 32000.
        const int width = std::clamp(prefs->Value("width").IntegerValue(), window_.MinimumWidth(),
                                     window_.MaximumWidth());
        window_.SetSize(width, window_.Height());
    }
    if (prefs->HasKey("height")) {
        const int height = std::clamp(prefs->Value("height").IntegerValue(),
                                      window_.MinimumHeight(), window_.MaximumHeight());
        window_.SetSize(window_.Width(), height);
    }
    // A new identifier exists only in memory at this point; nothing in this method saves it.
    GeneratorID =
        prefs->HasKey("GeneratorID") ? prefs->Value("GeneratorID").StringValue() : UniqueID();
    // Runs after the size is restored, so the fields are divided for the restored width.
    SortAddressFields();
}

// Recomputed each time the window comes to the front, so the button matches the current Status.
void ReportSender::Event_Activate() {
    SortSendButton();
}

void ReportSender::Event_Resized() {
    SortAddressFields();
}

// The main button follows the window through its right-bottom anchors; only the address fields
// need dividing by hand, during a resize as well as after it.
void ReportSender::Event_Resizing() {
    SortAddressFields();
}

bool ReportSender::_FileClose_Action() {
    window_.Close();
    return false;
}

// Worked, as laid out: the description's bottom is 227 + 153 = 380. It moves up to the report's
// top of 38 and gets a height of 380 - 38 = 342. Adding the top anchor then makes it stretch with
// the window, as the report did.
void ReportSender::FeedbackMode() {
    SystemControl& report = edtext(0);
    SystemControl& description = edtext(1);
    report.SetVisible(false);
    sttext(1).SetVisible(false);
    sttext(0).SetText(FeedbackMessage());
    const int bottom = description.Top() + description.Height();
    description.SetTop(report.Top());
    description.SetHeight(bottom - report.Top());
    ControlAnchors anchors = description.Anchors();
    anchors.top = true;
    description.SetAnchors(anchors);
    window_.SetTitle(FeedBackTitle());
    IntFeedBackMode = true;
    SortSendButton();
}

// Only status 0 fills "<companyname>", using Publisher. Any status outside 0 to 2 keeps the
// current caption and only restores the default flag.
void ReportSender::SortSendButton() {
    SystemControl& button = pButt(0);
    switch (Status) {
        case 0:
            button.SetText(ReplaceFirst(SendCaption(), "<companyname>", Publisher));
            button.SetDefault(true);
            break;
        case 1:
            button.SetText(CancelCaption());
            button.SetDefault(false);
            break;
        case 2:
            button.SetText(CloseCaption());
            button.SetDefault(true);
            break;
        default:
            button.SetDefault(true);
            break;
    }
    // Worked: a caption 50 pixels wide gives a width of 90. In a 500 x 500 window the button then
    // stands at left 500 - 20 - 90 = 390 and top 460.
    const double captionWidth = window_.TextWidth(button.Text(), button.Font());
    button.SetWidth(platform::toInt(captionWidth + 40));
    button.SetLeft(window_.Width() - 20 - button.Width());
    button.SetTop(window_.Height() - 40);
}

void ReportSender::SortAddressFields() {
    // Worked: at width 500, half is 160, so the e-mail label goes to 82 + 160 + 12 = 254 and the
    // field to 254 + 50 + 12 = 316, matching the layout. At width 700 those become 260, 354 and
    // 416.
    const int half = platform::toInt((window_.Width() - 180) / 2.0);
    SystemControl& name = edtext(2);
    SystemControl& mailLabel = sttext(3);
    SystemControl& mail = edtext(3);
    name.SetWidth(half);
    mailLabel.SetLeft(name.Left() + name.Width() + 12);
    mail.SetLeft(mailLabel.Left() + mailLabel.Width() + 12);
    mail.SetWidth(half);
}
