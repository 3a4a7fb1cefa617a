/*
 * Schedules a music player's song start on the current event loop, then opens the song and hands
 * it to the movie player when the timer fires. Arm drops any waiting start before setting a new 1
 * ms timer, so only the last armed song starts; the destructor cancels too.
 */
#include "audio/AudioLoader.h"

#include "diagnostics/ErrorReporter.h"

std::shared_ptr<platform::Movie> OpenAsMovie(const SongFilePtr& song, const char* where) {
    std::shared_ptr<platform::Movie> movie = song ? platform::Movie::Open(*song) : nullptr;
    if (!movie) {
        ErrorReporter::LogItem(std::string("Could not open the song ") +
                                   (song ? song->Path() : std::string("(none)")) + " in " + where,
                               false);
    }
    return movie;
}

AudioLoader::~AudioLoader() {
    Cancel();
}

void AudioLoader::Arm() {
    Cancel();
    loop_ = platform::EventLoop::Current();
    if (loop_ == nullptr) {
        return;
    }
    // The timer keeps only a weak reference, so a loader freed before it fires is skipped;
    // timerId_ is cleared before Action, so Pending is false during it.
    std::weak_ptr<AudioLoader> self = weak_from_this();
    timerId_ = loop_->AddTimer(1, [self] {
        if (const auto loader = self.lock()) {
            loader->timerId_ = 0;
            loader->Action();
        }
    });
}

void AudioLoader::Cancel() {
    // Only on the loop it was armed on: a later application has its own.
    if (timerId_ != 0 && loop_ != nullptr && platform::EventLoop::Current() == loop_) {
        loop_->CancelTimer(timerId_);
    }
    timerId_ = 0;
}

void AudioLoader::Action() {
    if (!MusicController) {
        return;
    }
    // A missing controller or unreadable song starts nothing; position and volume go on only after
    // the movie is set.
    std::shared_ptr<platform::Movie> movie = OpenAsMovie(SongFile, "AudioLoader.Action");
    if (!movie) {
        return;
    }
    MusicController->SetMovie(std::move(movie));
    SetPosition(MusicController, Position);
    SetVolume(MusicController, Volume);
    MusicController->Play();
}

void AudioLoader::SetPosition(platform::MoviePlayer* player, double position) {
    if (player) {
        player->SetPosition(position);
    }
}

void AudioLoader::SetVolume(platform::MoviePlayer* player, int32_t volume) {
    if (player) {
        player->SetVolume(volume);
    }
}
