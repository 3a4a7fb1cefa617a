/*
 * Opens songs as Movies and runs them on the mixer's single music stream, whose current user is
 * held in gMusicOwner for the whole program. Play takes the stream from any other player, while
 * Stop, SetMovie and the destructor give it up through Silence. DeliverEvents turns an end that
 * the back end noted into OnStop on the main thread. While nothing sounds, position_ holds where a
 * song will start.
 */
#include "platform/audio/MoviePlayer.h"

#include <algorithm>

#include "platform/audio/AudioDevice.h"
#include "platform/system/DebugLog.h"
#include "platform/system/FolderItem.h"

namespace platform {

namespace {

// The player whose song the mixer's one music stream plays.
MoviePlayer* gMusicOwner = nullptr;

}  // namespace

std::shared_ptr<Movie> Movie::Open(const FolderItem& file) {
    // Passing true loads the file as a song. The back end comes back with the clip, so the Movie
    // keeps using it even after another back end is installed.
    AudioDevice::Loaded loaded = AudioDevice::Load(file, true, "Sound: cannot open the song ");
    if (!loaded.clip) {
        return nullptr;
    }
    return std::make_shared<Movie>(std::move(loaded.backend), std::move(loaded.clip), file.Path());
}

Movie::Movie(std::shared_ptr<AudioBackend> backend, std::shared_ptr<AudioClip> clip,
             std::string path)
    : backend_(std::move(backend)), clip_(std::move(clip)), path_(std::move(path)) {}

Movie::~Movie() = default;

MoviePlayer::~MoviePlayer() {
    Silence();
}

bool MoviePlayer::OwnsMusic() const {
    return gMusicOwner == this && movie_ != nullptr;
}

void MoviePlayer::Silence() {
    if (OwnsMusic()) {
        movie_->backend_->HaltMusic();
        // The halt is noted as an end; it is nobody's end.
        movie_->backend_->TakeMusicFinished();
    }
    // This is cleared even when movie_ is null, so a player without a song never keeps the stream.
    if (gMusicOwner == this) {
        gMusicOwner = nullptr;
    }
    playing_ = false;
}

void MoviePlayer::Raise(const std::function<void()>& event) {
    // A copy: the handler may set the events anew.
    if (const std::function<void()> handler = event) {
        handler();
    }
}

void MoviePlayer::SetMovie(std::shared_ptr<Movie> movie) {
    Silence();
    movie_ = std::move(movie);
    position_ = 0;
}

double MoviePlayer::Position() const {
    if (IsPlaying()) {
        // A negative answer means the mixer cannot tell, so the stored position_ is used instead.
        const double seconds = movie_->backend_->MusicPosition(*movie_->clip_);
        if (seconds >= 0) {
            return seconds;
        }
    }
    return position_;
}

void MoviePlayer::SetPosition(double seconds) {
    position_ = std::max(0.0, seconds);
    if (IsPlaying()) {
        movie_->backend_->SetMusicPosition(position_);
    }
}

void MoviePlayer::SetVolume(int volume) {
    volume_ = std::clamp(volume, 0, 100);
    if (OwnsMusic()) {
        // The 0–100 volume is scaled to the mixer's units; for example, 50 gives 50*128/100 = 64.
        movie_->backend_->SetMusicVolume(volume_ * AudioBackend::kMaxVolume / 100);
    }
}

void MoviePlayer::Play() {
    if (!movie_) {
        return;
    }
    AudioBackend& backend = *movie_->backend_;
    // On the silent back end MusicPlaying is always false, so the IsSilent test stops a second
    // Play from starting the song again.
    if (playing_ && OwnsMusic() && (backend.IsSilent() || backend.MusicPlaying())) {
        return;
    }
    if (gMusicOwner != nullptr && gMusicOwner != this) {
        gMusicOwner->Silence();
    }
    // An end noted before now belongs to music this start replaces.
    backend.TakeMusicFinished();
    // The volume is set on every start because the stream may still hold another player's volume.
    backend.SetMusicVolume(volume_ * AudioBackend::kMaxVolume / 100);
    if (!backend.PlayMusic(*movie_->clip_, position_)) {
        DebugLog::Write("Sound: cannot play the song " + movie_->Path());
        playing_ = false;
        return;
    }
    gMusicOwner = this;
    playing_ = true;
    Raise(OnPlay);
}

void MoviePlayer::Stop() {
    if (!playing_) {
        return;
    }
    if (OwnsMusic()) {
        // The mixer's position is read before Silence gives up ownership, so the next Play resumes
        // from where the song stopped.
        position_ = Position();
    }
    Silence();
    Raise(OnStop);
}

bool MoviePlayer::IsPlaying() const {
    return playing_ && OwnsMusic() && movie_->backend_->MusicPlaying();
}

void MoviePlayer::DeliverEvents() {
    if (!playing_ || !OwnsMusic()) {
        return;
    }
    AudioBackend& backend = *movie_->backend_;
    // If music is playing again, the end that was taken belonged to something replaced, so no Stop
    // is raised.
    if (!backend.TakeMusicFinished() || backend.MusicPlaying()) {
        return;
    }
    playing_ = false;
    gMusicOwner = nullptr;
    // A song that ended by itself starts again from its beginning.
    position_ = 0;
    Raise(OnStop);
}

}  // namespace platform
