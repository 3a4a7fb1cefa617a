#include "audio/iTunesController.h"

#include "platform/MprisPlayer.h"
#include "platform/Text.h"

namespace {

// Whether a text holds a word, without regard to case.
bool containsIgnoringCase(const std::string& text, const char* word) {
    return platform::FoldCase(text).find(word) != std::string::npos;
}

}  // namespace

iTunesController::iTunesController() = default;

iTunesController::~iTunesController() = default;

void iTunesController::Send(const char* method) {
    player_->Call(method);
}

void iTunesController::Constructor() {
    statusMessage = "Not Installed";
    player_ = platform::MprisPlayer::Find();
    if (!player_->Found()) {
        intState = iTunesStateNotInstalled;
        return;
    }
    intState = iTunesStateStarting;
    intState = status();
}

int32_t iTunesController::status() {
    if (intState == iTunesStateNotInstalled) {
        return iTunesStateNotInstalled;
    }
    // A query that failed or ran out of time switches the bridge off, whatever
    // its error text says.
    if (!player_->PlaybackStatus(statusMessage)) {
        return iTunesStateNotInstalled;
    }
    if (containsIgnoringCase(statusMessage, "playing")) {
        return iTunesStatePlaying;
    }
    if (containsIgnoringCase(statusMessage, "paused")) {
        return iTunesStatePaused;
    }
    if (containsIgnoringCase(statusMessage, "stopped")) {
        return iTunesStateStopped;
    }
    return iTunesStateNotInstalled;
}

void iTunesController::Command(const char* method, std::optional<bool> paused) {
    if (intState == iTunesStateNotInstalled) {
        return;
    }
    Send(method);
    if (paused) {
        iPausediTunes = *paused;
    }
    intState = status();
}

void iTunesController::Pause() {
    Command("Pause", true);
}

void iTunesController::Resume() {
    if (intState == iTunesStatePaused || intState == iTunesStateStopped) {
        Send("PlayPause");
        iPausediTunes = false;
    }
    intState = status();
}

void iTunesController::Play() {
    Command("Play", false);
}

void iTunesController::Stop() {
    Command("Stop", false);
}

void iTunesController::nextSong() {
    Command("Next", std::nullopt);
}

void iTunesController::prevSong() {
    Command("Previous", std::nullopt);
}

std::string iTunesController::currentSong() {
    if (intState == iTunesStateNotInstalled) {
        return "";
    }
    platform::MprisPlayer::Track track;
    if (!player_->Metadata(track)) {
        return "";
    }
    // Joined by "|" and every "|" made a line break, so a "|" in a name
    // breaks the line too.
    std::string song = track.title + "|" + track.artist + "|" + track.album;
    for (char& c : song) {
        if (c == '|') {
            c = '\r';
        }
    }
    return song;
}

void iTunesController::PlayPause() {
    if (intState == iTunesStateNotInstalled) {
        return;
    }
    if (status() == iTunesStatePlaying) {
        Pause();
    } else {
        Play();
    }
}
