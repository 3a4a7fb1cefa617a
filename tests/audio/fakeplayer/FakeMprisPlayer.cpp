// A desktop music player as the tests of the game's remote control need it:
// it owns an MPRIS name on the bus it is given, answers the player's methods
// and properties the way a player would, and prints one line for every call
// it gets, so a test can see exactly what the game sent.
//
//   fake_mpris_player --address ADDRESS [--name NAME] [--status Playing|Paused|Stopped]
//                     [--title T] [--artist A] [--album B] [--delay MS]
//
// Standard output: "ready" once the name is owned, then one line per call:
// the method's name ("Play", "PlayPause", ...) or "Get " and the property's
// name, printed as the call comes in; with --delay each answer goes out that
// many milliseconds later. Like a real player it tells the bus when its
// status changes (PropertiesChanged). SIGUSR1 makes the status "Buffering"
// for good, an answer no player gives, and prints "odd"; SIGUSR2 switches
// between playing and paused as the player's own buttons would, and prints
// "changed" and the new status. SIGTERM ends it, and so does losing its name
// or its bus.
//
// Started under the name "dbus-launch" it only writes the file that
// FAKE_AUTOLAUNCH_MARK names and fails: tests put it first on PATH to see
// that nothing tries to start a bus.

#include <gio/gio.h>
#include <glib-unix.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char kIntrospection[] =
    "<node>"
    " <interface name='org.mpris.MediaPlayer2'>"
    "  <method name='Raise'/>"
    "  <method name='Quit'/>"
    "  <property name='Identity' type='s' access='read'/>"
    " </interface>"
    " <interface name='org.mpris.MediaPlayer2.Player'>"
    "  <method name='Next'/>"
    "  <method name='Previous'/>"
    "  <method name='Pause'/>"
    "  <method name='PlayPause'/>"
    "  <method name='Stop'/>"
    "  <method name='Play'/>"
    "  <property name='PlaybackStatus' type='s' access='read'/>"
    "  <property name='Metadata' type='a{sv}' access='read'/>"
    " </interface>"
    "</node>";

struct Player {
    std::string status = "Stopped";
    bool odd = false;
    std::string title, artist, album;
    int delayMs = 0;
    GDBusConnection* connection = nullptr;
    GMainLoop* loop = nullptr;
};

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Tells the bus the player's status, as players do whenever it changes.
void TellStatus(Player* player) {
    GVariantBuilder changed;
    g_variant_builder_init(&changed, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&changed, "{sv}", "PlaybackStatus",
                          g_variant_new_string(player->status.c_str()));
    GVariantBuilder invalidated;
    g_variant_builder_init(&invalidated, G_VARIANT_TYPE_STRING_ARRAY);
    g_dbus_connection_emit_signal(
        player->connection, nullptr, "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties",
        "PropertiesChanged",
        g_variant_new("(sa{sv}as)", "org.mpris.MediaPlayer2.Player", &changed, &invalidated),
        nullptr);
}

// A slow player: the answer goes out only after the delay.
void HoldAnswer(const Player* player) {
    if (player->delayMs > 0) {
        g_usleep(gulong(player->delayMs) * 1000);
    }
}

void MethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar* interface,
                const gchar* method, GVariant*, GDBusMethodInvocation* invocation, gpointer data) {
    auto* player = static_cast<Player*>(data);
    Say(method);
    HoldAnswer(player);
    const std::string before = player->status;
    const std::string m = method;
    if (std::strcmp(interface, "org.mpris.MediaPlayer2.Player") == 0) {
        if (m == "Play") {
            player->status = "Playing";
        } else if (m == "Pause") {
            if (player->status == "Playing") {
                player->status = "Paused";
            }
        } else if (m == "PlayPause") {
            player->status = player->status == "Playing" ? "Paused" : "Playing";
        } else if (m == "Stop") {
            player->status = "Stopped";
        }
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
    if (player->status != before) {
        TellStatus(player);
    }
}

GVariant* GetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                      GError**, gpointer data) {
    auto* player = static_cast<Player*>(data);
    Say(std::string("Get ") + name);
    HoldAnswer(player);
    const std::string n = name;
    if (n == "PlaybackStatus") {
        return g_variant_new_string(player->odd ? "Buffering" : player->status.c_str());
    }
    if (n == "Metadata") {
        GVariantBuilder builder;
        g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&builder, "{sv}", "mpris:trackid",
                              g_variant_new_object_path("/org/example/track/1"));
        g_variant_builder_add(&builder, "{sv}", "xesam:title",
                              g_variant_new_string(player->title.c_str()));
        const gchar* artists[] = {player->artist.c_str(), "Guest", nullptr};
        g_variant_builder_add(&builder, "{sv}", "xesam:artist", g_variant_new_strv(artists, -1));
        g_variant_builder_add(&builder, "{sv}", "xesam:album",
                              g_variant_new_string(player->album.c_str()));
        return g_variant_builder_end(&builder);
    }
    return g_variant_new_string("Fake player");
}

gboolean Quit(gpointer data) {
    g_main_loop_quit(static_cast<Player*>(data)->loop);
    return G_SOURCE_CONTINUE;
}

gboolean GoOdd(gpointer data) {
    static_cast<Player*>(data)->odd = true;
    Say("odd");
    return G_SOURCE_CONTINUE;
}

gboolean Toggle(gpointer data) {
    auto* player = static_cast<Player*>(data);
    player->status = player->status == "Playing" ? "Paused" : "Playing";
    TellStatus(player);
    g_dbus_connection_flush_sync(player->connection, nullptr, nullptr);
    Say("changed " + player->status);
    return G_SOURCE_CONTINUE;
}

int PretendToLaunchABus() {
    if (const char* mark = std::getenv("FAKE_AUTOLAUNCH_MARK")) {
        if (FILE* f = std::fopen(mark, "w")) {
            std::fputs("launched\n", f);
            std::fclose(f);
        }
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const char* self = std::strrchr(argv[0], '/');
    if (std::strcmp(self ? self + 1 : argv[0], "dbus-launch") == 0) {
        return PretendToLaunchABus();
    }

    Player player;
    std::string address;
    std::string name = "org.mpris.MediaPlayer2.fake";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--address") {
            address = value;
        } else if (option == "--name") {
            name = value;
        } else if (option == "--status") {
            player.status = value;
        } else if (option == "--title") {
            player.title = value;
        } else if (option == "--artist") {
            player.artist = value;
        } else if (option == "--album") {
            player.album = value;
        } else if (option == "--delay") {
            player.delayMs = std::atoi(value.c_str());
        } else {
            std::fprintf(stderr, "fake_mpris_player: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (address.empty()) {
        std::fprintf(stderr, "fake_mpris_player: --address is needed\n");
        return 2;
    }

    GError* error = nullptr;
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (!connection) {
        std::fprintf(stderr, "fake_mpris_player: %s\n", error->message);
        g_error_free(error);
        return 1;
    }
    g_dbus_connection_set_exit_on_close(connection, FALSE);
    player.connection = connection;

    player.loop = g_main_loop_new(nullptr, FALSE);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    static const GDBusInterfaceVTable vtable = {MethodCall, GetProperty, nullptr, {}};
    for (int i = 0; node->interfaces[i]; ++i) {
        g_dbus_connection_register_object(connection, "/org/mpris/MediaPlayer2",
                                          node->interfaces[i], &vtable, &player, nullptr, nullptr);
    }
    g_signal_connect_swapped(connection, "closed", G_CALLBACK(g_main_loop_quit), player.loop);

    // The name goes with the connection; releasing it first would wait on a
    // bus that may hang.
    g_bus_own_name_on_connection(
        connection, name.c_str(), G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
        [](GDBusConnection*, const gchar*, gpointer) { Say("ready"); },
        [](GDBusConnection*, const gchar*, gpointer data) {
            Say("lost");
            g_main_loop_quit(static_cast<Player*>(data)->loop);
        },
        &player, nullptr);
    g_unix_signal_add(SIGTERM, Quit, &player);
    g_unix_signal_add(SIGUSR1, GoOdd, &player);
    g_unix_signal_add(SIGUSR2, Toggle, &player);

    g_main_loop_run(player.loop);

    g_dbus_node_info_unref(node);
    g_object_unref(connection);
    g_main_loop_unref(player.loop);
    return 0;
}
