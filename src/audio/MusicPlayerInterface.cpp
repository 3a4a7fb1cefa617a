#include "audio/MusicPlayerInterface.h"

#include "audio/ProfileVolumes.h"

iTunesController& MusicPlayerInterface::Bridge() {
    if (!myiTunes) {
        auto bridge = std::make_shared<iTunesController>();
        bridge->Constructor();
        myiTunes = std::move(bridge);
    }
    return *myiTunes;
}

void MusicPlayerInterface::addSong(SongFilePtr f) {
    playlist.push_back(std::move(f));
}

void MusicPlayerInterface::Play(const platform::FolderItem& song, int32_t loopingType,
                                bool startNow) {
    Play(std::make_shared<platform::FolderItem>(song), loopingType, startNow);
}

void MusicPlayerInterface::Play(SongFilePtr song, int32_t loopingType, bool startNow) {
    IntCurrentLoopingType = loopingType;
    IntCurrentSongPosition = 0;
    if (song) {
        IntCurrentSong = std::move(song);
    } else if (!playlist.empty()) {
        IntCurrentSong = playlist[0];
    }
    if (!IntCurrentSong) {
        return;
    }
    if (!startNow) {
        // A start that was still waiting is not this song's.
        if (MyLoader) {
            MyLoader->Cancel();
        }
        Status = MusicStatusPaused;
        return;
    }
    if (currentUsesiTunes()) {
        // The song and its looping type mean nothing to the player's own
        // program, and Status stays as it was.
        Bridge().Play();
        return;
    }
    if (!MyLoader) {
        MyLoader = std::make_shared<AudioLoader>();
    }
    MyLoader->MusicController = GotControl;
    MyLoader->SongFile = IntCurrentSong;
    MyLoader->Position = IntCurrentSongPosition;
    MyLoader->Volume = currentMusicVolume();
    MyLoader->Arm();
    Status = MusicStatusPlaying;
}

void MusicPlayerInterface::NextSong() {
    if (Status == MusicStatusStopped || iHaveStoppedMoviePlayer) {
        return;
    }
    Status = MusicStatusStopped;
    switch (IntCurrentLoopingType) {
        case LoopingTypeOnce:
            break;
        case LoopingTypeRepeat:
            Play(IntCurrentSong, LoopingTypeRepeat, true);
            break;
        default: {
            // The very same file item, not an equal path; after the last
            // entry comes the first.
            const size_t count = playlist.size();
            for (size_t i = 0; i < count; ++i) {
                if (playlist[i] && playlist[i] == IntCurrentSong) {
                    Play(playlist[i + 1 < count ? i + 1 : 0], IntCurrentLoopingType, true);
                    break;
                }
            }
            break;
        }
    }
}

void MusicPlayerInterface::StopControl() {
    // Set for exactly the movie player's Stop, whose Stop event is raised
    // inside it and reaches NextSong while the flag is up.
    struct Flag {
        bool& flag;
        explicit Flag(bool& f) : flag(f) { flag = true; }
        ~Flag() { flag = false; }
    } stopping(iHaveStoppedMoviePlayer);
    if (GotControl) {
        GotControl->Stop();
    }
}

void MusicPlayerInterface::Stop() {
    if (currentUsesiTunes()) {
        Bridge().Pause();
    } else {
        // A start still waiting in the loader would bring the music back.
        if (MyLoader) {
            MyLoader->Cancel();
        }
        StopControl();
        IntCurrentSongPosition = 0;
    }
    Status = MusicStatusStopped;
}

void MusicPlayerInterface::Pause() {
    if (Status != MusicStatusPlaying) {
        return;
    }
    if (currentUsesiTunes()) {
        Bridge().Pause();
    } else {
        if (MyLoader && MyLoader->Pending()) {
            // The song has not started yet: it keeps the position Play gave
            // it, and must not start once paused.
            MyLoader->Cancel();
        } else {
            IntCurrentSongPosition = GetPosition(GotControl);
        }
        StopControl();
    }
    Status = MusicStatusPaused;
}

void MusicPlayerInterface::Resume() {
    if (Status != MusicStatusPaused) {
        return;
    }
    if (currentUsesiTunes()) {
        Bridge().Resume();
    } else if (GotControl && IntCurrentSong) {
        if (std::shared_ptr<platform::Movie> movie =
                OpenAsMovie(IntCurrentSong, "MusicPlayerInterface.Resume")) {
            GotControl->SetMovie(std::move(movie));
            SetPosition(GotControl, IntCurrentSongPosition);
            SetVolume(GotControl, currentMusicVolume());
            GotControl->Play();
        }
    }
    Status = MusicStatusPlaying;
}

void MusicPlayerInterface::Reset() {
    Stop();
    playlist.clear();
    IntCurrentSong = nullptr;
    IntCurrentLoopingType = LoopingTypePlaylist;
    IntCurrentSongPosition = 0;
}

void MusicPlayerInterface::SetVolume(platform::MoviePlayer* player, int32_t volume) {
    if (player) {
        player->SetVolume(volume);
    }
}

double MusicPlayerInterface::GetPosition(platform::MoviePlayer* player) {
    return player ? player->Position() : 0;
}

void MusicPlayerInterface::SetPosition(platform::MoviePlayer* player, double position) {
    if (player) {
        player->SetPosition(position);
    }
}
