#pragma once

// A screen controller's music player. Until music lands it only keeps its
// status: nothing ever sounds, so it never leaves the stopped state by itself.
class MusicPlayerInterface {
public:
    static constexpr int MusicStatusStopped = 0;
    static constexpr int MusicStatusPlaying = 1;
    static constexpr int MusicStatusPaused = 2;

    int Status = MusicStatusStopped;

    // Playing -> paused; anything else unchanged.
    void Pause();
    // Paused -> playing; anything else unchanged.
    void Resume();
    // Told that the movie player stopped: a playing or paused player stops.
    void NextSong();
};
