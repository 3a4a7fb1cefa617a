#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/CountedObject.h"

class LevelObject;

// A working day: a career day, the tutorial day or an endless day, with its
// goals, prices, clocks and truck rules. A plain record.
class SubLevelObject : public platform::CountedObject {
public:
    // The location the day belongs to: the location record itself. Held
    // weakly, since the location holds its days; the game core keeps every
    // location for the whole run.
    std::weak_ptr<LevelObject> Level;
    // 1 to 10 on a career day; 0 on the tutorial day and when an endless
    // game starts.
    int32_t Number = 0;
    std::string Name;
    // The day's goal and expert goal, in score.
    int32_t Quota = 0;
    int32_t ExpertQuota = 0;
    // Length of the day in ms; on an endless day one step of its ramp.
    double Time = 0;
    // True only on an endless day.
    bool isFreePlay = false;
    // Score per item delivered to a truck.
    double itemPrice = 0;
    // Least ms between two bonus items.
    double BonusReleaseDelay = 0;
    // The end-of-day message, lines joined with CR.
    std::string EndofLevelMessage;
    // Items each truck wants.
    int32_t minLoad = 0;
    // A truck waits parked a whole number of seconds from the shortest to
    // the longest, both included.
    int32_t MinTruckWaitingTimeAsSeconds = 0;
    int32_t MaxTruckWaitingTimeAsSeconds = 0;
    // The day-intro message, lines joined with CR.
    std::string BeginingMessage;
};

using SubLevelObjectPtr = std::shared_ptr<SubLevelObject>;
