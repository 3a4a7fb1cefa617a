/*
 * Models desktop dialog windows and their controls. Each change is passed to a per-window back
 * end: a toolkit back end when toolkit mode is on and the module supplies one, otherwise a
 * scripted back end. Control setters report real changes to their window, which forwards them to
 * the back end until the window closes. The back end reports user actions through the User*
 * methods, which update the model and run the window's handlers. Every open window is kept in a
 * process-wide list. ShowModal runs the event loop until the window closes, with the main window's
 * listener swapped out meanwhile, and the scripted back end answers dialogs, menus and file
 * choices from process-wide queues.
 */
#include "platform/desktop/SystemWindow.h"

#include <algorithm>
#include <cctype>

#include "platform/base/Text.h"
#include "platform/desktop/Alert.h"
#include "platform/desktop/EventLoop.h"
#include "platform/desktop/ToolkitModule.h"
#include "platform/graphics/SystemFont.h"
#include "platform/system/DebugLog.h"
#include "platform/system/DesktopModules.h"
#include "platform/video/Window.h"

namespace platform {

namespace {

// Read only when a window is constructed, so switching modes leaves windows already built on their
// old back end.
bool gToolkit = false;
// Echo flag handed to each scripted back end at construction.
bool gScriptedEcho = false;

// Never destroyed: a window may still close while the program ends.
std::vector<SystemWindow*>& LiveWindows() {
    static auto* windows = new std::vector<SystemWindow*>();
    return *windows;
}

// Removes every entry for the window and does nothing if it is absent, so both Close and the
// destructor can call it.
void Forget(SystemWindow* window) {
    auto& windows = LiveWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}

// The menu commands that have a key of their own, Ctrl+key.
struct CommandKey {
    const char* command;
    char key;
};
// Searched by CommandForKey against the lowercased key.
const CommandKey kCommandKeys[] = {
    {"FileClose", 'w'},
};

}  // namespace

// Name matching is case-insensitive, and a size of zero or less takes the default for that name:
// {"smallsystem", 0} gives 11 pixels, {"Arial", 0} gives Arial at 13, an empty name gives the
// system face at 13.
FontFace ResolveFont(const ControlFont& font) {
    const std::string& name = font.name;
    if (name.empty() || EqualsIgnoreCase(name, "System")) {
        return {"DejaVu Sans", font.size > 0 ? font.size : 13};
    }
    if (EqualsIgnoreCase(name, "SmallSystem")) {
        return {"DejaVu Sans", font.size > 0 ? font.size : 11};
    }
    if (EqualsIgnoreCase(name, "Monaco")) {
        return {"DejaVu Sans Mono", font.size > 0 ? font.size : 10};
    }
    return {name, font.size > 0 ? font.size : 13};
}

// ---- controls ----

SystemControl::SystemControl(SystemWindow& window, const ControlSetup& setup)
    : window_(&window), kind_(setup.kind), name_(setup.name), index_(setup.index),
      left_(setup.left), top_(setup.top), width_(setup.width), height_(setup.height),
      text_(setup.text), visible_(setup.visible), isDefault_(setup.isDefault),
      multiLine_(setup.multiLine), readOnly_(setup.readOnly), alignment_(setup.alignment),
      font_(setup.font), anchors_(setup.anchors) {}

// Setters call this only when a value really changes; the window drops the report once closed.
void SystemControl::Changed() {
    window_->ControlChanged(*this);
}

void SystemControl::SetLeft(int left) {
    if (left != left_) {
        left_ = left;
        Changed();
    }
}

void SystemControl::SetTop(int top) {
    if (top != top_) {
        top_ = top;
        Changed();
    }
}

void SystemControl::SetWidth(int width) {
    if (width != width_) {
        width_ = width;
        Changed();
    }
}

void SystemControl::SetHeight(int height) {
    if (height != height_) {
        height_ = height;
        Changed();
    }
}

void SystemControl::SetText(const std::string& text) {
    if (text != text_) {
        text_ = text;
        Changed();
    }
}

void SystemControl::SetVisible(bool visible) {
    if (visible != visible_) {
        visible_ = visible;
        Changed();
    }
}

void SystemControl::SetEnabled(bool enabled) {
    if (enabled != enabled_) {
        enabled_ = enabled;
        Changed();
    }
}

void SystemControl::SetDefault(bool isDefault) {
    // Other control kinds ignore the call, and an unchanged value is a no-op.
    if (kind_ != ControlKind::PushButton || isDefault == isDefault_) {
        return;
    }
    // One default button per window.
    if (isDefault) {
        // Each cleared button reports its own change before this one reports.
        for (const auto& other : window_->Controls()) {
            if (other.get() != this && other->isDefault_) {
                other->isDefault_ = false;
                other->Changed();
            }
        }
    }
    isDefault_ = isDefault;
    Changed();
}

void SystemControl::SetFocus() {
    window_->FocusControl(*this);
}

bool SystemControl::Pressable() const {
    // Gates both the mouse-down handler and the click action, so hidden, disabled or closed-window
    // buttons do nothing.
    return kind_ == ControlKind::PushButton && enabled_ && visible_ && !window_->IsClosed();
}

// A MouseDown handler that returns true consumes the press; with no handler, or one returning
// false, the Action runs instead.
void SystemControl::UserPressed(int x, int y) {
    if (!UserMouseDown(x, y)) {
        UserClicked();
    }
}

bool SystemControl::UserMouseDown(int x, int y) {
    if (!Pressable() || !MouseDown) {
        return false;
    }
    // A copy: the handler may close the window.
    const std::function<bool(int, int)> handler = MouseDown;
    return handler(x, y);
}

void SystemControl::UserClicked() {
    // Pressable is checked again here because a MouseDown handler may have changed the button or
    // closed the window.
    if (Pressable() && Action) {
        const std::function<void()> action = Action;
        action();
    }
}

void SystemControl::UserEdited(const std::string& text) {
    // Straight into the model: the toolkit shows it already.
    text_ = text;
}

// Example for a window grown by 20 across: with left and right anchors the width gains 20; with
// only right the control shifts 20 right; otherwise nothing moves. The vertical axis works the
// same with dh, and at most one change is reported.
void SystemControl::FollowWindow(int dw, int dh) {
    int left = left_;
    int top = top_;
    int width = width_;
    int height = height_;
    if (anchors_.left && anchors_.right) {
        width += dw;
    } else if (anchors_.right) {
        left += dw;
    }
    if (anchors_.top && anchors_.bottom) {
        height += dh;
    } else if (anchors_.bottom) {
        top += dh;
    }
    if (left != left_ || top != top_ || width != width_ || height != height_) {
        left_ = left;
        top_ = top;
        width_ = width;
        height_ = height;
        Changed();
    }
}

// ---- windows ----

SystemWindow::SystemWindow(const std::string& title, int width, int height)
    : title_(title), width_(width), height_(height) {
    // makeWindowBackend may yield nothing, in which case the scripted back end below is used.
    if (gToolkit) {
        if (const ToolkitModule* toolkit = DesktopModules::Toolkit()) {
            backend_ = toolkit->makeWindowBackend(*this);
        }
    }
    if (!backend_) {
        backend_ = std::make_unique<ScriptedWindowBackend>(*this, gScriptedEcho);
    }
    // Registered only after a back end exists.
    LiveWindows().push_back(this);
}

SystemWindow::~SystemWindow() {
    // Destroys the back end only if Close never ran; the Closed handler is not called from here.
    if (!closed_) {
        closed_ = true;
        visible_ = false;
        backend_->Destroy();
    }
    Forget(this);
}

void SystemWindow::UseScripted(bool echo) {
    gToolkit = false;
    gScriptedEcho = echo;
    // Also empties every scripted queue and record.
    ScriptedWindowBackend::ResetScript();
}

void SystemWindow::UseToolkit() {
    gToolkit = true;
    gScriptedEcho = false;
}

std::vector<SystemWindow*> SystemWindow::OpenWindows() {
    // Returned by value, so callers can walk the list while windows close.
    return LiveWindows();
}

void SystemWindow::SetTitle(const std::string& title) {
    if (title != title_) {
        title_ = title;
        backend_->WindowChanged();
    }
}

void SystemWindow::FollowSize(int dw, int dh) {
    if (dw == 0 && dh == 0) {
        return;
    }
    for (const auto& control : controls_) {
        control->FollowWindow(dw, dh);
    }
}

void SystemWindow::SetSize(int width, int height) {
    // Closed windows and sizes below 1 are ignored. Example: 300 to 340 wide gives dw 40. Unlike a
    // user resize, only Resized runs, never Resizing.
    if (closed_ || width < 1 || height < 1) {
        return;
    }
    const int dw = width - width_;
    const int dh = height - height_;
    width_ = width;
    height_ = height;
    FollowSize(dw, dh);
    backend_->WindowChanged();
    if (Resized) {
        Resized();
    }
}

void SystemWindow::SetMinimumSize(int width, int height) {
    // Both limits are raised to at least 1; nothing here keeps the maximum above the minimum.
    minWidth_ = std::max(1, width);
    minHeight_ = std::max(1, height);
    backend_->WindowChanged();
}

void SystemWindow::SetMaximumSize(int width, int height) {
    maxWidth_ = std::max(1, width);
    maxHeight_ = std::max(1, height);
    backend_->WindowChanged();
}

void SystemWindow::SetPosition(int left, int top) {
    left_ = left;
    top_ = top;
    // Marks the position as explicitly set.
    placed_ = true;
    backend_->WindowChanged();
}

WindowFrame SystemWindow::Frame() const {
    return backend_->Frame();
}

void SystemWindow::MoveFrame(const WindowFrame& frame) {
    if (!closed_) {
        backend_->MoveFrame(frame);
    }
}

std::string SystemWindow::PopUpMenu(const std::vector<MenuItem>& items, int x, int y) {
    return closed_ ? std::string() : backend_->PopUpMenu(items, x, y);
}

std::string SystemWindow::ChooseFileToOpen() {
    return closed_ ? std::string() : backend_->ChooseFileToOpen();
}

void SystemWindow::Show() {
    if (closed_ || visible_) {
        return;
    }
    // Where the toolkit module cannot be loaded, a box (SDL's) says so in
    // the window's place, and the window closes unanswered.
    if (gToolkit && !backend_->OnScreen() && DesktopModules::Toolkit(false) == nullptr) {
        AlertRequest box;
        box.icon = AlertIcon::Caution;
        box.message = title_ + " cannot open its window.";
        box.detail = "The desktop toolkit it needs cannot be loaded: " +
                     DesktopModules::WhyNotLoaded("toolkit.so");
        Alert::Run(box);
        Close();
        return;
    }
    visible_ = true;
    backend_->WindowChanged();
}

namespace {

// Stands in for the main window's listener while a system window is waited
// for: the mouse and the keys go nowhere and the user cannot close the main
// window; the application quitting, focus changes and the desktop's own
// request for full screen (the window manager has changed the window
// already) still reach the game.
class ModalListener : public WindowListener {
public:
    // inner is null when the main window had no listener.
    explicit ModalListener(WindowListener* inner) : inner_(inner) {}
    bool KeyDown(const std::string&) override { return true; }
    bool MouseDown(int, int) override { return false; }
    void MouseDrag(int, int) override {}
    void MouseMove(int, int) override {}
    void MouseUp(int, int) override {}
    // A user close is always cancelled; on application quit the real listener decides, and with
    // none the quit is not cancelled.
    bool CancelClose(bool appQuitting) override {
        return appQuitting ? inner_ != nullptr && inner_->CancelClose(true) : true;
    }
    void Close() override {
        if (inner_ != nullptr) {
            inner_->Close();
        }
    }
    void Minimize() override {
        if (inner_ != nullptr) {
            inner_->Minimize();
        }
    }
    void Restore() override {
        if (inner_ != nullptr) {
            inner_->Restore();
        }
    }
    void Activate() override {
        if (inner_ != nullptr) {
            inner_->Activate();
        }
    }
    void Deactivate() override {
        if (inner_ != nullptr) {
            inner_->Deactivate();
        }
    }
    void FullScreenAsked(bool on) override {
        if (inner_ != nullptr) {
            inner_->FullScreenAsked(on);
        }
    }

private:
    WindowListener* inner_;
};

}  // namespace

// Returns once the window is closed, either by an answer or because the loop was asked to quit.
void SystemWindow::ShowModal() {
    Show();
    if (closed_) {
        return;
    }
    // A toolkit window that is still not on screen after Show is closed rather than waited on
    // forever.
    if (gToolkit && !backend_->OnScreen()) {
        DebugLog::Write("No display for the window \"" + title_ + "\": closed unanswered");
        Close();
        return;
    }
    // The scripted back end may close the window right here or schedule its answer, which is why
    // the loop below tests closed_.
    backend_->ShownModal();
    EventLoop* loop = EventLoop::Current();
    if (loop == nullptr) {
        Close();
        return;
    }
    Window* main = loop->GetWindow();
    WindowListener* inner = main != nullptr ? main->Listener() : nullptr;
    ModalListener modal(inner);
    if (main != nullptr) {
        main->SetListener(&modal);
    }
    // Remembered so a nested modal window does not resume a frame task that an outer one
    // suspended.
    const bool wasSuspended = loop->FrameTaskSuspended();
    loop->SuspendFrameTask();
    while (!closed_ && !loop->QuitRequested()) {
        loop->RunOnce(10);
    }
    if (!wasSuspended) {
        loop->ResumeFrameTask();
    }
    // The saved listener is restored only if ours is still installed, so a listener set meanwhile
    // is kept.
    if (main != nullptr && main->Listener() == &modal) {
        main->SetListener(inner);
    }
    // A no-op if the window already closed; after a quit request it closes the window here.
    Close();
}

void SystemWindow::Hide() {
    if (closed_ || !visible_) {
        return;
    }
    visible_ = false;
    active_ = false;
    backend_->WindowChanged();
}

void SystemWindow::Close() {
    if (closed_) {
        return;
    }
    // State is cleared before the back end is destroyed, so a re-entrant Close returns early.
    closed_ = true;
    visible_ = false;
    active_ = false;
    focused_ = nullptr;
    backend_->Destroy();
    Forget(this);
    if (Closed) {
        // The handler may drop the window's owner: nothing of this window is
        // touched after it.
        const std::function<void()> closed = Closed;
        closed();
    }
}

SystemControl& SystemWindow::AddControl(const ControlSetup& setup) {
    // Each control lives in its own heap object, so the returned reference stays valid as more
    // controls are added.
    controls_.push_back(std::unique_ptr<SystemControl>(new SystemControl(*this, setup)));
    SystemControl& control = *controls_.back();
    if (setup.isDefault) {
        // Reset so SetDefault does not take its unchanged early exit and clears any other default;
        // that change report reaches the back end before ControlAdded.
        control.isDefault_ = false;
        control.SetDefault(true);
    }
    backend_->ControlAdded(control);
    return control;
}

SystemControl* SystemWindow::Control(const std::string& name, int index) const {
    for (const auto& control : controls_) {
        // Returns the first control matching both index and name, the name compared
        // case-insensitively; null when none matches.
        if (control->Index() == index && EqualsIgnoreCase(control->Name(), name)) {
            return control.get();
        }
    }
    return nullptr;
}

double SystemWindow::TextWidth(const std::string& text, const ControlFont& font) const {
    return backend_->TextWidth(text, ResolveFont(font));
}

void SystemWindow::AddMenuHandler(const std::string& command, std::function<bool()> handler) {
    // Replaces any earlier handler for the same command.
    menuHandlers_[command] = std::move(handler);
}

bool SystemWindow::MenuCommand(const std::string& command) {
    const auto found = menuHandlers_.find(command);
    // Closed window, unknown command or empty handler all report the command as unhandled.
    if (closed_ || found == menuHandlers_.end() || !found->second) {
        return false;
    }
    // A copy: the handler may close the window.
    const std::function<bool()> handler = found->second;
    return handler();
}

std::string SystemWindow::CommandForKey(char key) {
    // Cast to unsigned char so a negative char is valid input to tolower; 'W' and 'w' both give
    // "FileClose".
    const char lower = char(std::tolower(static_cast<unsigned char>(key)));
    for (const CommandKey& entry : kCommandKeys) {
        if (entry.key == lower) {
            return entry.command;
        }
    }
    return "";
}

void SystemWindow::ControlChanged(SystemControl& control) {
    if (!closed_) {
        backend_->ControlChanged(control);
    }
}

void SystemWindow::FocusControl(SystemControl& control) {
    if (closed_) {
        return;
    }
    focused_ = &control;
    backend_->FocusControl(control);
}

void SystemWindow::UserResized(int width, int height, bool finished) {
    if (closed_) {
        return;
    }
    // The upper bound is at least the minimum, keeping std::clamp's precondition: with minimum 200
    // and maximum 100 every width becomes 200.
    width = std::clamp(width, minWidth_, std::max(minWidth_, maxWidth_));
    height = std::clamp(height, minHeight_, std::max(minHeight_, maxHeight_));
    const bool changed = width != width_ || height != height_;
    // Deltas use the old size, so they are taken before width_ and height_ are updated.
    FollowSize(width - width_, height - height_);
    width_ = width;
    height_ = height;
    if (changed && Resizing) {
        Resizing();
    }
    // Resizing may close the window, hence the second closed_ check.
    if (finished && Resized && !closed_) {
        Resized();
    }
}

void SystemWindow::UserMoved(int left, int top) {
    // Only the model is updated; the back end is not told.
    left_ = left;
    top_ = top;
}

void SystemWindow::UserActivated() {
    // Activation of a hidden or closed window is ignored.
    if (closed_ || !visible_) {
        return;
    }
    active_ = true;
    if (Activated) {
        Activated();
    }
}

void SystemWindow::UserDeactivated() {
    active_ = false;
}

void SystemWindow::UserClosed() {
    Close();
}

// A key with no command returns false without consulting any handler.
bool SystemWindow::UserShortcut(char key) {
    const std::string command = CommandForKey(key);
    return !command.empty() && MenuCommand(command);
}

void SystemWindow::UserFocused(SystemControl* control) {
    focused_ = control;
}

// ---- the scripted back end ----

namespace {

// Shared by every scripted back end in the process, and cleared only by ResetScript.
struct WindowScript {
    std::vector<ScriptedWindowBackend::ModalAnswer> modalAnswers;
    std::vector<std::string> modalShown;
    std::vector<std::string> menuChoices;
    std::vector<std::string> fileChoices;
    std::vector<ScriptedWindowBackend::MenuShown> menusShown;
    int fileDialogsShown = 0;
};

WindowScript& Script() {
    static auto* script = new WindowScript();
    return *script;
}

// The first queued answer, or "" when none is left.
std::string TakeFirst(std::vector<std::string>& queue) {
    if (queue.empty()) {
        return "";
    }
    std::string first = queue.front();
    // First in, first out: answers are used in the order they were queued.
    queue.erase(queue.begin());
    return first;
}

}  // namespace

void ScriptedWindowBackend::QueueModalAnswer(ModalAnswer answer) {
    Script().modalAnswers.push_back(std::move(answer));
}

const std::vector<std::string>& ScriptedWindowBackend::ModalWindowsShown() {
    return Script().modalShown;
}

// Each modal showing is recorded by title. With no queued answer the window closes as if the user
// closed it; with no event loop the answer runs at once, inside ShowModal.
void ScriptedWindowBackend::ShownModal() {
    Script().modalShown.push_back(window_.Title());
    if (Script().modalAnswers.empty()) {
        window_.UserClosed();
        return;
    }
    ModalAnswer answer = std::move(Script().modalAnswers.front());
    Script().modalAnswers.erase(Script().modalAnswers.begin());
    EventLoop* loop = EventLoop::Current();
    if (loop == nullptr) {
        answer(window_);
        return;
    }
    // From the loop, as a user's answer comes; only to the window still open.
    SystemWindow* window = &window_;
    // A zero-delay timer runs the answer from the loop; the window pointer is checked against the
    // open windows because the window may have closed or been destroyed before the timer fires.
    loop->AddTimer(0, [window, answer] {
        const auto open = SystemWindow::OpenWindows();
        if (std::find(open.begin(), open.end(), window) != open.end()) {
            answer(*window);
        }
    });
}

void ScriptedWindowBackend::QueueMenuChoice(const std::string& tag) {
    Script().menuChoices.push_back(tag);
}

void ScriptedWindowBackend::QueueFileChoice(const std::string& path) {
    Script().fileChoices.push_back(path);
}

const std::vector<ScriptedWindowBackend::MenuShown>& ScriptedWindowBackend::MenusShown() {
    return Script().menusShown;
}

int ScriptedWindowBackend::FileDialogsShown() {
    return Script().fileDialogsShown;
}

void ScriptedWindowBackend::ResetScript() {
    Script() = WindowScript();
}

WindowFrame ScriptedWindowBackend::Frame() {
    // Built from the model in the order top, left, bottom, right: left 10, top 20, width 300,
    // height 200 gives {20, 10, 220, 310}.
    return {window_.Top(), window_.Left(), window_.Top() + window_.Height(),
            window_.Left() + window_.Width()};
}

void ScriptedWindowBackend::MoveFrame(const WindowFrame& frame) {
    // Only recorded; Frame keeps reporting the model's position.
    framesMoved_.push_back(frame);
}

std::string ScriptedWindowBackend::PopUpMenu(const std::vector<MenuItem>& items, int x, int y) {
    Script().menusShown.push_back({items, x, y});
    // Yields an empty string once the queued choices run out.
    return TakeFirst(Script().menuChoices);
}

std::string ScriptedWindowBackend::ChooseFileToOpen() {
    ++Script().fileDialogsShown;
    return TakeFirst(Script().fileChoices);
}

void ScriptedWindowBackend::WindowChanged() {
    const bool visible = window_.Visible();
    // True only on a hidden-to-visible transition, tracked through wasVisible_, so repeated
    // changes while visible echo nothing.
    const bool shown = visible && !wasVisible_;
    wasVisible_ = visible;
    if (shown && echo_) {
        std::string text = window_.Title();
        for (const auto& control : window_.Controls()) {
            if (control->Visible() && !control->Text().empty()) {
                text += "\n" + control->Text();
            }
        }
        DebugLog::Print(text);
    }
    if (shown) {
        // The scripted window activates itself when it appears, so the Activated handler runs.
        window_.UserActivated();
    }
}

// Width is measured with SystemFont using the face's family and pixel size.
double ScriptedWindowBackend::TextWidth(const std::string& text, const FontFace& face) {
    SystemFont::Style style;
    style.family = face.family;
    style.size = face.pixels;
    return SystemFont::StringWidth(text, style);
}

}  // namespace platform
