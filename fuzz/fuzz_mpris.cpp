// Feeds arbitrary bytes to the reading of what the player's own music
// program sends on the session bus, as GVariant values of the types it is
// asked for (untrusted, as the bus hands them over): a PropertiesChanged
// signal's parameters, a Metadata dictionary, a PlaybackStatus. The first
// byte says which type the rest is read as. Whatever is read must be valid
// UTF-8 text.
#include <gio/gio.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/audio/MprisValues.h"

namespace {

const char* const kTypes[] = {"(sa{sv}as)", "a{sv}", "s", "v"};

void MustBeText(const std::string& text) {
    if (!g_utf8_validate(text.data(), gssize(text.size()), nullptr)) {
        std::abort();
    }
}

void MustBeText(const platform::MprisPlayer::Track& track) {
    MustBeText(track.title);
    MustBeText(track.artist);
    MustBeText(track.album);
}

// Reads the value every way the player's values are read.
void ReadEveryWay(GVariant* value) {
    using namespace platform::mpris_values;
    const Changes changes = ChangesOf(value);
    if (changes.status) {
        MustBeText(*changes.status);
    }
    if (changes.track) {
        MustBeText(*changes.track);
    }
    if (const auto track = TrackOf(value)) {
        MustBeText(*track);
    }
    if (const auto status = StatusOf(value)) {
        MustBeText(*status);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const GVariantType* type = G_VARIANT_TYPE(kTypes[data[0] % 4]);
    GBytes* bytes = g_bytes_new(data + 1, size - 1);
    GVariant* value = g_variant_ref_sink(g_variant_new_from_bytes(type, bytes, FALSE));
    g_bytes_unref(bytes);
    ReadEveryWay(value);
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_VARIANT)) {
        GVariant* inner = g_variant_get_variant(value);
        ReadEveryWay(inner);
        g_variant_unref(inner);
    }
    g_variant_unref(value);
    return 0;
}
