#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/AudioLoader.h"
#include "audio/iTunesController.h"
#include "platform/audio/MoviePlayer.h"
#include "platform/system/FolderItem.h"

// A screen controller's music player. All players share the main window's
// one movie player (GotControl); each remembers its own song, position,
// looping type and status, so that a cross-fade can pause the old screen's
// music and resume the new one's on the same control. Play starts its song
// through the 1 ms loader, Resume at once. While the current profile wants
// its own music (useiTunes, read at every call) the same calls drive the
// player's own music program through the bridge myiTunes instead, and the
// movie player is left alone.
class MusicPlayerInterface {
public:
    static constexpr int32_t MusicStatusStopped = 0;
    static constexpr int32_t MusicStatusPlaying = 1;
    static constexpr int32_t MusicStatusPaused = 2;

    static constexpr int32_t LoopingTypePlaylist = 0;
    static constexpr int32_t LoopingTypeRepeat = 1;
    static constexpr int32_t LoopingTypeOnce = 2;

    virtual ~MusicPlayerInterface() = default;

    std::vector<SongFilePtr> playlist;
    SongFilePtr IntCurrentSong;
    // The saved position, in the movie player's seconds.
    double IntCurrentSongPosition = 0;
    // Set by the creator right after creation; nothing plays without it.
    platform::MoviePlayer* GotControl = nullptr;
    int32_t Status = MusicStatusStopped;
    // True only while the player itself stops the movie player, so that the
    // Stop event of that stop is not taken for the end of a song.
    bool iHaveStoppedMoviePlayer = false;
    std::shared_ptr<AudioLoader> MyLoader;
    int32_t IntCurrentLoopingType = LoopingTypePlaylist;
    // The bridge to the player's own music program; made by the first call
    // that needs it, then kept. The plant's music keys reach it here.
    std::shared_ptr<iTunesController> myiTunes;

    virtual void addSong(SongFilePtr f);
    // Makes song (else the playlist's first, else the current song again)
    // the current song from its start, with the looping type; starts it
    // about 1 ms later, or with startNow False leaves it paused for the next
    // Resume. With the player's own music, startNow only sends play and
    // leaves Status as it was.
    virtual void Play(SongFilePtr song, int32_t loopingType, bool startNow);
    // The movie player stopped: goes on as the looping type says, unless the
    // player stopped it itself or is stopped.
    virtual void NextSong();
    // Stops the music and forgets the position (the player's own music is
    // paused, not stopped).
    virtual void Stop();
    // Playing: stops the music and keeps the position.
    virtual void Pause();
    // Paused: plays the current song again from the kept position, at once.
    virtual void Resume();
    // Stops and forgets the playlist, the song, the looping type, the position.
    virtual void Reset();

    // Play with a file item of its own (a song no playlist entry is).
    void Play(const platform::FolderItem& song, int32_t loopingType, bool startNow);

    // The movie player's volume and position; nothing (0) without one.
    void SetVolume(platform::MoviePlayer* player, int32_t volume);
    double GetPosition(platform::MoviePlayer* player);
    void SetPosition(platform::MoviePlayer* player, double position);

private:
    // myiTunes, made and started when there is none yet.
    iTunesController& Bridge();
    // Stops GotControl with iHaveStoppedMoviePlayer set for exactly that call.
    void StopControl();
};
