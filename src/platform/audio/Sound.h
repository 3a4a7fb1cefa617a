#pragma once

#include <memory>
#include <string>

namespace platform {

class AudioBackend;
class AudioClip;
class FolderItem;

// A short sound, decoded whole, played on a free channel of the mixer. One
// sound is one voice: starting it while it sounds starts it again on its
// channel. Volume and Pan apply from the next start.
class Sound {
public:
    // The sound in the file, or nothing (with a line in the debug log) when
    // the file is missing or the mixer does not know it as a sound. With no
    // audio device a file that exists still opens and plays nothing.
    static std::shared_ptr<Sound> Open(const FolderItem& file);

    // 0 (silent) to 100 (full); outside values are held to the range.
    int Volume = 100;
    // -100 (full left) through 0 (centred) to 100 (full right).
    int Pan = 0;

    // Starts the sound once; returns at once, the sound plays on its own.
    // When all channels are busy this start is dropped.
    void Play();
    // Starts the sound looping until Stop.
    void PlayLooping();
    void Stop();
    bool IsPlaying() const;

    // The channel of the last start; -1 before the first.
    int Channel() const { return channel_; }

    Sound(std::shared_ptr<AudioBackend> backend, std::shared_ptr<AudioClip> clip);
    ~Sound();

private:
    void Start(bool looping);

    // The back end before its clip: the clip goes first.
    std::shared_ptr<AudioBackend> backend_;
    std::shared_ptr<AudioClip> clip_;
    int channel_ = -1;
};

}  // namespace platform
