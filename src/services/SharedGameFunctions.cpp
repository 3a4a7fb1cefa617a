#include "services/SharedGameFunctions.h"

#include "app/App.h"
#include "platform/Window.h"

namespace SharedGameFunctions {

std::string ApplicationName;
std::string SupportEmailAddress;
std::string SupportPageURL;

namespace {
std::string gPublisher;
}

std::string ApplicationPublisher() {
    return gPublisher.empty() ? "Quarrytone" : gPublisher;
}

void SetApplicationPublisher(const std::string& name) {
    gPublisher = name;
}

int32_t mouseXpostion() {
    platform::Window* w = App::Get().GetWindow();
    return w ? w->MouseX() : 0;
}

int32_t mouseYposition() {
    platform::Window* w = App::Get().GetWindow();
    return w ? w->MouseY() : 0;
}

}  // namespace SharedGameFunctions
