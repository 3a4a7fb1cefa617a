// The main menu: the background, the greeting and a column of seven buttons,
// each as wide as its caption allows, centred on x 240.
#include "dialogs/host/DialogHandler.h"
#include "dialogs/screens/DialogBuilders.h"
#include "dialogs/screens/DialogLayout.h"
#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"

namespace {

struct MenuRow {
    const char* name;
    const char* caption;
    int32_t buttonID;
};

constexpr int32_t kColumnCentre = 240;
// The greeting stays this far inside the screen's edges; a longer name ends
// in "…".
constexpr int32_t kGreetingMargin = 20;
constexpr int32_t kMainMenuScreenWidth = 800;
constexpr int32_t kFirstTop = 225;
constexpr int32_t kMainMenuRowStep = 50;
// Where the buttons are made before they are centred on the column.
constexpr int32_t kMadeLeft = 50;

}  // namespace

void BuildMainMenuDialog(DialogHandler& host) {
    using C = DialogCodes;
    AddFullScreenPicture(host, OpenSharedPicture("menubackground.jpg"));

    const auto& profile = SharedGameFunctions::CurrentProfile;
    const bitMapTextEnginev2* font = SharedGameFunctions::mainTextLarge.get();
    const std::string welcome = "Welcome ";
    // The name stands apart from the greeting's words, in its own direction.
    const std::string greeting =
        profile ? welcome + NameToFit(font, profile->Name,
                                      kMainMenuScreenWidth - 2 * kGreetingMargin -
                                          WidthIn(font, welcome))
                : "Welcome to Sortomatica";
    const std::string hint = profile ? "if this isn't you, then click on Change Player."
                                     : "Click on \"Play Full Game\" to get started.";
    host.Add(std::make_shared<DialogText>("sttext0", greeting, 0, 0, kMainMenuScreenWidth, 30,
                                          SharedGameFunctions::mainTextLarge,
                                          DialogText::AlignCenter));
    host.Add(std::make_shared<DialogText>("sttext1", hint, 0, 30, kMainMenuScreenWidth, 30,
                                          SharedGameFunctions::mainTextSmall,
                                          DialogText::AlignCenter));

    static constexpr MenuRow kRows[] = {
        {"careerGame", "Play Full Game", C::ButtonIDPlayFullGame},
        {"endlessGame", "Play Endless Game", C::ButtonIDPlayEndlessGame},
        {"options", "Customize", C::ButtonIDMenuCustomize},
        {"awards", "Awards", C::ButtonIDAwards},
        {"HighScores", "High Scores", C::ButtonIDHighScores},
        {"changePlayer", "Change Player", C::ButtonIDChangePlayer},
        {"quit", "Quit", C::ButtonIDMenuQuit},
    };
    int32_t top = kFirstTop;
    for (const MenuRow& row : kRows) {
        const bool isDefault = row.buttonID == C::ButtonIDPlayFullGame;
        auto button = std::make_shared<DialogButton>(row.name, row.caption, kMadeLeft, top, -1, 30,
                                                     row.buttonID, isDefault, false);
        button->CenterX(kColumnCentre);
        host.Add(button);
        top += kMainMenuRowStep;
    }
}
