#include "audio/iTunesController.h"

#include "platform/audio/MprisPlayer.h"
#include "platform/base/Text.h"

namespace {

// Whether a text holds a word, without regard to case.
bool containsIgnoringCase(const std::string& text, const char* word) {
    return platform::FoldCase(text).find(word) != std::string::npos;
}

// The intState value a state answer means; 0 for one that names no known
// state.
int32_t StateOf(const std::string& answer) {
    if (containsIgnoringCase(answer, "playing")) {
        return iTunesController::iTunesStatePlaying;
    }
    if (containsIgnoringCase(answer, "paused")) {
        return iTunesController::iTunesStatePaused;
    }
    if (containsIgnoringCase(answer, "stopped")) {
        return iTunesController::iTunesStateStopped;
    }
    return iTunesController::iTunesStateNotInstalled;
}

// Title, artist and album joined by "|", and every "|" made a line break,
// so a "|" in a name breaks the line too.
std::string SongText(const platform::MprisPlayer::Track& track) {
    std::string song = track.title + "|" + track.artist + "|" + track.album;
    for (char& c : song) {
        if (c == '|') {
            c = '\r';
        }
    }
    return song;
}

}  // namespace

iTunesController::iTunesController() = default;

iTunesController::~iTunesController() = default;

void iTunesController::Enqueue(Step step) {
    steps_.push_back(std::move(step));
    RunSteps();
}

void iTunesController::RunSteps() {
    // A step that is done at once comes back here through its `next`: the
    // loop below takes the following one.
    if (inRun_) {
        return;
    }
    inRun_ = true;
    while (!running_ && !steps_.empty()) {
        const Step step = std::move(steps_.front());
        steps_.pop_front();
        running_ = true;
        const uint64_t serial = ++stepSerial_;
        step([this, serial] {
            if (serial != stepSerial_ || !running_) {
                return;
            }
            running_ = false;
            RunSteps();
        });
    }
    inRun_ = false;
}

void iTunesController::Constructor() {
    statusMessage = "Not Installed";
    intState = iTunesStateStarting;
    Enqueue([this](std::function<void()> next) {
        player_ = platform::MprisPlayer::Find([this, next](bool found) {
            if (!found) {
                intState = iTunesStateNotInstalled;
                next();
                return;
            }
            // A state the player changes to by itself is taken as it comes;
            // a word it should not say waits for the next query to judge it.
            player_->OnStatusChanged = [this](const std::string& answer) {
                const int32_t state = StateOf(answer);
                if (intState != iTunesStateNotInstalled && state != iTunesStateNotInstalled) {
                    statusMessage = answer;
                    intState = state;
                }
            };
            player_->OnTrackChanged = [this](const platform::MprisPlayer::Track& track) {
                song_ = SongText(track);
            };
            QueryState([this, next](int32_t state) {
                intState = state;
                next();
            });
        });
    });
}

void iTunesController::QueryState(std::function<void(int32_t)> answer) {
    if (intState == iTunesStateNotInstalled || !player_) {
        answer(iTunesStateNotInstalled);
        return;
    }
    // A query that failed or ran out of time switches the bridge off,
    // whatever its error text says.
    player_->PlaybackStatus([this, answer](bool ok, const std::string& text) {
        statusMessage = text;
        answer(ok ? StateOf(text) : iTunesStateNotInstalled);
    });
}

void iTunesController::status(std::function<void(int32_t state)> answer) {
    Enqueue([this, answer](std::function<void()> next) {
        QueryState([answer, next](int32_t state) {
            answer(state);
            next();
        });
    });
}

void iTunesController::SendAndRead(const char* method, std::optional<bool> paused,
                                   std::function<void()> next) {
    // Its answer is not looked at: the state query says what came of it.
    player_->Call(method, [this, next](bool, const std::string&) {
        QueryState([this, next](int32_t state) {
            intState = state;
            next();
        });
    });
    if (paused) {
        iPausediTunes = *paused;
    }
}

void iTunesController::Command(const char* method, std::optional<bool> paused) {
    Enqueue([this, method, paused](std::function<void()> next) {
        if (intState == iTunesStateNotInstalled) {
            next();
            return;
        }
        SendAndRead(method, paused, next);
    });
}

void iTunesController::Pause() {
    Command("Pause", true);
}

void iTunesController::Resume() {
    Enqueue([this](std::function<void()> next) {
        if (intState == iTunesStatePaused || intState == iTunesStateStopped) {
            SendAndRead("PlayPause", false, next);
            return;
        }
        QueryState([this, next](int32_t state) {
            intState = state;
            next();
        });
    });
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
    Enqueue([this](std::function<void()> next) {
        if (intState == iTunesStateNotInstalled) {
            next();
            return;
        }
        player_->Metadata(
            [this, next](bool ok, const platform::MprisPlayer::Track& track, const std::string&) {
                if (ok) {
                    song_ = SongText(track);
                }
                next();
            });
    });
    return song_;
}

void iTunesController::PlayPause() {
    Enqueue([this](std::function<void()> next) {
        if (intState == iTunesStateNotInstalled) {
            next();
            return;
        }
        // The answer is not kept: Pause or Play keeps the state after them.
        QueryState([this, next](int32_t state) {
            if (intState == iTunesStateNotInstalled) {
                next();
            } else if (state == iTunesStatePlaying) {
                SendAndRead("Pause", true, next);
            } else {
                SendAndRead("Play", false, next);
            }
        });
    });
}
