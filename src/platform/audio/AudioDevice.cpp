#include "platform/audio/AudioDevice.h"

#include "platform/audio/SoundModule.h"
#include "platform/system/DebugLog.h"
#include "platform/system/DesktopModules.h"
#include "platform/system/FolderItem.h"

#include <sys/stat.h>

namespace platform {

namespace {

// Stands for a file the silent back end was asked to open.
class SilentClip : public AudioClip {};

class SilentBackend : public AudioBackend {
public:
    bool IsSilent() const override { return true; }

    std::shared_ptr<AudioClip> LoadSound(const std::string& path, std::string* error) override {
        return Load(path, error);
    }
    int FreeChannel() override { return 0; }
    void SetChannelVolume(int, int) override {}
    void SetChannelPanning(int, int, int) override {}
    bool PlayChannel(int, const AudioClip&, bool) override { return true; }
    void HaltChannel(int) override {}
    bool ChannelPlaying(int, const AudioClip&) override { return false; }

    std::shared_ptr<AudioClip> LoadMusic(const std::string& path, std::string* error) override {
        return Load(path, error);
    }
    void SetMusicVolume(int) override {}
    bool PlayMusic(const AudioClip&, double) override { return true; }
    void SetMusicPosition(double) override {}
    double MusicPosition(const AudioClip&) override { return -1; }
    void HaltMusic() override {}
    bool MusicPlaying() override { return false; }
    bool TakeMusicFinished() override { return false; }

private:
    // A plain file that is there "opens" unread: the game goes on as it
    // would with sound.
    static std::shared_ptr<AudioClip> Load(const std::string& path, std::string* error) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            if (error) {
                *error = "no such file";
            }
            return nullptr;
        }
        return std::make_shared<SilentClip>();
    }
};

std::shared_ptr<AudioBackend> gBackend;

}  // namespace

std::shared_ptr<AudioBackend> MakeSilentBackend() {
    return std::make_shared<SilentBackend>();
}

std::shared_ptr<AudioBackend> AudioDevice::Backend() {
    if (!gBackend) {
        // Without the sound module (said once as it failed to load) the game
        // plays without sound all the same.
        if (const SoundModule* sound = DesktopModules::Sound()) {
            std::string error;
            gBackend = sound->openMixer(&error);
            if (!gBackend) {
                DebugLog::Write("Sound: no audio device (" + error + "), playing without sound");
            }
        }
        if (!gBackend) {
            gBackend = MakeSilentBackend();
        }
    }
    return gBackend;
}

void AudioDevice::Install(std::shared_ptr<AudioBackend> backend) {
    gBackend = std::move(backend);
}

AudioDevice::Loaded AudioDevice::Load(const FolderItem& file, bool music, const std::string& what) {
    Loaded loaded{Backend(), nullptr};
    std::string error;
    // Whatever stands in the file's place is the back end's to refuse (a
    // folder, a pipe, a loop of links): it reads nothing that is no plain
    // file. Where nothing stands, it is not asked.
    struct stat info {};
    if (file.IsValid() && ::lstat(file.Path().c_str(), &info) == 0) {
        loaded.clip = music ? loaded.backend->LoadMusic(file.Path(), &error)
                            : loaded.backend->LoadSound(file.Path(), &error);
    } else {
        error = "no such file";
    }
    if (!loaded.clip) {
        DebugLog::Write(what + file.Path() + " (" + error + ")");
    }
    return loaded;
}

}  // namespace platform
