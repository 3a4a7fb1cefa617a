#include "platform/MprisPlayer.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

constexpr char kNamePrefix[] = "org.mpris.MediaPlayer2.";
constexpr char kObjectPath[] = "/org/mpris/MediaPlayer2";
constexpr char kPlayerInterface[] = "org.mpris.MediaPlayer2.Player";
constexpr char kBusName[] = "org.freedesktop.DBus";
constexpr char kBusPath[] = "/org/freedesktop/DBus";

// Milliseconds until a deadline on GLib's monotonic clock; 0 once it passed.
int MillisecondsLeft(gint64 deadline) {
    const gint64 left = (deadline - g_get_monotonic_time()) / 1000;
    return left > 0 ? static_cast<int>(left) : 0;
}

// Takes the text of a GLib error and frees the error.
std::string TakeErrorText(GError*& error) {
    std::string text = error && error->message ? error->message : "Unknown error";
    g_clear_error(&error);
    return text;
}

// Drops parameters that will not be sent (they may still be floating).
void DropParameters(GVariant* parameters) {
    if (parameters) {
        g_variant_unref(g_variant_ref_sink(parameters));
    }
}

// True for an address entry whose transport reaches a bus that already runs.
// "autolaunch:" would start a bus of its own, other transports may run a
// program or are not for this desktop.
bool ReachesRunningBus(std::string_view entry) {
    const size_t colon = entry.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    const std::string_view transport = entry.substr(0, colon);
    return transport == "unix" || transport == "tcp" || transport == "nonce-tcp";
}

}  // namespace

struct MprisPlayer::Impl {
    // The context the connection was made in; it delivers nothing once the
    // connection stands, and is drained when the connection goes.
    GMainContext* context = nullptr;
    GDBusConnection* connection = nullptr;
    std::string busName;
    // False once a call ran out of time.
    bool answering = true;
    std::vector<std::string> sent;

    ~Impl() { Disconnect(); }

    bool Connect(const std::string& address, gint64 deadline, std::string& error);
    void Disconnect();
    // One synchronous call that never starts a service. Nothing (and the
    // reason in `error`) when it failed; `record` goes into `sent` when the
    // call goes out.
    GVariant* CallSync(const char* destination, const char* path, const char* interface,
                       const char* method, GVariant* parameters, const GVariantType* replyType,
                       int timeoutMs, const std::string& record, std::string& error);
    // Reads one property of the player interface.
    GVariant* GetProperty(const char* name, std::string& error);
};

// Opens the connection and greets the bus before the deadline. GLib's own
// connecting waits without a limit (and greets the bus with a 25 s one), so
// the connection is made asynchronously on a context of our own, and given
// up when the deadline comes; the greeting goes out by hand with what time
// is left.
bool MprisPlayer::Impl::Connect(const std::string& address, gint64 deadline, std::string& error) {
    struct Connecting {
        GDBusConnection* connection = nullptr;
        GError* error = nullptr;
        bool done = false;
    } connecting;

    context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GCancellable* cancellable = g_cancellable_new();
    g_dbus_connection_new_for_address(
        address.c_str(), G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT, nullptr, cancellable,
        [](GObject*, GAsyncResult* result, gpointer data) {
            auto* state = static_cast<Connecting*>(data);
            state->connection = g_dbus_connection_new_for_address_finish(result, &state->error);
            state->done = true;
        },
        &connecting);
    GSource* timer = g_timeout_source_new(std::max(1, MillisecondsLeft(deadline)));
    g_source_set_callback(
        timer,
        [](gpointer data) -> gboolean {
            g_cancellable_cancel(static_cast<GCancellable*>(data));
            return G_SOURCE_REMOVE;
        },
        cancellable, nullptr);
    g_source_attach(timer, context);
    // Cancelling stops the connecting at once, so the answer always comes.
    while (!connecting.done) {
        g_main_context_iteration(context, TRUE);
    }
    g_source_destroy(timer);
    g_source_unref(timer);
    g_object_unref(cancellable);
    g_main_context_pop_thread_default(context);

    if (!connecting.connection) {
        error = TakeErrorText(connecting.error);
        return false;
    }
    connection = connecting.connection;
    g_dbus_connection_set_exit_on_close(connection, FALSE);

    const int left = MillisecondsLeft(deadline);
    if (left == 0) {
        error = "Timeout was reached";
        return false;
    }
    GError* failure = nullptr;
    GVariant* hello = g_dbus_connection_call_sync(
        connection, kBusName, kBusPath, kBusName, "Hello", nullptr, G_VARIANT_TYPE("(s)"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, left, nullptr, &failure);
    if (!hello) {
        error = TakeErrorText(failure);
        return false;
    }
    g_variant_unref(hello);
    return true;
}

void MprisPlayer::Impl::Disconnect() {
    if (connection) {
        g_object_unref(connection);
        connection = nullptr;
    }
    if (context) {
        // Whatever the connection left for its context goes with it.
        while (g_main_context_iteration(context, FALSE)) {
        }
        g_main_context_unref(context);
        context = nullptr;
    }
}

GVariant* MprisPlayer::Impl::CallSync(const char* destination, const char* path,
                                      const char* interface, const char* method,
                                      GVariant* parameters, const GVariantType* replyType,
                                      int timeoutMs, const std::string& record,
                                      std::string& error) {
    if (!connection) {
        DropParameters(parameters);
        error = "No music player was found";
        return nullptr;
    }
    if (!answering) {
        DropParameters(parameters);
        error = "The music player did not answer in time";
        return nullptr;
    }
    sent.push_back(record);
    GError* failure = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        connection, destination, path, interface, method, parameters, replyType,
        G_DBUS_CALL_FLAGS_NO_AUTO_START, timeoutMs, nullptr, &failure);
    if (!reply) {
        if (g_error_matches(failure, G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) {
            answering = false;
        }
        error = TakeErrorText(failure);
    }
    return reply;
}

GVariant* MprisPlayer::Impl::GetProperty(const char* name, std::string& error) {
    GVariant* reply =
        CallSync(busName.c_str(), kObjectPath, "org.freedesktop.DBus.Properties", "Get",
                 g_variant_new("(ss)", kPlayerInterface, name), G_VARIANT_TYPE("(v)"),
                 kCallTimeoutMs, std::string("Get ") + name, error);
    if (!reply) {
        return nullptr;
    }
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    g_variant_unref(reply);
    return value;
}

MprisPlayer::MprisPlayer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

MprisPlayer::~MprisPlayer() = default;

std::unique_ptr<MprisPlayer> MprisPlayer::Find() {
    auto impl = std::make_unique<Impl>();
    const std::string address = SessionBusAddress();
    const gint64 deadline = g_get_monotonic_time() + gint64{kCallTimeoutMs} * 1000;
    std::string error;
    if (!address.empty() && impl->Connect(address, deadline, error)) {
        const int left = MillisecondsLeft(deadline);
        GVariant* reply = left > 0
                              ? impl->CallSync(kBusName, kBusPath, kBusName, "ListNames", nullptr,
                                               G_VARIANT_TYPE("(as)"), left, "ListNames", error)
                              : nullptr;
        if (reply) {
            std::vector<std::string> players;
            GVariantIter* names = nullptr;
            const gchar* name = nullptr;
            g_variant_get(reply, "(as)", &names);
            while (g_variant_iter_loop(names, "&s", &name)) {
                const std::string_view text(name);
                if (text.size() > sizeof kNamePrefix - 1 && text.starts_with(kNamePrefix)) {
                    players.emplace_back(text);
                }
            }
            g_variant_iter_free(names);
            g_variant_unref(reply);
            if (!players.empty()) {
                impl->busName = *std::min_element(players.begin(), players.end());
            }
        }
    }
    if (impl->busName.empty()) {
        // Without a player the bus is of no use to us.
        impl->Disconnect();
    }
    return std::unique_ptr<MprisPlayer>(new MprisPlayer(std::move(impl)));
}

bool MprisPlayer::Found() const {
    return !impl_->busName.empty();
}

const std::string& MprisPlayer::BusName() const {
    return impl_->busName;
}

bool MprisPlayer::Call(const std::string& method, std::string* error) {
    std::string why;
    GVariant* reply =
        impl_->CallSync(impl_->busName.c_str(), kObjectPath, kPlayerInterface, method.c_str(),
                        nullptr, nullptr, kCallTimeoutMs, method, why);
    if (!reply) {
        if (error) {
            *error = why;
        }
        return false;
    }
    g_variant_unref(reply);
    return true;
}

bool MprisPlayer::PlaybackStatus(std::string& reply) {
    std::string error;
    GVariant* value = impl_->GetProperty("PlaybackStatus", error);
    if (!value) {
        reply = error;
        return false;
    }
    const bool isText = g_variant_is_of_type(value, G_VARIANT_TYPE_STRING);
    reply = isText ? g_variant_get_string(value, nullptr) : "PlaybackStatus is not a text";
    g_variant_unref(value);
    return isText;
}

bool MprisPlayer::Metadata(Track& track, std::string* error) {
    std::string why;
    GVariant* value = impl_->GetProperty("Metadata", why);
    if (!value || !g_variant_is_of_type(value, G_VARIANT_TYPE_VARDICT)) {
        if (value) {
            g_variant_unref(value);
            why = "Metadata is not a dictionary";
        }
        if (error) {
            *error = why;
        }
        return false;
    }
    auto text = [value](const char* key) {
        std::string result;
        if (GVariant* v = g_variant_lookup_value(value, key, G_VARIANT_TYPE_STRING)) {
            result = g_variant_get_string(v, nullptr);
            g_variant_unref(v);
        }
        return result;
    };
    track.title = text("xesam:title");
    track.album = text("xesam:album");
    track.artist.clear();
    if (GVariant* artists =
            g_variant_lookup_value(value, "xesam:artist", G_VARIANT_TYPE_STRING_ARRAY)) {
        if (g_variant_n_children(artists) > 0) {
            const gchar* first = nullptr;
            g_variant_get_child(artists, 0, "&s", &first);
            track.artist = first;
        }
        g_variant_unref(artists);
    }
    g_variant_unref(value);
    return true;
}

const std::vector<std::string>& MprisPlayer::Sent() const {
    return impl_->sent;
}

std::string MprisPlayer::SessionBusAddress() {
    if (const char* variable = std::getenv("DBUS_SESSION_BUS_ADDRESS"); variable && *variable) {
        std::string kept;
        std::string_view rest(variable);
        while (!rest.empty()) {
            const size_t end = rest.find(';');
            const std::string_view entry = rest.substr(0, end);
            if (ReachesRunningBus(entry)) {
                kept += kept.empty() ? "" : ";";
                kept += entry;
            }
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
        return kept;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) {
        return "";
    }
    const std::string socketPath = std::string(runtime) + "/bus";
    struct stat info {};
    if (::stat(socketPath.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) {
        return "";
    }
    gchar* escaped = g_dbus_address_escape_value(socketPath.c_str());
    std::string address = std::string("unix:path=") + escaped;
    g_free(escaped);
    return address;
}

}  // namespace platform
