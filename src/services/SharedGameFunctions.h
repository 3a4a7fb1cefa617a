#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/FolderItem.h"
#include "platform/Picture.h"

class UserProfileObject;
class HighScoreLineItem;
class AwardObject;
class bitMapTextEnginev2;
class SoundEffectObject;

// Program-wide state and the small services every subsystem reaches without
// an object in hand: product settings, the profiles and tables, the shared
// fonts, the resources folders, picture and sound loading, the mouse position.
namespace SharedGameFunctions {

// Product and support settings.
extern std::string ApplicationName;
extern std::string SupportEmailAddress;
extern std::string SupportPageURL;
extern std::string ApplicationPageURL;
extern int32_t ApplicationPublisherID;
// The publisher's name: "Quarrytone", "Pellworks", "Lumenbay" or "Dunhollow".
std::string ApplicationPublisher();
// Picks the publisher by name (any letter case); an unknown name is refused
// with a message box and changes nothing.
void SetApplicationPublisher(const std::string& name);

// Game state.
extern std::shared_ptr<UserProfileObject> CurrentProfile;
extern std::vector<std::shared_ptr<UserProfileObject>> UserProfiles;
extern std::vector<std::shared_ptr<HighScoreLineItem>> highScoreCareer;
extern std::vector<std::shared_ptr<HighScoreLineItem>> highScoreEndless;
extern std::vector<std::shared_ptr<AwardObject>> availableAwards;

// The shared bitmap fonts, set once at start-up.
extern std::shared_ptr<bitMapTextEnginev2> scoreText;
extern std::shared_ptr<bitMapTextEnginev2> mainTextSmall;
extern std::shared_ptr<bitMapTextEnginev2> mainTextLarge;
extern std::shared_ptr<bitMapTextEnginev2> engraved20font;

// The mouse position in the main window's coordinates (may lie outside it).
int32_t mouseXpostion();
int32_t mouseYposition();

}  // namespace SharedGameFunctions
