#pragma once

#include <cstdint>
#include <string>

#include "platform/data/Variant.h"
#include "platform/system/FolderItem.h"

// One award of the career: which career total of the profile earns it and the
// threshold it must pass, its texts and its two pictures. A profile records an
// award it has earned under the award's Name in its myAwards dictionary.
class AwardObject : public platform::Object {
public:
    // The Type of an award that counts satisfied customers; Types 0 to 3 count
    // the recycled metal, plastic, glass and paper.
    static constexpr int32_t SatisfiedCustomersAwardType = 3245234;

    AwardObject() = default;
    // Note the order of the arguments, which is not the order of the fields.
    AwardObject(std::string Name, std::string Title, std::string shortMessage, std::string Message,
                int32_t Type, int32_t value, platform::FolderItem image,
                platform::FolderItem thumbnail);

    std::string Name;                // unique; the key in a profile's myAwards
    platform::FolderItem image;      // the large picture
    int32_t value = 0;               // earned when the counter is greater than this
    std::string Message;             // second line of the award text
    int32_t Type = 0;                // which counter earns it
    std::string Title;               // first line of the award text
    platform::FolderItem thumbnail;  // the small picture
    std::string shortMessage;        // caption under the thumbnail
};
