// The mixer on the sound card, over SDL2_mixer.
#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <atomic>
#include <optional>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mp3Wave.h"
#include "platform/audio/SoundFileCheck.h"
#include "platform/audio/SoundModule.h"

namespace platform {

namespace {

// Set by the mixer when the music ends or is halted. The mixer calls the hook
// on its audio thread (or inside Mix_HaltMusic), so it only sets this flag;
// the main thread takes it through TakeMusicFinished.
std::atomic<bool> gMusicFinished{false};

void MusicFinishedHook() {
    gMusicFinished.store(true);
}

// Where SDL tries the ALSA driver on a machine without a sound card, the ALSA
// library prints a complaint of its own for each step it tried (nine lines)
// before SDL moves on; the one line the player needs is ours, when no device
// opens at all (AudioDevice).
void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Back ends open at once (a test may open the device again while sounds of
// the earlier one live on); the mixer's decoders go when the last closes.
int gOpenBackends = 0;

class SdlSound : public AudioClip {
public:
    explicit SdlSound(Mix_Chunk* chunk) : chunk(chunk) {}
    ~SdlSound() override { Mix_FreeChunk(chunk); }
    Mix_Chunk* const chunk;
};

// A song and the bytes the mixer reads it from as it plays.
class SdlMusic : public AudioClip {
public:
    SdlMusic(Mix_Music* music, std::shared_ptr<const std::string> bytes)
        : music(music), bytes_(std::move(bytes)) {}
    ~SdlMusic() override { Mix_FreeMusic(music); }
    Mix_Music* const music;

private:
    const std::shared_ptr<const std::string> bytes_;
};

Mix_Chunk* ChunkOf(const AudioClip& clip) {
    return static_cast<const SdlSound&>(clip).chunk;
}

Mix_Music* MusicOf(const AudioClip& clip) {
    return static_cast<const SdlMusic&>(clip).music;
}

// Whether the file may go to the mixer as an effect (decoded whole: a WAV of
// at most a minute) or as a song (streamed: a WAV or an MP3); when not, the
// reason is in `error`. `bytes` receives what was read, `kind` what it is.
bool FitForMixer(const std::string& path, bool song, std::shared_ptr<const std::string>& bytes,
                 SoundFileCheck::Kind& kind, std::string* error) {
    std::string problem;
    std::optional<std::string> read = sound_module::Program().readFile(
        path, int64_t(kMostSoundFileBytes), FolderItem::OnEnding::GiveUp, &problem);
    if (read) {
        bytes = std::make_shared<const std::string>(std::move(*read));
        const SoundFileCheck check = SoundFileCheck::Of(*bytes);
        kind = check.kind;
        if (!check.Passed()) {
            problem = check.problem;
        } else if (!song && check.kind != SoundFileCheck::Kind::Wav) {
            problem = "a sound effect is a WAV";
        } else if (!song && check.seconds > kMostEffectSeconds) {
            problem = "a sound effect of " + std::to_string(int(check.seconds)) +
                      " s is longer than a minute";
        }
    }
    if (!problem.empty() && error) {
        *error = problem;
    }
    return problem.empty();
}

// What SDL and the mixer have to say goes to the debug log, escaped, like
// every other line the game writes.
void LogSdlMessage(void*, int, SDL_LogPriority, const char* message) {
    sound_module::Program().writeLog(std::string("SDL: ") + (message != nullptr ? message : ""));
}

bool ValidChannel(int channel) {
    return channel >= 0 && channel < AudioBackend::kChannels;
}

class SdlMixerBackend : public AudioBackend {
public:
    // Sounds and songs hold the back end beside their clips, so every clip
    // is freed before the mixer closes.
    static std::shared_ptr<AudioBackend> Open(std::string* error) {
        snd_lib_error_set_handler(DropAlsaMessage);
        SDL_LogSetOutputFunction(LogSdlMessage, nullptr);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            if (error) {
                *error = SDL_GetError();
            }
            return nullptr;
        }
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            if (error) {
                *error = Mix_GetError();
            }
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        ++gOpenBackends;
        Mix_AllocateChannels(kChannels);
        Mix_HookMusicFinished(MusicFinishedHook);
        return std::shared_ptr<AudioBackend>(new SdlMixerBackend());
    }

    ~SdlMixerBackend() override {
        --gOpenBackends;
        if (gOpenBackends == 0) {
            Mix_HookMusicFinished(nullptr);
            Mix_HaltMusic();
            Mix_HaltChannel(-1);
        }
        Mix_CloseAudio();
        if (gOpenBackends == 0) {
            Mix_Quit();
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        gMusicFinished.store(false);
    }

    bool IsSilent() const override { return false; }

    std::shared_ptr<AudioClip> LoadSound(const std::string& path, std::string* error) override {
        std::shared_ptr<const std::string> bytes;
        SoundFileCheck::Kind kind = SoundFileCheck::Kind::None;
        if (!FitForMixer(path, false, bytes, kind, error)) {
            return nullptr;
        }
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1);
        if (!chunk) {
            if (error) {
                *error = Mix_GetError();
            }
            return nullptr;
        }
        // The mixer keeps the room its converter worked in, twice the
        // converted sound: what the sound does not fill is given back.
        if (chunk->allocated && chunk->alen > 0) {
            if (void* fitted = SDL_realloc(chunk->abuf, chunk->alen)) {
                chunk->abuf = static_cast<Uint8*>(fitted);
            }
        }
        return std::make_shared<SdlSound>(chunk);
    }

    int FreeChannel() override { return Mix_GroupAvailable(-1); }

    void SetChannelVolume(int channel, int volume) override {
        if (ValidChannel(channel)) {
            Mix_Volume(channel, volume);
        }
    }

    void SetChannelPanning(int channel, int left, int right) override {
        if (ValidChannel(channel)) {
            Mix_SetPanning(channel, static_cast<Uint8>(left), static_cast<Uint8>(right));
        }
    }

    bool PlayChannel(int channel, const AudioClip& clip, bool looping) override {
        return ValidChannel(channel) &&
               Mix_PlayChannel(channel, ChunkOf(clip), looping ? -1 : 0) == channel;
    }

    void HaltChannel(int channel) override {
        if (ValidChannel(channel)) {
            Mix_HaltChannel(channel);
        }
    }

    bool ChannelPlaying(int channel, const AudioClip& clip) override {
        return ValidChannel(channel) && Mix_Playing(channel) != 0 &&
               Mix_GetChunk(channel) == ChunkOf(clip);
    }

    std::shared_ptr<AudioClip> LoadMusic(const std::string& path, std::string* error) override {
        std::shared_ptr<const std::string> bytes;
        SoundFileCheck::Kind kind = SoundFileCheck::Kind::None;
        if (!FitForMixer(path, true, bytes, kind, error)) {
            return nullptr;
        }
        // The mixer reads the song from the bytes read and checked, never
        // from the file again. An MP3 reaches it as a WAV decoded by our
        // own decoder (see Mp3Wave).
        SDL_RWops* stream = kind == SoundFileCheck::Kind::Mp3
                                ? OpenMp3AsWave(bytes, path, error)
                                : SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
        if (!stream) {
            return nullptr;
        }
        Mix_Music* music = Mix_LoadMUSType_RW(stream, MUS_WAV, 1);
        if (!music) {
            if (error) {
                *error = Mix_GetError();
            }
            return nullptr;
        }
        return std::make_shared<SdlMusic>(music, std::move(bytes));
    }

    void SetMusicVolume(int volume) override { Mix_VolumeMusic(volume); }

    bool PlayMusic(const AudioClip& clip, double seconds) override {
        Mix_Music* music = MusicOf(clip);
        if (seconds > 0) {
            if (Mix_FadeInMusicPos(music, 0, 0, seconds) == 0) {
                return true;
            }
            // A kind of file the mixer cannot wind: play it from the start.
            sound_module::Program().writeLog(std::string("Sound: cannot start a song midway (") +
                                             Mix_GetError() + ")");
        }
        return Mix_PlayMusic(music, 0) == 0;
    }

    void SetMusicPosition(double seconds) override { Mix_SetMusicPosition(seconds); }

    double MusicPosition(const AudioClip& clip) override {
        return Mix_GetMusicPosition(MusicOf(clip));
    }

    void HaltMusic() override { Mix_HaltMusic(); }

    bool MusicPlaying() override { return Mix_PlayingMusic() != 0; }

    bool TakeMusicFinished() override {
        TakeMp3Notes();
        return gMusicFinished.exchange(false);
    }

private:
    SdlMixerBackend() = default;
};

}  // namespace

std::shared_ptr<AudioBackend> OpenSdlMixerBackend(std::string* error) {
    return SdlMixerBackend::Open(error);
}

}  // namespace platform
