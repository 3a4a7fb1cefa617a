#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace platform {

// A mixer for tests: every call that would reach the sound card is kept as
// one line, with files by name and the mixer's own units:
//   "sound load click.wav"            "music load song.mp3"
//   "channel 0 volume 128"            "music volume 128"
//   "channel 0 panning 127 255"       "music play song.mp3 at 0"
//   "channel 0 play click.wav once"   "music position 12.5"
//   "channel 0 halt"                  "music halt"
// Alone it sounds nothing but keeps the state a mixer would (which channel
// sounds which clip, the song and where it is), and the test moves it on by
// hand: a song or a channel ends, a song gets somewhere. Given an inner back
// end it passes every call on and answers from that one, so a test can watch
// what reaches the real mixer.
class RecordingAudioBackend : public AudioBackend {
public:
    explicit RecordingAudioBackend(std::shared_ptr<AudioBackend> inner = nullptr);

    std::vector<std::string> Calls;
    // The recorded lines that begin with the prefix ("music", "channel 3").
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;

    // Moving the mixer on (only without an inner back end).
    // The song ends by itself, as the mixer's thread would note it.
    void EndMusic();
    // The song has played up to here.
    void SetMusicPositionNow(double seconds) { musicPosition_ = seconds; }
    // The sound on the channel ends by itself.
    void EndChannel(int channel);

    bool IsSilent() const override;
    std::shared_ptr<AudioClip> LoadSound(const std::string& path, std::string* error) override;
    int FreeChannel() override;
    void SetChannelVolume(int channel, int volume) override;
    void SetChannelPanning(int channel, int left, int right) override;
    bool PlayChannel(int channel, const AudioClip& clip, bool looping) override;
    void HaltChannel(int channel) override;
    bool ChannelPlaying(int channel, const AudioClip& clip) override;

    std::shared_ptr<AudioClip> LoadMusic(const std::string& path, std::string* error) override;
    void SetMusicVolume(int volume) override;
    bool PlayMusic(const AudioClip& music, double seconds) override;
    void SetMusicPosition(double seconds) override;
    double MusicPosition(const AudioClip& music) override;
    void HaltMusic() override;
    bool MusicPlaying() override;
    bool TakeMusicFinished() override;

private:
    std::shared_ptr<AudioClip> Load(const std::string& kind, const std::string& path,
                                    std::string* error);
    void Record(const std::string& line) { Calls.push_back(line); }

    std::shared_ptr<AudioBackend> inner_;
    struct Channel {
        const AudioClip* clip = nullptr;
        bool playing = false;
    };
    std::array<Channel, kChannels> channels_{};
    const AudioClip* music_ = nullptr;
    bool musicPlaying_ = false;
    double musicPosition_ = 0;
    bool musicFinished_ = false;
};

}  // namespace platform
