#include "app/SplashScreenController.h"

#include "app/TheMainWindow.h"
#include "dialogs/host/DialogHandler.h"
#include "platform/ImageFile.h"
#include "services/SharedGameFunctions.h"

void SplashScreenController::handleTimerUpdate(double ms) {
    myTime = myTime + ms;
    const double d = calculatedFrameDelay;
    if ((distributerLogo && myTime > 3 * d) || (!distributerLogo && myTime > 2 * d)) {
        // From here the cross-fade is current and the splash hears no more.
        Parent->SwitchHandler(Parent->Dialogs, false);
    }
}

void SplashScreenController::handleCreateBackground(platform::Graphics&) {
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

void SplashScreenController::handleUpdateForeground(platform::Graphics& g) {
    const double d = calculatedFrameDelay;
    platform::PicturePtr logo;
    if (myTime > 2 * d) {
        logo = distributerLogo ? distributerLogo : developerLogo;
        shownLogo_ = distributerLogo ? "distributerLogo.jpg" : "developerLogo.jpg";
    } else if (myTime > d) {
        logo = developerLogo;
        shownLogo_ = "developerLogo.jpg";
    } else {
        logo = publisherLogo;
        shownLogo_ = "publisherLogo.jpg";
    }
    if (logo) {
        g.DrawPicture(*logo, 0, 0);
    }
}

std::string SplashScreenController::ScreenName() const {
    return GameHandlerClass::ScreenName() + (shownLogo_.empty() ? "" : " " + shownLogo_);
}
