#include "platform/audio/MprisPlayer.h"
#include "platform/audio/MprisValues.h"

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
constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";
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

// The connection and everything under way on it. Answers hold it only
// weakly: once the player object is gone, they go nowhere.
struct MprisPlayer::Impl : std::enable_shared_from_this<Impl> {
    using Reply = std::function<void(GVariant* reply, const std::string& error)>;

    // A call under way: whose it is and what becomes of its answer.
    struct Pending {
        std::weak_ptr<Impl> impl;
        Reply then;
    };

    Impl() : cancellable(g_cancellable_new()), connecting(g_cancellable_new()) {}
    ~Impl();

    // Runs `then` on a later turn of the loop, while the object lives.
    void Later(std::function<void()> then);
    // One call on the bus that never starts a service; `then` gets the
    // reply, or nullptr and the reason, on a later turn. `record` goes into
    // `sent` when the call goes out ("" for the greeting).
    void Send(const char* destination, const char* path, const char* interface, const char* method,
              GVariant* parameters, const GVariantType* replyType, int timeoutMs,
              const std::string& record, Reply then);
    // Reads one property of the player interface.
    void GetProperty(const char* name, Reply then);

    // The steps of looking for the player, each on the answer to the one
    // before, all before the deadline.
    void Connected(GDBusConnection* made);
    void Listed(GVariant* names);
    void Owned(GVariant* owner);
    void FinishLooking(bool found);
    // Stops listening and lets the connection go.
    void Disconnect();

    static void OnPropertiesChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                    const gchar*, GVariant* parameters, gpointer data);

    // The player object, while it lives.
    MprisPlayer* owner = nullptr;
    // Every call under way; cancelled when the object goes.
    GCancellable* cancellable;
    // Opening the connection, cancelled at the deadline.
    GCancellable* connecting;
    guint deadlineTimer = 0;
    gint64 deadline = 0;
    GDBusConnection* connection = nullptr;
    std::string busName;
    // The player's own connection on the bus, whose signals are heard.
    std::string uniqueName;
    guint subscription = 0;
    bool looking = false;
    // False once a call ran out of time.
    bool answering = true;
    std::function<void(bool)> found;
    std::vector<std::string> sent;
};

MprisPlayer::Impl::~Impl() {
    g_cancellable_cancel(cancellable);
    g_cancellable_cancel(connecting);
    if (deadlineTimer != 0) {
        g_source_remove(deadlineTimer);
    }
    Disconnect();
    g_object_unref(connecting);
    g_object_unref(cancellable);
}

void MprisPlayer::Impl::Disconnect() {
    if (connection) {
        if (subscription != 0) {
            g_dbus_connection_signal_unsubscribe(connection, subscription);
            subscription = 0;
        }
        g_object_unref(connection);
        connection = nullptr;
    }
}

void MprisPlayer::Impl::Later(std::function<void()> then) {
    struct Deferred {
        std::weak_ptr<Impl> impl;
        std::function<void()> then;
    };
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            auto* deferred = static_cast<Deferred*>(data);
            if (const std::shared_ptr<Impl> impl = deferred->impl.lock()) {
                deferred->then();
            }
            return G_SOURCE_REMOVE;
        },
        new Deferred{weak_from_this(), std::move(then)},
        [](gpointer data) { delete static_cast<Deferred*>(data); });
}

void MprisPlayer::Impl::Send(const char* destination, const char* path, const char* interface,
                             const char* method, GVariant* parameters,
                             const GVariantType* replyType, int timeoutMs,
                             const std::string& record, Reply then) {
    if (!connection || !answering) {
        DropParameters(parameters);
        const std::string why =
            !connection ? "No music player was found" : "The music player did not answer in time";
        Later([then = std::move(then), why] { then(nullptr, why); });
        return;
    }
    if (!record.empty()) {
        sent.push_back(record);
    }
    g_dbus_connection_call(
        connection, destination, path, interface, method, parameters, replyType,
        G_DBUS_CALL_FLAGS_NO_AUTO_START, timeoutMs, cancellable,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
            GError* failure = nullptr;
            GVariant* reply =
                g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &failure);
            const std::shared_ptr<Impl> impl = pending->impl.lock();
            std::string why;
            if (!reply) {
                if (impl && g_error_matches(failure, G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) {
                    impl->answering = false;
                }
                why = TakeErrorText(failure);
            }
            if (impl) {
                pending->then(reply, why);
            }
            if (reply) {
                g_variant_unref(reply);
            }
        },
        new Pending{weak_from_this(), std::move(then)});
}

void MprisPlayer::Impl::GetProperty(const char* name, Reply then) {
    Send(busName.c_str(), kObjectPath, kPropertiesInterface, "Get",
         g_variant_new("(ss)", kPlayerInterface, name), G_VARIANT_TYPE("(v)"), kCallTimeoutMs,
         std::string("Get ") + name,
         [then = std::move(then)](GVariant* reply, const std::string& why) {
             if (!reply) {
                 then(nullptr, why);
                 return;
             }
             GVariant* value = nullptr;
             g_variant_get(reply, "(v)", &value);
             then(value, why);
             g_variant_unref(value);
         });
}

// Opens the connection and greets the bus by hand: GLib's own greeting
// would wait 25 s for a bus that hangs.
void MprisPlayer::Impl::Connected(GDBusConnection* made) {
    connection = made;
    g_dbus_connection_set_exit_on_close(connection, FALSE);
    const int left = MillisecondsLeft(deadline);
    if (left == 0) {
        FinishLooking(false);
        return;
    }
    Send(kBusName, kBusPath, kBusName, "Hello", nullptr, G_VARIANT_TYPE("(s)"), left, "",
         [this](GVariant* reply, const std::string&) {
             const int left = MillisecondsLeft(deadline);
             if (!reply || left == 0) {
                 FinishLooking(false);
                 return;
             }
             Send(kBusName, kBusPath, kBusName, "ListNames", nullptr, G_VARIANT_TYPE("(as)"), left,
                  "ListNames", [this](GVariant* names, const std::string&) { Listed(names); });
         });
}

void MprisPlayer::Impl::Listed(GVariant* reply) {
    const int left = MillisecondsLeft(deadline);
    if (!reply || left == 0) {
        FinishLooking(false);
        return;
    }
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
    if (players.empty()) {
        FinishLooking(false);
        return;
    }
    busName = *std::min_element(players.begin(), players.end());
    Send(kBusName, kBusPath, kBusName, "GetNameOwner", g_variant_new("(s)", busName.c_str()),
         G_VARIANT_TYPE("(s)"), left, "GetNameOwner",
         [this](GVariant* owner, const std::string&) { Owned(owner); });
}

// The player's own connection is known: the bus is asked to pass its
// PropertiesChanged signals on to us.
void MprisPlayer::Impl::Owned(GVariant* reply) {
    const int left = MillisecondsLeft(deadline);
    if (!reply || left == 0) {
        FinishLooking(false);
        return;
    }
    const gchar* owner = nullptr;
    g_variant_get(reply, "(&s)", &owner);
    uniqueName = owner;
    gchar* rule = g_strdup_printf(
        "type='signal',sender='%s',interface='%s',member='PropertiesChanged',path='%s',arg0='%s'",
        owner, kPropertiesInterface, kObjectPath, kPlayerInterface);
    Send(kBusName, kBusPath, kBusName, "AddMatch", g_variant_new("(s)", rule), nullptr, left,
         "AddMatch",
         [this](GVariant* done, const std::string&) { FinishLooking(done != nullptr); });
    g_free(rule);
}

void MprisPlayer::Impl::FinishLooking(bool foundOne) {
    looking = false;
    if (deadlineTimer != 0) {
        g_source_remove(deadlineTimer);
        deadlineTimer = 0;
    }
    if (foundOne) {
        // The sender is checked on arrival: GLib takes one only on the
        // connections it greeted itself.
        subscription = g_dbus_connection_signal_subscribe(
            connection, nullptr, kPropertiesInterface, "PropertiesChanged", kObjectPath,
            kPlayerInterface, G_DBUS_SIGNAL_FLAGS_NONE, OnPropertiesChanged,
            new std::weak_ptr<Impl>(weak_from_this()),
            [](gpointer data) { delete static_cast<std::weak_ptr<Impl>*>(data); });
    } else {
        // Without a player the bus is of no use to us.
        busName.clear();
        uniqueName.clear();
        Disconnect();
    }
    if (found) {
        const std::function<void(bool)> done = std::move(found);
        found = nullptr;
        done(foundOne);
    }
}

void MprisPlayer::Impl::OnPropertiesChanged(GDBusConnection*, const gchar* sender, const gchar*,
                                            const gchar*, const gchar*, GVariant* parameters,
                                            gpointer data) {
    const std::shared_ptr<Impl> impl = static_cast<std::weak_ptr<Impl>*>(data)->lock();
    if (!impl || !impl->owner || sender == nullptr || impl->uniqueName != sender ||
        parameters == nullptr) {
        return;
    }
    const mpris_values::Changes changes = mpris_values::ChangesOf(parameters);
    // Each handler is copied first: it may destroy the player object.
    if (changes.status && impl->owner && impl->owner->OnStatusChanged) {
        const auto handler = impl->owner->OnStatusChanged;
        handler(*changes.status);
    }
    if (changes.track && impl->owner && impl->owner->OnTrackChanged) {
        const auto handler = impl->owner->OnTrackChanged;
        handler(*changes.track);
    }
}

MprisPlayer::MprisPlayer(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {
    impl_->owner = this;
}

MprisPlayer::~MprisPlayer() {
    impl_->owner = nullptr;
}

std::unique_ptr<MprisPlayer> MprisPlayer::Find(std::function<void(bool found)> done) {
    auto impl = std::make_shared<Impl>();
    std::unique_ptr<MprisPlayer> player(new MprisPlayer(impl));
    impl->found = std::move(done);
    impl->looking = true;
    const std::string address = SessionBusAddress();
    if (address.empty()) {
        impl->Later([raw = impl.get()] { raw->FinishLooking(false); });
        return player;
    }
    impl->deadline = g_get_monotonic_time() + gint64{kCallTimeoutMs} * 1000;
    // GLib's connecting has no time limit of its own: it is cancelled at the
    // deadline, which makes its answer come at once.
    impl->deadlineTimer = g_timeout_add(
        kCallTimeoutMs,
        [](gpointer data) -> gboolean {
            auto* self = static_cast<Impl*>(data);
            self->deadlineTimer = 0;
            g_cancellable_cancel(self->connecting);
            return G_SOURCE_REMOVE;
        },
        impl.get());
    g_dbus_connection_new_for_address(
        address.c_str(), G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT, nullptr, impl->connecting,
        [](GObject*, GAsyncResult* result, gpointer data) {
            std::unique_ptr<std::weak_ptr<Impl>> weak(static_cast<std::weak_ptr<Impl>*>(data));
            GError* failure = nullptr;
            GDBusConnection* made = g_dbus_connection_new_for_address_finish(result, &failure);
            g_clear_error(&failure);
            const std::shared_ptr<Impl> self = weak->lock();
            if (!self) {
                if (made) {
                    g_object_unref(made);
                }
                return;
            }
            if (!made) {
                self->FinishLooking(false);
                return;
            }
            self->Connected(made);
        },
        new std::weak_ptr<Impl>(impl));
    return player;
}

bool MprisPlayer::Looking() const {
    return impl_->looking;
}

bool MprisPlayer::Found() const {
    return !impl_->looking && !impl_->busName.empty();
}

const std::string& MprisPlayer::BusName() const {
    static const std::string none;
    return Found() ? impl_->busName : none;
}

void MprisPlayer::Call(const std::string& method, Answer answer) {
    impl_->Send(impl_->busName.c_str(), kObjectPath, kPlayerInterface, method.c_str(), nullptr,
                nullptr, kCallTimeoutMs, method,
                [answer = std::move(answer)](GVariant* reply, const std::string& why) {
                    answer(reply != nullptr, why);
                });
}

void MprisPlayer::PlaybackStatus(Answer answer) {
    impl_->GetProperty(
        "PlaybackStatus", [answer = std::move(answer)](GVariant* value, const std::string& why) {
            if (!value) {
                answer(false, why);
            } else if (const std::optional<std::string> status = mpris_values::StatusOf(value)) {
                answer(true, *status);
            } else {
                answer(false, "PlaybackStatus is not a text");
            }
        });
}

void MprisPlayer::Metadata(TrackAnswer answer) {
    impl_->GetProperty(
        "Metadata", [answer = std::move(answer)](GVariant* value, const std::string& why) {
            if (!value) {
                answer(false, Track(), why);
            } else if (const std::optional<Track> track = mpris_values::TrackOf(value)) {
                answer(true, *track, "");
            } else {
                answer(false, Track(), "Metadata is not a dictionary");
            }
        });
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
