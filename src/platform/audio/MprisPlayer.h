#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The player's own desktop music program, reached over the session D-Bus the
// way desktops remote-control music players (MPRIS: a name
// org.mpris.MediaPlayer2.* on the bus). Nothing here ever waits: every call
// returns at once and its answer comes later, on the event loop's turn
// (which runs GLib's main context), never from inside the call itself. It
// never starts a bus, a program or a service. A call unanswered after
// kCallTimeoutMs fails, and a player that once let a call run out of time
// counts as gone: later calls fail without being sent.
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

    // The answer to a call: True and the reply (the state for
    // PlaybackStatus, empty for a method), or False and the reason.
    using Answer = std::function<void(bool ok, const std::string& text)>;
    using TrackAnswer = std::function<void(bool ok, const Track& track, const std::string& error)>;

    // Starts looking for the player: connects to the session bus, lists its
    // names and takes the first MPRIS name in sorted order as this object's
    // player for its whole life, all within kCallTimeoutMs. Returns at once;
    // `done` hears later whether a player was found. Answers that come
    // after the object is gone go nowhere.
    static std::unique_ptr<MprisPlayer> Find(std::function<void(bool found)> done);

    ~MprisPlayer();
    MprisPlayer(const MprisPlayer&) = delete;
    MprisPlayer& operator=(const MprisPlayer&) = delete;

    // Still looking, and whether a player was found.
    bool Looking() const;
    bool Found() const;
    // The player's name on the bus; empty when none was found.
    const std::string& BusName() const;

    // Calls a method of the player that takes and gives nothing (Play,
    // Pause, PlayPause, Stop, Next, Previous).
    void Call(const std::string& method, Answer answer);
    // The player's PlaybackStatus ("Playing", "Paused", "Stopped").
    void PlaybackStatus(Answer answer);
    // The track the player is on (its Metadata).
    void Metadata(TrackAnswer answer);

    // What the player tells the bus by itself (its PropertiesChanged
    // signal) once found: a new playback status, a new track.
    std::function<void(const std::string& status)> OnStatusChanged;
    std::function<void(const Track& track)> OnTrackChanged;

    // The calls this object has sent on the bus after the greeting every
    // connection opens with, oldest first: "ListNames", "GetNameOwner" and
    // "AddMatch" while looking, then the player's method names,
    // "Get PlaybackStatus", "Get Metadata".
    const std::vector<std::string>& Sent() const;

    // The session bus: DBUS_SESSION_BUS_ADDRESS, keeping only the entries
    // that reach a running bus (an entry that would start a bus or run a
    // program is dropped); when that variable is unset or empty, the socket
    // $XDG_RUNTIME_DIR/bus if it exists. Empty when there is no bus.
    static std::string SessionBusAddress();

private:
    struct Impl;
    explicit MprisPlayer(std::shared_ptr<Impl> impl);
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
