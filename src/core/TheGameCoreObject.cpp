// The game core's set-up and content.
#include "core/TheGameCoreObject.h"

#include "core/CurrentGameSettings.h"
#include "objects/LevelObject.h"
#include "objects/SubLevelObject.h"

namespace {

// The career's five places in map order: name, folder code and the centre of
// their button on the world map.
struct LocationRow {
    const char* name;
    const char* id;
    int32_t mapX;
    int32_t mapY;
};
constexpr LocationRow kLocations[] = {
    {"Hawaii", "HI", 75, 308},  {"New York", "NY", 234, 256}, {"Leipzig", "DE", 403, 232},
    {"Taipei", "TW", 618, 294}, {"Sydney", "AU", 666, 415},
};
constexpr int32_t kDaysPerLocation = 10;

}  // namespace

void TheGameCoreObject::Constructor(ScreenHost* window) {
    GameHandlerClass::Constructor(window);
    // The locations with ten numbered days each; the days' goals, prices and
    // messages come with the career's content.
    AvailableLevels.clear();
    for (const LocationRow& row : kLocations) {
        auto location = std::make_shared<LevelObject>();
        location->Number = int32_t(AvailableLevels.size()) + 1;
        location->Name = row.name;
        location->ID = row.id;
        location->MapLocationX = row.mapX;
        location->MapLocationY = row.mapY;
        for (int32_t d = 1; d <= kDaysPerLocation; ++d) {
            auto day = std::make_shared<SubLevelObject>();
            day->Number = d;
            day->Level = location;
            location->SubLevels.push_back(day);
        }
        AvailableLevels.push_back(location);
    }
    CurrentGame = std::make_shared<CurrentGameSettings>();
}

// For now a day only becomes the running day's record; the plant's set-up
// and the day's first screen come with the day set-up.
void TheGameCoreObject::StartGame(const std::shared_ptr<SubLevelObject>& day) {
    dayEndedAtOnce = false;
    if (CurrentGame) {
        CurrentGame->CurrentLevel = day;
    }
}

// For now an endless day is a bare free-play day at the location.
void TheGameCoreObject::StartQuickGame(int32_t locationIndex) {
    if (locationIndex < 0 || size_t(locationIndex) >= AvailableLevels.size()) {
        return;
    }
    auto day = std::make_shared<SubLevelObject>();
    day->isFreePlay = true;
    day->Level = AvailableLevels[size_t(locationIndex)];
    StartGame(day);
}

platform::PicturePtr TheGameCoreObject::loadGraphic(const std::string& fileName) {
    return nullptr;
}

void TheGameCoreObject::loadGraphics(bool force) {}
