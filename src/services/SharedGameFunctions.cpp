#include "services/SharedGameFunctions.h"

#include "app/App.h"
#include "platform/Text.h"
#include "platform/Window.h"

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
}

int32_t mouseXpostion() {
    platform::Window* w = App::Exists() ? App::Get().GetWindow() : nullptr;
    return w ? w->MouseX() : 0;
}

int32_t mouseYposition() {
    platform::Window* w = App::Exists() ? App::Get().GetWindow() : nullptr;
    return w ? w->MouseY() : 0;
}

}  // namespace SharedGameFunctions
