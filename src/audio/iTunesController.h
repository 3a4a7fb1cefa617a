#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class MprisPlayer;
}

// Remote control of the player's own music program, for profiles that would
// rather hear their own music (useiTunes). The program is the desktop's
// music player that answers on the session bus; the first one found is this
// bridge's for its whole life. The bridge keeps the player's last known state
// in intState; once that is iTunesStateNotInstalled (no player, or a state it
// could not read) every command does nothing for good. Each command is one
// call and one state query, each waiting at most a second.
class iTunesController {
public:
    static constexpr int32_t iTunesStateNotInstalled = 0;
    static constexpr int32_t iTunesStateStopped = 1;
    static constexpr int32_t iTunesStatePlaying = 2;
    static constexpr int32_t iTunesStatePaused = 3;
    static constexpr int32_t iTunesStateStarting = 4;

    iTunesController();
    virtual ~iTunesController();
    iTunesController(const iTunesController&) = delete;
    iTunesController& operator=(const iTunesController&) = delete;

    // True after Pause has sent its call; False after Resume, Play or Stop.
    bool iPausediTunes = false;
    int32_t intState = iTunesStateNotInstalled;
    // "Not Installed" from the constructor, then the player's last answer
    // to the state query (or the reason it gave none).
    std::string statusMessage;

    virtual void Pause();
    // Playing again, but only when the player is paused or stopped: a
    // playing player is never turned to paused. The state is read in any case.
    virtual void Resume();
    virtual void Play();
    virtual void Stop();
    // Finds the player and reads its state.
    virtual void Constructor();
    // Asks the player for its state and gives the matching intState value
    // without keeping it; 0 at once, asking nothing, once the bridge is off.
    virtual int32_t status();
    virtual void nextSong();
    virtual void prevSong();
    // Title, artist and album of the current track on three lines; empty
    // when the bridge is off or the player does not say.
    virtual std::string currentSong();
    // Pauses a playing player, plays in every other state.
    virtual void PlayPause();

    // The player found by the constructor (nothing before it ran).
    const platform::MprisPlayer* Player() const { return player_.get(); }

private:
    // Sends one call to the player; its answer is not looked at.
    void Send(const char* method);
    // A command while the bridge is on: its call, iPausediTunes set to
    // `paused` (left as it is without one), and the state read again.
    void Command(const char* method, std::optional<bool> paused);

    std::unique_ptr<platform::MprisPlayer> player_;
};
