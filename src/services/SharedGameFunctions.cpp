#include "services/SharedGameFunctions.h"

#include <cstdlib>

#include "platform/Alert.h"
#include "platform/DebugLog.h"
#include "platform/EventLoop.h"
#include "platform/ImageFile.h"
#include "platform/Launcher.h"
#include "platform/Text.h"
#include "platform/Window.h"
#include "services/Preferences.h"

#ifndef SORTOMATICA_DOWNLOAD_PAGE
#define SORTOMATICA_DOWNLOAD_PAGE "https://www.example.org/download/"
#endif

namespace SharedGameFunctions {

std::string ApplicationName;
std::string SupportEmailAddress;
std::string SupportPageURL;
std::string ApplicationPageURL = SORTOMATICA_DOWNLOAD_PAGE;
int32_t ApplicationPublisherID = 0;

std::shared_ptr<UserProfileObject> CurrentProfile;
std::vector<std::shared_ptr<UserProfileObject>> UserProfiles;
std::vector<std::shared_ptr<HighScoreLineItem>> highScoreCareer;
std::vector<std::shared_ptr<HighScoreLineItem>> highScoreEndless;
std::vector<std::shared_ptr<AwardObject>> availableAwards;

std::shared_ptr<bitMapTextEnginev2> scoreText;
std::shared_ptr<bitMapTextEnginev2> mainTextSmall;
std::shared_ptr<bitMapTextEnginev2> mainTextLarge;
std::shared_ptr<bitMapTextEnginev2> engraved20font;

namespace {
const char* const kPublishers[] = {"Quarrytone", "Pellworks", "Lumenbay", "Dunhollow"};
}

std::string ApplicationPublisher() {
    if (ApplicationPublisherID < 0 || ApplicationPublisherID > 3) {
        return "";
    }
    return kPublishers[ApplicationPublisherID];
}

void SetApplicationPublisher(const std::string& name) {
    for (int32_t i = 0; i < 4; ++i) {
        if (platform::EqualsIgnoreCase(name, kPublishers[i])) {
            ApplicationPublisherID = i;
            return;
        }
    }
    platform::Alert::Show("Unrecognized Application publisher \"" + name + "\"");
}

namespace {

// The resources folder once found (an invalid item until then).
platform::FolderItem gResources;

// Ends the program after the player was told: through the program's event
// loop when there is one, at once otherwise.
void QuitWithFailure() {
    if (platform::EventLoop* loop = platform::EventLoop::Current()) {
        loop->Quit(1);
        return;
    }
    std::exit(1);
}

void ReportMissingResources() {
    if (SupportPageURL.empty()) {
        SupportPageURL = SupportEmailAddress;
    }
    const std::string quote = "\"";
    const std::string message =
        ApplicationName + " is missing its resources and is unable to continue until it can " +
        "access its resources. Clicking " + quote + "OK" + quote + " will take you to a web page " +
        "where you can download and install a fresh copy of " + ApplicationName +
        ". If you still " + "get this error then please contact " + ApplicationPublisher() +
        " using " + SupportPageURL;
    // A player who started the game from a terminal reads it there too (the
    // scripted boxes of headless runs write their texts there themselves).
    if (!platform::Alert::IsScripted()) {
        platform::DebugLog::Print(message);
    }
    platform::Alert::Show(message);
    platform::Launcher::OpenURL(ApplicationPageURL);
    QuitWithFailure();
}

}  // namespace

platform::FolderItem ResourcesFolder() {
    if (!gResources.IsValid()) {
        // Beside the folder of the program, or in an installed copy's share folder.
        const platform::FolderItem home = platform::FolderItem::ExecutableFile().Parent().Parent();
        const platform::FolderItem candidates[] = {
            home.Child("Resources"),
            home.Child("share").Child("sortomatica").Child("Resources"),
        };
        for (const platform::FolderItem& candidate : candidates) {
            if (candidate.IsFolder()) {
                gResources = candidate;
                break;
            }
        }
    }
    if (!gResources.IsValid()) {
        ReportMissingResources();
        return platform::FolderItem();
    }
    return gResources;
}

void UseResourcesFolder(const platform::FolderItem& folder) {
    gResources = folder;
}

namespace {
platform::FolderItem ResourcesChild(const char* name) {
    const platform::FolderItem resources = ResourcesFolder();
    return resources.IsValid() ? resources.Child(name) : platform::FolderItem();
}
}  // namespace

platform::FolderItem awardsFolder() {
    return ResourcesChild("awards");
}

platform::FolderItem myFontsFolder() {
    return ResourcesChild("fonts");
}

platform::FolderItem mySharedFolder() {
    return ResourcesChild("shared");
}

platform::FolderItem mySoundsFolder() {
    return ResourcesChild("sounds");
}

platform::PicturePtr OpenAsPNG(const platform::FolderItem& f, bool ignoreMask) {
    if (!f.IsValid()) {
        return nullptr;
    }
    return platform::ImageFile::Read(f.Path(), ignoreMask);
}

std::string AsString(const platform::Variant& v) {
    return v.StringValue();
}

void ResetSharedState() {
    ApplicationName.clear();
    SupportEmailAddress.clear();
    SupportPageURL.clear();
    ApplicationPageURL = SORTOMATICA_DOWNLOAD_PAGE;
    ApplicationPublisherID = 0;
    CurrentProfile.reset();
    UserProfiles.clear();
    highScoreCareer.clear();
    highScoreEndless.clear();
    availableAwards.clear();
    scoreText.reset();
    mainTextSmall.reset();
    mainTextLarge.reset();
    engraved20font.reset();
    IntMetric = 0;
    IntCurrencyCode.clear();
    gResources = platform::FolderItem();
    ForgetUntoldSaveFailure();
}

namespace {
// The window of the program's event loop, or nullptr.
const platform::Window* MainWindow() {
    const platform::EventLoop* loop = platform::EventLoop::Current();
    return loop ? loop->GetWindow() : nullptr;
}
}  // namespace

int32_t mouseXpostion() {
    const platform::Window* w = MainWindow();
    return w ? w->MouseX() : 0;
}

int32_t mouseYposition() {
    const platform::Window* w = MainWindow();
    return w ? w->MouseY() : 0;
}

}  // namespace SharedGameFunctions
