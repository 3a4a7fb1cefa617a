#pragma once

#include "screens/GameHandlerClass.h"

// The game core: the plant screen's controller, one for the whole run. For
// now it draws nothing.
//
// Its definitions are spread over several files by concern, under this one
// header:
//   TheGameCoreObject.cpp          set-up and content: the constructor, the
//                                  locations and days, the plant layout,
//                                  the awards, the day set-up
//   TheGameCoreObjectFrame.cpp     the frame update and the drawing layers
//   TheGameCoreObjectInput.cpp     pointer input, hints and keys
//   TheGameCoreObjectScoring.cpp   score, multipliers, goals, eco-points
//   TheGameCoreObjectEndOfDay.cpp  the end of a day and the answers of the
//                                  dialogs it opens
class TheGameCoreObject : public GameHandlerClass {
public:
    void Constructor(ScreenHost* window) override;
};
