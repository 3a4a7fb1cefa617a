/*
 * Builds an award by moving each text and picture argument into its field. The initializer list
 * follows the field order, which differs from the argument order.
 */
#include "services/AwardObject.h"

#include <utility>

AwardObject::AwardObject(std::string Name, std::string Title, std::string shortMessage,
                         std::string Message, int32_t Type, int32_t value,
                         platform::FolderItem image, platform::FolderItem thumbnail)
    : Name(std::move(Name)), image(std::move(image)), value(value), Message(std::move(Message)),
      Type(Type), Title(std::move(Title)), thumbnail(std::move(thumbnail)),
      shortMessage(std::move(shortMessage)) {}
