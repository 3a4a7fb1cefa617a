// The whole game played through in one run, as `sortomatica --headless`
// runs it: the application on the headless back ends and the virtual clock,
// one frame a turn of the event loop, with the scripted player looking at
// the screen from the loop's turn hook. From an empty preferences folder: a
// new player from the main menu through the name entry, the tutorial, the
// fifty career days to the last page (a day given up once and retried, every
// award screen on the way), then an endless game of 30 minutes of game time
// entered into the high-score table. The run ends at the main menu's Quit
// and checks what it saw against what the game kept; a failed check prints
// why and the program ends with exit code 1.
//
//   soak_program <the game's program file, its Resources beside it> [--memory-limit-mb N]
//
// With --memory-limit-mb the resident memory after the 50th day may lie at
// most N MB above that after the 5th (a run without sanitizers). With
// SOAK_KEEP_PREFS=<file> in the environment the preferences file the run
// wrote is copied there before its folder goes.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../CarefulPlayer.h"
#include "../ScriptedPlayer.h"
#include "../TutorialPlayer.h"
#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/ProgramState.h"
#include "app/TheMainWindow.h"
#include "dialogs/widgets/DialogClickable.h"
#include "dialogs/widgets/DialogEditField.h"
#include "objects/LevelObject.h"
#include "objects/SubLevelObject.h"
#include "platform/Backends.h"
#include "platform/base/Numbers.h"
#include "platform/base/Random.h"
#include "platform/data/Dictionary.h"
#include "platform/desktop/Alert.h"
#include "platform/system/DebugLog.h"
#include "services/AwardObject.h"
#include "services/HighScoreLineItem.h"
#include "services/HighScores.h"
#include "services/Preferences.h"
#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"
#include "services/XMLDictionary.h"

namespace {

namespace fs = std::filesystem;
using C = DialogCodes;

const std::string kPlayerName = "Robin Soak";
constexpr uint64_t kSeed = 2026;
// Game time of the endless game before the player walks away from it.
constexpr double kEndlessMs = 30.0 * 60.0 * 1000.0;
// How often the endless player looks into the upgrade shop.
constexpr double kShoppingEveryMs = 45.0 * 1000.0;
// The day the player walks away from on its first try, to retry it.
constexpr int32_t kGiveUpLocation = 1;
constexpr int32_t kGiveUpDay = 3;
// A dialog gets a short look before the player answers it.
constexpr int64_t kDialogLookEvery = 30;
// No new day for this long (game time) means the run is stuck.
constexpr int64_t kStuckTurns = 60LL * 60 * 60;

int failures = 0;

void Fail(const std::string& what) {
    ++failures;
    std::fprintf(stderr, "soak: FAILED: %s\n", what.c_str());
}

void Check(bool ok, const std::string& what) {
    if (!ok) {
        Fail(what);
    }
}

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> AwardNames(const UserProfileObject& profile) {
    std::set<std::string> names;
    if (profile.myAwards) {
        for (int32_t i = 0; i < XMLDictionary::StorageCount(profile.myAwards); ++i) {
            names.insert(XMLDictionary::StorageKey(profile.myAwards, i).StringValue());
        }
    }
    return names;
}

bool TableHolds(const std::vector<std::shared_ptr<HighScoreLineItem>>& table,
                const std::string& name, int32_t score) {
    for (const auto& line : table) {
        if (line && line->Name == name && line->Score == score) {
            return true;
        }
    }
    return false;
}

// The player and its own book of what happened.
class SoakRun {
public:
    explicit SoakRun(fs::path prefsFile) : prefsFile_(std::move(prefsFile)) {}

    // One turn of the event loop: the frame has run; the player may look.
    void Turn() {
        if (!TheMainWindow::Exists()) {
            return;
        }
        TheMainWindow& window = TheMainWindow::Get();
        if (!player_) {
            // Seeded dice: the same run every time.
            window.rng = std::make_unique<platform::Random>(kSeed);
            player_.emplace(window);
        }
        ++turn_;
        WatchPrefsFile();
        if (turn_ - lastProgressTurn_ > kStuckTurns) {
            Fail("no day closed for an hour of game time; screen " + ScreenName(window));
            App::Get().Quit(1);
            return;
        }
        const bool onPlant = window.Game && window.Currenthandler == window.Game;
        if (onPlant) {
            OnPlant(*window.Game);
        } else if (const DialogHandlerPtr dialog = player_->Dialog()) {
            if (turn_ % kDialogLookEvery == 0) {
                OnDialog(window, *dialog);
            }
        }
        wasOnPlant_ = onPlant;
    }

    // After the loop: what the game kept against the player's own book.
    void Verify() {
        std::printf(
            "soak: %d career days won, %d failed and retried, %zu award screens, %d "
            "versions of the preferences file checked\n",
            int(won_.size()), retries_, presented_.size(), prefsVersions_);
        for (int32_t location = 1; location <= 5; ++location) {
            for (int32_t day = 1; day <= 10; ++day) {
                Check(won_.count({location, day}) == 1,
                      "day " + std::to_string(location) + "-" + std::to_string(day) + " not won");
            }
        }
        Check(retries_ >= 1, "no failed day was retried");
        Check(tutorialWon_, "the tutorial was not finished");
        Check(endlessScore_ > 0, "the endless game was not played to its form");
        Check(endlessMs_ >= kEndlessMs, "the endless game ran " +
                                            std::to_string(int(endlessMs_ / 1000)) +
                                            " s, not 30 minutes");
        Check(endlessEntered_, "the endless score was not entered");
        Check(prefsVersions_ > 0, "no preferences file was written");
        Check(!fs::exists(prefsFile_.string() + ".bad"), "a .bad preferences file appeared");

        // The file as the game reads it at its next start.
        SharedGameFunctions::initateHighScores();
        SharedGameFunctions::LoadPrefs();
        const auto profile = SharedGameFunctions::CurrentProfile;
        if (!profile) {
            Fail("the preferences file holds no current player");
            return;
        }
        Check(profile->Name == kPlayerName, "the player is called " + profile->Name);
        Check(profile->seenTutorial, "the tutorial is not marked as seen");
        Check(profile->Level == 4 && profile->subLevel == 9,
              "the career stands at location " + std::to_string(profile->Level + 1) + " day " +
                  std::to_string(profile->subLevel + 1) + ", not at the last day");
        const std::pair<const char*, int32_t> totals[] = {{"metal", profile->sortedMetal},
                                                          {"plastic", profile->sortedPlastic},
                                                          {"glass", profile->sortedGlass},
                                                          {"paper", profile->sortedPaper}};
        const int32_t types[] = {GarbageTypeMetal, GarbageTypePlastic, GarbageTypeGlass,
                                 GarbageTypePaper};
        for (size_t i = 0; i < 4; ++i) {
            std::printf("soak: %s sorted %d lb, loaded by the player %d lb\n", totals[i].first,
                        totals[i].second, counted_[types[i]]);
            Check(
                totals[i].second == counted_[types[i]],
                std::string("the profile's ") + totals[i].first + " total differs from the run's");
        }
        Check(platform::toInt(profile->Score) == careerScore_,
              "the career total " + std::to_string(platform::toInt(profile->Score)) +
                  " is not the one last shown " + std::to_string(careerScore_));
        const std::set<std::string> kept = AwardNames(*profile);
        Check(kept == presented_, "the profile keeps " + std::to_string(kept.size()) +
                                      " awards, the player was shown " +
                                      std::to_string(presented_.size()));
        Check(kept == earned_, "the profile keeps " + std::to_string(kept.size()) +
                                   " awards, the run's counts earn " +
                                   std::to_string(earned_.size()));
        Check(TableHolds(SharedGameFunctions::highScoreCareer, kPlayerName,
                         platform::toInt(profile->Score)),
              "the career table lacks the career total " +
                  std::to_string(platform::toInt(profile->Score)));
        Check(TableHolds(SharedGameFunctions::highScoreEndless, kPlayerName, endlessScore_),
              "the endless table lacks the endless score " + std::to_string(endlessScore_));
    }

    void PrintMemory(std::optional<double> limitMb) const {
        std::printf("soak: resident memory after each won day (MB):");
        for (size_t i = 0; i < resident_.size(); ++i) {
            std::printf("%s%zu:%.1f", i % 10 == 0 ? "\n  " : "  ", i + 1, resident_[i]);
        }
        std::printf("\n");
        if (!limitMb) {
            return;
        }
        if (resident_.size() < 50) {
            Fail("fewer than 50 memory samples");
            return;
        }
        const double growth = resident_[49] - resident_[4];
        std::printf("soak: day 50 stands %.1f MB above day 5\n", growth);
        Check(growth <= *limitMb, "the resident memory grew by more than the limit");
    }

private:
    static std::string ScreenName(TheMainWindow& window) {
        return window.Currenthandler ? window.Currenthandler->ScreenName() : "(none)";
    }

    void OnPlant(TheGameCoreObject& core) {
        CurrentGameSettings& game = *core.CurrentGame;
        if (!dayOpen_) {
            NewDay(core);
        }
        if (turn_ % scenario::kLookEvery != 0 || walkingAway_) {
            return;
        }
        if (game.CurrentLevel->isFreePlay && game.endlessTime >= kEndlessMs) {
            // The half hour is played: the player leaves the plant to its
            // fate, and the eco-points run out.
            walkingAway_ = true;
            return;
        }
        if (core.Tutorial) {
            PlayTutorialLook(core);
        } else if (game.CurrentLevel->isFreePlay && game.HoldingCount() == -1 &&
                   game.endlessTime >= nextShopping_ && core.UpgradeButton &&
                   !core.UpgradeButton->isHidden) {
            // Now and then the endless player spends the day's money on
            // equipment.
            nextShopping_ = game.endlessTime + kShoppingEveryMs;
            player_->Click(core.UpgradeButton->CenterX(), core.UpgradeButton->CenterY());
        } else {
            scenario::PlayPlantCarefully(*player_, core);
        }
    }

    // The tutorial player presses where the panel points; what a truck took
    // in that press the player saw go in.
    void PlayTutorialLook(TheGameCoreObject& core) {
        std::vector<int32_t> before;
        for (const auto& truck : core.Trucks) {
            before.push_back(truck ? truck->CurrentLoad : 0);
        }
        scenario::PlayTutorial(*player_, core);
        for (size_t t = 0; t < core.Trucks.size() && t < before.size(); ++t) {
            const auto& truck = core.Trucks[t];
            if (truck && truck->CurrentLoad > before[t]) {
                player_->delivered[truck->AcceptedType] += truck->CurrentLoad - before[t];
                ++player_->loads;
            }
        }
    }

    void NewDay(TheGameCoreObject& core) {
        lastProgressTurn_ = turn_;
        dayOpen_ = true;
        tutorialDay_ = core.Tutorial != nullptr;
        dayStart_ = player_->delivered;
        const auto& profile = SharedGameFunctions::CurrentProfile;
        scoreAtStart_ = profile ? profile->Score : 0.0;
        const auto day = core.CurrentGame->CurrentLevel;
        const auto location = day->Level.lock();
        location_ = location ? location->Number : 0;
        day_ = day->Number;
        const bool giveUp = location_ == kGiveUpLocation && day_ == kGiveUpDay && !gaveUp_ &&
                            !day->isFreePlay && !core.Tutorial;
        walkingAway_ = giveUp;
        gaveUp_ = gaveUp_ || giveUp;
    }

    // The form at a day's end: the player reads the outcome off it.
    void DayClosed(TheGameCoreObject& core) {
        dayOpen_ = false;
        lastProgressTurn_ = turn_;
        const auto& profile = SharedGameFunctions::CurrentProfile;
        const auto day = core.CurrentGame->CurrentLevel;
        const auto started = std::chrono::steady_clock::now() - startedAt_;
        const double seconds = std::chrono::duration<double>(started).count();
        if (day->isFreePlay) {
            endlessScore_ = platform::toInt(core.CurrentGame->Score);
            endlessMs_ = core.CurrentGame->endlessTime;
            std::printf(
                "soak: endless game over after %.0f s of game time, score %d, %d "
                "purchases (%.0f s)\n",
                core.CurrentGame->endlessTime / 1000.0, endlessScore_, purchases_, seconds);
            std::fflush(stdout);
            return;
        }
        const bool won = profile && profile->Score != scoreAtStart_;
        if (won) {
            for (const auto& [type, pounds] : player_->delivered) {
                counted_[type] += pounds - dayStart_[type];
            }
            careerScore_ = platform::toInt(profile->Score);
            if (tutorialDay_) {
                tutorialWon_ = true;
            } else {
                won_.insert({location_, day_});
                resident_.push_back(ResidentMb());
            }
            // Awards that a day after the last one's would present (the last
            // day closes through its page, without award screens).
            if (core.CurrentGame->isLastLevel()) {
                careerDone_ = true;
            } else {
                NoteEarnedAwards(*profile);
            }
        } else {
            ++retries_;
        }
        const CurrentGameSettings& game = *core.CurrentGame;
        std::printf(
            "soak: day %d-%d %s, day score %d of %d, eco-points %d, trucks %d full and "
            "%d short, %d lots loaded, %.1f MB (%.0f s)\n",
            location_, day_, won ? "won" : "failed", platform::toInt(game.Score), day->Quota,
            game.ecoPoints, game.satisfiedCustomers, game.unSatisfiedCustomers, player_->loads,
            ResidentMb(), seconds);
        std::fflush(stdout);
    }

    void NoteEarnedAwards(const UserProfileObject& profile) {
        for (const auto& award : SharedGameFunctions::availableAwards) {
            int32_t counter = -1;
            switch (award->Type) {
                case GarbageTypeMetal:
                case GarbageTypePlastic:
                case GarbageTypeGlass:
                case GarbageTypePaper:
                    counter = counted_[award->Type];
                    break;
                case AwardObject::SatisfiedCustomersAwardType:
                    counter = profile.satisfiedCustomers;
                    break;
                default:
                    break;
            }
            if (counter > award->value) {
                earned_.insert(award->Name);
            }
        }
    }

    void OnDialog(TheMainWindow& window, DialogHandler& dialog) {
        TheGameCoreObject& core = *window.Game;
        const auto& profile = SharedGameFunctions::CurrentProfile;
        switch (dialog.WhichDialog) {
            case C::MainMenuDialog:
                if (!careerDone_) {
                    Press(dialog, "careerGame");
                } else if (!endlessEntered_) {
                    Press(dialog, "endlessGame");
                } else {
                    Press(dialog, "quit");
                }
                return;
            case C::UpgradeDialog:
                Shop(dialog);
                return;
            case C::LocationMapDialog:
                Press(dialog, core.AvailableLevels[0]->Name);
                return;
            case C::PlayerNameDialog:
                EnterName(dialog);
                return;
            case C::AwardWonDialog:
                if (profile) {
                    for (const std::string& name : AwardNames(*profile)) {
                        presented_.insert(name);
                    }
                }
                break;
            case C::EndOfGameDialog:
                if (dayOpen_) {
                    DayClosed(core);
                }
                break;
            case C::HighScoresDialog:
                if (endlessScore_ > 0 &&
                    TableHolds(SharedGameFunctions::highScoreEndless, kPlayerName, endlessScore_)) {
                    endlessEntered_ = true;
                }
                break;
            default:
                break;
        }
        player_->PressDefaultButton();
    }

    // One enabled buy button a look, the machines first; Done when none is.
    void Shop(DialogHandler& dialog) {
        for (const int32_t id : {C::ButtonIDBuyWasher, C::ButtonIDBuyCompactor,
                                 C::ButtonIDBuyStorage, C::ButtonIDBuyConveyer}) {
            for (const DialogObjectPtr& w : dialog.MyObjects) {
                const auto* button = dynamic_cast<const DialogClickable*>(w.get());
                if (button && button->ButtonID == id && button->Enabled && button->Visible) {
                    player_->Click(w->CenterX(), w->CenterY());
                    ++purchases_;
                    return;
                }
            }
        }
        player_->PressDefaultButton();
    }

    // The name field cleared and the player's name typed, then Done.
    void EnterName(DialogHandler& dialog) {
        const auto field = std::dynamic_pointer_cast<DialogEditField>(dialog.GetContol("UserName"));
        if (field && field->text != kPlayerName) {
            player_->Click(field->CenterX(), field->CenterY());
            for (size_t i = field->text.size(); i > 0; --i) {
                dialog.KeyDown(std::string(1, char(8)));
            }
            for (const char c : kPlayerName) {
                dialog.KeyDown(std::string(1, c));
            }
            return;
        }
        player_->PressDefaultButton();
    }

    void Press(DialogHandler& dialog, const std::string& name) {
        if (const DialogObjectPtr w = dialog.GetContol(name)) {
            player_->Click(w->CenterX(), w->CenterY());
        } else {
            Fail("no button " + name + " on dialog " + std::to_string(dialog.WhichDialog));
            App::Get().Quit(1);
        }
    }

    // Every version of the preferences file the game writes (a save puts a
    // new file in place): read back whole by the game's reader, accepted by
    // xmllint, and no damaged file moved aside.
    void WatchPrefsFile() {
        struct stat info {};
        if (::stat(prefsFile_.c_str(), &info) != 0) {
            return;
        }
        const std::pair<ino_t, long> version{
            info.st_ino, long(info.st_mtim.tv_sec * 1000000000L + info.st_mtim.tv_nsec)};
        if (version == lastPrefsVersion_) {
            return;
        }
        lastPrefsVersion_ = version;
        ++prefsVersions_;
        const std::string text = ReadText(prefsFile_);
        const platform::DictionaryPtr read = platform::Dictionary::Create();
        if (!XMLDictionary::LoadXML(read, text)) {
            Fail("the game's reader refuses preferences version " + std::to_string(prefsVersions_));
        } else if (XMLDictionary::ExportXMLString(read, false) != text) {
            Fail("preferences version " + std::to_string(prefsVersions_) +
                 " does not read back whole");
        }
        const std::string lint = "xmllint --noout '" + prefsFile_.string() + "'";
        Check(std::system(lint.c_str()) == 0,
              "xmllint refuses preferences version " + std::to_string(prefsVersions_));
        Check(!fs::exists(prefsFile_.string() + ".bad"), "a .bad preferences file appeared");
    }

    fs::path prefsFile_;
    std::optional<scenario::ScriptedPlayer> player_;
    std::chrono::steady_clock::time_point startedAt_ = std::chrono::steady_clock::now();
    int64_t turn_ = 0;
    int64_t lastProgressTurn_ = 0;
    bool wasOnPlant_ = false;

    // The day on the plant.
    int32_t location_ = 0;
    int32_t day_ = 0;
    std::map<int32_t, int32_t> dayStart_;
    double scoreAtStart_ = 0;
    bool walkingAway_ = false;
    // From the day's first frame on the plant to the player's look at its form.
    bool dayOpen_ = false;
    bool tutorialDay_ = false;
    bool gaveUp_ = false;

    // The run's own book.
    std::map<int32_t, int32_t> counted_;
    std::set<std::pair<int32_t, int32_t>> won_;
    int32_t retries_ = 0;
    bool tutorialWon_ = false;
    int32_t careerScore_ = 0;
    std::set<std::string> presented_;
    std::set<std::string> earned_;
    std::vector<double> resident_;
    bool careerDone_ = false;
    double endlessMs_ = 0;
    int32_t endlessScore_ = 0;
    bool endlessEntered_ = false;
    double nextShopping_ = 0;
    int32_t purchases_ = 0;
    std::pair<ino_t, long> lastPrefsVersion_{0, 0};
    int prefsVersions_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::optional<double> memoryLimitMb;
    if (argc == 4 && std::string(argv[2]) == "--memory-limit-mb") {
        memoryLimitMb = std::atof(argv[3]);
    } else if (argc != 2) {
        std::fprintf(stderr, "usage: soak_program <game program file> [--memory-limit-mb N]\n");
        return 2;
    }
    // A preferences folder of the run's own, empty, in the temporary folder.
    std::error_code noTemporary;
    std::string folder =
        (fs::temp_directory_path(noTemporary) / "sortomatica-soak-XXXXXX").string();
    if (noTemporary || !::mkdtemp(folder.data())) {
        std::perror("soak: no temporary folder");
        return 2;
    }
    const fs::path configHome = folder;
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);

    platform::BackendChoice choice = platform::BackendChoice::Headless();
    choice.executable = argv[1];
    choice.virtualClock = true;
    choice.recordedDebugLog = true;
    platform::Backends::Install(choice);
    App::Options options;
    // Eight hours of game time at the most; the run needs about four.
    options.ticks = 60LL * 60 * 60 * 8;
    App& app = App::Create(options);
    MenuBar1::Get();

    SoakRun run(configHome / "Pellworks" / "garbageGame.xml");
    app.Loop().AddTurnHook([&] { run.Turn(); });
    const int code = app.Run();
    Check(code == 0, "the game ended with exit code " + std::to_string(code));
    Check(app.Loop().QuitRequested(), "the game did not reach the main menu's Quit in time");

    run.Verify();
    run.PrintMemory(memoryLimitMb);
    // A location without its own picture of a machine or an item takes the
    // first location's, and says so: a note, not an error.
    int notes = 0;
    for (const std::string& line : platform::DebugLog::Recorded()) {
        if (line.rfind("Looking for ", 0) == 0 &&
            line.find("resorting to primary level graphics") != std::string::npos) {
            ++notes;
        } else {
            Fail("debug log: " + line);
        }
    }
    std::printf("soak: %d notes of pictures taken from the first location\n", notes);
    for (const auto& shown : platform::Alert::History()) {
        Fail("a message box: " + shown.message);
    }
    // Everything the program kept for the whole run let go: what stays
    // behind is a leak.
    ResetProgramState();
    std::error_code ignored;
    // SOAK_KEEP_PREFS=<file> keeps a copy of the preferences file the run
    // wrote, so that two runs with the same seed can be compared.
    if (const char* keep = std::getenv("SOAK_KEEP_PREFS"); keep && *keep) {
        fs::copy_file(configHome / "Pellworks" / "garbageGame.xml", keep,
                      fs::copy_options::overwrite_existing, ignored);
        Check(!ignored, "the preferences file could not be kept: " + ignored.message());
    }
    fs::remove_all(configHome, ignored);
    std::printf("soak: %s\n", failures == 0 ? "passed" : "FAILED");
    return failures == 0 ? 0 : 1;
}
