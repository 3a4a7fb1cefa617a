#pragma once

#include <memory>

#include "platform/data/Variant.h"
#include "platform/graphics/Picture.h"

namespace platform {

// A picture kept as a dictionary value, such as the pages of a picture
// dialog.
class PictureObject : public Object {
public:
    explicit PictureObject(PicturePtr p) : picture(std::move(p)) {}
    PicturePtr picture;
};

// The picture a value holds; nullptr for any other value.
inline PicturePtr PictureOf(const Variant& v) {
    const auto held = v.ObjectAs<PictureObject>();
    return held ? held->picture : nullptr;
}

}  // namespace platform
