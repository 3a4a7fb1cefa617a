#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class SystemWindow;

// The kinds of control an ordinary system window holds.
enum class ControlKind { EditField, StaticText, PushButton, ProgressWheel };

enum class TextAlignment { Left, Center, Right };

// The window edges whose distance a control keeps when the window is
// resized. Anchored to two opposite edges it stretches; to the right (or
// bottom) edge alone it moves with that edge; otherwise it stays where it
// is along that axis.
struct ControlAnchors {
    bool left = true;
    bool top = true;
    bool right = false;
    bool bottom = false;
    bool operator==(const ControlAnchors&) const = default;
};

// A control's font by the framework's names: "System" and "SmallSystem" are
// the desktop's system fonts, "Monaco" its fixed-width one, any other name a
// font family; size 0 is the font's standard size. Sizes are the framework's
// points, one pixel each.
struct ControlFont {
    std::string name = "System";
    double size = 0;
    bool operator==(const ControlFont&) const = default;
};

// The face and pixel size a control font stands for here: the system fonts
// are DejaVu Sans (13 pixels, the small one 11), Monaco is DejaVu Sans Mono.
struct FontFace {
    std::string family;
    double pixels = 0;
};
FontFace ResolveFont(const ControlFont& font);

// A window's frame on the screen: its outer bounds, title bar and borders
// included, in screen pixels.
struct WindowFrame {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    bool operator==(const WindowFrame&) const = default;
};

// One item of a pop-up menu: the text shown and the tag a choice gives back.
struct MenuItem {
    std::string text;
    std::string tag;
};

// How a control starts out.
struct ControlSetup {
    ControlKind kind = ControlKind::StaticText;
    // Members of a control set share a name and differ by index; a single
    // control has the index -1.
    std::string name;
    int index = -1;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::string text;
    ControlFont font;
    bool multiLine = false;
    bool readOnly = false;
    bool visible = true;
    bool isDefault = false;
    TextAlignment alignment = TextAlignment::Left;
    ControlAnchors anchors;
};

// One control of a system window: its place, text and options as the game
// sets them, whatever toolkit shows it. Changes reach the screen at once.
class SystemControl {
public:
    ControlKind Kind() const { return kind_; }
    const std::string& Name() const { return name_; }
    int Index() const { return index_; }
    SystemWindow& Window() const { return *window_; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);

    // The text of an edit field or a static text, the caption of a button.
    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // The window's default button, pressed by Return (push buttons only).
    bool IsDefault() const { return isDefault_; }
    void SetDefault(bool isDefault);
    const ControlAnchors& Anchors() const { return anchors_; }
    void SetAnchors(const ControlAnchors& anchors) { anchors_ = anchors; }

    bool MultiLine() const { return multiLine_; }
    bool ReadOnly() const { return readOnly_; }
    TextAlignment Alignment() const { return alignment_; }
    const ControlFont& Font() const { return font_; }

    // Puts the keyboard focus into the control.
    void SetFocus();

    // A push button was pressed.
    std::function<void()> Action;
    // The mouse went down on a push button at (x, y) within it; True takes
    // the press, so no Action follows.
    std::function<bool(int x, int y)> MouseDown;

    // What the user did, as a back end reports it.
    // A click of a push button: MouseDown, then Action unless it was taken.
    void UserPressed(int x = 0, int y = 0);
    // The two halves of a click, where the toolkit tells them apart (a
    // button pressed from the keyboard has no mouse-down): True when the
    // press was taken.
    bool UserMouseDown(int x, int y);
    void UserClicked();
    // The user changed the text of an edit field.
    void UserEdited(const std::string& text);

private:
    friend class SystemWindow;
    SystemControl(SystemWindow& window, const ControlSetup& setup);
    void Changed();
    bool Pressable() const;
    // Moves and stretches the control for a window that grew by dw x dh.
    void FollowWindow(int dw, int dh);

    SystemWindow* window_;
    ControlKind kind_;
    std::string name_;
    int index_;
    int left_;
    int top_;
    int width_;
    int height_;
    std::string text_;
    bool visible_;
    bool enabled_ = true;
    bool isDefault_;
    bool multiLine_;
    bool readOnly_;
    TextAlignment alignment_;
    ControlFont font_;
    ControlAnchors anchors_;
};

// What shows a system window: a desktop toolkit's window, or a script that
// shows nothing (tests, runs without a display). The window tells its back
// end every change; the back end tells the window what the user did through
// the windows' and controls' User... calls.
class SystemWindowBackend {
public:
    virtual ~SystemWindowBackend() = default;
    virtual void ControlAdded(SystemControl& control) = 0;
    virtual void ControlChanged(SystemControl& control) = 0;
    // Title, size, size limits, place or visibility changed.
    virtual void WindowChanged() = 0;
    virtual void FocusControl(SystemControl& control) = 0;
    // The window closed: whatever showed it goes.
    virtual void Destroy() = 0;
    // Width in pixels of a text in a face, as the toolkit lays it out.
    virtual double TextWidth(const std::string& text, const FontFace& face) = 0;
    // The window's frame as it stands on the screen.
    virtual WindowFrame Frame() = 0;
    // Brings the window's frame to this place and size at once.
    virtual void MoveFrame(const WindowFrame& frame) = 0;
    // A pop-up menu at a screen point, waited for: the tag of the item
    // chosen, "" when it was dismissed.
    virtual std::string PopUpMenu(const std::vector<MenuItem>& items, int x, int y) = 0;
    // The open-file dialog in front of the window, for a file of any type,
    // waited for: the file's path, "" when it was cancelled.
    virtual std::string ChooseFileToOpen() = 0;
    // The window is about to be waited for (ShowModal), after it was shown.
    virtual void ShownModal() {}
    // Whether a desktop toolkit shows the window.
    virtual bool OnScreen() const { return false; }
};

// An ordinary window of the desktop (not the game's own screen): a titled,
// resizable window of edit fields, static texts, push buttons and a progress
// wheel at fixed places, kept in place by their anchors when the window's
// size changes. It starts hidden. Sizes are those of the content area. A
// window is never a base class: the toolkit module, which links on its own,
// uses its members without the program's type information.
class SystemWindow final {
public:
    SystemWindow(const std::string& title, int width, int height);
    ~SystemWindow();
    SystemWindow(const SystemWindow&) = delete;
    SystemWindow& operator=(const SystemWindow&) = delete;

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // A new size: the controls follow their anchors and Resized is raised.
    // The size limits bind only the user, not this.
    void SetSize(int width, int height);
    int MinimumWidth() const { return minWidth_; }
    int MinimumHeight() const { return minHeight_; }
    int MaximumWidth() const { return maxWidth_; }
    int MaximumHeight() const { return maxHeight_; }
    void SetMinimumSize(int width, int height);
    void SetMaximumSize(int width, int height);

    // The content area's top-left corner on the screen; where the desktop
    // places it until it is set.
    int Left() const { return left_; }
    int Top() const { return top_; }
    void SetPosition(int left, int top);
    bool Placed() const { return placed_; }

    // The frame around the content area as the desktop draws it, and an
    // immediate move of it (the content's size follows the frame's; the
    // model's own place and size are the caller's to set afterwards).
    WindowFrame Frame() const;
    void MoveFrame(const WindowFrame& frame);

    // A pop-up menu at a screen point; the tag of the item chosen, "" when
    // the menu was dismissed.
    std::string PopUpMenu(const std::vector<MenuItem>& items, int x, int y);
    // The open-file dialog in front of this window, any type of file; the
    // chosen file's path, "" when the user cancelled.
    std::string ChooseFileToOpen();

    // Showing brings the window to the front with the keyboard focus. Where
    // the desktop's toolkit cannot be loaded, a message box says that the
    // window cannot open, and the window closes.
    void Show();
    // Shows the window and runs the program's loop (its events and timers;
    // no frames, and the main window's mouse and keys go nowhere) until the
    // window closes. Without a loop, or a display to show it on (one debug
    // log line), the window closes at once. The window must outlive the call.
    void ShowModal();
    // Escape closes the window, as its close box does.
    bool CloseOnEscape = false;
    void Hide();
    bool Visible() const { return visible_; }
    // Closes the window for good: it disappears, Closed is raised, and no
    // event comes after.
    void Close();
    bool IsClosed() const { return closed_; }
    bool IsActive() const { return active_; }

    SystemControl& AddControl(const ControlSetup& setup);
    // A control by name, and index for a member of a set; nullptr when none.
    SystemControl* Control(const std::string& name, int index = -1) const;
    // The controls in the order they were added (the keyboard's order).
    const std::vector<std::unique_ptr<SystemControl>>& Controls() const { return controls_; }
    // The control with the keyboard focus, or nullptr.
    SystemControl* FocusedControl() const { return focused_; }

    // Width in pixels of a text in a control font, as the window shows it.
    double TextWidth(const std::string& text, const ControlFont& font) const;

    // Menu commands the window handles ("FileClose", Ctrl+W). A handler's
    // result says whether the command was handled.
    void AddMenuHandler(const std::string& command, std::function<bool()> handler);
    // Runs the window's handler of a command; False when it has none or the
    // handler did not handle it.
    bool MenuCommand(const std::string& command);
    // The command a Ctrl+key stands for ("" when none).
    static std::string CommandForKey(char key);

    // The window came to the front.
    std::function<void()> Activated;
    // The user is dragging the window's size; raised at every step.
    std::function<void()> Resizing;
    // The size changed (by the program, or the user let go).
    std::function<void()> Resized;
    // The window closed.
    std::function<void()> Closed;

    // What the user did, as a back end reports it.
    // The user gave the window a new size (kept within its limits); finished
    // once the drag ended.
    void UserResized(int width, int height, bool finished);
    void UserMoved(int left, int top);
    void UserActivated();
    void UserDeactivated();
    // The close box.
    void UserClosed();
    // Ctrl+key: the command it stands for, when the window handles it.
    bool UserShortcut(char key);
    // The keyboard focus moved to a control (nullptr: none).
    void UserFocused(SystemControl* control);

    // The windows not yet closed, oldest first.
    static std::vector<SystemWindow*> OpenWindows();
    // The window's back end (tests look at what it recorded).
    SystemWindowBackend& Backend() { return *backend_; }

private:
    friend class SystemControl;
    friend class Backends;
    // Which back end new windows get: a script (echo: shown windows write
    // their texts to standard error), or the desktop's toolkit (where it
    // cannot open a display, a script all the same).
    static void UseScripted(bool echo);
    static void UseToolkit();

    void ControlChanged(SystemControl& control);
    void FocusControl(SystemControl& control);
    // Moves the controls for a size change of dw x dh.
    void FollowSize(int dw, int dh);

    std::string title_;
    int width_;
    int height_;
    int minWidth_ = 1;
    int minHeight_ = 1;
    int maxWidth_ = 32000;
    int maxHeight_ = 32000;
    int left_ = 0;
    int top_ = 0;
    bool placed_ = false;
    bool visible_ = false;
    bool closed_ = false;
    bool active_ = false;
    std::vector<std::unique_ptr<SystemControl>> controls_;
    SystemControl* focused_ = nullptr;
    std::map<std::string, std::function<bool()>> menuHandlers_;
    std::unique_ptr<SystemWindowBackend> backend_;
};

// The back end of tests and runs without a display: shows nothing (with
// echo, a window's title and texts go to standard error when it is shown),
// measures texts with the system fonts, and, as a desktop does, gives a
// window that is shown the front.
class ScriptedWindowBackend : public SystemWindowBackend {
public:
    explicit ScriptedWindowBackend(SystemWindow& window, bool echo = false)
        : window_(window), echo_(echo) {}
    void ControlAdded(SystemControl&) override {}
    void ControlChanged(SystemControl&) override {}
    void WindowChanged() override;
    void FocusControl(SystemControl&) override {}
    void Destroy() override {}
    double TextWidth(const std::string& text, const FontFace& face) override;
    // The frame is the content area itself (no title bar); a move of it is
    // recorded and ends up where the window's own place and size say.
    WindowFrame Frame() override;
    void MoveFrame(const WindowFrame& frame) override;
    // Menus and file dialogs are recorded and answered from the script's
    // queues: a dismissed menu and a cancelled dialog when they are empty.
    std::string PopUpMenu(const std::vector<MenuItem>& items, int x, int y) override;
    std::string ChooseFileToOpen() override;
    // A window waited for takes the first queued answer, run from the loop
    // (at once without one); with none queued the user closes it.
    void ShownModal() override;

    // What the user does in a window that is waited for: types, presses,
    // closes it.
    using ModalAnswer = std::function<void(SystemWindow&)>;
    static void QueueModalAnswer(ModalAnswer answer);
    // The windows waited for so far (their titles), oldest first.
    static const std::vector<std::string>& ModalWindowsShown();

    // A pop-up menu as it was shown.
    struct MenuShown {
        std::vector<MenuItem> items;
        int x = 0;
        int y = 0;
    };
    // The script, shared by every scripted window and started afresh when
    // the back ends are installed.
    static void QueueMenuChoice(const std::string& tag);
    static void QueueFileChoice(const std::string& path);
    static const std::vector<MenuShown>& MenusShown();
    static int FileDialogsShown();
    static void ResetScript();
    // The frames the windows were moved to, oldest first.
    const std::vector<WindowFrame>& FramesMoved() const { return framesMoved_; }

private:
    SystemWindow& window_;
    bool echo_;
    bool wasVisible_ = false;
    std::vector<WindowFrame> framesMoved_;
};

}  // namespace platform
