#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class AudioBackend;
class AudioClip;
class FolderItem;

// A song opened for the movie player; the mixer decodes it as it plays.
class Movie {
public:
    // The song in the file, or nothing (with a line in the debug log) when
    // the file is missing or the mixer cannot play it. With no audio device
    // a file that exists still opens and plays nothing.
    static std::shared_ptr<Movie> Open(const FolderItem& file);

    const std::string& Path() const { return path_; }

    Movie(std::shared_ptr<AudioBackend> backend, std::shared_ptr<AudioClip> clip, std::string path);
    ~Movie();

private:
    friend class MoviePlayer;
    // The back end before its clip: the clip goes first.
    std::shared_ptr<AudioBackend> backend_;
    std::shared_ptr<AudioClip> clip_;
    std::string path_;
};

// The control that plays music: one song (its Movie) with a position in
// seconds and a volume, Play and Stop, and two events. The mixer has one
// music stream, so a player that starts takes it from any other.
//
// The Stop event comes two ways. A Stop call that stops playback raises it
// at once, inside the call. A song that ends by itself is noticed by the
// mixer on its own thread; the event loop hands it on every turn through
// DeliverEvents, which raises the event on the main thread.
class MoviePlayer {
public:
    MoviePlayer() = default;
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;
    // Silences its song; raises nothing.
    ~MoviePlayer();

    // Raised when playback starts.
    std::function<void()> OnPlay;
    // Raised when playback stops: at the end of the song, or by Stop.
    std::function<void()> OnStop;

    // A new song, from its start. A song that plays is silenced without a
    // Stop event: it is not over, it was replaced.
    void SetMovie(std::shared_ptr<Movie> movie);
    const std::shared_ptr<Movie>& GetMovie() const { return movie_; }

    // Where the song is, in seconds: while it plays, as the mixer says;
    // else where it was set to or where it stopped.
    double Position() const;
    void SetPosition(double seconds);
    // 0 to 100; outside values are held to the range.
    int Volume() const { return volume_; }
    void SetVolume(int volume);

    // Plays the song from Position (nothing without a song, or while it
    // plays already).
    void Play();
    // Stops playback; the Stop event is raised before Stop returns. Nothing
    // when it does not play.
    void Stop();
    // Whether the song sounds now (never on the silent back end).
    bool IsPlaying() const;

    // Raises the Stop event of a song that has ended by itself. The event
    // loop calls it every turn.
    void DeliverEvents();

private:
    bool OwnsMusic() const;
    // Lets go of the music stream without an event.
    void Silence();
    static void Raise(const std::function<void()>& event);

    std::shared_ptr<Movie> movie_;
    double position_ = 0;
    int volume_ = 100;
    // Play started the song and neither Stop nor its end was reported yet.
    bool playing_ = false;
};

}  // namespace platform
