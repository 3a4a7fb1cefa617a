#include "platform/desktop/Alert.h"

#include <SDL.h>

#include <signal.h>

#include <cstdio>
#include <deque>
#include <set>

#include "platform/base/Termination.h"
#include "platform/base/Text.h"
#include "platform/desktop/EventLoop.h"
#include "platform/desktop/SdlBoxFocus.h"
#include "platform/desktop/SdlBoxPicture.h"
#include "platform/desktop/SystemWindow.h"
#include "platform/desktop/ToolkitModule.h"
#include "platform/system/DebugLog.h"
#include "platform/system/DesktopModules.h"
#include "platform/video/Window.h"

namespace platform {

namespace {
// Characters on a line of SDL's message box, which is as wide as its longest
// line: well inside the narrowest screen the game runs on (800 pixels) in the
// system's font.
constexpr size_t kBoxLineCharacters = 60;

bool gScripted = false;
bool gAlertEcho = false;
// Never destroyed: a box may still come while the program ends.
std::string& ApplicationName() {
    static auto* name = new std::string();
    return *name;
}
std::deque<int> gAnswers;
std::vector<Alert::Shown> gHistory;
int gBeeps = 0;
int gBeepsSinceBox = 0;
std::function<void(const Alert::Shown&)> gObserver;

std::string WholeText(const Alert::Shown& box) {
    const std::string text = box.detail.empty() ? box.message : box.message + "\n\n" + box.detail;
    return WithLineFeeds(text);
}

int Answered(const Alert::Shown& box) {
    const int count = static_cast<int>(box.buttons.size());
    int answer = box.defaultButton;
    if (!gAnswers.empty()) {
        answer = gAnswers.front();
        gAnswers.pop_front();
    }
    return answer >= 0 && answer < count ? answer : box.defaultButton;
}

int ShowScripted(Alert::Shown box) {
    box.beepsBefore = gBeepsSinceBox;
    gBeepsSinceBox = 0;
    if (gAlertEcho) {
        DebugLog::Print(WholeText(box));
    }
    gHistory.push_back(box);
    if (gObserver) {
        const auto observer = gObserver;
        observer(gHistory.back());
    }
    return Answered(box);
}

// The button a box counts as answered with when nobody pressed one: its
// cancel button, or its default one where it has none.
int Unanswered(const Alert::Shown& box) {
    return box.cancelButton >= 0 ? box.cancelButton : box.defaultButton;
}

// Looks after SDL's message box while it is up. SDL shows the box from a
// child process of ours (a copy of the program, or a helper it runs) and
// waits for that child, with no loop of its own to notice anything: a
// thread looks out, brings the box to the front with the keyboard focus
// (see SdlBoxFocus), puts the game's picture up again at its window's size
// when the window changes (see SdlBoxPicture), and when a signal asks the
// program to end ends the children that came with the box, and SDL comes
// back as from a box that failed.
class SdlBoxWatch {
public:
    SdlBoxWatch(SDL_Window* parent, const std::string& title, const Window::HeldPicture& picture)
        : before_(Termination::ChildProcesses()),
          focus_(parent, title),
          picture_(picture),
          lookout_([this] { Look(); }) {}

private:
    void Look() {
        focus_.Look();
        picture_.Look(focus_.Connection(), focus_.ParentWindow());
        if (Termination::Requested()) {
            for (const pid_t child : Termination::ChildProcesses()) {
                if (before_.count(child) == 0) {
                    ::kill(child, SIGKILL);
                }
            }
        }
    }

    const std::set<pid_t> before_;
    SdlBoxFocus focus_;
    // Goes before the connection it draws on (focus_'s).
    SdlBoxPicture picture_;
    // Last: it stops before what it looks at goes.
    const Lookout lookout_;
};

// Holds the callbacks of every open sound device while SDL's box is up. SDL
// shows the box from a copy of the program made by fork(), which copies
// every lock as it stands at that moment: a mixer caught allocating on the
// sound thread would leave the copy's allocator locked for good (so it is
// with the sanitizers' allocator), and the box would never come.
class SoundHeld {
public:
    SoundHeld() {
        if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
            return;
        }
        // SDL numbers open devices from 1, and keeps 16 at the most.
        for (SDL_AudioDeviceID id = 1; id <= 16; ++id) {
            if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) {
                SDL_LockAudioDevice(id);
                held_.push_back(id);
            }
        }
        SDL_ClearError();
    }
    ~SoundHeld() {
        for (const SDL_AudioDeviceID id : held_) {
            SDL_UnlockAudioDevice(id);
        }
    }
    SoundHeld(const SoundHeld&) = delete;
    SoundHeld& operator=(const SoundHeld&) = delete;

private:
    std::vector<SDL_AudioDeviceID> held_;
};

// The game's window on the screen; nullptr before it is there or after it
// closed.
Window* MainWindow() {
    const EventLoop* loop = EventLoop::Current();
    Window* main = loop != nullptr ? loop->GetWindow() : nullptr;
    return main != nullptr && !main->IsHeadless() && !main->IsClosed() ? main : nullptr;
}

// The game's window, for SDL's box to stand over as its dialogue (a window
// manager keeps it in front of the window, in full screen too).
SDL_Window* SdlParent() {
    const Window* main = MainWindow();
    return main != nullptr ? SdlBoxFocus::ParentFor(main->NativeHandle()) : nullptr;
}

// SDL's own box, where the toolkit cannot open a display; False when SDL
// cannot show one either.
bool ShowWithSdl(const Alert::Shown& box, int* pressed) {
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t i = 0; i < box.buttons.size(); ++i) {
        SDL_MessageBoxButtonData b{};
        b.buttonid = static_cast<int>(i);
        b.text = box.buttons[i].c_str();
        if (static_cast<int>(i) == box.defaultButton) {
            b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        }
        if (static_cast<int>(i) == box.cancelButton) {
            b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        }
        data.push_back(b);
    }
    const std::string text = WrapLines(WholeText(box), kBoxLineCharacters);
    const std::string title = WithLineFeeds(box.title);
    SDL_MessageBoxData sdlBox{};
    sdlBox.flags =
        box.icon == AlertIcon::Caution ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    sdlBox.title = title.c_str();
    sdlBox.message = text.c_str();
    sdlBox.numbuttons = static_cast<int>(data.size());
    sdlBox.buttons = data.data();
    sdlBox.window = SdlParent();
    int answer = -1;
    int shown = -1;
    if (!Termination::Requested()) {
        const SoundHeld sound;
        Window* main = MainWindow();
        const SdlBoxWatch watch(sdlBox.window, title,
                                main != nullptr ? main->PictureWhileHeld() : Window::HeldPicture{});
        shown = SDL_ShowMessageBox(&sdlBox, &answer);
    }
    // A box ended (or never shown) because the program is ending counts as
    // closed unanswered.
    if (Termination::Requested()) {
        *pressed = Unanswered(box);
        return true;
    }
    if (shown != 0) {
        return false;
    }
    *pressed = answer >= 0 ? answer : Unanswered(box);
    return true;
}

// The game's window hears that a box of ours is up, and that it went.
class BoxUp {
public:
    BoxUp() : main_(MainWindow()) {
        if (main_ != nullptr) {
            main_->BoxShown(true);
        }
    }
    ~BoxUp() {
        if (main_ != nullptr && main_ == MainWindow()) {
            main_->BoxShown(false);
        }
    }
    BoxUp(const BoxUp&) = delete;
    BoxUp& operator=(const BoxUp&) = delete;

private:
    Window* const main_;
};

int ShowReal(const Alert::Shown& box, const SystemWindow* parent) {
    const BoxUp up;
    int pressed = box.defaultButton;
    const ToolkitModule* toolkit = DesktopModules::Toolkit();
    if (toolkit != nullptr && toolkit->showAlert(box, parent, &pressed)) {
        return pressed;
    }
    if (ShowWithSdl(box, &pressed)) {
        return pressed;
    }
    // No display to show it on: the text must still reach the player.
    DebugLog::Print(WholeText(box));
    return box.defaultButton;
}

int Present(Alert::Shown box, const SystemWindow* parent) {
    if (box.title.empty()) {
        box.title = ApplicationName();
    }
    if (gScripted) {
        return ShowScripted(std::move(box));
    }
    if (gObserver) {
        const auto observer = gObserver;
        observer(box);
    }
    return ShowReal(box, parent);
}

}  // namespace

int Alert::Show(const std::string& message, const std::string& detail,
                const std::vector<std::string>& buttons) {
    Shown box;
    box.message = message;
    box.detail = detail;
    box.buttons = buttons.empty() ? std::vector<std::string>{"OK"} : buttons;
    if (box.buttons.size() > 3) {
        box.buttons.resize(3);
    }
    box.defaultButton = static_cast<int>(box.buttons.size()) - 1;
    return Present(box, nullptr);
}

AlertAnswer Alert::Run(const AlertRequest& request) {
    Shown box;
    box.icon = request.icon;
    box.title = request.title;
    box.message = request.message;
    box.detail = request.detail;
    box.parentTitle = request.parent != nullptr ? request.parent->Title() : "";
    std::vector<AlertAnswer> roles;
    box.buttons.push_back(request.actionCaption);
    roles.push_back(AlertAnswer::Action);
    box.defaultButton = 0;
    if (!request.cancelCaption.empty()) {
        box.cancelButton = static_cast<int>(box.buttons.size());
        box.buttons.push_back(request.cancelCaption);
        roles.push_back(AlertAnswer::Cancel);
    }
    if (!request.alternateCaption.empty()) {
        box.buttons.push_back(request.alternateCaption);
        roles.push_back(AlertAnswer::Alternate);
    }
    const int pressed = Present(box, request.parent);
    return pressed >= 0 && pressed < static_cast<int>(roles.size()) ? roles[size_t(pressed)]
                                                                    : AlertAnswer::Action;
}

void Alert::Beep() {
    ++gBeeps;
    ++gBeepsSinceBox;
    if (!gScripted) {
        if (const ToolkitModule* toolkit = DesktopModules::Toolkit()) {
            toolkit->beep();
        }
    }
}

void Alert::SetApplicationName(const std::string& name) {
    ApplicationName() = name;
}

void Alert::UseScripted(bool echo) {
    gScripted = true;
    gAlertEcho = echo;
    gAnswers.clear();
    gHistory.clear();
    gBeeps = 0;
    gBeepsSinceBox = 0;
    gObserver = nullptr;
}

void Alert::UseReal() {
    gScripted = false;
    gAlertEcho = false;
    gAnswers.clear();
    gHistory.clear();
    gBeeps = 0;
    gBeepsSinceBox = 0;
    gObserver = nullptr;
}

bool Alert::IsScripted() {
    return gScripted;
}

void Alert::QueueAnswer(int button) {
    gAnswers.push_back(button);
}

const std::vector<Alert::Shown>& Alert::History() {
    return gHistory;
}

void Alert::ClearHistory() {
    gHistory.clear();
}

int Alert::Beeps() {
    return gBeeps;
}

void Alert::WhenShown(std::function<void(const Shown&)> observer) {
    gObserver = std::move(observer);
}

}  // namespace platform
