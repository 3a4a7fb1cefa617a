#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/Variant.h"
#include "platform/graphics/Picture.h"
#include "platform/system/FolderItem.h"

class UserProfileObject;
class HighScoreLineItem;
class AwardObject;
class bitMapTextEnginev2;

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
// Loads the four from the fonts folder, as the main window does at start-up.
void LoadFonts();

// What the locale said, asked once per run: IntMetric 0 not asked yet, 1 not
// metric, 2 metric; IntCurrencyCode the currency symbol, empty until known.
extern int32_t IntMetric;
extern std::string IntCurrencyCode;

// Puts everything above back as it is when the program starts, forgets the
// resources folder found and the locale's answers. The program-wide reset
// (ResetProgramState) calls it.
void ResetSharedState();

// The mouse position in the main window's coordinates (may lie outside it).
int32_t mouseXpostion();
int32_t mouseYposition();

// The resources folder (found once per run) and its named sub-folders: the
// folder SORTOMATICA_RESOURCES names when it is set, else "Resources" beside
// the program's folder (the build tree), else "Resources" in the installed
// data folder. When there is none the player is told so (and, on standard
// error, where the game looked) and the program ends.
platform::FolderItem ResourcesFolder();
// The folders ResourcesFolder tries, in order: the one `chosen` names (the
// value of SORTOMATICA_RESOURCES, nullptr when unset), or else those beside
// and below the program's folder.
std::vector<platform::FolderItem> ResourcesCandidates(const char* chosen,
                                                      const std::string& programFolder);
// Where an installed copy keeps its data (the folder holding "Resources"),
// relative to the program's folder; the build sets it from its install
// folders ("../share/sortomatica" until set).
void SetInstalledDataFolder(const std::string& relative);
// Takes folder as the resources folder from now on (a test's own set).
void UseResourcesFolder(const platform::FolderItem& folder);
platform::FolderItem awardsFolder();
platform::FolderItem myFontsFolder();
platform::FolderItem mySharedFolder();
platform::FolderItem mySoundsFolder();

// A PNG file as a picture (its alpha as the mask), or nullptr.
platform::PicturePtr OpenAsPNG(const platform::FolderItem& f, bool ignoreMask);
// A value's text form.
std::string AsString(const platform::Variant& v);

// A new random identifier: 8-4-4-4-12 hexadecimal digits.
std::string CreateGUID();
// Whether the user's locale measures in metric units (asked once per run).
bool isMetric();
// The locale's currency symbol, lower-cased, cut to its first character.
std::string CurrencySymbol();
// The user's full name (or the account name when shortName is set); "" when none.
std::string SystemUserName(bool shortName);

}  // namespace SharedGameFunctions
