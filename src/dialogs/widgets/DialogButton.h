#pragma once

#include <memory>

#include "platform/CountedObject.h"
#include "platform/Picture.h"

class bitMapTextEnginev2;

// A dialog push button. For now only the faces and the caption font that
// every button shares, set once at start-up.
class DialogButton : public platform::CountedObject {
public:
    static inline std::shared_ptr<bitMapTextEnginev2> Font;
    static inline platform::PicturePtr normalImage;
    static inline platform::PicturePtr disabledImage;
    static inline platform::PicturePtr pressedImage;
    static inline platform::PicturePtr defaultImage;
    static inline platform::PicturePtr mouseOverImage;
};
