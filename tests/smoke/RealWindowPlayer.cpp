// The game's own program in a real window, played by the scripted player
// through the window system. The player looks at the game state every few
// turns of the game's own loop (a turn hook) and acts only by xdotool:
// pointer moves, presses, releases and keys sent to the window through X,
// which reach the game through SDL as a player's do. Each action waits until
// the window has taken it before the next is sent, so a press lands on the
// screen the player looked at.
//
// At each screen worth a picture the player waits for the screen to settle,
// takes the picture of the whole display with ImageMagick's `import` and
// says so on standard error ("real_window_player: shot NAME"), after the
// game's own trace lines (the trace is on).
//
//   real_window_player <game program file> <plan> <folder for the pictures>
//
// Plans:
//   first-hour    a new player from the main menu through the name entry,
//                 the tutorial day and its end into the first career day;
//                 ends with 0 once that day's plant has been shot.
//   screenshots   a prepared player (tutorial seen, each material's tally
//                 at its first award's edge) shows the main menu, the world
//                 map, Hawaii's first day in the middle of play, the award
//                 it wins and the end-of-day form; ends with 0 after the form.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "RealApp.h"
#include "app/App.h"
#include "app/TheMainWindow.h"
#include "core/TheGameCoreObject.h"
#include "diagnostics/ErrorReporter.h"
#include "objects/SubLevelObject.h"
#include "platform/video/Window.h"
#include "scenarios/ScriptedPlayer.h"
#include "scenarios/TutorialPlayer.h"
#include "services/Preferences.h"
#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"
#include "tutorial/TutorialObject.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// How long one action may take to reach the window before the run gives up.
constexpr auto kArrivalLimit = std::chrono::seconds(30);
// Turns a screen stays unchanged before the player looks at it: the frame
// on the display then shows it whole.
constexpr int kSettleTurns = 30;

void Say(const std::string& line) {
    std::fprintf(stderr, "real_window_player: %s\n", line.c_str());
    std::fflush(stderr);
}

// Runs a program with its arguments (never through a shell) and waits for
// it; true when it ended with 0.
bool RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Stands between the window and the game and counts what arrives, so that
// the player knows when its action has been taken.
class ArrivalWatch : public platform::WindowListener {
public:
    explicit ArrivalWatch(platform::WindowListener& inner) : inner_(inner) {}

    int presses = 0;
    int releases = 0;
    int keys = 0;
    bool pressAccepted = false;

    bool KeyDown(const std::string& key) override {
        ++keys;
        return inner_.KeyDown(key);
    }
    bool MouseDown(int x, int y) override {
        ++presses;
        pressAccepted = inner_.MouseDown(x, y);
        return pressAccepted;
    }
    void MouseDrag(int x, int y) override { inner_.MouseDrag(x, y); }
    void MouseMove(int x, int y) override { inner_.MouseMove(x, y); }
    void MouseUp(int x, int y) override {
        ++releases;
        inner_.MouseUp(x, y);
    }
    bool CancelClose(bool appQuitting) override { return inner_.CancelClose(appQuitting); }
    void Close() override { inner_.Close(); }
    void Minimize() override { inner_.Minimize(); }
    void Restore() override { inner_.Restore(); }
    void Activate() override { inner_.Activate(); }
    void Deactivate() override { inner_.Deactivate(); }

private:
    platform::WindowListener& inner_;
};

// The player's hands on the real window: each action is sent by xdotool and
// the window's events are read until it has arrived.
class XHands {
public:
    XHands(platform::Window& window, ArrivalWatch& watch) : window_(window), watch_(watch) {}

    bool failed = false;

    void Click(int32_t x, int32_t y) {
        if (failed) {
            return;
        }
        MoveTo(x, y);
        const int presses = watch_.presses;
        Xdo({"mousedown", "1"});
        Await("the press at " + At(x, y), [&] { return watch_.presses > presses; });
        const int releases = watch_.releases;
        const bool accepted = watch_.pressAccepted;
        Xdo({"mouseup", "1"});
        if (accepted) {
            Await("the release at " + At(x, y), [&] { return watch_.releases > releases; });
        } else {
            // A refused press gets no release call: a move after it shows
            // that the release has been read.
            MoveTo(x > 0 ? x - 1 : x + 1, y);
        }
    }
    // A key by its X name ("Return", "BackSpace", "a").
    void Key(const std::string& name) {
        if (failed) {
            return;
        }
        const int keys = watch_.keys;
        Xdo({"key", "--clearmodifiers", name});
        Await("the key " + name, [&] { return watch_.keys > keys; });
    }
    void Focus() { Xdo({"windowfocus", std::to_string(window_.NativeHandle())}); }

private:
    static std::string At(int32_t x, int32_t y) {
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
    void MoveTo(int32_t x, int32_t y) {
        if (window_.MouseX() == x && window_.MouseY() == y) {
            return;
        }
        Xdo({"mousemove", "--window", std::to_string(window_.NativeHandle()), std::to_string(x),
             std::to_string(y)});
        Await("the pointer at " + At(x, y),
              [&] { return window_.MouseX() == x && window_.MouseY() == y; });
    }
    void Xdo(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        if (!RunProgram(args)) {
            Fail("xdotool " + args[1] + " failed");
        }
    }
    void Await(const std::string& what, const std::function<bool()>& arrived) {
        const auto start = Clock::now();
        while (!failed && !arrived()) {
            if (Clock::now() - start > kArrivalLimit) {
                Fail(what + " never reached the window");
                return;
            }
            window_.PumpEvents(10);
        }
    }
    void Fail(const std::string& why) {
        Say(why);
        failed = true;
    }

    platform::Window& window_;
    ArrivalWatch& watch_;
};

class RealWindowPlayer {
public:
    RealWindowPlayer(std::string plan, std::string folder)
        : plan_(std::move(plan)), folder_(std::move(folder)) {}

    int result = 1;

    // Called every turn of the game's loop.
    void Turn() {
        if (done_ || !TheMainWindow::Exists()) {
            return;
        }
        TheMainWindow& window = TheMainWindow::Get();
        if (!hands_) {
            if (window.PlatformWindow().Listener() != &window ||
                !window.PlatformWindow().IsVisible()) {
                return;
            }
            watch_.emplace(window);
            window.PlatformWindow().SetListener(&*watch_);
            hands_.emplace(window.PlatformWindow(), *watch_);
            player_.emplace(window);
            player_->SetClickSink([this](int32_t x, int32_t y) { hands_->Click(x, y); });
            if (plan_ == "screenshots") {
                PrepareSeasonedPlayer();
            }
        }
        const GameHandlerPtr h = window.Currenthandler;
        const std::string screen = h ? h->ScreenName() : "";
        if (screen != screen_) {
            screen_ = screen;
            settled_ = 0;
        }
        ++settled_;
        if (++turns_ % scenario::kLookEvery == 0 && settled_ >= kSettleTurns) {
            if (plan_ == "first-hour") {
                LookFirstHour(window);
            } else {
                LookScreenshots(window);
            }
        }
        if (hands_->failed) {
            Finish(1);
        }
    }

private:
    bool OnDialog(const char* kind) const {
        return screen_ == std::string("DialogHandler ") + kind;
    }
    bool OnPlant(TheMainWindow& window) const {
        return window.Game && window.Currenthandler == window.Game;
    }

    void Finish(int code) {
        done_ = true;
        result = code;
        App::Get().Quit(code);
    }

    // The whole display as a PNG in the pictures' folder, once per name.
    void Shoot(const std::string& name) {
        if (!shot_.insert(name).second) {
            return;
        }
        if (!RunProgram({"import", "-window", "root", folder_ + "/" + name})) {
            Say("import could not take " + name);
            Finish(1);
            return;
        }
        Say("shot " + name);
    }

    // A widget of the dialog on show, pressed where it is drawn.
    bool PressWidget(const std::string& name) {
        const DialogHandlerPtr dialog = player_->Dialog();
        if (!dialog) {
            return false;
        }
        const DialogObjectPtr w = dialog->GetContol(name);
        if (!w || !w->Visible) {
            return false;
        }
        hands_->Click(w->CenterX(), w->CenterY());
        settled_ = 0;
        return true;
    }
    // The highlighted button of the dialog on show, or Return where none is.
    void PressDefault() {
        const DialogHandlerPtr dialog = player_->Dialog();
        if (!dialog) {
            return;
        }
        bool drawn = false;
        for (const DialogObjectPtr& w : dialog->MyObjects) {
            const auto button = std::dynamic_pointer_cast<DialogButton>(w);
            drawn = drawn || (button && button->Default && button->Visible);
        }
        if (drawn) {
            player_->PressDefaultButton();
        } else {
            hands_->Key("Return");
        }
        settled_ = 0;
    }
    void TypeName(const std::string& name) {
        hands_->Focus();
        for (int i = 0; i < 40; ++i) {
            hands_->Key("BackSpace");
        }
        for (char c : name) {
            hands_->Key(std::string(1, c));
        }
        hands_->Key("Return");
        settled_ = 0;
    }

    // A new player's first hour: the name, the tutorial, the first career day.
    void LookFirstHour(TheMainWindow& window) {
        if (OnPlant(window)) {
            TheGameCoreObject& core = *window.Game;
            if (core.Tutorial) {
                sawTutorial_ = true;
                if (core.Tutorial->Stage == 0) {
                    Shoot("tutorial-stage-0.png");
                }
                scenario::PlayTutorial(*player_, core);
            } else if (sawTutorial_) {
                Shoot("career-day.png");
                Finish(0);
            }
            return;
        }
        if (OnDialog("MainMenuDialog")) {
            Shoot("main-menu.png");
            PressWidget("careerGame");
        } else if (OnDialog("PlayerNameDialog")) {
            Shoot("name-entry.png");
            TypeName("Ann");
        } else if (OnDialog("ImageViewerDialog")) {
            Shoot("introduction.png");
            PressDefault();
        } else if (OnDialog("TruckIntroDialog")) {
            Shoot("truck-page.png");
            PressDefault();
        } else if (OnDialog("EndOfGameDialog")) {
            Shoot("end-of-day.png");
            PressDefault();
        } else if (OnDialog("BeginningOfGameDialog")) {
            Shoot(sawTutorial_ ? "day-intro.png" : "tutorial-intro.png");
            PressDefault();
        } else if (player_->Dialog()) {
            PressDefault();
        }
    }

    // The player the pictures show: past the tutorial, each material's tally
    // just at its first award's mark, so that the first day won wins one.
    void PrepareSeasonedPlayer() {
        if (SharedGameFunctions::CurrentProfile) {
            return;
        }
        auto profile = std::make_shared<UserProfileObject>();
        profile->ID = SharedGameFunctions::CreateGUID();
        profile->Name = "Ann";
        profile->seenTutorial = true;
        profile->sortedMetal = 150;
        profile->sortedPlastic = 250;
        profile->sortedGlass = 360;
        profile->sortedPaper = 120;
        SharedGameFunctions::UserProfiles.push_back(profile);
        SharedGameFunctions::CurrentProfile = profile;
        SharedGameFunctions::SavePrefs();
    }

    // The five pictures: the menu, the world map, the plant at work, the
    // award and the end-of-day form.
    void LookScreenshots(TheMainWindow& window) {
        if (OnPlant(window)) {
            TheGameCoreObject& core = *window.Game;
            if (core.CurrentGame && PlantBusy(core)) {
                Shoot("plant.png");
            }
            if (shot_.count("plant.png")) {
                ShowFiguresOnTheForm(*core.CurrentGame);
            }
            player_->PlayPlant(core);
            return;
        }
        if (OnDialog("MainMenuDialog")) {
            Shoot("main-menu.png");
            PressWidget(shot_.count("world-map.png") ? "careerGame" : "endlessGame");
        } else if (OnDialog("LocationMapDialog")) {
            Shoot("world-map.png");
            PressWidget("cancel");
        } else if (OnDialog("AwardWonDialog")) {
            Shoot("award.png");
            PressDefault();
        } else if (OnDialog("EndOfGameDialog")) {
            if (shot_.count("award.png") && shot_.count("plant.png")) {
                Shoot("end-of-day.png");
                Finish(0);
                return;
            }
            // A day lost, or won without its picture: once more.
            Say("the day ended without the pictures wanted; playing it again");
            PressDefault();
        } else if (player_->Dialog()) {
            PressDefault();
        }
    }
    // Once the day's clock has run out, the day's score and the career's
    // total are set to figures with thousands, $2,044 and $12,345, which the
    // end-of-day form then writes in its handwriting (the total adds the
    // day's score and ten for each eco-point kept).
    static void ShowFiguresOnTheForm(CurrentGameSettings& game) {
        const auto day = game.CurrentLevel;
        const auto& profile = SharedGameFunctions::CurrentProfile;
        if (!day || !profile || day->isFreePlay || !(game.Time > day->Time)) {
            return;
        }
        game.Score = kDayFigure;
        profile->Score = kTotalFigure - kDayFigure - 10.0 * game.ecoPoints;
    }
    static constexpr double kDayFigure = 2044;
    static constexpr double kTotalFigure = 12345;

    // The plant in the middle of a day: a third of the day gone, garbage on
    // the belts, and a machine at work or holding a lot.
    static bool PlantBusy(const TheGameCoreObject& core) {
        const CurrentGameSettings& game = *core.CurrentGame;
        const auto day = game.CurrentLevel;
        if (!day || game.Time < day->Time / 3) {
            return false;
        }
        int onBelts = 0;
        for (const auto& conveyer : core.Conveyers) {
            if (conveyer && !conveyer->isHidden) {
                onBelts += int(conveyer->items.size());
            }
        }
        bool working = false;
        for (const auto& m : core.Machines) {
            working = working || (m && !m->isHidden && (m->Holding || m->Processing));
        }
        return onBelts >= 4 && working;
    }

    std::string plan_;
    std::string folder_;
    bool done_ = false;
    bool sawTutorial_ = false;
    int64_t turns_ = 0;
    int settled_ = 0;
    std::string screen_;
    std::set<std::string> shot_;
    std::optional<ArrivalWatch> watch_;
    std::optional<XHands> hands_;
    std::optional<scenario::ScriptedPlayer> player_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr,
                     "usage: real_window_player <game program file> first-hour|screenshots "
                     "<folder for the pictures>\n");
        return 2;
    }
    const std::string plan = argv[2];
    if (plan != "first-hour" && plan != "screenshots") {
        std::fprintf(stderr, "real_window_player: no plan called %s\n", plan.c_str());
        return 2;
    }
    App& app = CreateRealApp(argv[1]);

    RealWindowPlayer player(plan, argv[3]);
    app.Loop().AddTurnHook([&] { player.Turn(); });
    const int code = app.Run();
    ErrorReporter::CloseReportSenders();
    App::Destroy();
    return code != 0 ? code : player.result;
}
