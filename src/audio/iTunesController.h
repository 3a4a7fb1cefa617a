#pragma once

#include <cstdint>
#include <deque>
#include <functional>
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
// could not read) every command does nothing for good.
//
// Nothing here waits for the player. A command is queued and returns at
// once; the queue sends each command's call and then its state query, one
// after the other, each when the answer to the one before has come (on the
// event loop's turns), and a command's guard is tested when its turn comes,
// on the state as known by then. The player's own word on the bus (a state
// it changed to by itself) is taken into intState as it comes.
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
    // Starts looking for the player, then reads its state; intState is
    // iTunesStateStarting meanwhile, and commands wait for it.
    virtual void Constructor();
    // Asks the player for its state and hands the matching intState value
    // to `answer` without keeping it; 0 at once, asking nothing, once the
    // bridge is off. Queued like a command.
    virtual void status(std::function<void(int32_t state)> answer);
    virtual void nextSong();
    virtual void prevSong();
    // Title, artist and album of the current track on three lines, as last
    // heard from the player (asked anew for the next time); empty when the
    // bridge is off or the player has not said.
    virtual std::string currentSong();
    // Pauses a playing player, plays in every other state.
    virtual void PlayPause();

    // Commands wait in the queue or a call is out.
    bool Busy() const { return running_ || !steps_.empty(); }
    // The player found by the constructor (nothing before it ran).
    const platform::MprisPlayer* Player() const { return player_.get(); }

private:
    // One step of the queue; it calls `next` once when it is done, at once
    // or when the player's answer came.
    using Step = std::function<void(std::function<void()> next)>;
    void Enqueue(Step step);
    void RunSteps();
    // Reads the player's state into `answer` (see status).
    void QueryState(std::function<void(int32_t)> answer);
    // The call of a command, iPausediTunes set to `paused` (left as it is
    // without one), then the state read again; `next` after both.
    void SendAndRead(const char* method, std::optional<bool> paused, std::function<void()> next);
    // A command: SendAndRead when its turn comes and the bridge is on.
    void Command(const char* method, std::optional<bool> paused);

    std::unique_ptr<platform::MprisPlayer> player_;
    std::deque<Step> steps_;
    bool running_ = false;
    bool inRun_ = false;
    // Counts the steps, so that a step's late `next` cannot end a later one.
    uint64_t stepSerial_ = 0;
    // The current track as last heard, on three lines.
    std::string song_;
};
