#pragma once

#include "platform/system/FolderItem.h"

#include <memory>
#include <string>

namespace platform {

// A decoded sound effect or an opened song, as one back end keeps it. Only
// the back end that made a clip may be handed it again.
class AudioClip {
public:
    virtual ~AudioClip() = default;
};

// What sounds and songs play on: the mixer. Its units are the mixer's own:
// volumes 0 to kMaxVolume, a stereo pan as two levels 0 to 255 (left,
// right), music positions in seconds. Every call comes from the main thread.
class AudioBackend {
public:
    static constexpr int kChannels = 32;
    static constexpr int kMaxVolume = 128;

    virtual ~AudioBackend() = default;

    // True for the back end that plays nothing.
    virtual bool IsSilent() const = 0;

    // Sound effects: a clip decoded whole, played on one of kChannels.
    // Nothing (with the reason in `error`) when the file is no sound.
    virtual std::shared_ptr<AudioClip> LoadSound(const std::string& path, std::string* error) = 0;
    // A channel that sounds nothing now; -1 when all are busy.
    virtual int FreeChannel() = 0;
    virtual void SetChannelVolume(int channel, int volume) = 0;
    virtual void SetChannelPanning(int channel, int left, int right) = 0;
    // Starts the clip on the channel (replacing what it played), once or
    // looping until halted. False when it did not start.
    virtual bool PlayChannel(int channel, const AudioClip& clip, bool looping) = 0;
    virtual void HaltChannel(int channel) = 0;
    // Whether the channel sounds this very clip now.
    virtual bool ChannelPlaying(int channel, const AudioClip& clip) = 0;

    // Music: one song at a time, decoded as it plays.
    virtual std::shared_ptr<AudioClip> LoadMusic(const std::string& path, std::string* error) = 0;
    virtual void SetMusicVolume(int volume) = 0;
    // Starts the song once from the position. False when it did not start.
    virtual bool PlayMusic(const AudioClip& music, double seconds) = 0;
    virtual void SetMusicPosition(double seconds) = 0;
    // Where the playing song is; a negative number when the mixer cannot tell.
    virtual double MusicPosition(const AudioClip& music) = 0;
    virtual void HaltMusic() = 0;
    virtual bool MusicPlaying() = 0;
    // True once after the music ended, by itself or halted. The mixer
    // notes it on its own thread; the main thread takes it here.
    virtual bool TakeMusicFinished() = 0;
};

// The mixer over SDL2_mixer on the sound card (32 channels); nothing, with
// the reason in `error`, when no audio device opens.
std::shared_ptr<AudioBackend> OpenSdlMixerBackend(std::string* error);
// A back end that takes every call and sounds nothing: files that exist
// "load", nothing ever plays.
std::shared_ptr<AudioBackend> MakeSilentBackend();

// The one mixer of the program. It opens the sound card on first use; when
// that fails (no device, a busy one, a driver that cannot open) the silent
// back end serves and one line goes to the debug log: the game just plays
// without sound. A device that disappears later is SDL's business: the mixer
// goes on running (and songs still end) with nothing to hear.
class AudioDevice {
public:
    static std::shared_ptr<AudioBackend> Backend();
    static bool IsSilent() { return Backend()->IsSilent(); }

    // Loads a file as an effect (music false) or a song on the current back
    // end, together with that back end; a file that is missing or can't be
    // played gives no clip and one debug-log line that starts with `what`.
    struct Loaded {
        std::shared_ptr<AudioBackend> backend;
        std::shared_ptr<AudioClip> clip;
    };
    static Loaded Load(const FolderItem& file, bool music, const std::string& what);

private:
    friend class Backends;
    // Puts the given mixer in place, or with nullptr lets go of the one in
    // use, so that the next use opens the device anew. Sounds and songs
    // opened earlier keep the back end they were opened on.
    static void Install(std::shared_ptr<AudioBackend> backend);
};

}  // namespace platform
