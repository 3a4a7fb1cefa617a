#include "services/HighScoreLineItem.h"

#include <algorithm>
#include <limits>

#include "platform/Numbers.h"

HighScoreLineItem::HighScoreLineItem(const platform::DictionaryPtr& d) {
    if (!d) {
        return;
    }
    Name = d->Lookup("name", "").StringValue();
    const platform::Variant score = d->Lookup("score", 0);
    if (score.GetKind() == platform::Variant::Kind::Integer) {
        Score = score.IntegerValue();
    } else if (score.GetKind() == platform::Variant::Kind::Int64) {
        Score = static_cast<int32_t>(std::clamp<int64_t>(score.Int64Value(),
                                                         std::numeric_limits<int32_t>::min(),
                                                         std::numeric_limits<int32_t>::max()));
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
