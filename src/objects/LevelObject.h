#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/CountedObject.h"
#include "platform/system/FolderItem.h"

class SubLevelObject;

// A plant location of the career: its folder of plant pictures, its button on
// the world map, its ten days and its bonus scale. A plain record.
class LevelObject : public platform::CountedObject {
public:
    // Two-letter code: the folder of its plant pictures and, with ".jpg",
    // its story page.
    std::string ID;
    std::string Name;
    // Declared; nothing sets or reads it.
    platform::FolderItem DataFolder;
    // Centre of the location's button on the world map.
    int32_t MapLocationX = 0;
    int32_t MapLocationY = 0;
    // The career days in order: index = day number - 1.
    std::vector<std::shared_ptr<SubLevelObject>> SubLevels;
    // 1 to 5: its index among the game core's locations plus 1.
    int32_t Number = 0;
    // Scales the machines' reload bonus, the tenth-item bonus and the money
    // bonus items.
    double BonusValue = 0;
    // Declared; nothing sets or reads them.
    std::string companyName;
    std::string companyAddress;
    std::string companyCountry;
    std::string companyOwner;
    std::string companyTelNumber;
    std::string companyFaxNumber;
};

using LevelObjectPtr = std::shared_ptr<LevelObject>;
