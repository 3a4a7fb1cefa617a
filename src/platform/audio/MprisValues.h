#pragma once

#include <gio/gio.h>

#include <optional>
#include <string>

#include "platform/audio/MprisPlayer.h"

namespace platform::mpris_values {

// What the player's own program sends is read here, every value checked for
// its type first: a player may send anything.

// What a PropertiesChanged signal of the player interface says: a new
// playback status, a new track, either or neither. Nothing for parameters
// of any other type.
struct Changes {
    std::optional<std::string> status;
    std::optional<MprisPlayer::Track> track;
};
Changes ChangesOf(GVariant* parameters);

// The track in a Metadata dictionary (xesam:title, the first xesam:artist,
// xesam:album, each empty where it is missing or of another type); nothing
// when the value is no dictionary.
std::optional<MprisPlayer::Track> TrackOf(GVariant* metadata);

// The PlaybackStatus; nothing when the value is no text.
std::optional<std::string> StatusOf(GVariant* value);

}  // namespace platform::mpris_values
