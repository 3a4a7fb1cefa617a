#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

// The player's own desktop music program, reached over the session D-Bus the
// way desktops remote-control music players (MPRIS: a name
// org.mpris.MediaPlayer2.* on the bus). Every call is synchronous, never
// starts a bus, a program or a service, and waits at most kCallTimeoutMs.
// A player that once let a call run out of time counts as gone: later calls
// fail at once, so the game never waits twice for it.
class MprisPlayer {
public:
    static constexpr int kCallTimeoutMs = 1000;

    // What the player says it plays: xesam:title, the first xesam:artist and
    // xesam:album, each empty when the player leaves it out.
    struct Track {
        std::string title;
        std::string artist;
        std::string album;
    };

    // Connects to the session bus and takes the first MPRIS name in sorted
    // order as this object's player for its whole life. Finding, connecting
    // included, takes at most kCallTimeoutMs. An object always comes back;
    // Found() says whether there was a player.
    static std::unique_ptr<MprisPlayer> Find();

    ~MprisPlayer();
    MprisPlayer(const MprisPlayer&) = delete;
    MprisPlayer& operator=(const MprisPlayer&) = delete;

    bool Found() const;
    // The player's name on the bus; empty when none was found.
    const std::string& BusName() const;

    // Calls a method of the player that takes and gives nothing (Play,
    // Pause, PlayPause, Stop, Next, Previous). False, with the reason in
    // `error` when one is given, when the call failed or nothing was found.
    bool Call(const std::string& method, std::string* error = nullptr);
    // The player's PlaybackStatus ("Playing", "Paused", "Stopped") in
    // `reply`; on failure False, and the error's text in `reply`.
    bool PlaybackStatus(std::string& reply);
    // The track the player is on (its Metadata).
    bool Metadata(Track& track, std::string* error = nullptr);

    // The calls this object has sent on the bus after the greeting every
    // connection opens with, oldest first: "ListNames", the player's method
    // names, "Get PlaybackStatus", "Get Metadata".
    const std::vector<std::string>& Sent() const;

    // The session bus: DBUS_SESSION_BUS_ADDRESS, keeping only the entries
    // that reach a running bus (an entry that would start a bus or run a
    // program is dropped); when that variable is unset or empty, the socket
    // $XDG_RUNTIME_DIR/bus if it exists. Empty when there is no bus.
    static std::string SessionBusAddress();

private:
    struct Impl;
    explicit MprisPlayer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
