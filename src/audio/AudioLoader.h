#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/MoviePlayer.h"
#include "platform/base/CountedObject.h"
#include "platform/desktop/EventLoop.h"
#include "platform/system/FolderItem.h"

class MusicPlayerInterface;

// A song file of a music player. Players compare songs by the object, not
// by the path: the playlist walk looks for the very same file item.
using SongFilePtr = std::shared_ptr<platform::FolderItem>;

// Opens a song for the movie player; nothing (and a line in the game's log
// naming `where`) when the song is missing or cannot be played.
std::shared_ptr<platform::Movie> OpenAsMovie(const SongFilePtr& song, const char* where);

// Starts a music player's song from the event loop about 1 ms after Play
// asked for it, so that the caller's event (a dialog being built, a click)
// is over before the file is opened. A one-shot timer: arming it again
// before it fires replaces the start it had, so only the last song starts.
class AudioLoader : public platform::CountedObject,
                    public std::enable_shared_from_this<AudioLoader> {
public:
    ~AudioLoader();

    platform::MoviePlayer* MusicController = nullptr;
    SongFilePtr SongFile;
    int32_t Volume = 100;
    double Position = 0;

    // Fires once, 1 ms from now on the program's event loop (the earlier
    // start, if any, is dropped). Without an event loop nothing fires.
    void Arm();
    // Drops the start that is waiting.
    void Cancel();
    bool Pending() const { return timerId_ != 0; }

    // The timer's action: the song goes on the movie player and starts.
    void Action();
    void SetPosition(platform::MoviePlayer* player, double position);
    void SetVolume(platform::MoviePlayer* player, int32_t volume);

private:
    platform::EventLoop* loop_ = nullptr;
    int timerId_ = 0;
};
