#include "services/SharedGameFunctions.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "diagnostics/BuildSettings.h"
#include "platform/base/Termination.h"
#include "platform/base/Text.h"
#include "platform/desktop/Alert.h"
#include "platform/desktop/EventLoop.h"
#include "platform/graphics/ImageFile.h"
#include "platform/system/DebugLog.h"
#include "platform/system/Launcher.h"
#include "platform/video/Window.h"
#include "services/Preferences.h"
#include "text/bitMapTextEnginev2.h"

namespace SharedGameFunctions {

std::string ApplicationName;
std::string SupportEmailAddress;
std::string SupportPageURL;
std::string ApplicationPageURL = BuildSettings::DownloadPage();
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

// Where an installed copy keeps its data, relative to the program's folder.
const char* const kDefaultInstalledData = "../share/sortomatica";
std::string gInstalledData = kDefaultInstalledData;

// Ends the program after the player was told: through the program's event
// loop when there is one, at once otherwise.
void QuitWith(int exitCode) {
    if (platform::EventLoop* loop = platform::EventLoop::Current()) {
        loop->Quit(exitCode);
        return;
    }
    std::exit(exitCode);
}

void ReportMissingResources(const std::string& tried) {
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
    // scripted boxes of headless runs write their texts there themselves),
    // and, there only, where the game looked.
    if (!platform::Alert::IsScripted()) {
        platform::DebugLog::Print(message);
    }
    platform::DebugLog::Print(ApplicationName + " looked for its resources in: " + tried);
    platform::Alert::Show(message);
    if (platform::Termination::Requested()) {
        // The box was closed by a signal asking the program to end: the
        // player chose nothing, and the program ends as asked.
        QuitWith(0);
        return;
    }
    platform::Launcher::OpenURL(ApplicationPageURL);
    QuitWith(1);
}

// A folder path made absolute, without "." and ".." steps and a closing slash.
platform::FolderItem FolderAt(const std::filesystem::path& path) {
    std::filesystem::path normal = std::filesystem::absolute(path).lexically_normal();
    if (!normal.has_filename() && normal != normal.root_path()) {
        normal = normal.parent_path();
    }
    return platform::FolderItem(normal.string());
}

}  // namespace

void SetInstalledDataFolder(const std::string& relative) {
    gInstalledData = relative;
    gResources = platform::FolderItem();
}

std::vector<platform::FolderItem> ResourcesCandidates(const char* chosen,
                                                      const std::string& programFolder) {
    std::vector<platform::FolderItem> candidates;
    if (chosen != nullptr && *chosen != '\0') {
        // The player's own choice, and only that: a mistyped folder is named
        // as missing rather than quietly replaced by the installed one.
        candidates.push_back(FolderAt(chosen));
    } else if (!programFolder.empty()) {
        // Beside the program's folder (the build tree), then where the
        // install put the data, relative to the program's folder.
        const std::filesystem::path home(programFolder);
        candidates.push_back(FolderAt(home / "..").Child("Resources"));
        candidates.push_back(FolderAt(home / gInstalledData).Child("Resources"));
    }
    return candidates;
}

platform::FolderItem ResourcesFolder() {
    if (gResources.IsValid()) {
        return gResources;
    }
    const char* chosen = std::getenv("SORTOMATICA_RESOURCES");
    const std::vector<platform::FolderItem> candidates =
        ResourcesCandidates(chosen, platform::FolderItem::ExecutableFile().Parent().Path());
    std::string tried;
    for (const platform::FolderItem& candidate : candidates) {
        tried += (tried.empty() ? "" : ", ") + candidate.Path();
    }
    if (chosen != nullptr && *chosen != '\0') {
        tried += " (SORTOMATICA_RESOURCES)";
    }
    for (const platform::FolderItem& candidate : candidates) {
        if (candidate.IsFolder()) {
            gResources = candidate;
            return gResources;
        }
    }
    ReportMissingResources(tried.empty() ? "(no folder: the program's own place is unknown)"
                                         : tried);
    return platform::FolderItem();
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

void LoadFonts() {
    const platform::FolderItem fonts = myFontsFolder();
    scoreText = std::make_shared<bitMapTextEnginev2>(fonts.Child("scoreText.pwff"));
    mainTextSmall = std::make_shared<bitMapTextEnginev2>(fonts.Child("mainTextSmall.pwff"));
    mainTextLarge = std::make_shared<bitMapTextEnginev2>(fonts.Child("mainText22pt.pwff"));
    engraved20font = std::make_shared<bitMapTextEnginev2>(fonts.Child("buttonFont20.pwff"));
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
    ApplicationPageURL = BuildSettings::DownloadPage();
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
    gInstalledData = kDefaultInstalledData;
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
