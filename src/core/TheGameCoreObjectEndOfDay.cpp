// The end of a day and the game core's answers to the dialogs it opens.
#include <optional>

#include "audio/MusicPlayerInterface.h"
#include "core/TheGameCoreObject.h"
#include "dialogs/host/DialogHandler.h"
#include "objects/CurrentGameSettings.h"
#include "objects/LevelObject.h"
#include "objects/StorageObject.h"
#include "objects/SubLevelObject.h"
#include "objects/TrashableItem.h"
#include "objects/TruckObject.h"
#include "platform/base/Numbers.h"
#include "platform/base/RuntimeException.h"
#include "platform/graphics/ImageFile.h"
#include "platform/graphics/PictureObject.h"
#include "screens/ScreenHost.h"
#include "services/AwardObject.h"
#include "services/HighScores.h"
#include "services/Preferences.h"
#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"
#include "tutorial/TutorialObject.h"

namespace {

// The career counter of the profile that earns an award of this type;
// nothing for a type no counter stands for.
std::optional<int32_t> AwardCounter(const UserProfileObject& profile, int32_t type) {
    switch (type) {
        case GarbageTypeMetal:
            return profile.sortedMetal;
        case GarbageTypePlastic:
            return profile.sortedPlastic;
        case GarbageTypeGlass:
            return profile.sortedGlass;
        case GarbageTypePaper:
            return profile.sortedPaper;
        case AwardObject::SatisfiedCustomersAwardType:
            return profile.satisfiedCustomers;
        default:
            return std::nullopt;
    }
}

}  // namespace

// Day 10 of the last location: the day after which the career is over.
void TheGameCoreObject::EndGame(bool immediate) {
    if (immediate) {
        // While the award screens or the last page are up, they end the day
        // themselves; a lost cell landing in the same frame does not.
        if (!closingChainOpen) {
            showEndOfDayForm();
        }
        return;
    }
    // One close a day: after the form or the chain has begun, the trucks'
    // signals change nothing.
    if (dayEndedAtOnce || closingChainOpen) {
        return;
    }
    for (size_t t = 0; t < 3; ++t) {
        if (t < Trucks.size() && Trucks[t] && Trucks[t]->Status != TruckStatusGone) {
            return;
        }
    }
    EndOfGameAwards.clear();

    const CurrentGameSettings& game = platform::NotNil(CurrentGame, "no running day");
    const auto day = game.CurrentLevel;
    const auto& profile = SharedGameFunctions::CurrentProfile;
    const bool success =
        day && profile && !day->isFreePlay && game.Score >= day->Quota && game.ecoPoints > 0;
    if (success) {
        profile->sortedMetal += game.sortedMetal;
        profile->sortedGlass += game.sortedGlass;
        profile->sortedPaper += game.sortedPaper;
        profile->sortedPlastic += game.sortedPlastic;
        profile->satisfiedCustomers += game.satisfiedCustomers;
        profile->sortedWaste += game.sortedWaste;
        profile->ecoPoints = game.ecoPoints;
        profile->tempECOpoints = game.ecoPointBreak;
        profile->Score = (profile->Score + game.Score) + double(10 * game.ecoPoints);
        CreateReport();

        for (size_t a = 0; a < SharedGameFunctions::availableAwards.size(); ++a) {
            const auto award = SharedGameFunctions::availableAwards[a];
            const std::optional<int32_t> counter =
                award ? AwardCounter(*profile, award->Type) : std::nullopt;
            if (!counter || *counter <= award->value) {
                continue;
            }
            if (profile->myAwards && profile->myAwards->HasKey(award->Name)) {
                continue;
            }
            EndOfGameAwards.push_back(award);
        }

        if (Tutorial) {
            Tutorial->kill();
            profile->seenTutorial = true;
            tutorialRestrictions = false;
            Tutorial.reset();
            SharedGameFunctions::SavePrefs();
        } else if (CurrentGame->isLastLevel()) {
            showLastPage();
            return;
        } else if (day->Number < 10) {
            profile->subLevel = day->Number;
        } else {
            profile->Level += 1;
            profile->subLevel = 0;
            SharedGameFunctions::SavePrefs();
        }
    }

    if (EndOfGameAwards.empty()) {
        showEndOfDayForm();
        return;
    }
    if (MusicPlayer) {
        MusicPlayer->Stop();
    }
    closingChainOpen = true;
    showNextAward();
}

// The page that closes the career, on a new host made current at once; its
// Done opens the form. Without its picture the form opens straight away.
void TheGameCoreObject::showLastPage() {
    const platform::FolderItem file =
        SharedGameFunctions::ResourcesFolder().Child("cartoons").Child("theLastPage.jpg");
    const platform::PicturePtr picture =
        file.Exists() ? platform::ImageFile::Read(file.Path()) : nullptr;
    if (!picture || !Parent) {
        EndGame(true);
        return;
    }
    auto page = platform::Dictionary::Create();
    page->SetValue("image0", std::make_shared<platform::PictureObject>(picture));
    closingChainOpen = true;
    ShowOnNewDialogHost(DialogHandler::ImageViewerDialog, page, nullptr);
}

// Presents the first award still listed on the long-lived host, taking it
// off the list; the host answers to the game core, the current controller.
void TheGameCoreObject::showNextAward() {
    auto data = platform::Dictionary::Create();
    data->SetValue("Award", EndOfGameAwards.front());
    EndOfGameAwards.erase(EndOfGameAwards.begin());
    SharedGameFunctions::SavePrefs();
    if (!Parent || !Parent->Dialogs) {
        return;
    }
    Parent->Dialogs->ShowDialog(DialogHandler::AwardWonDialog, data, nullptr);
    Parent->Dialogs->PreviousHandler = weak_from_this().lock();
    Parent->SwitchHandler(Parent->Dialogs, false);
}

// The end-of-day form, once a day: saved, the music stopped, the form on
// the long-lived host answering to the game core.
void TheGameCoreObject::showEndOfDayForm() {
    if (dayEndedAtOnce) {
        return;
    }
    dayEndedAtOnce = true;
    SharedGameFunctions::SavePrefs();
    if (MusicPlayer) {
        MusicPlayer->Stop();
    }
    if (!Parent || !Parent->Dialogs) {
        return;
    }
    Parent->Dialogs->ShowDialog(DialogHandler::EndOfGameDialog, nullptr, nullptr);
    Parent->Dialogs->PreviousHandler = weak_from_this().lock();
    Parent->SwitchHandler(Parent->Dialogs, false);
}

void TheGameCoreObject::CreateReport() {}

// The score a high-score row is judged by: the day's on an endless day, else
// the profile's career total (the day given up is not in it).
std::pair<int32_t, bool> TheGameCoreObject::highScoreEntry() const {
    const auto day = CurrentGame ? CurrentGame->CurrentLevel : nullptr;
    if (day && day->isFreePlay) {
        return {platform::toInt(CurrentGame->Score), true};
    }
    const auto& profile = SharedGameFunctions::CurrentProfile;
    return {profile ? platform::toInt(profile->Score) : 0, false};
}

void TheGameCoreObject::Event_handleDialogResponse(std::shared_ptr<DialogResponse> r) {
    if (!r || !Parent) {
        return;
    }
    using C = DialogCodes;
    const GameHandlerPtr self = shared_from_this();
    const auto& profile = SharedGameFunctions::CurrentProfile;
    // The profile's own day: where Retry, Continue and a skipped tutorial go.
    const auto profileDay = [&]() -> std::shared_ptr<SubLevelObject> {
        if (!profile || profile->Level < 0 || size_t(profile->Level) >= AvailableLevels.size()) {
            return nullptr;
        }
        const auto& days = AvailableLevels[size_t(profile->Level)]->SubLevels;
        if (profile->subLevel < 0 || size_t(profile->subLevel) >= days.size()) {
            return nullptr;
        }
        return days[size_t(profile->subLevel)];
    };

    switch (r->DialogID) {
        case C::EndOfGameDialog:
            if (r->ButtonID == C::ButtonIDOK) {
                StartGame(profileDay());
            } else {
                Parent->returnToMainMenu();
            }
            break;
        case C::PauseDialog:
            if (r->ButtonID == C::ButtonIDCancel) {
                quitTheDay();
            } else {
                Parent->SwitchHandler(self, false);
            }
            break;
        case C::UpgradeDialog:
            Parent->SwitchHandler(self, false);
            for (size_t s = 0; s < 3 && s < StorageAreas.size(); ++s) {
                StorageAreas[s]->UpdateImage();
            }
            break;
        case C::AwardWonDialog:
            if (EndOfGameAwards.empty()) {
                closingChainOpen = false;
                EndGame(true);
            } else {
                showNextAward();
            }
            break;
        case C::PlayerNameDialog:
            if (r->ButtonID == C::ButtonIDOK) {
                const std::string name = r->Parameters->Lookup("Name", std::string()).StringValue();
                const auto [score, endless] = highScoreEntry();
                SharedGameFunctions::highScoreAdd(name, score, endless);
            }
            Parent->returnToMainMenu();
            break;
        case C::TruckIntroDialog:
            if (r->ButtonID == C::ButtonIDCancel) {
                if (Tutorial) {
                    Tutorial->nextStage(TutorialEventStep);
                }
                Parent->SwitchHandler(self, false);
            }
            break;
        case C::ImageViewerDialog:
            if (CurrentGame->isLastLevel()) {
                closingChainOpen = false;
                EndGame(true);
            } else {
                auto host = std::make_shared<DialogHandler>();
                host->Constructor(Parent);
                Parent->Currenthandler = self;
                host->ShowDialog(C::BeginningOfGameDialog, nullptr, nullptr);
                Parent->Currenthandler = host;
                host->PreviousHandler = self;
            }
            break;
        case C::BeginningOfGameDialog:
            if (r->ButtonID == C::ButtonIDOK) {
                Parent->SwitchHandler(self, false);
            } else if (r->ButtonID == C::ButtonIDSkipTutorial) {
                if (profile) {
                    profile->seenTutorial = true;
                }
                SharedGameFunctions::SavePrefs();
                StartGame(profileDay());
                Parent->SwitchHandler(self, false);
            }
            break;
        case C::QuitConfirmDialog:
            if (r->ButtonID == C::ButtonIDOK) {
                // Ends without saving, as the dialog tells the player.
                Parent->Quit(0);
            } else {
                Parent->SwitchHandler(self, false);
            }
            break;
        default:
            break;
    }
}

// The pause screen's Quit: a name entry when the score beats a row of its
// table, else straight to the main menu.
void TheGameCoreObject::quitTheDay() {
    const GameHandlerPtr self = shared_from_this();
    Parent->Currenthandler = self;
    const auto [score, endless] = highScoreEntry();
    if (!SharedGameFunctions::isHighScore(score, endless)) {
        Parent->returnToMainMenu();
        return;
    }
    const auto& profile = SharedGameFunctions::CurrentProfile;
    auto data = platform::Dictionary::Create();
    data->SetValue("Title", std::string("You Set a New High Score"));
    data->SetValue("Name", profile ? profile->Name : std::string());
    auto host = std::make_shared<DialogHandler>();
    host->Constructor(Parent);
    host->ShowDialog(DialogCodes::PlayerNameDialog, data, nullptr);
    Parent->SwitchHandler(host, false);
}
