/*
 * Reads the values a player's program sends over D-Bus into plain strings and tracks, checking
 * each GVariant's type before anything is taken out of it. ChangesOf picks the PlaybackStatus and
 * Metadata entries from a PropertiesChanged signal's dictionary and hands them to StatusOf and
 * TrackOf, so a signal and a property read go through the same checks.
 */
#include "platform/audio/MprisValues.h"

namespace platform::mpris_values {

std::optional<MprisPlayer::Track> TrackOf(GVariant* metadata) {
    if (metadata == nullptr || !g_variant_is_of_type(metadata, G_VARIANT_TYPE_VARDICT)) {
        return std::nullopt;
    }
    auto text = [metadata](const char* key) {
        std::string result;
        // g_variant_lookup_value gives a reference only when the key is there with exactly this
        // type, so a title sent as a number reads as empty; the reference is released once the
        // text is copied.
        if (GVariant* v = g_variant_lookup_value(metadata, key, G_VARIANT_TYPE_STRING)) {
            result = g_variant_get_string(v, nullptr);
            g_variant_unref(v);
        }
        return result;
    };
    MprisPlayer::Track track;
    track.title = text("xesam:title");
    track.album = text("xesam:album");
    if (GVariant* artists =
            g_variant_lookup_value(metadata, "xesam:artist", G_VARIANT_TYPE_STRING_ARRAY)) {
        // An empty artist array leaves the artist empty instead of reading a child that is not
        // there.
        if (g_variant_n_children(artists) > 0) {
            const gchar* first = nullptr;
            g_variant_get_child(artists, 0, "&s", &first);
            track.artist = first;
        }
        g_variant_unref(artists);
    }
    return track;
}

std::optional<std::string> StatusOf(GVariant* value) {
    if (value == nullptr || !g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) {
        return std::nullopt;
    }
    return std::string(g_variant_get_string(value, nullptr));
}

Changes ChangesOf(GVariant* parameters) {
    Changes changes;
    // Passing this check guarantees that child 1 is the a{sv} dictionary of changed properties.
    if (parameters == nullptr || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv}as)"))) {
        return changes;
    }
    GVariant* changed = g_variant_get_child_value(parameters, 1);
    if (GVariant* status =
            g_variant_lookup_value(changed, "PlaybackStatus", G_VARIANT_TYPE_STRING)) {
        // The lookup has already demanded a string, so StatusOf always gives a value here.
        changes.status = StatusOf(status);
        g_variant_unref(status);
    }
    if (GVariant* metadata = g_variant_lookup_value(changed, "Metadata", G_VARIANT_TYPE_VARDICT)) {
        changes.track = TrackOf(metadata);
        g_variant_unref(metadata);
    }
    g_variant_unref(changed);
    return changes;
}

}  // namespace platform::mpris_values
