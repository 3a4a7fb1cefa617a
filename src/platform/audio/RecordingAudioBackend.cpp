/*
 * Records each load, channel and music command as one line in Calls, naming files by their
 * FolderItem name, in front of an optional inner back end. With an inner back end every command
 * passes through and the answers come from it. Without one, the recorder keeps its own state for
 * the channels and for one song, so that the playing, position and finished checks agree with the
 * commands it was given. Clips handed out are RecordedClip, and each method that takes a clip
 * casts it back, so only clips from this recorder's Load may be passed in.
 */
#include "platform/audio/RecordingAudioBackend.h"

#include <cstdio>

#include "platform/system/FolderItem.h"

namespace platform {

namespace {

// A clip as the recorder hands it out: the file's name for the lines, and
// the inner back end's clip when there is one.
class RecordedClip : public AudioClip {
public:
    RecordedClip(std::string name, std::shared_ptr<AudioClip> inner)
        : name(std::move(name)), inner(std::move(inner)) {}
    const std::string name;
    const std::shared_ptr<AudioClip> inner;
};

// An unchecked cast: a clip from any other source is undefined behaviour.
const RecordedClip& Recorded(const AudioClip& clip) {
    return static_cast<const RecordedClip&>(clip);
}

// %g keeps the lines short: 2.5 prints as "2.5" and 3.0 as "3".
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

bool ValidChannel(int channel) {
    return channel >= 0 && channel < AudioBackend::kChannels;
}

}  // namespace

RecordingAudioBackend::RecordingAudioBackend(std::shared_ptr<AudioBackend> inner)
    : inner_(std::move(inner)) {}

std::vector<std::string> RecordingAudioBackend::CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : Calls) {
        // Matches lines that begin with the prefix; an empty prefix matches every line, and a line
        // shorter than the prefix never matches.
        if (line.compare(0, prefix.size(), prefix) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

void RecordingAudioBackend::EndMusic() {
    // Only a song that was playing counts as finished, so ending twice or with nothing playing
    // raises no second finish.
    if (musicPlaying_) {
        musicPlaying_ = false;
        musicFinished_ = true;
    }
}

void RecordingAudioBackend::EndChannel(int channel) {
    if (ValidChannel(channel)) {
        channels_[channel].playing = false;
    }
}

bool RecordingAudioBackend::IsSilent() const {
    return inner_ ? inner_->IsSilent() : false;
}

std::shared_ptr<AudioClip> RecordingAudioBackend::Load(const std::string& kind,
                                                       const std::string& path,
                                                       std::string* error) {
    const FolderItem file(path);
    // The line is recorded before loading, so a failed load still shows in Calls.
    Record(kind + " load " + file.Name());
    std::shared_ptr<AudioClip> inner;
    if (inner_) {
        // Any kind other than "sound" goes to the music loader.
        inner = kind == "sound" ? inner_->LoadSound(path, error) : inner_->LoadMusic(path, error);
        if (!inner) {
            // The inner back end has filled `error` itself, if it was given one.
            return nullptr;
        }
    } else {
        // Any file with something in it passes for a sound.
        const auto bytes = file.ReadAll();
        if (!bytes || bytes->empty()) {
            if (error) {
                *error = bytes ? "empty file" : "cannot read the file";
            }
            return nullptr;
        }
    }
    // `inner` stays null without an inner back end, which is why the methods below use c.inner
    // only when inner_ is set.
    return std::make_shared<RecordedClip>(file.Name(), std::move(inner));
}

std::shared_ptr<AudioClip> RecordingAudioBackend::LoadSound(const std::string& path,
                                                            std::string* error) {
    return Load("sound", path, error);
}

// Not recorded; without an inner back end it gives the lowest channel not playing, or -1 when all
// kChannels play.
int RecordingAudioBackend::FreeChannel() {
    if (inner_) {
        return inner_->FreeChannel();
    }
    for (int i = 0; i < kChannels; ++i) {
        if (!channels_[i].playing) {
            return i;
        }
    }
    return -1;
}

void RecordingAudioBackend::SetChannelVolume(int channel, int volume) {
    Record("channel " + std::to_string(channel) + " volume " + std::to_string(volume));
    if (inner_) {
        inner_->SetChannelVolume(channel, volume);
    }
}

void RecordingAudioBackend::SetChannelPanning(int channel, int left, int right) {
    Record("channel " + std::to_string(channel) + " panning " + std::to_string(left) + " " +
           std::to_string(right));
    if (inner_) {
        inner_->SetChannelPanning(channel, left, right);
    }
}

bool RecordingAudioBackend::PlayChannel(int channel, const AudioClip& clip, bool looping) {
    const RecordedClip& c = Recorded(clip);
    Record("channel " + std::to_string(channel) + " play " + c.name +
           (looping ? " looping" : " once"));
    if (inner_) {
        // The channel is passed on unchecked; the inner back end decides what an invalid one does.
        return inner_->PlayChannel(channel, *c.inner, looping);
    }
    if (!ValidChannel(channel)) {
        return false;
    }
    // The clip's address is kept: ChannelPlaying later compares addresses, so it must be given the
    // same clip object.
    channels_[channel] = Channel{&clip, true};
    return true;
}

void RecordingAudioBackend::HaltChannel(int channel) {
    Record("channel " + std::to_string(channel) + " halt");
    if (inner_) {
        inner_->HaltChannel(channel);
        return;
    }
    EndChannel(channel);
}

bool RecordingAudioBackend::ChannelPlaying(int channel, const AudioClip& clip) {
    if (inner_) {
        return inner_->ChannelPlaying(channel, *Recorded(clip).inner);
    }
    return ValidChannel(channel) && channels_[channel].playing && channels_[channel].clip == &clip;
}

std::shared_ptr<AudioClip> RecordingAudioBackend::LoadMusic(const std::string& path,
                                                            std::string* error) {
    return Load("music", path, error);
}

void RecordingAudioBackend::SetMusicVolume(int volume) {
    Record("music volume " + std::to_string(volume));
    if (inner_) {
        inner_->SetMusicVolume(volume);
    }
}

bool RecordingAudioBackend::PlayMusic(const AudioClip& music, double seconds) {
    const RecordedClip& c = Recorded(music);
    Record("music play " + c.name + " at " + Number(seconds));
    if (inner_) {
        return inner_->PlayMusic(*c.inner, seconds);
    }
    // Like the mixer, a new song replaces the old one without a word.
    music_ = &music;
    musicPlaying_ = true;
    musicPosition_ = seconds;
    return true;
}

void RecordingAudioBackend::SetMusicPosition(double seconds) {
    Record("music position " + Number(seconds));
    if (inner_) {
        inner_->SetMusicPosition(seconds);
        return;
    }
    // Seeking with no song playing changes nothing, though the line is still recorded.
    if (musicPlaying_) {
        musicPosition_ = seconds;
    }
}

double RecordingAudioBackend::MusicPosition(const AudioClip& music) {
    if (inner_) {
        return inner_->MusicPosition(*Recorded(music).inner);
    }
    // -1 stands for not playing, also when another clip is the one playing.
    return musicPlaying_ && music_ == &music ? musicPosition_ : -1;
}

void RecordingAudioBackend::HaltMusic() {
    Record("music halt");
    if (inner_) {
        inner_->HaltMusic();
        return;
    }
    // The mixer notes a halted song as finished, as it does a song that ended.
    EndMusic();
}

bool RecordingAudioBackend::MusicPlaying() {
    return inner_ ? inner_->MusicPlaying() : musicPlaying_;
}

bool RecordingAudioBackend::TakeMusicFinished() {
    if (inner_) {
        return inner_->TakeMusicFinished();
    }
    // Reading clears the flag, so each end is reported once: after HaltMusic the first call gives
    // true and the next gives false.
    const bool finished = musicFinished_;
    musicFinished_ = false;
    return finished;
}

}  // namespace platform
