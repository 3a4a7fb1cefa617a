#include "platform/Alert.h"

#include <SDL.h>

#include <cstdio>
#include <deque>

#include "platform/Text.h"

namespace platform {

namespace {
// Characters on a line of a message box: well inside the narrowest screen
// the game runs on (800 pixels) in the system's font.
constexpr size_t kBoxLineCharacters = 60;

bool gScripted = false;
bool gEcho = false;
std::deque<int> gAnswers;
std::vector<Alert::Shown> gHistory;
}  // namespace

int Alert::Show(const std::string& message, const std::string& detail,
                const std::vector<std::string>& buttons) {
    std::vector<std::string> names = buttons.empty() ? std::vector<std::string>{"OK"} : buttons;
    if (names.size() > 3) {
        names.resize(3);
    }
    if (gScripted) {
        if (gEcho) {
            std::fprintf(stderr, "%s\n",
                         detail.empty() ? message.c_str() : (message + "\n\n" + detail).c_str());
        }
        gHistory.push_back(Shown{message, detail, names});
        int answer = static_cast<int>(names.size()) - 1;
        if (!gAnswers.empty()) {
            answer = gAnswers.front();
            gAnswers.pop_front();
        }
        return answer;
    }
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t i = 0; i < names.size(); ++i) {
        SDL_MessageBoxButtonData b{};
        b.buttonid = static_cast<int>(i);
        b.text = names[i].c_str();
        if (i + 1 == names.size()) {
            b.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        }
        data.push_back(b);
    }
    const std::string text = detail.empty() ? message : message + "\n\n" + detail;
    // SDL's box is as wide as its longest line: the lines must fit a screen.
    const std::string lines = WrapLines(text, kBoxLineCharacters);
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.title = "";
    box.message = lines.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        // No display to show it on: the text must still reach the player.
        std::fprintf(stderr, "%s\n", text.c_str());
        return static_cast<int>(names.size()) - 1;
    }
    return pressed < 0 ? static_cast<int>(names.size()) - 1 : pressed;
}

void Alert::UseScripted(bool echo) {
    gScripted = true;
    gEcho = echo;
    gAnswers.clear();
    gHistory.clear();
}

void Alert::UseReal() {
    gScripted = false;
    gEcho = false;
    gAnswers.clear();
    gHistory.clear();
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

}  // namespace platform
