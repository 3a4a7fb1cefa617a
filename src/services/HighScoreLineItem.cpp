/*
 * Reads a high-score row from a dictionary and writes one back.
 */
#include "services/HighScoreLineItem.h"

#include "platform/base/Numbers.h"

HighScoreLineItem::HighScoreLineItem(const platform::DictionaryPtr& d) {
    if (!d) {
        return;
    }
    Name = d->Lookup("name", "").StringValue();
    const platform::Variant score = d->Lookup("score", 0);
    // A 32-bit score is taken as is and a 64-bit one is clamped. Any other kind goes through
    // DoubleValue and toInt; a missing score reads as the default 0.
    if (score.GetKind() == platform::Variant::Kind::Integer) {
        Score = score.IntegerValue();
    } else if (score.GetKind() == platform::Variant::Kind::Int64) {
        Score = platform::clampToInt32(score.Int64Value());
    } else {
        Score = platform::toInt(score.DoubleValue());
    }
}

platform::DictionaryPtr HighScoreLineItem::asDictionary() const {
    platform::DictionaryPtr d = platform::Dictionary::Create();
    d->SetValue("Name", Name);
    d->SetValue("Score", Score);
    return d;
}
