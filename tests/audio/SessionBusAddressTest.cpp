// Which session bus the remote control would talk to: never one that would
// have to be started first.
#include <sys/socket.h>
#include <sys/un.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "audio/SessionBusFixture.h"
#include "platform/audio/MprisPlayer.h"

namespace {

// A listening-ready unix socket at `path` (closed again; the file stays).
bool MakeSocketFile(const std::string& path) {
    // The path must fit in sun_path with its terminating null, so a path of exactly sizeof
    // sun_path characters is refused as well.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::strcpy(address.sun_path, path.c_str());
    // Binding creates the socket file at the path; after close nobody listens on it, but it is
    // still a socket file rather than a plain one.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

}  // namespace

// An address from the variable is kept only when it can reach a bus that already runs; an
// autolaunch entry is dropped, so "autolaunch:scope=*user;unix:path=/somewhere/bus" comes out as
// "unix:path=/somewhere/bus", while the tcp list keeps both of its entries.
TEST(SessionBusAddress, OnlyAddressesOfABusThatRunsAreTaken) {
    struct Case {
        const char* variable;
        const char* address;
    };
    const Case cases[] = {
        {"unix:path=/somewhere/bus", "unix:path=/somewhere/bus"},
        {"unix:abstract=/dbus-x,guid=0123", "unix:abstract=/dbus-x,guid=0123"},
        {"tcp:host=localhost,port=4000;nonce-tcp:host=localhost,port=4001,noncefile=/n",
         "tcp:host=localhost,port=4000;nonce-tcp:host=localhost,port=4001,noncefile=/n"},
        // Would start a bus, or run a program.
        {"autolaunch:", ""},
        {"autolaunch:scope=*user;unix:path=/somewhere/bus", "unix:path=/somewhere/bus"},
        {"unixexec:path=/bin/false", ""},
        {"launchd:env=DBUS_LAUNCHD_SESSION_BUS_SOCKET", ""},
        {"no transport at all", ""},
    };
    AudioScratchFolder runtime;
    // A real socket sits in the runtime folder throughout, so the empty results show that a set
    // but unusable variable does not fall back to it.
    ASSERT_TRUE(MakeSocketFile(runtime.Path() + "/bus"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        bustest::ScopedEnvironment environment;
        environment.Set("DBUS_SESSION_BUS_ADDRESS", c.variable);
        // A set address is the only one: the runtime folder's bus is not
        // tried in its place.
        environment.Set("XDG_RUNTIME_DIR", runtime.Path());
        EXPECT_EQ(platform::MprisPlayer::SessionBusAddress(), c.address);
    }
}

// Without the variable, $XDG_RUNTIME_DIR/bus is taken only when it is a socket, and its path is
// escaped in the address.
TEST(SessionBusAddress, WithoutTheVariableTheRuntimeFoldersSocketIsTaken) {
    AudioScratchFolder scratch;
    // The space in the folder name checks the escaping: ".../run time/bus" becomes
    // "unix:path=.../run%20time/bus".
    const std::string withSocket = scratch.Path() + "/run time";
    const std::string withFile = scratch.Path() + "/plain";
    const std::string empty = scratch.Path() + "/empty";
    for (const auto& folder : {withSocket, withFile, empty}) {
        std::filesystem::create_directory(folder);
    }
    ASSERT_TRUE(MakeSocketFile(withSocket + "/bus"));
    // A plain file named "bus" that is not a socket, which must give no address.
    std::ofstream(withFile + "/bus") << "not a socket";

    struct Case {
        const char* what;
        std::optional<std::string> variable;
        std::optional<std::string> runtime;
        std::string address;
    };
    const Case cases[] = {
        {"the socket, its path escaped", std::nullopt, withSocket,
         "unix:path=" + scratch.Path() + "/run%20time/bus"},
        {"an empty variable counts as none", "", withSocket,
         "unix:path=" + scratch.Path() + "/run%20time/bus"},
        {"a file that is no socket", std::nullopt, withFile, ""},
        {"no bus in the folder", std::nullopt, empty, ""},
        {"no runtime folder", std::nullopt, std::nullopt, ""},
    };
    // Each variable is set or unset in every case, so the environment the tests run in cannot
    // reach the result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bustest::ScopedEnvironment environment;
        if (c.variable) {
            environment.Set("DBUS_SESSION_BUS_ADDRESS", *c.variable);
        } else {
            environment.Unset("DBUS_SESSION_BUS_ADDRESS");
        }
        if (c.runtime) {
            environment.Set("XDG_RUNTIME_DIR", *c.runtime);
        } else {
            environment.Unset("XDG_RUNTIME_DIR");
        }
        EXPECT_EQ(platform::MprisPlayer::SessionBusAddress(), c.address);
    }
}
