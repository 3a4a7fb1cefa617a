#include "app/SplashScreenController.h"

#include <cstdlib>

#include "app/TheMainWindow.h"
#include "core/TheGameCoreObject.h"
#include "dialogs/host/DialogHandler.h"
#include "objects/LevelObject.h"
#include "platform/graphics/ImageFile.h"
#include "platform/system/DebugLog.h"
#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"

namespace {
constexpr int kWidth = 800;
constexpr int kHeight = 600;
// What a new picture holds, and so the blank cache layer of a controller.
constexpr uint32_t kBlank = 0xFFFFFF;
}  // namespace

void SplashScreenController::handleTimerUpdate(double ms) {
    myTime = myTime + ms;
    const double d = calculatedFrameDelay;
    // A logo whose period is over is never drawn again.
    if (myTime > d) {
        publisherLogo.reset();
    }
    if (myTime > 2 * d && distributerLogo) {
        developerLogo.reset();
    }
    if ((distributerLogo && myTime > 3 * d) || (!distributerLogo && myTime > 2 * d)) {
        // From here the cross-fade is current and the splash hears no more.
        if (!startDeveloperDay()) {
            over_ = true;
            Parent->SwitchHandler(Parent->Dialogs, false);
        }
    }
}

std::optional<SplashScreenController::DeveloperDay> SplashScreenController::ReadDeveloperDay(
    std::string_view text) {
    DeveloperDay day;
    day.endless = text.size() == 3 && text[0] == 'E' && text[1] == '-';
    if (day.endless) {
        day.location = text[2] - '0';
    } else if (text.size() >= 3 && text[1] == '-') {
        day.location = text[0] - '0';
        const std::string_view dayText = text.substr(2);
        day.day = dayText == "10" ? 10 : (dayText.size() == 1 ? dayText[0] - '0' : 0);
    }
    if (day.location < 1 || day.location > 5 || (!day.endless && (day.day < 1 || day.day > 10))) {
        return std::nullopt;
    }
    return day;
}

// A developer aid: SORTOMATICA_DAY=L-D (location 1-5, day 1-10) or E-L (the
// endless game at location L) starts that day straight into the plant, with
// a player made for the run (tutorial seen, never saved). A bad value is
// reported and the main menu comes as usual.
bool SplashScreenController::startDeveloperDay() {
    const char* value = std::getenv("SORTOMATICA_DAY");
    if (value == nullptr || *value == '\0' || !Parent->Game) {
        return false;
    }
    const std::string text = value;
    const std::optional<DeveloperDay> asked = ReadDeveloperDay(text);
    if (!asked) {
        platform::DebugLog::Print(
            "SORTOMATICA_DAY=" + text +
            ": expected L-D (location 1-5, day 1-10) or E-L (endless at 1-5)");
        return false;
    }
    // The day's first screen replaces the splash at once, and the fade
    // starts from that screen: the logos go before the day loads.
    distributerLogo.reset();
    publisherLogo.reset();
    developerLogo.reset();
    const bool endless = asked->endless;
    const int location = asked->location;
    const int day = asked->day;
    auto player = std::make_shared<UserProfileObject>();
    player->Name = "Developer";
    player->seenTutorial = true;
    player->Level = location - 1;
    player->subLevel = endless ? 0 : day - 1;
    SharedGameFunctions::CurrentProfile = player;
    TheGameCoreObject& game = *Parent->Game;
    if (endless) {
        game.StartQuickGame(location - 1);
    } else {
        game.StartGame(game.AvailableLevels[size_t(location - 1)]->SubLevels[size_t(day - 1)]);
    }
    // The day's first screen is skipped, as its Continue would.
    Parent->SwitchHandler(Parent->Game, false);
    return true;
}

void SplashScreenController::createBackground() {
    BackgroundCache.reset();
    backgroundImage.reset();
    const platform::FolderItem shared = SharedGameFunctions::mySharedFolder();
    const platform::FolderItem distributer = shared.Child("distributerLogo.jpg");
    if (distributer.Exists()) {
        distributerLogo = platform::ImageFile::Read(distributer.Path());
    }
    publisherLogo = platform::ImageFile::Read(shared.Child("publisherLogo.jpg").Path());
    developerLogo = platform::ImageFile::Read(shared.Child("developerLogo.jpg").Path());
    calculatedFrameDelay = 2000;
    myTime = 0;
}

const platform::PicturePtr& SplashScreenController::currentLogo(const char** name) const {
    const double d = calculatedFrameDelay;
    if (myTime > 2 * d && distributerLogo) {
        *name = "distributerLogo.jpg";
        return distributerLogo;
    }
    if (myTime > d) {
        *name = "developerLogo.jpg";
        return developerLogo;
    }
    *name = "publisherLogo.jpg";
    return publisherLogo;
}

void SplashScreenController::handleUpdateForeground(platform::Graphics& g) {
    const char* name = "";
    const platform::PicturePtr& logo = currentLogo(&name);
    shownLogo_ = name;
    // The blank screen the logo stands on, where it leaves any of it.
    if (!logo || logo->HasMask() || logo->Width() < kWidth || logo->Height() < kHeight) {
        const uint32_t colour = g.ForeColor;
        g.ForeColor = kBlank;
        g.FillRect(0, 0, kWidth, kHeight);
        g.ForeColor = colour;
    }
    if (logo) {
        g.DrawPicture(*logo, 0, 0);
    }
}

platform::PicturePtr SplashScreenController::ScreenShot() {
    const char* name = "";
    const platform::PicturePtr& shown = currentLogo(&name);
    if (over_ && shown && !shown->HasMask() && shown->Width() == kWidth &&
        shown->Height() == kHeight && shown.use_count() == 1) {
        // The logo is the frame as it stands: nothing is drawn under it.
        platform::PicturePtr logo = shown;
        distributerLogo.reset();
        publisherLogo.reset();
        developerLogo.reset();
        return logo;
    }
    return GameHandlerClass::ScreenShot();
}

const std::string& SplashScreenController::ScreenName() const {
    if (screenName_.empty() || namedLogo_ != shownLogo_) {
        namedLogo_ = shownLogo_;
        screenName_ = ClassName() + (shownLogo_.empty() ? "" : " " + shownLogo_);
    }
    return screenName_;
}
