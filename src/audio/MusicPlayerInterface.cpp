#include "audio/MusicPlayerInterface.h"

void MusicPlayerInterface::Pause() {
    if (Status == MusicStatusPlaying) {
        Status = MusicStatusPaused;
    }
}

void MusicPlayerInterface::Resume() {
    if (Status == MusicStatusPaused) {
        Status = MusicStatusPlaying;
    }
}

void MusicPlayerInterface::NextSong() {
    if (Status != MusicStatusStopped) {
        Status = MusicStatusStopped;
    }
}
