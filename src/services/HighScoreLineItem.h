#pragma once

#include <cstdint>
#include <string>

#include "platform/data/Dictionary.h"
#include "platform/data/Variant.h"

// One row of a high-score table: a player's name and score.
class HighScoreLineItem : public platform::Object {
public:
    // An empty row (no name, score 0) when d is nullptr, else the row stored
    // in d under "name" and "score" (any letter case); a score too large for
    // 32 bits sticks to the end of the range.
    explicit HighScoreLineItem(const platform::DictionaryPtr& d = nullptr);

    // "Name" and "Score", in that order.
    platform::DictionaryPtr asDictionary() const;

    int32_t Score = 0;
    std::string Name;
};
